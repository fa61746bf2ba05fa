#pragma once
// What releases each FFmpeg object that a file writer owns, for std::unique_ptr.

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace zrt {

struct FfmpegRelease {
    // An output file: its I/O is closed first, when it was opened.
    void operator()(AVFormatContext* file) const;
    void operator()(AVCodecContext* encoder) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwsContext* converter) const;
};

}  // namespace zrt
