/*
 * Draws a plot's frame off screen and hands it over as RGBA bytes. The context is prepared with a
 * copy of the model, the scene pass draws into a target, and the picture read back is copied into
 * the caller's buffer.
 */
#include "render/headless_frame_canvas.h"

#include <QImage>
#include <cstring>

#include "render/headless_target.h"

namespace zrt {

DrawnFrame HeadlessFrameCanvas::drawFrame(const PlotModel& model, const CompiledPlot& compiled,
                                          int width, int height, uint8_t* pixels) {
    if (width > m_context.width() || height > m_context.height()) return {};
    // Seen at the context's aspect, which the plot's own camera need not have.
    PlotModel shown = model;
    m_context.prepare(shown.camera);
    HeadlessTarget target(m_context);
    const SceneReport report = m_renderer.drawScene(shown, compiled, target, m_options);
    const QImage image = target.image().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return {false, report.effects};
    // The picture may be wider than the frame, so rows go one by one; at width 100, row 2 starts
    // at byte 800 of pixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y) * width * 4, image.constScanLine(y),
                    static_cast<std::size_t>(width) * 4);
    return {true, report.effects};
}

}  // namespace zrt
