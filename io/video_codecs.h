#pragma once
// The video compressions an AVI recording can use: full frames (uncompressed RGB555 bitmaps)
// and the encoders of the installed FFmpeg that the AVI muxer can store.

#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;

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

struct EncoderDeleter {
    void operator()(AVCodecContext* encoder) const;
};

using VideoEncoder = std::unique_ptr<AVCodecContext, EncoderDeleter>;

// An encoder that openVideoEncoder opened, or none with the FFmpeg status that refused it.
struct OpenedEncoder {
    VideoEncoder encoder;
    int status = 0;
};

// An opened encoder for width x height frames at framesPerSecond, every frame a key frame where
// the codec allows, in the pixel format that suits the codec; none with FFmpeg's error code
// when the encoder is missing or refuses to open.
OpenedEncoder openVideoEncoder(const CompressionOptions& options, int width, int height,
                               int framesPerSecond, bool globalHeader);

}  // namespace zrt
