#pragma once
// The view window: owns the whole plot state, draws it through its OpenGL context on every
// repaint, and runs the commands of the camera, the settings file, the Set menu and the exports.

#include <QBasicTimer>
#include <QOpenGLWidget>
#include <QPointF>
#include <QSurfaceFormat>
#include <memory>
#include <numbers>
#include <string>

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/scene.h"
#include "render/view_options.h"

class QOpenGLFramebufferObject;

namespace zrt {

class CompressionDialog;
class VideoDialog;

// The view's client rectangle; right and bottom hold the last size the resize handler saw.
struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr const char* kChoosePixelFormatFailedMessage = "ChoosePixelFormat failed";
constexpr int kMotionTimerMilliseconds = 15;
// A left drag across the view's whole width turns the eye by this angle, half a turn.
constexpr double kDragAnglePerViewWidth = std::numbers::pi;

class PlotView : public QOpenGLWidget {
    Q_OBJECT

  public:
    // Sets every default, then reads the settings file that the command line names; its
    // messages come before any window is shown. Reports when no GL context can be made.
    PlotView(Prompts& prompts, int argc, char** argv, QWidget* parent = nullptr);
    ~PlotView() override;
    // The pixel format the view asks for: compatibility profile, double buffer, 8 bits per
    // colour, a depth buffer of at least 24 bits.
    static QSurfaceFormat requestedFormat();

  public slots:
    // Camera commands: change the camera by one step and invalidate the view.
    void cameraUp();
    void cameraDown();
    void cameraLeft();
    void cameraRight();
    void cameraFar();
    void cameraNear();
    void cameraBig();
    void cameraSmall();
    void cameraReset();
    // Starts or stops the automatic motion: one right step every 15 ms.
    void togglePlay();

    // Open: asks for a settings file and reads it, then invalidates; nothing while playing.
    void openSettings();
    // Save As: asks for a file name and writes the settings file; nothing while playing.
    void saveSettingsAs();

    // The Set menu: the settings dialogs, the question about graph 2 and fitting the view box
    // to the drawn graphs, per axis or at equal scale.
    void editAllSettings();
    void editGraph1();
    void editGraph2();
    void editDrawingSettings();
    void askShowGraph2();
    void fitViewBox();
    void fitViewBoxEqualScale();
    // The exports: clipboard copy, DXF output and AVI output.
    void copyToClipboard();
    void exportDxf();
    void exportMesh();
    void exportAvi();
    // The View menu's preferences: each turns one on or off, keeps the choice for the next start
    // and draws the view again at once.
    void toggleLighting();
    void toggleSmoothEdges();
    void toggleAxes();
    // The picture and video files: Save Picture and Record Video.
    void savePicture();
    void recordVideo();

  public:
    // Reads the settings file at path (Open's choice, or one dropped on the window), then
    // invalidates; nothing while playing.
    void openSettingsFile(const std::string& path);
    // Whether the automatic motion runs; Open, Save As, the exports and About refuse meanwhile.
    bool isPlaying() const { return m_model.playing; }

    // The resize rules for a client area of w by h; height 0 changes nothing.
    void applyClientSize(int w, int h);

    // The plot state that the commands and dialogs change.
    PlotModel& model() { return m_model; }
    const PlotModel& model() const { return m_model; }
    // The drawing pass of the view and of its off-screen pictures.
    SceneRenderer& sceneRenderer() { return m_renderer; }
    // Where the view's messages, questions and file dialogs go.
    Prompts& prompts() { return m_prompts; }
    // The client rectangle as the resize handler last set it.
    const ClientRect& clientRect() const { return m_clientRect; }
    // Frames painted since the window was created.
    int framesPainted() const { return m_framesPainted; }
    // Whether a GL context could be made for the view.
    bool hasRenderingContext() const { return m_contextUsable; }
    // The settings file named on the command line, when it was read; empty otherwise.
    const QString& commandLineFile() const { return m_commandLineFile; }
    // How the view, its copies and its recordings show the model, as the View menu set it.
    const ViewOptions& viewOptions() const { return m_viewOptions; }
    bool lighting() const { return m_viewOptions.lighting; }
    bool smoothEdges() const { return m_viewOptions.samples > 0; }
    bool axes() const { return m_viewOptions.axes; }

  signals:
    // The automatic motion has started (true) or stopped (false).
    void playingChanged(bool playing);
    // A settings file was read by Open or a drop, or written by Save As, at path.
    void settingsFileUsed(const QString& path);
    // A view preference was turned on (true) or off (false).
    void lightingChanged(bool on);
    void smoothEdgesChanged(bool on);
    void axesChanged(bool on);

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;
    // A left drag turns the eye with the pointer: across about the z axis, up and down in
    // elevation. The wheel magnifies and shrinks, with Shift it moves the eye away and nearer;
    // one notch is one step.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    class PaintTarget;
    class PaintPrompts;
    class SettingsAdapter;
    class ExportAdapter;

    void initRenderingContext();
    // Puts back the fixed-function state that QPainter's GL engine changes.
    void restoreFixedFunctionState();
    // Keeps options, tells of the change and paints again.
    void changeViewOptions(const ViewOptions& options);
    // The framebuffer with the samples of smooth edges that a paint draws into, of the view's
    // size in device pixels; nullptr without smooth edges or when the context has none.
    QOpenGLFramebufferObject* smoothFrame();

    Prompts& m_prompts;
    PlotModel m_model;
    ViewOptions m_viewOptions;
    std::unique_ptr<QOpenGLFramebufferObject> m_smoothFrame;
    SceneRenderer m_renderer;
    ClientRect m_clientRect;
    QBasicTimer m_motionTimer;
    // Made at the first recording and kept, so that the next one starts from the last choice.
    CompressionDialog* m_compressionDialog = nullptr;
    // Made at the first video and kept, so that the next one starts from the last choices.
    VideoDialog* m_videoDialog = nullptr;
    int m_framesPainted = 0;
    QString m_commandLineFile;
    bool m_contextUsable = false;
    bool m_dragging = false;
    QPointF m_dragFrom;
    // What the wheel has turned short of a whole notch, for the kind of step it was turned for.
    int m_wheelRemainder = 0;
    bool m_wheelMovesEye = false;
};

}  // namespace zrt
