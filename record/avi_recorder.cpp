/*
 * Records a turning plot into an AVI file. A first capture, whose picture is dropped, gives the
 * stream its frame size; then the file is opened, the compression chosen, and each further capture
 * written as one frame. Each drawn capture turns the shared plot's camera one step, so a complete
 * recording of 120 frames turns it 121 steps and its first frame shows the second. Failures come
 * back as an Ending, which decides whether the file is closed.
 */
#include "record/avi_recorder.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "plot/camera.h"

namespace zrt {

AviRecorder::AviRecorder(PlotOwner& plot, FrameCanvas& canvas, CompressionChooser& chooser,
                         Prompts& prompts)
    : m_plot(plot), m_canvas(canvas), m_chooser(chooser), m_prompts(prompts) {}

AviResult AviRecorder::writeAviFile(const std::string& path, int width, int height, int frameCount,
                                    FrameRate rate) {
    // Only a whole recording is closed; any other leaves the file as it was.
    AviFileWriter file;
    const Ending ending = recordFrames(file, path, width, height, frameCount, rate);
    if (ending == Ending::Cancelled) return AviResult::Cancelled;
    if (ending == Ending::Stopped) return AviResult::Stopped;
    // The left side is tested first, so close runs only after a complete recording; a failure of
    // either shows the same message.
    if (ending == Ending::WritingFailed || file.close() < 0) {
        m_prompts.message(kWritingErrorMessage, kAviErrorCaption);
        return AviResult::WritingFailed;
    }
    return AviResult::Written;
}

AviRecorder::Ending AviRecorder::recordFrames(AviFileWriter& file, const std::string& path,
                                              int width, int height, int frameCount,
                                              FrameRate rate) {
    // Refused before the first capture, so the camera has not moved. A frameCount of 0 passes: the
    // loop writes nothing and the file is still flushed and closed.
    if (width <= 0 || height <= 0 || !rate.valid() || frameCount < 0) return Ending::WritingFailed;
    AviStreamInfo info;
    {
        const PackedDib format = captureFrameDib(kAviFrameBitCount, width, height);
        if (!format) return Ending::Stopped;
        const BitmapInfoHeader header = dibHeader(format.get());
        info.scale = static_cast<uint32_t>(rate.seconds);
        info.rate = static_cast<uint32_t>(rate.frames);
        info.frameRight = header.biWidth;
        info.frameBottom = header.biHeight;
    }
    if (file.open(path, info) < 0) return Ending::WritingFailed;
    CompressionOptions options;
    if (!m_chooser.choose(options)) return Ending::Cancelled;
    if (file.start(options) < 0) return Ending::WritingFailed;

    for (int i = 0; i < frameCount; ++i) {
        const PackedDib frame = captureFrameDib(kAviFrameBitCount, width, height);
        if (!frame) return Ending::Stopped;
        if (file.writeFrame(frame.get(), i) < 0) return Ending::WritingFailed;
        if (m_frameWritten) m_frameWritten(i + 1, frameCount);
    }
    return file.flush() < 0 ? Ending::WritingFailed : Ending::Complete;
}

PackedDib AviRecorder::captureFrameDib(int bitCount, int width, int height) {
    std::unique_ptr<uint8_t[]> pixels;
    if (width >= 0 && height >= 0) {
        // Worked out in 64 bits so that the product can be checked against size_t before
        // allocating: 640 x 480 needs 1,228,800 bytes. A negative size skips this and ends in the
        // message below.
        const uint64_t bytes = uint64_t{4} * static_cast<uint64_t>(width) * height;
        if (bytes <= std::numeric_limits<std::size_t>::max())
            pixels.reset(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]);
    }
    PackedDib dib;
    if (pixels && renderFrame(pixels.get(), width, height))
        dib = bitmapToDib(pixels.get(), PixelLayout::Rgba8888, width, height, bitCount);
    if (!dib) m_prompts.message(kMakeDibErrorMessage, kAviErrorCaption);
    return dib;
}

bool AviRecorder::renderFrame(uint8_t* pixels, int width, int height) {
    std::memset(pixels, 0xFF, static_cast<std::size_t>(width) * height * 4);
    stepCameraRight(m_plot.camera());
    const DrawnFrame frame =
        m_canvas.drawFrame(m_plot.model(), m_plot.compiled(), width, height, pixels);
    // The effects go back to the plot even when the canvas reports that it could not draw.
    m_plot.applyWalkEffects(frame.effects);
    return frame.drawn;
}

}  // namespace zrt
