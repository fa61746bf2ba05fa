#pragma once
// Pictures of the view drawn off screen in the view's own GL context, so that the frames of a
// recording and the clipboard copy hold the surfaces even where another window covers the view.

#include <QImage>
#include <cstdint>

#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "render/frame_canvas.h"
#include "render/scene.h"
#include "render/view_context.h"
#include "render/view_options.h"

namespace zrt {

// What an off-screen picture of the view is.
enum class OffscreenPicture {
    // A frame of a recording: the drawing pass, its error text painted over the error picture.
    Frame,
    // The clipboard copy: the view's paint, whose error text never reaches the picture.
    Copy,
    // The copy while a settings dialog is open: the view's plain grey.
    CopyUnderDialog,
    // A picture file: the drawing pass at the view's size in device pixels, with its error text.
    Picture,
};

// A picture drawn off screen, with the report of the pass that drew it, whose effects the
// model's owner applies once the picture is finished: a modal box in the middle of the pass
// would let the view's own paint rebind the context's framebuffer under it.
struct OffscreenDrawing {
    QImage picture;
    SceneReport report;
};

// Draws one picture of model with its texts as compiled through renderer at view's client size
// in device pixels into a framebuffer of view's context, shown as options say; the picture top
// row first, its device pixel ratio the view's, or a null image when the view has no context or
// no framebuffer.
OffscreenDrawing drawOffscreenPicture(ViewContext& view, SceneRenderer& renderer,
                                      const PlotModel& model, const CompiledPlot& compiled,
                                      OffscreenPicture kind, const ViewOptions& options = {});
// A Frame of width x height pixels instead of the client size, its aspect that of the frame.
OffscreenDrawing drawOffscreenFrame(ViewContext& view, SceneRenderer& renderer,
                                    const PlotModel& model, const CompiledPlot& compiled, int width,
                                    int height, const ViewOptions& options = {});

// The recording's canvas on a view: each frame is drawn off screen by the drawing pass.
class WidgetFrameCanvas : public FrameCanvas {
  public:
    // ClientArea: the picture of the client size, its top-left part copied into the frame.
    // FrameSize: the picture drawn at the frame's own size.
    enum class Extent { ClientArea, FrameSize };

    // A canvas that draws in view's context through renderer, shown as options say; the first
    // two must outlive it.
    WidgetFrameCanvas(ViewContext& view, SceneRenderer& renderer,
                      Extent extent = Extent::ClientArea, const ViewOptions& options = {})
        : m_view(view), m_renderer(renderer), m_extent(extent), m_options(options) {}

    DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot& compiled, int width,
                         int height, uint8_t* pixels) override;

  private:
    ViewContext& m_view;
    SceneRenderer& m_renderer;
    Extent m_extent;
    const ViewOptions m_options;
};

}  // namespace zrt
