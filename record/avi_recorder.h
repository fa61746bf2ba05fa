#pragma once
// Recording the automatic camera motion into an AVI file: the camera turns one right step per
// frame, each picture is drawn off screen, packed as a 16-bit DIB and written as one video frame
// through FFmpeg's AVI muxer, uncompressed or with the encoder the user chose.

#include <cstdint>
#include <functional>
#include <string>

#include "io/video_codecs.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/frame_canvas.h"

struct AVFormatContext;
struct AVStream;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace zrt {

constexpr const char* kAviErrorCaption = "AVI ERR";
constexpr const char* kMakeDibErrorMessage = "MAKEDIB ERROR!";
constexpr const char* kWritingErrorMessage = "WritingERR";

// The stream header of a recording, taken from the first captured frame. Its suggested buffer
// size is the muxer's: the largest frame written, biSizeImage for full frames.
struct AviStreamInfo {
    uint32_t scale = 1;
    uint32_t rate = 0;  // frames per second
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
};

// The working record of one recording; writeAviFile owns it and releases all of it.
struct AviRecording {
    uint8_t* dib = nullptr;                      // the current frame's packed DIB
    AVFormatContext* file = nullptr;             // the AVI file
    AVStream* stream = nullptr;                  // its video stream
    AVCodecContext* compressedStream = nullptr;  // the encoder; null for full frames
    CompressionOptions options;
    AviStreamInfo streamInfo;
    AVFrame* upright = nullptr;       // the DIB's rows top row first, padded for swscale
    SwsContext* converter = nullptr;  // upright to the encoder's pixel format
    AVFrame* frame = nullptr;         // what the encoder takes
    AVPacket* packet = nullptr;
    bool headerWritten = false;
};

class AviRecorder {
  public:
    // A writer that turns model's camera, draws through canvas, asks chooser for the compression
    // and tells its errors through prompts; it keeps references to all four.
    AviRecorder(PlotModel& model, FrameCanvas& canvas, CompressionChooser& chooser,
                Prompts& prompts);

    // Records frameCount frames of width x height at framesPerSecond into path after one
    // capture that gives the format; 0 when written, 1 when the user cancelled the compression
    // or a capture failed, 2 when FFmpeg reported an error ("WritingERR" shown).
    int writeAviFile(const std::string& path, int width, int height, int frameCount,
                     int framesPerSecond);

    // Replaces recording.dib by a 16-bit (bitCount) DIB of the next frame; false, with
    // "MAKEDIB ERROR!" shown and recording.dib null, when the frame could not be had.
    bool captureFrameDib(AviRecording& recording, int bitCount, int width, int height);

    // Fills pixels (RGBA, width x height) with white, turns the camera one right step and lets
    // the canvas draw the picture over it; false when the canvas could not draw.
    bool renderFrame(uint8_t* pixels, int width, int height);

    // Releases recording.dib if it is set.
    void freeFrameDib(AviRecording& recording);

    // Called after every written frame with the number written so far and frameCount.
    std::function<void(int written, int total)> frameWritten;

  private:
    bool openFile(AviRecording& recording, const std::string& path, int& error);
    bool createStream(AviRecording& recording, int& error);
    bool makeCompressedStream(AviRecording& recording, int& error);
    bool setFormat(AviRecording& recording, int& error);
    bool writeFrame(AviRecording& recording, int64_t index, int& error);
    bool writeEncodedPackets(AviRecording& recording, int& error);
    void release(AviRecording& recording, int& error);

    PlotModel& model_;
    FrameCanvas& canvas_;
    CompressionChooser& chooser_;
    Prompts& prompts_;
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
