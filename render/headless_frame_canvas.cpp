/*
 * Draws a frame at the context's full size, reads it back through a HeadlessTarget and copies its
 * top-left width x height pixels out as RGBA.
 */
#include "render/headless_frame_canvas.h"

#include <QImage>
#include <cstring>

#include "render/headless_target.h"

namespace zrt {

bool HeadlessFrameCanvas::drawFrame(int width, int height, uint8_t* pixels) {
    if (width > m_context.width() || height > m_context.height()) return false;
    m_context.prepare(m_model);
    HeadlessTarget target(m_context);
    const SceneGraphs graphs = compileSceneGraphs(m_model);
    const SceneReport report = m_renderer.drawScene(m_model, graphs, target, m_options);
    applyWalkEffects(m_model, report.effects, m_prompts);
    const QImage image = target.image().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return false;
    // Copied by rows because the strides differ: a frame 100 wide steps 400 bytes, an image 200
    // wide 800.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y) * width * 4, image.constScanLine(y),
                    static_cast<std::size_t>(width) * 4);
    return true;
}

}  // namespace zrt
