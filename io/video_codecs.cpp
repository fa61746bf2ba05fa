/*
 * Decides which compressions an AVI recording can use and opens the chosen one. One table gives
 * the pixel format and the quality scale for each encoder name; the list for the dialog is that
 * table with the entries dropped that FFmpeg or its AVI muxer cannot serve. openAviEncoder repeats
 * the same test before it creates anything, so a stored name that no longer works ends in an error
 * code. Its settings go into the codec context between create and open, since FFmpeg reads them
 * while opening.
 */
#include "io/video_codecs.h"

#include <cerrno>

#include "io/frame_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace zrt {

namespace {

enum class QualityKind { None, QuantiserScale, ConstantRateFactor };

struct KnownEncoder {
    const char* encoder;
    const char* displayName;
    AVPixelFormat pixelFormat;
    QualityKind quality;
    // The encoders read the key frame interval from keyint_min in their own ways; these values
    // make every frame a key frame.
    int keyintMin = 1;
};

// In the order the compression dialog offers them; the first is written without an encoder.
constexpr KnownEncoder kKnownEncoders[] = {
    {kFullFramesEncoder, "Full Frames (Uncompressed)", AV_PIX_FMT_RGB555LE, QualityKind::None},
    {"msvideo1", "Microsoft Video 1", AV_PIX_FMT_RGB555LE, QualityKind::None, 0},
    {"cinepak", "Cinepak Codec", AV_PIX_FMT_RGB24, QualityKind::QuantiserScale},
    {"mjpeg", "Motion JPEG", AV_PIX_FMT_YUVJ420P, QualityKind::QuantiserScale},
    {"mpeg4", "MPEG-4 Part 2", AV_PIX_FMT_YUV420P, QualityKind::QuantiserScale},
    {"libx264", "H.264 (x264)", AV_PIX_FMT_YUV420P, QualityKind::ConstantRateFactor},
    {"ffv1", "FFV1 (lossless)", AV_PIX_FMT_BGR0, QualityKind::None},
    {"huffyuv", "Huffyuv (lossless)", AV_PIX_FMT_RGB24, QualityKind::None},
    {"zmbv", "Zip Motion Blocks Video (lossless)", AV_PIX_FMT_RGB555LE, QualityKind::None},
};

const KnownEncoder* knownEncoder(const std::string& name) {
    for (const KnownEncoder& known : kKnownEncoders)
        if (name == known.encoder) return &known;
    return nullptr;
}

// A negative quality leaves the encoder's defaults alone; above 100 counts as 100.
void applyQuality(AVCodecContext* context, QualityKind kind, int quality) {
    if (quality < 0) return;
    if (quality > 100) quality = 100;
    switch (kind) {
        case QualityKind::QuantiserScale:
            context->flags |= AV_CODEC_FLAG_QSCALE;
            // Integer steps on the quantiser scale, where less is better: quality 100 gives 2, 75
            // gives 2 + 725 / 100 = 9, and 0 gives 31. global_quality is in lambda units, hence
            // the factor.
            context->global_quality = FF_QP2LAMBDA * (2 + (100 - quality) * 29 / 100);
            break;
        case QualityKind::ConstantRateFactor:
            // Quality 75 becomes 51 * 25 / 100 = 12.75, quality 0 becomes 51 and quality 100
            // becomes 0.
            av_opt_set_double(context->priv_data, "crf", 51.0 * (100 - quality) / 100, 0);
            break;
        case QualityKind::None: break;
    }
}

}  // namespace

bool isFullFrames(const CompressionOptions& options) {
    return options.encoder.empty() || options.encoder == kFullFramesEncoder;
}

bool encoderUsableInAvi(const std::string& name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return false;
    if (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) return false;
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    // The query answers 1 for yes, 0 for no and a negative number when the muxer cannot tell; only
    // a clear yes counts.
    return avi && avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

std::vector<VideoCodecChoice> availableVideoCodecs() {
    std::vector<VideoCodecChoice> choices;
    for (const KnownEncoder& known : kKnownEncoders) {
        // Full frames skip the test because no encoder writes them.
        if (!isFullFrames({known.encoder}) && !encoderUsableInAvi(known.encoder)) continue;
        choices.push_back({known.encoder, known.displayName, known.quality != QualityKind::None});
    }
    return choices;
}

int openAviEncoder(FrameEncoder& encoder, const CompressionOptions& options, int width, int height,
                   FrameRate rate, bool globalHeader) {
    if (!encoderUsableInAvi(options.encoder)) return AVERROR_ENCODER_NOT_FOUND;
    const AVCodec* codec = avcodec_find_encoder_by_name(options.encoder.c_str());
    // An encoder outside the table still opens if AVI can store it, but without a preferred pixel
    // format, and its quality setting is ignored.
    const KnownEncoder* known = knownEncoder(options.encoder);
    const EncoderSetup setup{width, height, rate,
                             encoderPixelFormat(codec, known ? known->pixelFormat : AV_PIX_FMT_NONE,
                                                AV_PIX_FMT_RGB555LE),
                             globalHeader};
    const int created = encoder.create(codec, setup);
    if (created < 0) return created;
    AVCodecContext* context = encoder.context();
    // A recording is stepped through frame by frame, so every frame stands on its own.
    context->gop_size = 1;
    context->keyint_min = known ? known->keyintMin : 1;
    context->max_b_frames = 0;
    if (known) applyQuality(context, known->quality, options.quality);
    return encoder.open();
}

}  // namespace zrt
