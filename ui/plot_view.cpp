#include "ui/plot_view.h"

#include <GL/gl.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProgressDialog>
#include <QStringList>
#include <QTimerEvent>
#include <QWheelEvent>
#include <memory>

#include "io/settings_file.h"
#include "plot/camera.h"
#include "record/avi_recorder.h"
#include "render/axes.h"
#include "render/error_text.h"
#include "render/offscreen_picture.h"
#include "render/scene.h"
#include "ui/compression_dialog.h"
#include "ui/export_commands.h"
#include "ui/long_pass_cursor.h"
#include "ui/messages.h"
#include "ui/settings_commands.h"
#include "ui/video_dialog.h"
#include "ui/video_export.h"
#include "ui/view_preferences.h"

namespace zrt {

namespace {

const char* const kOpenFilter = "All(*.*)or(*.ZRT)|*.*||";
const char* const kSaveFilter = "ZRT file (*.ZRT)| *.ZRT ||";

bool canMakeContext(const QSurfaceFormat& format) {
    QOpenGLContext probe;
    probe.setFormat(format);
    return probe.create() && probe.isValid();
}

}  // namespace

// What the drawing pass draws on: the widget's framebuffer, which Qt shows after paintGL, or
// the framebuffer of smooth edges, whose samples the frame's end resolves into the widget's. A
// pass that runs long shows the wait cursor until paintGL ends.
class PlotView::PaintTarget : public SceneTarget {
  public:
    // graphs are those the pass draws, whose faults the pass's lines name; smooth, when not
    // null, is the framebuffer bound for the pass.
    PaintTarget(PlotView& view, const SceneGraphs& graphs, QOpenGLFramebufferObject* smooth)
        : m_view(view), m_graphs(graphs), m_smooth(smooth) {}

    void present() override { leaveSmoothFrame(true); }

    // Binds the widget's framebuffer again if the pass ended without a frame (it was busy).
    void finish() { leaveSmoothFrame(false); }

    void drawLabels(const SceneLabels& labels) override {
        {
            QPainter painter(&m_view);
            paintSceneLabels(painter, labels, 1 / m_view.devicePixelRatioF());
        }
        m_view.restoreFixedFunctionState();
    }

    void rowDrawn() override { m_cursor.stillRunning(); }

    void drawErrorText(const char* text, int x, int y) override {
        {
            QPainter painter(&m_view);
            paintErrorText(painter, translated(text), x, y, m_view.height());
        }
        m_view.restoreFixedFunctionState();
    }

  private:
    // Each line in the window's language: a line naming a graph's fault is composed again from
    // its translated parts.
    QString translated(const char* text) const {
        QStringList lines = QString::fromUtf8(text).split('\n');
        for (QString& line : lines) {
            const QByteArray source = line.toUtf8();
            line = translatedMessage(source.constData());
            for (int g = 0; g < 2; ++g) {
                const GraphFault& fault = m_graphs.faults[g];
                if (fault.part >= 0 && source.toStdString() == describeGraphFault(g, fault))
                    line = translatedGraphFault(g, fault.part, fault.where);
            }
        }
        return lines.join('\n');
    }

    void leaveSmoothFrame(bool resolve) {
        if (!m_smooth) return;
        QOpenGLExtraFunctions* gl = m_view.context()->extraFunctions();
        const GLuint widgetFrame = m_view.defaultFramebufferObject();
        if (resolve) {
            const int w = m_smooth->width(), h = m_smooth->height();
            gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_smooth->handle());
            gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, widgetFrame);
            gl->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, widgetFrame);
        m_smooth = nullptr;
    }

    PlotView& m_view;
    const SceneGraphs& m_graphs;
    QOpenGLFramebufferObject* m_smooth;
    LongPassCursor m_cursor;
};

// Messages of the drawing pass wait until the frame is finished: a modal box cannot run
// inside a paint of the GL widget. The frame that ended for the message is drawn again once the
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
                target->update();
            },
            Qt::QueuedConnection);
    }

  private:
    PlotView& m_view;
};

// The view as the Set menu's commands see it: their dialogs are modal to the main window.
class PlotView::SettingsAdapter : public SettingsHost {
  public:
    explicit SettingsAdapter(PlotView& view) : m_view(view) {}

    PlotModel& model() override { return m_view.m_model; }
    QWidget* dialogParent() override { return m_view.window(); }
    Prompts& prompts() override { return m_view.m_prompts; }
    void invalidate() override { m_view.update(); }
    ThreadPool* threadPool() override { return &m_view.m_renderer.pool(); }

  private:
    PlotView& m_view;
};

// The view as the export commands see it; a recording draws its frames off screen.
class PlotView::ExportAdapter : public ExportHost {
  public:
    explicit ExportAdapter(PlotView& view) : m_view(view) {}

    PlotModel& model() override { return m_view.m_model; }
    Prompts& prompts() override { return m_view.m_prompts; }
    int clientWidth() const override { return qRound(m_view.width() * m_view.devicePixelRatioF()); }
    int clientHeight() const override {
        return qRound(m_view.height() * m_view.devicePixelRatioF());
    }
    void invalidate() override { m_view.update(); }
    void beginWaitCursor() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void endWaitCursor() override { QGuiApplication::restoreOverrideCursor(); }
    ThreadPool* threadPool() override { return &m_view.m_renderer.pool(); }

    AviResult writeAviFile(const std::string& path, int width, int height, int frameCount,
                           int framesPerSecond) override {
        WidgetFrameCanvas canvas(m_view, m_view.m_renderer, m_view.m_model, m_view.m_prompts,
                                 WidgetFrameCanvas::Extent::ClientArea, m_view.m_viewOptions);
        if (!m_view.m_compressionDialog)
            m_view.m_compressionDialog = new CompressionDialog(&m_view);
        AviRecorder writer(m_view.m_model, canvas, *m_view.m_compressionDialog, m_view.m_prompts);
        // Made at the first frame, so that it never stands in front of the compression dialog.
        std::unique_ptr<QProgressDialog> progress;
        writer.setFrameWrittenHandler([&](int written, int total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(m_view.window());
                progress->setCancelButton(nullptr);
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setAutoClose(false);
                progress->setAutoReset(false);
                progress->setMinimumDuration(0);
                progress->setRange(0, total);
                progress->show();
            }
            progress->setLabelText(PlotView::tr("frame %1 of %2").arg(written).arg(total));
            progress->setValue(written);
        });
        return writer.writeAviFile(path, width, height, frameCount, framesPerSecond);
    }

  private:
    PlotView& m_view;
};

PlotView::PlotView(Prompts& prompts, int argc, char** argv, QWidget* parent)
    : QOpenGLWidget(parent), m_prompts(prompts), m_viewOptions(storedViewOptions()) {
    setFormat(requestedFormat());
    if (const char* path = commandLineSettingsPath(argc, argv)) {
        if (readSettingsFile(m_model, path, m_prompts) == ReadResult::Read)
            m_commandLineFile = QString::fromLocal8Bit(path);
    }
    if (!canMakeContext(format())) m_prompts.message(kChoosePixelFormatFailedMessage);
}

PlotView::~PlotView() {
    if (!m_smoothFrame) return;
    // The framebuffer's names belong to the view's context.
    makeCurrent();
    m_smoothFrame.reset();
    doneCurrent();
}

QSurfaceFormat PlotView::requestedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

void PlotView::initializeGL() {
    initRenderingContext();
}

void PlotView::initRenderingContext() {
    m_contextUsable = context() && context()->isValid();
    if (!m_contextUsable) return;
    m_clientRect = ClientRect{0, 0, width(), height()};
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    m_model.camera.aspect = aspectOf(m_clientRect.right, m_clientRect.bottom);
    setUpProjection(m_model);
    update();
}

void PlotView::resizeGL(int w, int h) {
    applyClientSize(w, h);
}

void PlotView::applyClientSize(int w, int h) {
    if (h <= 0) return;
    if (m_contextUsable) {
        makeCurrent();
        const qreal ratio = devicePixelRatioF();
        glViewport(0, 0, qRound(w * ratio), qRound(h * ratio));
    }
    // A smaller window shows its new picture at once instead of a cut-off old one.
    if (m_clientRect.right > w || m_clientRect.bottom > h) repaint();
    m_clientRect.right = w;
    m_clientRect.bottom = h;
    m_model.camera.aspect = aspectOf(w, h);
    if (m_contextUsable) {
        makeCurrent();
        setUpProjection(m_model);
    }
    update();
}

void PlotView::paintGL() {
    const SceneGraphs graphs = compileSceneGraphs(m_model);
    QOpenGLFramebufferObject* smooth = smoothFrame();
    if (smooth && !smooth->bind()) smooth = nullptr;
    // QPainter's engine turns multisampling off when it paints without antialiasing.
    if (smooth) glEnable(GL_MULTISAMPLE);
    PaintTarget target(*this, graphs, smooth);
    PaintPrompts deferred(*this);
    const SceneReport report = m_renderer.drawView(m_model, graphs, target, m_viewOptions);
    target.finish();
    applyWalkEffects(m_model, report.effects, deferred);
    ++m_framesPainted;
}

QOpenGLFramebufferObject* PlotView::smoothFrame() {
    const int samples = m_viewOptions.samples;
    if (samples <= 0) {
        m_smoothFrame.reset();
        return nullptr;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize size(qRound(width() * ratio), qRound(height() * ratio));
    // The view's samples are kSmoothEdgeSamples or none, so only the size can make it stale; the
    // driver may give fewer samples than asked for.
    if (!m_smoothFrame || m_smoothFrame->size() != size) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        m_smoothFrame = std::make_unique<QOpenGLFramebufferObject>(size, format);
    }
    return m_smoothFrame->isValid() ? m_smoothFrame.get() : nullptr;
}

void PlotView::restoreFixedFunctionState() {
    makeCurrent();
    QOpenGLFunctions* gl = context()->functions();
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        gl->glDisableVertexAttribArray(attribute);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
}

void PlotView::timerEvent(QTimerEvent* event) {
    // Each tick of the automatic motion is one right step of the camera.
    if (event->timerId() == m_motionTimer.timerId()) {
        cameraRight();
        return;
    }
    QOpenGLWidget::timerEvent(event);
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QOpenGLWidget::mousePressEvent(event);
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
        QOpenGLWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF to = event->position();
    const double perPixel = kDragAnglePerViewWidth / width();
    turnCamera(m_model.camera, (to.x() - m_dragFrom.x()) * perPixel);
    // Screen y grows downward, and a drag upward raises the eye.
    tiltCamera(m_model.camera, (m_dragFrom.y() - to.y()) * perPixel);
    m_dragFrom = to;
    event->accept();
    update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QOpenGLWidget::mouseReleaseEvent(event);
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
    for (; notches > 0; --notches) forward(m_model.camera);
    for (; notches < 0; ++notches) back(m_model.camera);
    update();
}

void PlotView::cameraUp() {
    stepCameraUp(m_model.camera);
    update();
}

void PlotView::cameraDown() {
    stepCameraDown(m_model.camera);
    update();
}

void PlotView::cameraLeft() {
    stepCameraLeft(m_model.camera);
    update();
}

void PlotView::cameraRight() {
    stepCameraRight(m_model.camera);
    update();
}

void PlotView::cameraFar() {
    stepCameraFar(m_model.camera);
    update();
}

void PlotView::cameraNear() {
    stepCameraNear(m_model.camera);
    update();
}

void PlotView::cameraBig() {
    stepCameraBig(m_model.camera);
    update();
}

void PlotView::cameraSmall() {
    stepCameraSmall(m_model.camera);
    update();
}

void PlotView::cameraReset() {
    m_model.camera.reset();
    update();
}

void PlotView::togglePlay() {
    const bool playing = !isPlaying();
    m_model.playing = playing;
    if (playing) {
        m_motionTimer.start(kMotionTimerMilliseconds, Qt::PreciseTimer, this);
    } else {
        m_motionTimer.stop();
    }
    emit playingChanged(playing);
}

void PlotView::openSettings() {
    if (isPlaying()) return;
    FileDialogRequest request;
    request.save = false;
    request.defaultExtension = "";
    request.initialName = "*.*";
    request.filter = kOpenFilter;
    request.overwritePrompt = false;
    std::string path;
    if (m_prompts.chooseFile(request, path)) openSettingsFile(path);
}

void PlotView::openSettingsFile(const std::string& path) {
    if (isPlaying()) return;
    const bool read = readSettingsFile(m_model, path.c_str(), m_prompts) == ReadResult::Read;
    update();
    if (read) emit settingsFileUsed(QString::fromStdString(path));
}

void PlotView::saveSettingsAs() {
    if (isPlaying()) return;
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "*.ZRT";
    request.initialName = "*.*";
    request.filter = kSaveFilter;
    request.overwritePrompt = true;
    std::string path;
    if (!m_prompts.chooseFile(request, path)) return;
    if (saveSettingsFile(path, m_model, m_prompts))
        emit settingsFileUsed(QString::fromStdString(path));
}

void PlotView::editAllSettings() {
    SettingsAdapter host(*this);
    runAllSettings(host);
}

void PlotView::editGraph1() {
    SettingsAdapter host(*this);
    runGraphSettings(host, 0);
}

void PlotView::editGraph2() {
    SettingsAdapter host(*this);
    runGraphSettings(host, 1);
}

void PlotView::editDrawingSettings() {
    SettingsAdapter host(*this);
    runDrawingSettings(host);
}

void PlotView::askShowGraph2() {
    SettingsAdapter host(*this);
    runShowGraph2Question(host);
}

void PlotView::fitViewBox() {
    SettingsAdapter host(*this);
    runViewBoxFit(host, ViewBoxScale::PerAxis);
}

void PlotView::fitViewBoxEqualScale() {
    SettingsAdapter host(*this);
    runViewBoxFit(host, ViewBoxScale::Equal);
}

void PlotView::copyToClipboard() {
    // The view's own paint, drawn off screen; its error text is left out of the copy.
    const QImage picture = drawOffscreenPicture(*this, m_renderer, m_model, m_prompts,
                                                OffscreenPicture::Copy, m_viewOptions);
    const QRect outer = frameGeometry();
    const qreal ratio = devicePixelRatioF();
    const int width = qRound((outer.width() - 5) * ratio);
    const int height = qRound((outer.height() - 5) * ratio);
    if (!picture.isNull() && width > 0 && height > 0) {
        // Where the bitmap reaches past the picture it stays black, as a new screen bitmap is.
        QImage bitmap(width, height, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        QImage pixels = picture;
        pixels.setDevicePixelRatio(1);  // laid pixel on pixel
        QPainter(&bitmap).drawImage(0, 0, pixels);
        QGuiApplication::clipboard()->setImage(bitmap);
    }
    update();
}

void PlotView::exportDxf() {
    ExportAdapter host(*this);
    runDxfExport(host);
}

void PlotView::exportMesh() {
    ExportAdapter host(*this);
    runMeshExport(host);
}

void PlotView::exportAvi() {
    ExportAdapter host(*this);
    runAviExport(host);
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

void PlotView::changeViewOptions(const ViewOptions& options) {
    const ViewOptions before = m_viewOptions;
    m_viewOptions = options;
    storeViewOptions(options);
    if (options.lighting != before.lighting) emit lightingChanged(options.lighting);
    if ((options.samples > 0) != (before.samples > 0)) emit smoothEdgesChanged(options.samples > 0);
    if (options.axes != before.axes) emit axesChanged(options.axes);
    update();
}

void PlotView::savePicture() {
    runPictureSave(*this);
}

void PlotView::recordVideo() {
    if (!m_videoDialog) m_videoDialog = new VideoDialog(this);
    runVideoRecording(*this, *m_videoDialog);
}

}  // namespace zrt
