#pragma once
// An AVI file of packed DIB frames written through FFmpeg's AVI muxer: stored as they are
// (full frames) or through the encoder the user chose. Every call answers with an FFmpeg status,
// negative on failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "io/ffmpeg_release.h"
#include "io/replace_file.h"
#include "io/video_codecs.h"

struct AVStream;

namespace zrt {

// The bits per pixel of the DIB frames that the writer takes.
constexpr int kAviFrameBitCount = 16;

// The stream header of a recording, taken from the first captured frame. Its suggested buffer
// size is the muxer's: the largest frame written, biSizeImage for full frames.
struct AviStreamInfo {
    uint32_t scale = 1;
    uint32_t rate = 0;  // frames per second
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
};

class AviFileWriter {
  public:
    AviFileWriter();
    ~AviFileWriter();
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;

    // Starts replacing path (see FileReplacement) with a file of one video stream of info's
    // frame rectangle and rate. The compression is asked for afterwards, so a file that cannot
    // be made fails before the user is asked.
    int open(const std::string& path, const AviStreamInfo& info);
    // Sets up the compression on the opened stream and writes the file's header.
    int start(const CompressionOptions& options);
    // Writes dib, a packed DIB of the stream's size at 16 bits, as frame index, a key frame.
    int writeFrame(const uint8_t* dib, int64_t index);
    // Writes what the encoder still holds after the last frame; nothing for full frames.
    int flush();
    // Writes the trailer, closes the file and puts it in the target's place; the first failure.
    // Without a header there is no file to put there. A writer destroyed without close, or
    // whose close failed, leaves the target as it was.
    int close();

  private:
    int useFullFrames();
    int openEncoder(const CompressionOptions& options);
    int writeEncodedPackets();

    std::optional<FileReplacement> m_target;
    std::unique_ptr<AVFormatContext, FfmpegRelease> m_file;
    AVStream* m_stream = nullptr;  // owned by m_file
    AviStreamInfo m_streamInfo;
    VideoEncoder m_encoder;  // null for full frames
    std::unique_ptr<AVFrame, FfmpegRelease>
        m_upright;  // the DIB's rows top row first, padded for swscale
    std::unique_ptr<SwsContext, FfmpegRelease>
        m_converter;                                  // m_upright to the encoder's pixel format
    std::unique_ptr<AVFrame, FfmpegRelease> m_frame;  // what the encoder takes
    std::unique_ptr<AVPacket, FfmpegRelease> m_packet;
    bool m_headerWritten = false;
};

}  // namespace zrt
