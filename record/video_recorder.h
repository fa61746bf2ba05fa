#pragma once
// Recording an orbit video: for each frame the camera turns its share of the orbit, and with a
// sweep t (or a named parameter) takes its share of its range, the picture is drawn off screen at
// 24 bits and encoded, in that order, into the video file writer.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "io/video_format.h"
#include "plot/plot_owner.h"
#include "render/frame_canvas.h"

namespace zrt {

class VideoFileWriter;

enum class VideoResult {
    Written,
    Cancelled,       // the progress handler asked to stop; the file is removed
    BadRequest,      // no container for the extension, or a size, count or rate out of range
    EncoderMissing,  // the encoder is not there or does not go into the container
    OddSize,         // the encoder halves the chroma and a side is odd
    DrawingFailed,   // the canvas could not draw a frame
    WritingFailed,   // FFmpeg refused to open, encode or write
};

// How a recording ended, with what its message needs.
struct VideoOutcome {
    VideoResult result = VideoResult::Written;
    std::string encoder;  // the encoder asked for
    const VideoContainer* container = nullptr;
    int ffmpegStatus = 0;  // of WritingFailed
};

// The outcome as a line for people: "" when written, else what went wrong, in English.
std::string describeVideoOutcome(const VideoOutcome& outcome);

class VideoRecorder {
  public:
    // A recorder that turns plot's camera, draws plot through canvas and hands what each frame
    // leaves to the model back to plot; it keeps both references.
    VideoRecorder(PlotOwner& plot, FrameCanvas& canvas) : m_plot(plot), m_canvas(canvas) {}

    // Records request into path, its container taken from path's extension. Frame i (from 1)
    // shows the camera turned by i / frameCount of the request's steps; where those are whole
    // steps they are the camera's right (or left) steps themselves. With a sweep, frame i shows
    // the swept parameter at (i - 1) / (frameCount - 1) of its range, from its start to its end;
    // the plot's own value stays. A sweep of a parameter the plot does not define is a
    // BadRequest. The camera is left turned by every whole step of the orbit.
    // Anything but Written leaves no new file at path.
    VideoOutcome record(const std::string& path, const VideoRequest& request);

    // Called after every written frame with the number written so far and the frame count;
    // false stops the recording.
    void setProgressHandler(std::function<bool(int written, int total)> handler) {
        m_progress = std::move(handler);
    }

  private:
    VideoOutcome recordFrames(VideoFileWriter& writer, const std::string& path,
                              const VideoRequest& request, const VideoContainer& container);

    PlotOwner& m_plot;
    FrameCanvas& m_canvas;
    std::function<bool(int written, int total)> m_progress;
};

}  // namespace zrt
