#pragma once
// Pictures of the view drawn off screen in the view's own GL context, so that the frames of a
// recording and the clipboard copy hold the surfaces even where another window covers the view.

#include <QImage>
#include <cstdint>

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/frame_canvas.h"
#include "render/scene.h"
#include "render/view_context.h"
#include "render/view_options.h"

namespace zrt {

// What an off-screen picture of the view is.
enum class OffscreenPicture {
    // A frame of a recording: the drawing pass, its error text painted over the error picture.
    Frame,
    // The clipboard copy: the view's paint (grey while a settings dialog is open), whose error
    // text never reaches the picture.
    Copy,
    // A picture file: the drawing pass at the view's size in device pixels, with its error text.
    Picture,
};

// Draws one picture of model through renderer at view's client size in device pixels into a
// framebuffer of view's context, shown as options say, and returns it top row first, its device
// pixel ratio the view's; a null image when the view has no context or no framebuffer. The
// pass's effects are applied to model, and its messages go to prompts, once the picture is
// finished.
QImage drawOffscreenPicture(ViewContext& view, SceneRenderer& renderer, PlotModel& model,
                            Prompts& prompts, OffscreenPicture kind,
                            const ViewOptions& options = {});
// A Frame of width x height pixels instead of the client size, its aspect that of the frame; the
// model keeps the view's aspect.
QImage drawOffscreenFrame(ViewContext& view, SceneRenderer& renderer, PlotModel& model,
                          Prompts& prompts, int width, int height, const ViewOptions& options = {});

// The recording's canvas on a view: each frame is drawn off screen by the drawing pass.
class WidgetFrameCanvas : public FrameCanvas {
  public:
    // ClientArea: the picture of the client size, its top-left part copied into the frame.
    // FrameSize: the picture drawn at the frame's own size.
    enum class Extent { ClientArea, FrameSize };

    // A canvas that draws model in view's context through renderer, shown as options say; the
    // first four must outlive it.
    WidgetFrameCanvas(ViewContext& view, SceneRenderer& renderer, PlotModel& model,
                      Prompts& prompts, Extent extent = Extent::ClientArea,
                      const ViewOptions& options = {})
        : m_view(view),
          m_renderer(renderer),
          m_model(model),
          m_prompts(prompts),
          m_extent(extent),
          m_options(options) {}

    bool drawFrame(int width, int height, uint8_t* pixels) override;

  private:
    ViewContext& m_view;
    SceneRenderer& m_renderer;
    PlotModel& m_model;
    Prompts& m_prompts;
    Extent m_extent;
    const ViewOptions m_options;
};

}  // namespace zrt
