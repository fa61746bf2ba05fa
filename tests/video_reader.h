#pragma once
// Reading orbit videos back in tests: what ffprobe says of the video stream, and every frame
// decoded by libavcodec as RGB24.

#include <cstdint>
#include <string>
#include <vector>

namespace zrt {

// ffprobe's view of the first video stream, its frames counted by decoding them.
struct ProbedVideo {
    std::string codec;  // codec_name, as "h264"
    int width = 0, height = 0;
    std::string frameRate;    // r_frame_rate, as "30/1"
    int frames = 0;           // nb_read_frames
    std::string profile;      // as "High"
    std::string tag;          // codec_tag_string, as "avc1"
    std::string pixelFormat;  // pix_fmt, as "yuv420p"
    std::string duration;     // the file's, in seconds, as "4.000000"
};

// Runs ffprobe on path; all fields empty or 0 when it cannot read the file.
ProbedVideo probeVideo(const std::string& path);

// Every frame of the first video stream as RGB24 rows, top row first, in presentation order.
std::vector<std::vector<uint8_t>> decodeVideoFrames(const std::string& path);

}  // namespace zrt
