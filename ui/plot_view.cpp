#include "ui/plot_view.h"

#include <GL/gl.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProgressDialog>
#include <QTimerEvent>
#include <memory>

#include "io/settings_file.h"
#include "plot/camera.h"
#include "record/avi_recorder.h"
#include "render/error_text.h"
#include "render/offscreen_picture.h"
#include "render/scene.h"
#include "res/command_ids.h"
#include "ui/compression_dialog.h"
#include "ui/export_commands.h"
#include "ui/settings_commands.h"

namespace zrt {

int16_t motionActive = 0;

namespace {

const ViewCommand kViewCommands[] = {
    {ID_FILE_SAVE_AS, &PlotView::saveSettingsAs},
    {ID_FILE_OPEN_SETTINGS, &PlotView::openSettings},
    {ID_PLAY, &PlotView::togglePlay},
    {ID_COPY_CLIPBOARD, &PlotView::copyToClipboard},
    {ID_DXF_OUTPUT, &PlotView::exportDxf},
    {ID_AVI_OUTPUT, &PlotView::exportAvi},
    {ID_CAMERA_UP, &PlotView::cameraUp},
    {ID_CAMERA_DOWN, &PlotView::cameraDown},
    {ID_CAMERA_LEFT, &PlotView::cameraLeft},
    {ID_CAMERA_RIGHT, &PlotView::cameraRight},
    {ID_CAMERA_FAR, &PlotView::cameraFar},
    {ID_CAMERA_NEAR, &PlotView::cameraNear},
    {ID_CAMERA_BIG, &PlotView::cameraBig},
    {ID_CAMERA_SMALL, &PlotView::cameraSmall},
    {ID_CAMERA_RESET, &PlotView::cameraReset},
    {ID_SETTING_ALL, &PlotView::editAllSettings},
    {ID_SETTING_GRAPH1, &PlotView::editGraph1},
    {ID_SETTING_GRAPH2, &PlotView::editGraph2},
    {ID_SETTING_PROJECT, &PlotView::editDrawingSettings},
    {ID_SHOW_GRAPH2, &PlotView::askShowGraph2},
};

const char* const kOpenFilter = "All(*.*)or(*.ZRT)|*.*||";
const char* const kSaveFilter = "ZRT file (*.ZRT)| *.ZRT ||";

bool canMakeContext(const QSurfaceFormat& format) {
    QOpenGLContext probe;
    probe.setFormat(format);
    return probe.create() && probe.isValid();
}

}  // namespace

// What the drawing pass draws on: the widget's framebuffer, which Qt shows after paintGL.
class PlotView::PaintTarget : public SceneTarget {
  public:
    explicit PaintTarget(PlotView& view) : view(view) {}

    void present() override {}

    void drawErrorText(const char* text, int x, int y) override {
        {
            QPainter painter(&view);
            paintErrorText(painter, QString::fromUtf8(text), x, y);
        }
        view.restoreFixedFunctionState();
    }

  private:
    PlotView& view;
};

// Messages of the drawing pass wait until the frame is finished: a modal box cannot run
// inside a paint of the GL widget.
class PlotView::PaintPrompts : public Prompts {
  public:
    explicit PaintPrompts(PlotView& view) : view(view) {}

    void message(const char* text, const char* caption) override {
        const std::string body = text;
        const bool ownCaption = caption != nullptr;
        const std::string title = ownCaption ? caption : "";
        PlotView* target = &view;
        QMetaObject::invokeMethod(
            target,
            [target, body, ownCaption, title] {
                target->prompts().message(body.c_str(), ownCaption ? title.c_str() : nullptr);
            },
            Qt::QueuedConnection);
    }

  private:
    PlotView& view;
};

// The view as the Set menu's commands see it: their dialogs are modal to the main window.
class PlotView::SettingsAdapter : public SettingsHost {
  public:
    explicit SettingsAdapter(PlotView& view) : view(view) {}

    PlotModel& model() override { return view.plot; }
    QWidget* dialogParent() override { return view.window(); }
    Prompts& prompts() override { return view.userPrompts; }
    void invalidate() override { view.update(); }

  private:
    PlotView& view;
};

// The view as the export commands see it; a recording draws its frames off screen.
class PlotView::ExportAdapter : public ExportHost {
  public:
    explicit ExportAdapter(PlotView& view) : view(view) {}

    PlotModel& model() override { return view.plot; }
    Prompts& prompts() override { return view.userPrompts; }
    int clientWidth() const override { return view.width(); }
    int clientHeight() const override { return view.height(); }
    void invalidate() override { view.update(); }
    void beginWaitCursor() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void endWaitCursor() override { QGuiApplication::restoreOverrideCursor(); }

    int writeAviFile(const std::string& path, int width, int height, int frameCount,
                     int framesPerSecond) override {
        WidgetFrameCanvas canvas(view, view.renderer, view.plot, view.userPrompts);
        if (!view.compressionDialog) view.compressionDialog = new CompressionDialog(&view);
        AviRecorder writer(view.plot, canvas, *view.compressionDialog, view.userPrompts);
        // Made at the first frame, so that it never stands in front of the compression dialog.
        std::unique_ptr<QProgressDialog> progress;
        writer.frameWritten = [&](int written, int total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(view.window());
                progress->setCancelButton(nullptr);
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setAutoClose(false);
                progress->setAutoReset(false);
                progress->setMinimumDuration(0);
                progress->setRange(0, total);
                progress->show();
            }
            progress->setLabelText(QStringLiteral("frame %1 of %2").arg(written).arg(total));
            progress->setValue(written);
        };
        return writer.writeAviFile(path, width, height, frameCount, framesPerSecond);
    }

  private:
    PlotView& view;
};

PlotView::PlotView(Prompts& prompts, int argc, char** argv, QWidget* parent)
    : QOpenGLWidget(parent), userPrompts(prompts) {
    setFormat(requestedFormat());
    if (const char* path = commandLineSettingsPath(argc, argv)) {
        readSettingsFile(plot, path, userPrompts);
    }
    if (!canMakeContext(format())) userPrompts.message(kChoosePixelFormatFailedMessage);
}

PlotView::~PlotView() {
    stopMotionTimer();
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

std::span<const ViewCommand> PlotView::commands() {
    return kViewCommands;
}

bool PlotView::runCommand(int id) {
    for (const ViewCommand& command : kViewCommands) {
        if (command.id == id) {
            (this->*command.handler)();
            return true;
        }
    }
    return false;
}

void PlotView::initializeGL() {
    initRenderingContext();
}

void PlotView::initRenderingContext() {
    contextUsable = context() && context()->isValid();
    if (!contextUsable) return;
    client = ClientRect{0, 0, width(), height()};
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    plot.camera.aspect = aspectOf(client.right, client.bottom);
    setUpProjection(plot);
    update();
}

void PlotView::resizeGL(int w, int h) {
    applyClientSize(w, h);
}

void PlotView::applyClientSize(int w, int h) {
    if (h <= 0) return;
    if (contextUsable) {
        makeCurrent();
        const qreal ratio = devicePixelRatioF();
        glViewport(0, 0, qRound(w * ratio), qRound(h * ratio));
    }
    // A smaller window shows its new picture at once instead of a cut-off old one.
    if (client.right > w || client.bottom > h) repaint();
    client.right = w;
    client.bottom = h;
    plot.camera.aspect = aspectOf(w, h);
    if (contextUsable) {
        makeCurrent();
        setUpProjection(plot);
    }
    update();
}

void PlotView::paintGL() {
    PaintTarget target(*this);
    PaintPrompts deferred(*this);
    const SceneGraphs graphs = compileSceneGraphs(plot);
    const SceneReport report = renderer.drawView(plot, graphs, target);
    applyWalkEffects(plot, report.effects, deferred);
    ++frames;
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
    if (event->timerId() == motionTimer.timerId()) {
        motionStep();
        return;
    }
    QOpenGLWidget::timerEvent(event);
}

void PlotView::motionStep() {
    cameraRight();
}

void PlotView::stopMotionTimer() {
    motionTimer.stop();
}

void PlotView::cameraUp() {
    stepCameraUp(plot.camera);
    update();
}

void PlotView::cameraDown() {
    stepCameraDown(plot.camera);
    update();
}

void PlotView::cameraLeft() {
    stepCameraLeft(plot.camera);
    update();
}

void PlotView::cameraRight() {
    stepCameraRight(plot.camera);
    update();
}

void PlotView::cameraFar() {
    stepCameraFar(plot.camera);
    update();
}

void PlotView::cameraNear() {
    stepCameraNear(plot.camera);
    update();
}

void PlotView::cameraBig() {
    stepCameraBig(plot.camera);
    update();
}

void PlotView::cameraSmall() {
    stepCameraSmall(plot.camera);
    update();
}

void PlotView::cameraReset() {
    plot.resetCamera();
    update();
}

void PlotView::togglePlay() {
    plot.playing = !plot.playing;
    if (plot.playing) {
        motionActive = 1;
        motionTimer.start(kMotionTimerMilliseconds, Qt::PreciseTimer, this);
    } else {
        motionTimer.stop();
        motionActive = 0;
    }
    emit commandStateChanged();
}

void PlotView::updatePlayAction(QAction* action) const {
    action->setChecked(plot.playing);
}

void PlotView::openSettings() {
    if (plot.playing) return;
    FileDialogRequest request;
    request.save = false;
    request.defaultExtension = "";
    request.initialName = "*.*";
    request.filter = kOpenFilter;
    request.overwritePrompt = false;
    std::string path;
    if (userPrompts.chooseFile(request, path)) openSettingsFile(path);
}

void PlotView::openSettingsFile(const std::string& path) {
    if (plot.playing) return;
    readSettingsFile(plot, path.c_str(), userPrompts);
    update();
}

void PlotView::saveSettingsAs() {
    if (plot.playing) return;
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "*.ZRT";
    request.initialName = "*.*";
    request.filter = kSaveFilter;
    request.overwritePrompt = true;
    std::string path;
    if (!userPrompts.chooseFile(request, path)) return;
    saveSettingsFile(path, plot, userPrompts);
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

void PlotView::copyToClipboard() {
    // The view's own paint, drawn off screen; its error text is left out of the copy.
    const QImage picture =
        drawOffscreenPicture(*this, renderer, plot, userPrompts, OffscreenPicture::Copy);
    const QRect outer = frameGeometry();
    const int width = outer.width() - 5, height = outer.height() - 5;
    if (!picture.isNull() && width > 0 && height > 0) {
        // Where the bitmap reaches past the picture it stays black, as a new screen bitmap is.
        QImage bitmap(width, height, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        QPainter(&bitmap).drawImage(0, 0, picture);
        QGuiApplication::clipboard()->setImage(bitmap);
    }
    update();
}

void PlotView::exportDxf() {
    ExportAdapter host(*this);
    runDxfExport(host);
}

void PlotView::exportAvi() {
    ExportAdapter host(*this);
    runAviExport(host);
}

}  // namespace zrt
