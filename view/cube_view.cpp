/*
 * Shows the plot in an OpenGL widget and carries out the commands of its window. The camera
 * commands change the shared plot, which painting, settings, export and the motion timer also work
 * on, and then call update, so the drawing happens later in paintGL. Free functions draw, edit
 * settings and export; small adapter classes lend them the view as a target, a source of prompts
 * or a host. Qt calls initializeGL before the first resize or paint, and contextUsable, set there,
 * guards the GL calls made on resizing.
 */
#include "view/cube_view.h"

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

#include "export/avi_writer.h"
#include "export/compression_dialog.h"
#include "export/export_commands.h"
#include "plot/scene.h"
#include "res/command_ids.h"
#include "settings/settings_commands.h"
#include "settings/settings_file.h"
#include "view/camera.h"
#include "view/error_text.h"
#include "view/view_frame_canvas.h"

// Set to 1 when OnPlay starts the motion timer and back to 0 when OnPlay stops it.
int16_t motionActive = 0;

namespace {

// runCommand takes the first entry whose id matches, so an id should stand here only once.
const ViewCommand kViewCommands[] = {
    {ID_FILE_SAVE_AS, &CCubeView::OnSaveSettingsAs},
    {ID_FILE_OPEN_SETTINGS, &CCubeView::OnOpenSettings},
    {ID_PLAY, &CCubeView::OnPlay},
    {ID_COPY_CLIPBOARD, &CCubeView::OnCopyToClipboard},
    {ID_DXF_OUTPUT, &CCubeView::OnDxfOutput},
    {ID_AVI_OUTPUT, &CCubeView::OnAviOutput},
    {ID_CAMERA_UP, &CCubeView::OnCameraUp},
    {ID_CAMERA_DOWN, &CCubeView::OnCameraDown},
    {ID_CAMERA_LEFT, &CCubeView::OnCameraLeft},
    {ID_CAMERA_RIGHT, &CCubeView::OnCameraRight},
    {ID_CAMERA_FAR, &CCubeView::OnCameraFar},
    {ID_CAMERA_NEAR, &CCubeView::OnCameraNear},
    {ID_CAMERA_BIG, &CCubeView::OnCameraBig},
    {ID_CAMERA_SMALL, &CCubeView::OnCameraSmall},
    {ID_CAMERA_RESET, &CCubeView::OnCameraReset},
    {ID_SETTING_ALL, &CCubeView::OnSettingAll},
    {ID_SETTING_GRAPH1, &CCubeView::OnSettingGraph1},
    {ID_SETTING_GRAPH2, &CCubeView::OnSettingGraph2},
    {ID_SETTING_PROJECT, &CCubeView::OnSettingProject},
    {ID_SHOW_GRAPH2, &CCubeView::OnShowGraph2},
};

const char* const kOpenFilter = "All(*.*)or(*.ZRT)|*.*||";
const char* const kSaveFilter = "ZRT file (*.ZRT)| *.ZRT ||";

// Tries the format on a throwaway context, which needs no window and is destroyed on return.
bool canMakeContext(const QSurfaceFormat& format) {
    QOpenGLContext probe;
    probe.setFormat(format);
    return probe.create() && probe.isValid();
}

}  // namespace

// What the drawing pass draws on: the widget's framebuffer, which Qt shows after paintGL.
class CCubeView::PaintTarget : public SceneTarget {
  public:
    explicit PaintTarget(CCubeView& view) : view(view) {}

    void present() override {}

    void drawErrorText(const char* text, int x, int y) override {
        {
            // The painter must be gone before the GL state is put back, since QPainter changes
            // that state until it ends; hence the inner block.
            QPainter painter(&view);
            paintErrorText(painter, QString::fromUtf8(text), x, y);
        }
        view.restoreFixedFunctionState();
    }

  private:
    CCubeView& view;
};

// Messages of the drawing pass wait until the frame is finished: a modal box cannot run
// inside a paint of the GL widget.
class CCubeView::PaintPrompts : public Prompts {
  public:
    explicit PaintPrompts(CCubeView& view) : view(view) {}

    void message(const char* text, const char* caption) override {
        // The strings are copied because the caller's pointers need not live until the queued call
        // runs. ownCaption travels along so that a null caption arrives as null again.
        const std::string body = text;
        const bool ownCaption = caption != nullptr;
        const std::string title = ownCaption ? caption : "";
        // The lambda holds the view and not this object, which is a local of paintGL and gone when
        // the event loop delivers the message. With the view as context object, Qt drops the call
        // if the view is destroyed first.
        CCubeView* target = &view;
        QMetaObject::invokeMethod(
            target,
            [target, body, ownCaption, title] {
                target->prompts().message(body.c_str(), ownCaption ? title.c_str() : nullptr);
            },
            Qt::QueuedConnection);
    }

  private:
    CCubeView& view;
};

// The view as the Set menu's commands see it: their dialogs are modal to the main window.
class CCubeView::SettingsAdapter : public SettingsHost {
  public:
    explicit SettingsAdapter(CCubeView& view) : view(view) {}

    PlotModel& model() override { return view.plot; }
    QWidget* dialogParent() override { return view.window(); }
    Prompts& prompts() override { return view.userPrompts; }
    void invalidate() override { view.update(); }

  private:
    CCubeView& view;
};

// The view as the export commands see it; a recording draws its frames off screen.
class CCubeView::ExportAdapter : public ExportHost {
  public:
    explicit ExportAdapter(CCubeView& view) : view(view) {}

    PlotModel& model() override { return view.plot; }
    Prompts& prompts() override { return view.userPrompts; }
    int clientWidth() const override { return view.width(); }
    int clientHeight() const override { return view.height(); }
    void invalidate() override { view.update(); }
    // Qt stacks override cursors, so each begin needs its own end.
    void beginWaitCursor() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void endWaitCursor() override { QGuiApplication::restoreOverrideCursor(); }

    int writeAviFile(const std::string& path, int width, int height, int frameCount,
                     int framesPerSecond) override {
        ViewFrameCanvas canvas(view);
        // Created for the first recording and reused by later ones.
        if (!view.compressionDialog) view.compressionDialog = new CCompressionDialog(&view);
        CAviWriter writer(view.plot, canvas, *view.compressionDialog, view.userPrompts);
        // Made at the first frame, so that it never stands in front of the compression dialog.
        std::unique_ptr<QProgressDialog> progress;
        // The callback refers to the local progress, so it may run only during the writeAviFile
        // call below.
        writer.frameWritten = [&](int written, int total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(view.window());
                progress->setCancelButton(nullptr);
                progress->setWindowModality(Qt::ApplicationModal);
                // With these two left on, the dialog would reset and hide itself as the value
                // reaches total; instead it stays until progress is destroyed on return.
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
    CCubeView& view;
};

CCubeView::CCubeView(Prompts& prompts, int argc, char** argv, QWidget* parent)
    : QOpenGLWidget(parent), userPrompts(prompts) {
    // The format has to be set before Qt creates the widget's context; the probe below then tests
    // the same format.
    setFormat(requestedFormat());
    // The file is read before the first paint, so the first picture already reflects it.
    if (const char* path = commandLineSettingsPath(argc, argv)) {
        readSettingsFile(plot, path, userPrompts);
    }
    if (!canMakeContext(format())) userPrompts.message(kChoosePixelFormatFailedMessage);
}

CCubeView::~CCubeView() {
    OnDestroy();
}

QSurfaceFormat CCubeView::requestedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The fixed-function calls used here, such as glDisable(GL_TEXTURE_2D), need the compatibility
    // profile; a core profile rejects them.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

// The span points at a static table, so it stays valid after the view is gone.
std::span<const ViewCommand> CCubeView::commands() {
    return kViewCommands;
}

bool CCubeView::runCommand(int id) {
    for (const ViewCommand& command : kViewCommands) {
        if (command.id == id) {
            (this->*command.handler)();
            return true;
        }
    }
    return false;
}

void CCubeView::initializeGL() {
    initRenderingContext();
}

void CCubeView::initRenderingContext() {
    contextUsable = context() && context()->isValid();
    if (!contextUsable) return;
    // The client size is kept in widget units; only the viewport in OnSize is scaled to device
    // pixels.
    client = ClientRect{0, 0, width(), height()};
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    plot.aspect = aspectOf(client.right, client.bottom);
    setUpProjection(plot);
    update();
}

void CCubeView::resizeGL(int w, int h) {
    OnSize(w, h);
}

void CCubeView::OnSize(int w, int h) {
    // A height of zero gives no usable aspect ratio, so the former size and projection stay.
    if (h <= 0) return;
    if (contextUsable) {
        makeCurrent();
        // Widget units become device pixels here: 400 x 300 at a ratio of 1.5 gives a viewport of
        // 600 x 450.
        const qreal ratio = devicePixelRatioF();
        glViewport(0, 0, qRound(w * ratio), qRound(h * ratio));
    }
    // A smaller window shows its new picture at once instead of a cut-off old one.
    if (client.right > w || client.bottom > h) repaint();
    // Stored only after the comparison above, which needs the former size: going from 800 x 600 to
    // 640 x 600 meets 800 > 640.
    client.right = w;
    client.bottom = h;
    plot.aspect = aspectOf(w, h);
    if (contextUsable) {
        // The repaint above may have left another context current, or none.
        makeCurrent();
        setUpProjection(plot);
    }
    update();
}

void CCubeView::paintGL() {
    PaintTarget target(*this);
    PaintPrompts deferred(*this);
    drawView(plot, target, deferred);
    ++frames;
}

// Undoes what QPainter leaves behind: its shader program, buffers and blending would otherwise
// disturb the fixed-function drawing that follows.
void CCubeView::restoreFixedFunctionState() {
    makeCurrent();
    QOpenGLFunctions* gl = context()->functions();
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        gl->glDisableVertexAttribArray(attribute);
    }
    // The unit is chosen first, because the texture binding and the GL_TEXTURE_2D switch act on
    // the active unit.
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

void CCubeView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == motionTimer.timerId()) {
        OnTimer();
        return;
    }
    QOpenGLWidget::timerEvent(event);
}

// Motion is a repeated camera step: each tick does what ID_CAMERA_RIGHT does, repaint request
// included.
void CCubeView::OnTimer() {
    OnCameraRight();
}

void CCubeView::OnDestroy() {
    motionTimer.stop();
}

// Like the other camera handlers, this only changes plot and schedules a paint. Qt merges requests
// made before that paint, so quick steps may share one frame.
void CCubeView::OnCameraUp() {
    cameraUp(plot);
    update();
}

void CCubeView::OnCameraDown() {
    cameraDown(plot);
    update();
}

void CCubeView::OnCameraLeft() {
    cameraLeft(plot);
    update();
}

void CCubeView::OnCameraRight() {
    cameraRight(plot);
    update();
}

void CCubeView::OnCameraFar() {
    cameraFar(plot);
    update();
}

void CCubeView::OnCameraNear() {
    cameraNear(plot);
    update();
}

void CCubeView::OnCameraBig() {
    cameraBig(plot);
    update();
}

void CCubeView::OnCameraSmall() {
    cameraSmall(plot);
    update();
}

void CCubeView::OnCameraReset() {
    cameraReset(plot);
    update();
}

void CCubeView::OnPlay() {
    // While this is non-zero, opening and saving settings files are refused.
    plot.playing = plot.playing ? 0 : 1;
    if (plot.playing) {
        motionActive = 1;
        motionTimer.start(kMotionTimerMilliseconds, Qt::PreciseTimer, this);
    } else {
        motionTimer.stop();
        motionActive = 0;
    }
    // Sent after the state has changed, so a slot that calls OnUpdatePlay reads the new value.
    emit commandStateChanged();
}

void CCubeView::OnUpdatePlay(QAction* action) const {
    action->setChecked(plot.playing != 0);
}

void CCubeView::OnOpenSettings() {
    if (plot.playing) return;
    FileDialogRequest request;
    request.save = false;
    request.defaultExtension = "";
    request.initialName = "*.*";
    request.filter = kOpenFilter;
    request.overwritePrompt = false;
    std::string path;
    // A cancelled dialog leaves plot as it is and asks for no repaint.
    if (userPrompts.chooseFile(request, path)) openSettingsFile(path);
}

void CCubeView::openSettingsFile(const std::string& path) {
    // The check is repeated so that a caller with a path in hand meets the same rule as the menu
    // command.
    if (plot.playing) return;
    readSettingsFile(plot, path.c_str(), userPrompts);
    update();
}

void CCubeView::OnSaveSettingsAs() {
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

void CCubeView::OnSettingAll() {
    // The leading :: below picks the free function; the plain name would find this handler, which
    // takes no argument.
    SettingsAdapter host(*this);
    ::OnSettingAll(host);
}

void CCubeView::OnSettingGraph1() {
    SettingsAdapter host(*this);
    // Graphs are counted from zero, so the second one, below, is 1.
    OnSettingGraph(host, 0);
}

void CCubeView::OnSettingGraph2() {
    SettingsAdapter host(*this);
    OnSettingGraph(host, 1);
}

void CCubeView::OnSettingProject() {
    SettingsAdapter host(*this);
    ::OnSettingProject(host);
}

void CCubeView::OnShowGraph2() {
    SettingsAdapter host(*this);
    ::OnShowGraph2(host);
}

void CCubeView::OnCopyToClipboard() {
    // The view's own paint, drawn off screen; its error text is left out of the copy.
    const QImage picture = drawOffscreenPicture(*this, OffscreenPicture::Copy);
    const QRect outer = frameGeometry();
    // A frame of 800 x 600 gives a bitmap of 795 x 595; a larger picture is cut at the right and
    // bottom.
    const int width = outer.width() - 5, height = outer.height() - 5;
    if (!picture.isNull() && width > 0 && height > 0) {
        // Where the bitmap reaches past the picture it stays black, as a new screen bitmap is.
        QImage bitmap(width, height, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        // The painter is a temporary that ends with this statement, so the bitmap is finished
        // before the clipboard gets it.
        QPainter(&bitmap).drawImage(0, 0, picture);
        QGuiApplication::clipboard()->setImage(bitmap);
    }
    update();
}

void CCubeView::OnDxfOutput() {
    // The adapter lives only for this call, so the export function must not keep a reference to
    // it.
    ExportAdapter host(*this);
    ::OnDxfOutput(host);
}

void CCubeView::OnAviOutput() {
    ExportAdapter host(*this);
    ::OnAviOutput(host);
}
