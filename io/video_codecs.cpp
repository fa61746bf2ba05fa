/*
 * Finds out which known video encoders an AVI file can hold and opens the chosen one for a
 * recording. The list and the opening share one test, encoderUsableInAvi, so a choice offered is
 * judged by the same rule when it is opened. Full frames pass by FFmpeg altogether.
 */
#include "io/video_codecs.h"

#include <cerrno>

#include "io/frame_encoder.h"
#include "io/video_encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zrt {

bool isFullFrames(const CompressionOptions& options) {
    return options.encoder.empty() || options.encoder == kFullFramesEncoder;
}

bool encoderUsableInAvi(const std::string& name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return false;
    if (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) return false;
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    // The answer is 0 for a codec the muxer cannot store and negative when it does not know; only
    // a plain 1 counts.
    return avi && avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

std::vector<VideoCodecChoice> availableVideoCodecs() {
    std::vector<VideoCodecChoice> choices;
    for (const KnownEncoder& known : knownEncoders()) {
        if (!known.aviDisplayName) continue;
        // Full frames need no encoder, so they are offered whatever FFmpeg has.
        if (!isFullFrames({known.name}) && !encoderUsableInAvi(known.name)) continue;
        choices.push_back({known.name, known.aviDisplayName, known.quality != QualityKind::None});
    }
    return choices;
}

int openAviEncoder(FrameEncoder& encoder, const CompressionOptions& options, int width, int height,
                   FrameRate rate, bool globalHeader) {
    if (!encoderUsableInAvi(options.encoder)) return AVERROR_ENCODER_NOT_FOUND;
    const AVCodec* codec = avcodec_find_encoder_by_name(options.encoder.c_str());
    const KnownEncoder* known = knownEncoder(options.encoder.c_str());
    // An encoder missing from the table has no format of its own there; the choice then goes by
    // RGB555.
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
    // The encoder reads these settings as it opens, so they must be set between create and open.
    if (known) applyQuality(context, *known, options.quality);
    return encoder.open();
}

}  // namespace zrt
