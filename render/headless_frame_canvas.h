#pragma once
// The recordings' canvas without a window: the drawing pass on a headless context, as the view
// draws in its window.

#include <cstdint>

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/frame_canvas.h"
#include "render/headless_context.h"
#include "render/scene.h"
#include "render/view_options.h"

namespace zrt {

class HeadlessFrameCanvas : public FrameCanvas {
  public:
    // Draws model on context as options show it, the grids evaluated on pool; the pass's
    // messages go to prompts. model, context, prompts and pool must outlive the canvas.
    HeadlessFrameCanvas(PlotModel& model, HeadlessContext& context, Prompts& prompts,
                        ThreadPool& pool, const ViewOptions& options = {})
        : m_model(model),
          m_context(context),
          m_prompts(prompts),
          m_options(options),
          m_renderer(pool) {}

    // False when width x height reaches past the context.
    bool drawFrame(int width, int height, uint8_t* pixels) override;

  private:
    PlotModel& m_model;
    HeadlessContext& m_context;
    Prompts& m_prompts;
    const ViewOptions m_options;
    SceneRenderer m_renderer;
};

}  // namespace zrt
