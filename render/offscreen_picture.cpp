#include "render/offscreen_picture.h"

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>

#include "render/axes.h"
#include "render/error_text.h"
#include "render/scene.h"

namespace zrt {

namespace {

// The framebuffer takes the picture; the axes' labels, and the error text when it is kept, wait
// for the read-back.
class OffscreenTarget : public SceneTarget {
  public:
    explicit OffscreenTarget(bool keepErrorText) : m_keepErrorText(keepErrorText) {}

    void present() override {}

    void drawNote(const SceneNote& note, int x, int y) override {
        if (!m_keepErrorText) return;
        m_errorText = QString::fromStdString(describeSceneNote(note));
        m_errorAt = QPoint(x, y);
    }

    void drawLabels(const SceneLabels& labels) override { m_labels = labels; }

    const std::optional<QString>& errorText() const { return m_errorText; }
    const SceneLabels& labels() const { return m_labels; }
    QPoint errorAt() const { return m_errorAt; }

  private:
    bool m_keepErrorText;
    std::optional<QString> m_errorText;
    QPoint m_errorAt;
    SceneLabels m_labels;
};

// The picture of model at width x height pixels, shown as options say; ratio is the device
// pixels to a pixel of the error text's and the labels' coordinates.
OffscreenDrawing drawPicture(ViewContext& view, SceneRenderer& renderer, const PlotModel& model,
                             const CompiledPlot& compiled, OffscreenPicture kind, int width,
                             int height, qreal ratio, const ViewOptions& options) {
    if (!view.viewContext() || width <= 0 || height <= 0) return {};
    if (!view.makeViewContextCurrent()) return {};
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        view.doneViewContextCurrent();
        return {};
    }
    QImage picture;
    const bool copy = kind == OffscreenPicture::Copy || kind == OffscreenPicture::CopyUnderDialog;
    OffscreenTarget target(!copy);
    SceneReport report;
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(options.samples);
        QOpenGLFramebufferObject framebuffer(width, height, format);
        if (framebuffer.isValid() && framebuffer.bind()) {
            glViewport(0, 0, width, height);
            // QPainter's engine turns multisampling off when it paints without antialiasing.
            if (options.samples > 0) glEnable(GL_MULTISAMPLE);
            setUpProjection(model.camera);
            report = copy ? renderer.drawView(model, compiled, target, options,
                                              kind == OffscreenPicture::CopyUnderDialog)
                          : renderer.drawScene(model, compiled, target, options);
            picture = framebuffer.toImage().convertToFormat(QImage::Format_RGB32);
            // The error text is laid out in the view's coordinates, and drawn as sharp.
            picture.setDevicePixelRatio(ratio);
        }
        context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, view.viewFramebuffer());
        const qreal viewRatio = view.viewPixelRatio();
        const QSize viewSize = view.viewSize();
        glViewport(0, 0, qRound(viewSize.width() * viewRatio),
                   qRound(viewSize.height() * viewRatio));
    }
    view.doneViewContextCurrent();
    if (!target.labels().empty() && !picture.isNull()) {
        QPainter painter(&picture);
        painter.setFont(view.viewFont());
        // The labels stand at device pixels of the pass; the painter counts in the view's.
        paintSceneLabels(painter, target.labels(), 1 / ratio);
    }
    if (target.errorText() && !picture.isNull()) {
        QPainter painter(&picture);
        painter.setFont(view.viewFont());
        paintErrorText(painter, *target.errorText(), target.errorAt().x(), target.errorAt().y(),
                       qRound(height / ratio));
    }
    return {picture, report};
}

}  // namespace

OffscreenDrawing drawOffscreenPicture(ViewContext& view, SceneRenderer& renderer,
                                      const PlotModel& model, const CompiledPlot& compiled,
                                      OffscreenPicture kind, const ViewOptions& options) {
    // In device pixels, as the view's own framebuffer is, so that a copy is as sharp as the screen.
    const qreal ratio = view.viewPixelRatio();
    const QSize size = view.viewSize();
    return drawPicture(view, renderer, model, compiled, kind, qRound(size.width() * ratio),
                       qRound(size.height() * ratio), ratio, options);
}

OffscreenDrawing drawOffscreenFrame(ViewContext& view, SceneRenderer& renderer,
                                    const PlotModel& model, const CompiledPlot& compiled, int width,
                                    int height, const ViewOptions& options) {
    PlotModel framed = model;
    framed.camera.aspect = aspectOf(width, height);
    OffscreenDrawing drawing = drawPicture(view, renderer, framed, compiled,
                                           OffscreenPicture::Frame, width, height, 1, options);
    // The view's own projection goes back with its aspect.
    if (view.makeViewContextCurrent()) {
        setUpProjection(model.camera);
        view.doneViewContextCurrent();
    }
    return drawing;
}

DrawnFrame WidgetFrameCanvas::drawFrame(const PlotModel& model, const CompiledPlot& compiled,
                                        int width, int height, uint8_t* pixels) {
    if (width < 0 || height < 0) return {};
    const OffscreenDrawing drawing =
        m_extent == Extent::FrameSize
            ? drawOffscreenFrame(m_view, m_renderer, model, compiled, width, height, m_options)
            : drawOffscreenPicture(m_view, m_renderer, model, compiled, OffscreenPicture::Frame,
                                   m_options);
    const QImage picture = drawing.picture.convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) return {false, drawing.report.effects};
    const int columns = std::min(width, picture.width());
    const int rows = std::min(height, picture.height());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < rows; ++y) {
        std::memcpy(pixels + rowBytes * static_cast<std::size_t>(y), picture.constScanLine(y),
                    static_cast<std::size_t>(columns) * 4);
    }
    return {true, drawing.report.effects};
}

}  // namespace zrt
