#pragma once
// Reading AVI files back in tests with libavformat: the video stream's format, its packets and
// its first decoded frame.

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zrt {

struct AviContents {
    bool opened = false;
    int videoStreams = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int profile = FF_PROFILE_UNKNOWN;  // the codec's profile, as FF_PROFILE_H264_HIGH
    int width = 0, height = 0;
    AVRational timeBase{0, 1};
    AVRational frameRate{0, 1};
    int packets = 0;
    int keyPackets = 0;
    std::vector<uint8_t> firstFrame;  // RGB24, top row first
};

// Reads every packet of the file's video stream and decodes the first frame.
AviContents readAvi(const std::string& path);

}  // namespace zrt
