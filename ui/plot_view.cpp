#include "ui/plot_view.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <QTimerEvent>
#include <QWheelEvent>
#include <functional>

#include "document/plot_document.h"
#include "plot/camera.h"
#include "plot/mesh.h"
#include "render/axes.h"
#include "render/error_text.h"
#include "render/grabbed_frame.h"
#include "render/picture_font.h"
#include "render/scene.h"
#include "ui/long_pass_cursor.h"
#include "ui/messages.h"
#include "ui/plot_view_window.h"
#include "ui/view_preferences.h"

namespace zrt {

// What the drawing pass draws on: the view's framebuffer (its window's, or a grab's), or the
// framebuffer of smooth edges, whose samples the frame's end resolves into the view's. A pass
// that runs long shows the wait cursor until the frame ends.
class PlotView::PaintTarget : public SceneTarget {
  public:
    // The view's smooth frame is bound for the pass when it has one.
    explicit PaintTarget(PlotView& view) : m_view(view) {}

    void present() override { leaveSmoothFrame(true); }

    // Binds the widget's framebuffer again if the pass ended without a frame (it was busy).
    void finish() { leaveSmoothFrame(false); }

    void drawLabels(const SceneLabels& labels) override {
        const qreal ratio = m_view.devicePixelRatioF();
        m_view.paintOverFrame(
            [&](QPainter& painter) { paintSceneLabels(painter, labels, 1 / ratio); });
    }

    void rowDrawn() override {
        m_cursor.stillRunning();
        m_view.m_longPass.rowDrawn();
    }

    bool stopped() const override { return m_view.m_longPass.stopped(); }

    // The rows of a graph's walks: its surface's, after the walk of its extent for a colour
    // map that spans it, and the same again for the grid lines over a surface too large to keep
    // (a kept one's are drawn from it).
    void graphStarting(int g, const MeshGrid& grid) override {
        const PlotModel& model = m_view.model();
        const std::size_t bytes = keptMeshBytes(grid, model.wireframe);
        const bool walkedAgain = m_view.m_viewOptions.gridLines && !model.wireframe &&
                                 (bytes == 0 || bytes > kKeptMeshBudget);
        const bool extent = mapsOverExtent(model.graphs[static_cast<std::size_t>(g)]);
        m_view.m_longPass.startGraph(
            g, gridLineCount(grid.uDivisions) * (extent ? 2 : 1) * (walkedAgain ? 2 : 1));
    }

    void drawNote(const SceneNote& note, int x, int y) override {
        m_view.paintOverFrame([&](QPainter& painter) {
            paintErrorText(painter, translatedNote(note), x, y, m_view.height());
        });
    }

  private:
    // The note in the window's language, made from its values. A new plot that nothing has
    // changed yet (the window started without a file) shows the way to the gallery under it.
    QString translatedNote(const SceneNote& note) const {
        QStringList lines;
        for (const GraphNote& line : note.lines())
            lines << translatedGraphFault(line.graph, line.fault.part, line.fault.where);
        const QString fault = lines.join('\n');
        if (!note.expressionError) return fault;
        const QString text = translatedMessage(kExpressionErrorText) + '\n' + fault;
        const PlotDocument& document = m_view.m_document;
        if (!document.filePath().isEmpty() || document.isModified()) return text;
        return text + '\n' + PlotView::tr("To start from an example: File, Examples");
    }

    void leaveSmoothFrame(bool resolve) {
        m_view.m_smoothFrame.leave(m_view.m_framebuffer, resolve);
    }

    PlotView& m_view;
    LongPassCursor m_cursor;
};

// Messages of the drawing pass wait until the frame is finished: a modal box cannot run
// inside a frame of the view. The frame that ended for the message is drawn again once the
// box is closed, with what the message changed in the model.
class PlotView::PaintPrompts : public Prompts {
  public:
    explicit PaintPrompts(PlotView& view) : m_view(view) {}

    void message(const char* text, const char* caption) override {
        const std::string body = text;
        const bool ownCaption = caption != nullptr;
        const std::string title = ownCaption ? caption : "";
        PlotView* target = &m_view;
        QMetaObject::invokeMethod(
            target,
            [target, body, ownCaption, title] {
                target->prompts().message(body.c_str(), ownCaption ? title.c_str() : nullptr);
                target->redraw();
            },
            Qt::QueuedConnection);
    }

  private:
    PlotView& m_view;
};

PlotView::PlotView(PlotDocument& document, ThreadPool& pool, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_viewOptions(storedViewOptions()),
      m_renderer(pool),
      m_longPass([this](const PassProgress& progress) {
          emit drawingProgress(progress.graph, progress.percent);
      }) {
    if (!m_surface.usable()) prompts().message(kChoosePixelFormatFailedMessage);
    m_window = new PlotViewWindow(m_surface.format());
    m_container = QWidget::createWindowContainer(m_window, this);
    // The keys go to the main window's shortcuts, the pointer's events to the view: the focus
    // stays with the view.
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A click or a drag on the picture gives it the keys, taking them from a field of the editor.
    setFocusPolicy(Qt::ClickFocus);
    connect(m_window, &PlotViewWindow::frameDue, this, &PlotView::drawOnWindow);
    connect(&document, &PlotDocument::plotChanged, this, &PlotView::redraw);
    connect(&document, &PlotDocument::viewChanged, this, &PlotView::redraw);
}

PlotView::~PlotView() {
    // The framebuffer's names belong to the view's context.
    makeViewContextCurrent();
    m_smoothFrame.release();
    m_keptFrame.release();
    doneViewContextCurrent();
}

bool PlotView::makeViewContextCurrent() {
    return m_surface.makeCurrent(m_window, model().camera);
}

void PlotView::doneViewContextCurrent() {
    m_surface.doneCurrent();
}

QSize PlotView::pixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void PlotView::redraw() {
    m_frameAsked = true;
    m_window->requestFrame();
}

void PlotView::setSettingsDialogOpen(bool open) {
    m_settingsDialogOpen = open;
    // Covering the view with a dialog does not make it paint again, so it is told to.
    redraw();
}

const PlotModel& PlotView::model() const {
    return m_document.model();
}

Prompts& PlotView::prompts() {
    return m_document.prompts();
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
    applyClientSize(width(), height());
}

void PlotView::applyClientSize(int w, int h) {
    if (h <= 0) return;
    const bool smaller = m_clientRect.right > w || m_clientRect.bottom > h;
    m_clientRect.right = w;
    m_clientRect.bottom = h;
    // A long pass keeps the projection it began with; the frame after it has the new one.
    if (!m_longPass.isRunning()) {
        m_document.camera().aspect = aspectOf(w, h);
        if (makeViewContextCurrent()) setUpProjection(model().camera);
        // A smaller window shows its new picture at once instead of a cut-off old one.
        if (smaller) {
            m_frameAsked = true;
            drawOnWindow();
        }
    }
    redraw();
}

void PlotView::drawOnWindow() {
    // While a long pass draws behind it, the window shows the frame before; a frame asked for
    // meanwhile follows the pass.
    if (m_longPass.isRunning()) {
        if (m_surface.isCurrentOn(m_window))
            m_keptFrame.show(m_surface.defaultFramebuffer(), pixelSize(), WindowBuffer::Front);
        return;
    }
    if (!m_window->isExposed() || !makeViewContextCurrent() || !m_surface.isCurrentOn(m_window))
        return;
    m_framebuffer = m_surface.defaultFramebuffer();
    m_surface.bindFramebuffer(m_framebuffer);
    // After a stopped pass only a change draws again, and the window shows the picture before.
    if (m_passStopped && !m_frameAsked) {
        showKeptFrame();
        return;
    }
    m_frameAsked = false;
    m_longPass.begin(*window());
    const SceneResult result = paintFrame();
    const bool answered = m_longPass.isAnswering();
    m_longPass.end();
    const bool stoppedBefore = m_passStopped;
    m_passStopped = result == SceneResult::Cancelled;
    if (!m_passStopped) {
        m_keptFrame.keep(m_framebuffer, pixelSize());
        m_surface.swapBuffers(m_window);
    } else {
        // Nothing goes on while the picture is not the plot's; what Play t's end stores, or a
        // change during the pass, waits for the next change to be drawn.
        if (isPlaying()) togglePlay();
        if (isPlayingT()) stopPlayT();
        m_frameAsked = false;
        m_pictureBeforeShown = showKeptFrame();
    }
    if (answered || m_passStopped || stoppedBefore) emit drawingEnded(m_passStopped);
    // The events a long pass answered took a frame asked for meanwhile.
    if (m_frameAsked) m_window->requestFrame();
}

bool PlotView::showKeptFrame() {
    if (!m_keptFrame.show(m_framebuffer, pixelSize(), WindowBuffer::Back)) return false;
    m_surface.swapBuffers(m_window);
    return true;
}

QImage PlotView::grabFramebuffer() {
    if (!makeViewContextCurrent()) return {};
    const unsigned window = m_surface.defaultFramebuffer();
    QImage picture = grabFrame(pixelSize(), window, [this](unsigned framebuffer) {
        m_framebuffer = framebuffer;
        paintFrame();
    });
    m_framebuffer = window;
    picture.setDevicePixelRatio(devicePixelRatioF());
    return picture;
}

SceneResult PlotView::paintFrame() {
    // The texts were compiled when they changed; the pass only draws.
    const CompiledPlot& compiled = m_document.compiled();
    const QSize pixels = pixelSize();
    m_surface.setViewport(pixels);
    m_smoothFrame.bind(pixels, m_viewOptions.samples);
    PaintTarget target(*this);
    PaintPrompts deferred(*this);
    const SceneReport report =
        m_renderer.drawView(model(), compiled, target, m_viewOptions, m_settingsDialogOpen);
    target.finish();
    // A picture that shows nothing though everything compiles says why, at the top left.
    if (report.result == SceneResult::Drawn) {
        const QString warnings = translatedDrawWarnings(model());
        if (!warnings.isEmpty()) {
            paintOverFrame([&](QPainter& painter) {
                paintErrorText(painter, warnings, kWarningNoteX, kWarningNoteY, height());
            });
        }
    }
    m_document.applyWalkEffects(report.effects, deferred);
    ++m_framesPainted;
    m_parameterStepDrawn = true;
    return report.result;
}

QFont PlotView::viewFont() const {
    return pictureFont(font());
}

void PlotView::paintOverFrame(const std::function<void(QPainter&)>& paint) {
    m_surface.paintOverFrame(m_framebuffer, pixelSize(), devicePixelRatioF(), viewFont(), paint);
}

void PlotView::timerEvent(QTimerEvent* event) {
    // Each tick of the automatic motion is one right step of the camera.
    if (event->timerId() == m_motionTimer.timerId()) {
        cameraRight();
        return;
    }
    if (event->timerId() == m_parameterTimer.timerId()) {
        stepParameter();
        return;
    }
    QWidget::timerEvent(event);
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    event->accept();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    // A release that went elsewhere, to a dialog for instance, still ends the drag.
    if (!(event->buttons() & Qt::LeftButton)) m_dragging = false;
    if (!m_dragging || width() <= 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF to = event->position();
    const double perPixel = kDragAnglePerViewWidth / width();
    turnCamera(m_document.camera(), (to.x() - m_dragFrom.x()) * perPixel);
    // Screen y grows downward, and a drag upward raises the eye.
    tiltCamera(m_document.camera(), (m_dragFrom.y() - to.y()) * perPixel);
    m_dragFrom = to;
    event->accept();
    redraw();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}

void PlotView::wheelEvent(QWheelEvent* event) {
    const bool movesEye = event->modifiers() & Qt::ShiftModifier;
    // Some systems hand a wheel turned with Shift held on as a sideways one.
    const QPoint delta = event->angleDelta();
    const int turned = delta.y() != 0 ? delta.y() : (movesEye ? delta.x() : 0);
    if (movesEye != m_wheelMovesEye) {
        m_wheelMovesEye = movesEye;
        m_wheelRemainder = 0;
    }
    // Touch pads and fine wheels send parts of a notch; they add up to whole steps.
    m_wheelRemainder += turned;
    int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    event->accept();
    if (notches == 0) return;
    void (*const forward)(Camera&) = movesEye ? stepCameraNear : stepCameraBig;
    void (*const back)(Camera&) = movesEye ? stepCameraFar : stepCameraSmall;
    for (; notches > 0; --notches) forward(m_document.camera());
    for (; notches < 0; ++notches) back(m_document.camera());
    redraw();
}

void PlotView::moveCamera(void (*step)(Camera&)) {
    step(m_document.camera());
    redraw();
}

void PlotView::cameraUp() {
    moveCamera(stepCameraUp);
}

void PlotView::cameraDown() {
    moveCamera(stepCameraDown);
}

void PlotView::cameraLeft() {
    moveCamera(stepCameraLeft);
}

void PlotView::cameraRight() {
    moveCamera(stepCameraRight);
}

void PlotView::cameraFar() {
    moveCamera(stepCameraFar);
}

void PlotView::cameraNear() {
    moveCamera(stepCameraNear);
}

void PlotView::cameraBig() {
    moveCamera(stepCameraBig);
}

void PlotView::cameraSmall() {
    moveCamera(stepCameraSmall);
}

void PlotView::cameraReset() {
    moveCamera([](Camera& camera) { camera.reset(); });
}

void PlotView::togglePlay() {
    const bool playing = !isPlaying();
    if (playing) {
        m_motionTimer.start(kMotionTimerMilliseconds, Qt::PreciseTimer, this);
    } else {
        m_motionTimer.stop();
    }
    emit playingChanged(playing);
}

void PlotView::togglePlayT() {
    if (isPlayingT()) {
        stopPlayT();
        return;
    }
    if (!model().t.defined) {
        emit playingTChanged(false);
        return;
    }
    m_parameterPlay.start(model().t);
    m_document.startParameterRun();
    m_parameterStepDrawn = true;
    m_parameterTimer.start(kMotionTimerMilliseconds, Qt::PreciseTimer, this);
    emit playingTChanged(true);
}

void PlotView::stopPlayT() {
    m_parameterTimer.stop();
    m_document.endParameterRun(tr("Play t"));
    emit playingTChanged(false);
}

void PlotView::stepParameter() {
    if (!model().t.defined) {
        stopPlayT();
        return;
    }
    if (!m_parameterStepDrawn) return;
    m_parameterStepDrawn = false;
    m_document.moveParameter(m_parameterPlay.advance(model().t));
}

void PlotView::toggleLighting() {
    ViewOptions options = m_viewOptions;
    options.lighting = !options.lighting;
    changeViewOptions(options);
}

void PlotView::toggleSmoothEdges() {
    ViewOptions options = m_viewOptions;
    options.samples = options.samples > 0 ? 0 : kSmoothEdgeSamples;
    changeViewOptions(options);
}

void PlotView::toggleAxes() {
    ViewOptions options = m_viewOptions;
    options.axes = !options.axes;
    changeViewOptions(options);
}

void PlotView::toggleGridLines() {
    ViewOptions options = m_viewOptions;
    options.gridLines = !options.gridLines;
    changeViewOptions(options);
}

void PlotView::toggleWhiteBackground() {
    ViewOptions options = m_viewOptions;
    options.background = whiteBackground() ? Background{} : Background{255, 255, 255, false};
    changeViewOptions(options);
}

void PlotView::changeViewOptions(const ViewOptions& options) {
    const ViewOptions before = m_viewOptions;
    m_viewOptions = options;
    storeViewOptions(options);
    if (options.lighting != before.lighting) emit lightingChanged(options.lighting);
    if ((options.samples > 0) != (before.samples > 0)) emit smoothEdgesChanged(options.samples > 0);
    if (options.axes != before.axes) emit axesChanged(options.axes);
    if (options.gridLines != before.gridLines) emit gridLinesChanged(options.gridLines);
    if (options.background.isLight() != before.background.isLight())
        emit whiteBackgroundChanged(options.background.isLight());
    redraw();
}

}  // namespace zrt
