/*
 * Records a turning plot, optionally with one parameter swept, into a video file. The request is
 * checked first, then the writer opened; for each frame the camera takes its whole steps on the
 * shared plot, the fraction and the swept value go onto a copy, and that copy is drawn, encoded
 * and reported. The writer is finished only after the last frame, so an earlier return leaves the
 * recording unfinished. Each ending carries what describeVideoOutcome needs to put it into words.
 */
#include "record/video_recorder.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "io/video_file_writer.h"
#include "plot/camera.h"

namespace zrt {

namespace {

// Inclusive. At 32768 x 32768 the four-byte pixels of one frame take 4 GiB.
constexpr int kLargestSide = 32768;

// The parameter of plot (a PlotModel, const or not) that request sweeps; nullptr when the plot
// does not define it.
template <typename Model>
auto* sweptParameter(Model& plot, const VideoRequest& request) {
    auto* named = findNamed(plot, request.swept);
    if (request.swept == 't') return plot.t.defined ? &plot.t : nullptr;
    return named ? &named->range : nullptr;
}

// A frameCount above 0 matters beyond the file: recordFrames divides by it.
bool requestInRange(const VideoRequest& request) {
    return request.width > 0 && request.height > 0 && request.width <= kLargestSide &&
           request.height <= kLargestSide && request.frameCount > 0 && request.frameRate.valid();
}

// The orbit's whole steps go through the camera's own steps, so that an orbit of one step a
// frame passes through the very eyes that Play and the keys reach.
void stepCamera(Camera& camera, int steps) {
    for (; steps > 0; --steps) stepCameraRight(camera);
    for (; steps < 0; ++steps) stepCameraLeft(camera);
}

// An empty encoder name is replaced by the container's default, so that the message can name one;
// without a container it stays empty.
VideoOutcome failure(VideoResult result, const VideoRequest& request,
                     const VideoContainer* container, int status = 0) {
    return {result,
            request.encoder.empty() && container ? container->defaultEncoder : request.encoder,
            container, status};
}

}  // namespace

std::string describeVideoOutcome(const VideoOutcome& outcome) {
    const char* container = outcome.container ? outcome.container->displayName : "";
    switch (outcome.result) {
        case VideoResult::Written: return "";
        case VideoResult::Cancelled: return "the recording was cancelled";
        // A null container means that the extension matched none; with one, the path was accepted
        // and the request itself refused.
        case VideoResult::BadRequest:
            return outcome.container
                       ? "a size, frame count or rate out of range, or a sweep of no parameter"
                       : "the file name ends in none of " + videoExtensionList();
        case VideoResult::EncoderMissing:
            return outcome.container ? missingEncoderText(outcome.encoder, *outcome.container)
                                     : "no encoder";
        case VideoResult::OddSize:
            return outcome.encoder + " writes half as many colour samples as pixels, so its " +
                   container + " frames need an even width and height";
        case VideoResult::DrawingFailed: return "a frame could not be drawn";
        case VideoResult::WritingFailed:
            return "FFmpeg could not write the file: " + ffmpegErrorText(outcome.ffmpegStatus);
    }
    return "";
}

VideoOutcome VideoRecorder::record(const std::string& path, const VideoRequest& request) {
    const VideoContainer* container = videoContainerForPath(path);
    if (!container || !requestInRange(request) ||
        (request.sweep && !sweptParameter(m_plot.model(), request)))
        return failure(VideoResult::BadRequest, request, container);
    // A recording that ends early leaves the file as it was: the writer is not finished.
    VideoFileWriter writer;
    return recordFrames(writer, path, request, *container);
}

VideoOutcome VideoRecorder::recordFrames(VideoFileWriter& writer, const std::string& path,
                                         const VideoRequest& request,
                                         const VideoContainer& container) {
    const int opened = writer.open(path, container, request, PixelLayout::Rgba8888);
    // This status and the next are picked out before the general test so that each gets its own
    // message; other negative ones are passed on as FFmpeg's.
    if (opened == missingEncoderStatus())
        return failure(VideoResult::EncoderMissing, request, &container);
    if (opened == oddSizeStatus()) return failure(VideoResult::OddSize, request, &container);
    if (opened < 0) return failure(VideoResult::WritingFailed, request, &container, opened);

    const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(request.width) *
                              static_cast<std::size_t>(request.height);
    const std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) return failure(VideoResult::DrawingFailed, request, &container);

    int stepsTaken = 0;
    for (int frame = 1; frame <= request.frameCount; ++frame) {
        // Counted from the start of the orbit, so that no rounding gathers. With turnSteps 3 and
        // frameCount 2, frame 1 has due 3: one whole step and a part of 0.5; frame 2 has due 6:
        // three whole steps, two of them new. Division goes toward zero, so -3 gives -1 and -0.5.
        // The product is long long because it can exceed an int.
        const long long due = static_cast<long long>(request.turnSteps) * frame;
        const int wholeSteps = static_cast<int>(due / request.frameCount);
        const double partStep = static_cast<double>(due % request.frameCount) / request.frameCount;
        stepCamera(m_plot.camera(), wholeSteps - stepsTaken);
        stepsTaken = wholeSteps;
        // The frame's own turn and t, on a copy: the plot keeps its t and its whole steps.
        PlotModel shown = m_plot.model();
        if (request.sweep) {
            // Dereferenced unchecked because record has already refused a sweep whose parameter
            // the model does not define.
            PlotParameter& swept = *sweptParameter(shown, request);
            swept.value = parameterSweepValue(swept, frame - 1, request.frameCount);
        }
        if (partStep != 0) turnCamera(shown.camera, partStep * kCameraStepAngle);

        // White where the pass leaves the picture untouched, as the view's background is.
        std::memset(pixels.get(), 0xFF, bytes);
        const DrawnFrame drawn = m_canvas.drawFrame(shown, m_plot.compiled(), request.width,
                                                    request.height, pixels.get());
        m_plot.applyWalkEffects(drawn.effects);
        if (!drawn.drawn) return failure(VideoResult::DrawingFailed, request, &container);
        const int written = writer.writeFrame(pixels.get());
        if (written < 0) return failure(VideoResult::WritingFailed, request, &container, written);
        // Asked after the last frame too; finish has not run yet, so false there still cancels.
        if (m_progress && !m_progress(frame, request.frameCount))
            return failure(VideoResult::Cancelled, request, &container);
    }
    const int finished = writer.finish();
    if (finished < 0) return failure(VideoResult::WritingFailed, request, &container, finished);
    // The writer names the encoder here, since the request's own name may be empty.
    return {VideoResult::Written, writer.encoderName(), &container, 0};
}

}  // namespace zrt
