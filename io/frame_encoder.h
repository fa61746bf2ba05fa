#pragma once
// The FFmpeg encoding that the AVI file writer and the video file writer share: an encoder set
// up for the frames, the frame it takes, the pixel format it is given, and the loop that hands
// its packets to the muxer. Every call answers with an FFmpeg status, negative on failure.

#include <cstdint>
#include <memory>

#include "io/ffmpeg_release.h"
#include "io/frame_rate.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVCodec;
struct AVStream;

namespace zrt {

// The pixel format that codec is given for pictures in source: known (a writer's own choice for
// the codec, AV_PIX_FMT_NONE for none) when the codec takes it; else, for a codec that is
// lossless by nature (FFV1, PNG, raw video), source or what comes closest to it; else 4:2:0
// YUV, which every player plays, when the codec takes it; else FFmpeg's closest to source.
AVPixelFormat encoderPixelFormat(const AVCodec* codec, AVPixelFormat known, AVPixelFormat source);

// What FFmpeg and its encoders print on standard error while they encode: errors alone, or
// their information too (x264's and x265's settings and figures, FFmpeg's notes). It holds for
// the whole process, as FFmpeg's log level does; Information until set.
enum class EncoderLog { Errors, Information };
void setEncoderLog(EncoderLog log);

struct EncoderSetup {
    int width = 0;
    int height = 0;
    FrameRate rate;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    bool globalHeader = false;  // the muxer wants the codec's headers apart
};

class FrameEncoder {
  public:
    FrameEncoder();
    ~FrameEncoder();
    FrameEncoder(FrameEncoder&&) noexcept;
    FrameEncoder& operator=(FrameEncoder&&) noexcept;

    // Makes the encoder of codec for setup, not yet opened, so that its own options can be set
    // on context() first.
    int create(const AVCodec* codec, const EncoderSetup& setup);
    // Opens the encoder and the frame it takes.
    int open();

    bool isOpen() const { return m_frame != nullptr; }
    AVCodecContext* context() const { return m_context.get(); }

    // The frame to fill for the next send, writable.
    int frameToFill(AVFrame*& frame);
    // Encodes the filled frame as the one at pts in the encoder's time base.
    int send(int64_t pts);
    // Tells the encoder that no frame follows, so that it gives out what it holds.
    int finish();
    // Writes the packets the encoder has ready into stream of file; interleaved for muxers
    // that order packets by time.
    int writePackets(AVFormatContext* file, AVStream* stream, bool interleaved);

  private:
    std::unique_ptr<AVCodecContext, FfmpegRelease> m_context;
    std::unique_ptr<AVFrame, FfmpegRelease> m_frame;
    std::unique_ptr<AVPacket, FfmpegRelease> m_packet;
};

}  // namespace zrt
