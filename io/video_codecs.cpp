#include "io/video_codecs.h"

#include <cerrno>
#include <utility>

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

// A codec that lists no formats is taken to accept any.
bool offersPixelFormat(const AVCodec* codec, AVPixelFormat format) {
    if (!codec->pix_fmts) return true;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == format) return true;
    return false;
}

// The known encoder's format when the codec takes it, else RGB555 itself when it does, else
// FFmpeg's closest match to RGB555.
AVPixelFormat pixelFormatFor(const AVCodec* codec, const KnownEncoder* known) {
    if (known && offersPixelFormat(codec, known->pixelFormat)) return known->pixelFormat;
    if (offersPixelFormat(codec, AV_PIX_FMT_RGB555LE)) return AV_PIX_FMT_RGB555LE;
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_RGB555LE, 0, nullptr);
}

void applyQuality(AVCodecContext* context, QualityKind kind, int quality) {
    if (quality < 0) return;
    if (quality > 100) quality = 100;
    switch (kind) {
        case QualityKind::QuantiserScale:
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * (2 + (100 - quality) * 29 / 100);
            break;
        case QualityKind::ConstantRateFactor:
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
    return avi && avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

std::vector<VideoCodecChoice> availableVideoCodecs() {
    std::vector<VideoCodecChoice> choices;
    for (const KnownEncoder& known : kKnownEncoders) {
        if (!isFullFrames({known.encoder}) && !encoderUsableInAvi(known.encoder)) continue;
        choices.push_back({known.encoder, known.displayName, known.quality != QualityKind::None});
    }
    return choices;
}

void EncoderDeleter::operator()(AVCodecContext* encoder) const {
    avcodec_free_context(&encoder);
}

OpenedEncoder openVideoEncoder(const CompressionOptions& options, int width, int height,
                               int framesPerSecond, bool globalHeader) {
    if (!encoderUsableInAvi(options.encoder)) return {nullptr, AVERROR_ENCODER_NOT_FOUND};
    const AVCodec* codec = avcodec_find_encoder_by_name(options.encoder.c_str());
    VideoEncoder context(avcodec_alloc_context3(codec));
    if (!context) return {nullptr, AVERROR(ENOMEM)};
    const KnownEncoder* known = knownEncoder(options.encoder);
    context->width = width;
    context->height = height;
    context->time_base = AVRational{1, framesPerSecond};
    context->framerate = AVRational{framesPerSecond, 1};
    context->pix_fmt = pixelFormatFor(codec, known);
    context->sample_aspect_ratio = AVRational{1, 1};
    // A recording is stepped through frame by frame, so every frame stands on its own.
    context->gop_size = 1;
    context->keyint_min = known ? known->keyintMin : 1;
    context->max_b_frames = 0;
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (known) applyQuality(context.get(), known->quality, options.quality);
    const int status = avcodec_open2(context.get(), codec, nullptr);
    if (status < 0) return {nullptr, status};
    return {std::move(context), status};
}

}  // namespace zrt
