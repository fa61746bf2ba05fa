#pragma once
// The video encoders the recordings know, in one table for AVI output and the orbit videos: the
// pixel format each is given, how a quality of 0 to 100 reaches it, and the name under which
// AVI output's compression dialog offers it.

#include <span>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVCodecContext;

namespace zrt {

enum class QualityKind { None, QuantiserScale, ConstantRateFactor };

struct KnownEncoder {
    const char* name;  // FFmpeg's encoder name
    // What AVI output's compression dialog shows; nullptr where it does not offer the encoder.
    const char* aviDisplayName;
    // AV_PIX_FMT_NONE leaves the choice to encoderPixelFormat, from the frames' own format.
    AVPixelFormat pixelFormat;
    QualityKind quality;
    // The constant rate factors of quality 0 and of quality 100.
    double worstCrf = 0;
    double bestCrf = 0;
    // AVI output makes every frame a key frame; the encoders read the key frame interval from
    // keyint_min in their own ways, and this value does it.
    int keyintMin = 1;
};

// The known encoders, those AVI output offers first in the order its dialog lists them.
std::span<const KnownEncoder> knownEncoders();

// The row of the encoder named name; nullptr for an encoder the table does not know.
const KnownEncoder* knownEncoder(const char* name);

// Sets quality (0 the smallest file, 100 the best picture, -1 the encoder's own) on the encoder
// context of known's encoder, created but not yet opened.
void applyQuality(AVCodecContext* context, const KnownEncoder& known, int quality);

}  // namespace zrt
