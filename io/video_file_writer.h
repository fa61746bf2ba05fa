#pragma once
// An orbit video file written through FFmpeg: the container's muxer, an encoder by name, and
// 24-bit pictures converted by libswscale into the encoder's pixel format once per frame (for a
// paletted format, GIF's, mapped into a palette made for the picture). Every call answers with an
// FFmpeg status, negative on failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/ffmpeg_release.h"
#include "io/frame_dib.h"
#include "io/frame_encoder.h"
#include "io/replace_file.h"
#include "io/video_format.h"

struct AVStream;

namespace zrt {

class GifPalette;

// The status of open when the encoder is missing or its codec does not go into the container.
int missingEncoderStatus();
// The status of open when the encoder's pixel format halves the chroma and a side is odd.
int oddSizeStatus();

// Whether name is a video encoder of the installed FFmpeg whose codec the container can hold.
bool encoderFitsContainer(const std::string& name, const VideoContainer& container);

// The video encoders of the installed FFmpeg whose codec the container can hold, by name.
std::vector<std::string> encodersForContainer(const VideoContainer& container);

// "no encoder "NAME" for MP4 in this FFmpeg; it has: libx264, mpeg4, ...", or "; it has none".
std::string missingEncoderText(const std::string& encoder, const VideoContainer& container);

// FFmpeg's words for status.
std::string ffmpegErrorText(int status);

class VideoFileWriter {
  public:
    VideoFileWriter();
    ~VideoFileWriter();
    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // Starts replacing path (see FileReplacement) with a file in container for the request's
    // size, rate, encoder (the container's default when empty) and quality, for pictures of
    // layout (alpha is ignored), and writes the header.
    int open(const std::string& path, const VideoContainer& container, const VideoRequest& request,
             PixelLayout layout);
    // Encodes the next picture: the opened size in tightly packed rows, top row first.
    int writeFrame(const uint8_t* pixels);
    // Writes what the encoder still holds and the trailer, closes the file and puts it in the
    // target's place. A writer destroyed without finish, or whose finish failed, leaves the
    // target as it was.
    int finish();

    // The encoder that open chose, by FFmpeg's name.
    const std::string& encoderName() const { return m_encoderName; }

  private:
    int openEncoder(const std::string& name, const VideoRequest& request, bool globalHeader);
    int openConverter(PixelLayout layout);
    // Before the trailer: the delay after a GIF's last frame.
    void holdLastGifFrame();

    std::optional<FileReplacement> m_target;
    std::unique_ptr<AVFormatContext, FfmpegRelease> m_file;
    AVStream* m_stream = nullptr;  // owned by m_file
    FrameEncoder m_encoder;
    std::unique_ptr<SwsContext, FfmpegRelease> m_converter;  // the pictures to the encoder's format
    std::unique_ptr<GifPalette> m_palette;                   // instead, for a paletted format
    int m_pixelBytes = 3;
    std::string m_encoderName;
    int64_t m_nextIndex = 0;
    bool m_headerWritten = false;
};

}  // namespace zrt
