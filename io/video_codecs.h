#pragma once
// The video compressions an AVI recording can use: full frames (uncompressed RGB555 bitmaps)
// and the encoders of the installed FFmpeg that the AVI muxer can store.

#include <memory>
#include <string>
#include <vector>

#include "io/frame_rate.h"

namespace zrt {

// The name under which full frames are chosen; they are written without any encoder.
constexpr const char* kFullFramesEncoder = "rawvideo";

// What the user chose for a recording. Cleared options mean full frames.
struct CompressionOptions {
    std::string encoder;  // an FFmpeg encoder name; empty or kFullFramesEncoder for full frames
    int quality = -1;     // 0 (smallest file) to 100 (best picture); -1 for the encoder's own
};

// Asks the user how to compress a recording.
class CompressionChooser {
  public:
    virtual ~CompressionChooser() = default;
    // Fills options from the user's choice; false when the user cancelled.
    virtual bool choose(CompressionOptions& options) = 0;
};

struct VideoCodecChoice {
    std::string encoder;      // FFmpeg encoder name
    std::string displayName;  // what the compression dialog shows
    bool hasQuality = false;  // the quality of CompressionOptions means something to it
};

constexpr int kDefaultVideoQuality = 75;

// The compressions usable here: full frames first, then the installed encoders in a fixed order
// of preference (Microsoft Video 1, Cinepak, Motion JPEG, MPEG-4 Part 2, H.264, FFV1, ...).
std::vector<VideoCodecChoice> availableVideoCodecs();

// True when options ask for full frames.
bool isFullFrames(const CompressionOptions& options);

// True when name is an installed video encoder whose codec the AVI muxer can store.
bool encoderUsableInAvi(const std::string& name);

class FrameEncoder;

// Opens encoder as options name it for width x height frames at rate, every frame a key frame
// where the codec allows, in the pixel format that suits the codec; FFmpeg's error code when the
// encoder is missing or refuses to open.
int openAviEncoder(FrameEncoder& encoder, const CompressionOptions& options, int width, int height,
                   FrameRate rate, bool globalHeader);

}  // namespace zrt
