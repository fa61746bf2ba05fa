#include "io/video_encoders.h"

#include <algorithm>
#include <cstring>

#include "io/video_codecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace zrt {

namespace {

// x264 turns lossless at a rate factor of 0, in a profile (High 4:4:4 Predictive) that
// browsers, phones and most players refuse; its best quality therefore stops at 1. FFV1, APNG
// and PNG keep every bit of the picture, and GIF takes a palette of its own for every frame.
constexpr KnownEncoder kKnownEncoders[] = {
    {kFullFramesEncoder, "Full Frames (Uncompressed)", AV_PIX_FMT_NONE, QualityKind::None},
    {"msvideo1", "Microsoft Video 1", AV_PIX_FMT_NONE, QualityKind::None, 0, 0, 0},
    {"cinepak", "Cinepak Codec", AV_PIX_FMT_NONE, QualityKind::QuantiserScale},
    {"mjpeg", "Motion JPEG", AV_PIX_FMT_YUVJ420P, QualityKind::QuantiserScale},
    {"mpeg4", "MPEG-4 Part 2", AV_PIX_FMT_YUV420P, QualityKind::QuantiserScale},
    {"libx264", "H.264 (x264)", AV_PIX_FMT_YUV420P, QualityKind::ConstantRateFactor, 51, 1},
    {"ffv1", "FFV1 (lossless)", AV_PIX_FMT_BGR0, QualityKind::None},
    {"huffyuv", "Huffyuv (lossless)", AV_PIX_FMT_NONE, QualityKind::None},
    {"zmbv", "Zip Motion Blocks Video (lossless)", AV_PIX_FMT_NONE, QualityKind::None},
    {"libvpx-vp9", nullptr, AV_PIX_FMT_YUV420P, QualityKind::ConstantRateFactor, 63},
    {"libvpx", nullptr, AV_PIX_FMT_YUV420P, QualityKind::ConstantRateFactor, 63},
    {"gif", nullptr, AV_PIX_FMT_PAL8, QualityKind::None},
    {"apng", nullptr, AV_PIX_FMT_RGB24, QualityKind::None},
    {"png", nullptr, AV_PIX_FMT_RGB24, QualityKind::None},
};

}  // namespace

std::span<const KnownEncoder> knownEncoders() {
    return kKnownEncoders;
}

const KnownEncoder* knownEncoder(const char* name) {
    for (const KnownEncoder& known : kKnownEncoders)
        if (std::strcmp(name, known.name) == 0) return &known;
    return nullptr;
}

void applyQuality(AVCodecContext* context, const KnownEncoder& known, int quality) {
    if (quality < 0) return;
    quality = std::min(quality, 100);
    switch (known.quality) {
        case QualityKind::ConstantRateFactor:
            av_opt_set_double(context->priv_data, "crf",
                              std::max(known.bestCrf, known.worstCrf * (100 - quality) / 100), 0);
            // Without a bit rate libvpx holds the picture to the constant quality alone.
            context->bit_rate = 0;
            break;
        case QualityKind::QuantiserScale:
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * (2 + (100 - quality) * 29 / 100);
            break;
        case QualityKind::None: break;
    }
}

}  // namespace zrt
