#pragma once
// The recordings' canvas without a window: the drawing pass on a headless context, as the view
// draws in its window.

#include <cstdint>

#include "render/frame_canvas.h"
#include "render/headless_context.h"
#include "render/scene.h"
#include "render/view_options.h"

namespace zrt {

class HeadlessFrameCanvas : public FrameCanvas {
  public:
    // Draws on context as options show the plot, the grids evaluated on pool; context and pool
    // must outlive the canvas.
    HeadlessFrameCanvas(HeadlessContext& context, ThreadPool& pool, const ViewOptions& options = {})
        : m_context(context), m_options(options), m_renderer(pool) {}

    // Not drawn when width x height reaches past the context.
    DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot& compiled, int width,
                         int height, uint8_t* pixels) override;

  private:
    HeadlessContext& m_context;
    const ViewOptions m_options;
    SceneRenderer m_renderer;
};

}  // namespace zrt
