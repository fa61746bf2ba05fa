#pragma once
// Recording the automatic camera motion into an AVI file: the camera turns one right step per
// frame, each picture is drawn off screen, packed as a 16-bit DIB and written as one video frame
// through FFmpeg's AVI muxer, uncompressed or with the encoder the user chose.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "io/avi_file_writer.h"
#include "io/frame_dib.h"
#include "io/video_codecs.h"
#include "plot/plot_owner.h"
#include "plot/prompts.h"
#include "render/frame_canvas.h"

namespace zrt {

constexpr const char* kAviErrorCaption = "AVI ERR";
constexpr const char* kMakeDibErrorMessage = "MAKEDIB ERROR!";
constexpr const char* kWritingErrorMessage = "WritingERR";

// How a recording ended. Only a cancelled compression choice ends it without a message, and
// only a written one replaces the file: any other leaves it as it was.
enum class AviResult {
    Written,
    Cancelled,      // the user cancelled the compression
    Stopped,        // a capture failed ("MAKEDIB ERROR!" shown)
    WritingFailed,  // FFmpeg reported an error ("WritingERR" shown)
};

class AviRecorder {
  public:
    // A writer that turns plot's camera, draws plot through canvas and hands what each frame
    // leaves to the model back to plot, asks chooser for the compression and tells its errors
    // through prompts; it keeps references to all four.
    AviRecorder(PlotOwner& plot, FrameCanvas& canvas, CompressionChooser& chooser,
                Prompts& prompts);

    // Records frameCount frames of width x height at rate into path after one
    // capture that gives the format. The file is started before the compression is asked for,
    // so that a path that cannot be written fails first.
    AviResult writeAviFile(const std::string& path, int width, int height, int frameCount,
                           FrameRate rate);

    // A bitCount-bit DIB of the next frame; null, with "MAKEDIB ERROR!" shown, when the frame
    // could not be had.
    PackedDib captureFrameDib(int bitCount, int width, int height);

    // Fills pixels (RGBA, width x height) with white, turns the camera one right step and lets
    // the canvas draw the picture over it; false when the canvas could not draw.
    bool renderFrame(uint8_t* pixels, int width, int height);

    // Called after every written frame with the number written so far and frameCount.
    void setFrameWrittenHandler(std::function<void(int written, int total)> handler) {
        m_frameWritten = std::move(handler);
    }

  private:
    // How a recording ended before its file was closed.
    enum class Ending { Complete, Cancelled, Stopped, WritingFailed };

    Ending recordFrames(AviFileWriter& file, const std::string& path, int width, int height,
                        int frameCount, FrameRate rate);

    PlotOwner& m_plot;
    FrameCanvas& m_canvas;
    CompressionChooser& m_chooser;
    Prompts& m_prompts;
    std::function<void(int written, int total)> m_frameWritten;
};

// The frame size of a recording for a client size: each rounded down to a multiple of 8.
constexpr int aviFrameExtent(int clientExtent) {
    return clientExtent > 0 ? clientExtent / 8 * 8 : 0;
}

// What the window's AVI output records: 120 frames at 2 per second.
constexpr int kAviFrameCount = 120;
constexpr int kAviFramesPerSecond = 2;

// Told when a recording could not be finished.
constexpr const char* kAviFailedMessage = "AVIファイル書き込み中にエラーが発生しました。";

}  // namespace zrt
