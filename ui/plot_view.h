#pragma once
// The view window: draws the document's plot through its OpenGL context, repainting when the
// document tells of a change, and takes the mouse and the camera's commands and keys.

#include <QBasicTimer>
#include <QImage>
#include <QPointF>
#include <QSurfaceFormat>
#include <QWidget>
#include <functional>
#include <numbers>

#include "plot/plot_model.h"
#include "render/kept_frame.h"
#include "render/scene.h"
#include "render/smooth_frame.h"
#include "render/view_context.h"
#include "render/view_options.h"
#include "render/view_surface.h"
#include "ui/long_pass.h"

namespace zrt {

class PlotDocument;
class PlotViewWindow;
class Prompts;

// The view's client rectangle; right and bottom hold the last size the resize handler saw.
struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr const char* kChoosePixelFormatFailedMessage = "ChoosePixelFormat failed";
constexpr int kMotionTimerMilliseconds = 15;
// Where the view names the settings that draw nothing: the top-left corner.
constexpr int kWarningNoteX = 8;
constexpr int kWarningNoteY = 8;
// A left drag across the view's whole width turns the eye by this angle, half a turn.
constexpr double kDragAnglePerViewWidth = std::numbers::pi;

// The view draws through its own GL context (a ViewSurface) into a native window that fills it;
// its pictures and grabs are drawn into framebuffers of the same context.
class PlotView : public QWidget, public ViewContext {
    Q_OBJECT

  public:
    // A view of document, its grids walked on pool; both must outlive it. Reports through the
    // document's prompts when no GL context can be made.
    PlotView(PlotDocument& document, ThreadPool& pool, QWidget* parent = nullptr);
    ~PlotView() override;

  public slots:
    // Asks for a frame of the view as the document stands, drawn once the events waiting are
    // handled.
    void redraw();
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
    // Starts or stops Play t: t runs from its value to the end of its range and back, one step
    // a repaint, the camera as it is; a plot without t does not play. Camera Play runs beside.
    void togglePlayT();
    // The View menu's preferences: each turns one on or off, keeps the choice for the next start
    // and draws the view again at once.
    void toggleLighting();
    void toggleSmoothEdges();
    void toggleAxes();
    void toggleGridLines();
    // White behind the surfaces, or black as always.
    void toggleWhiteBackground();

  public:
    // Whether the automatic motion runs; Open, Save As, the exports and About refuse meanwhile.
    bool isPlaying() const { return m_motionTimer.isActive(); }
    // While a settings dialog is open the view is plain grey; it paints again at once.
    void setSettingsDialogOpen(bool open);
    bool isSettingsDialogOpen() const { return m_settingsDialogOpen; }
    // Whether Play t runs.
    bool isPlayingT() const { return m_parameterTimer.isActive(); }

    // The resize rules for a client area of w by h; height 0 changes nothing.
    void applyClientSize(int w, int h);

    // The document the view draws.
    PlotDocument& document() { return m_document; }
    // The plot state the view draws.
    const PlotModel& model() const;
    // The drawing pass of the view and of its off-screen pictures.
    SceneRenderer& sceneRenderer() { return m_renderer; }
    // Where the view's messages go: the document's prompts.
    Prompts& prompts();
    // The client rectangle as the resize handler last set it.
    const ClientRect& clientRect() const { return m_clientRect; }
    // Frames painted since the window was created.
    int framesPainted() const { return m_framesPainted; }
    // How long a pass runs before it shows its progress and answers Esc and a close, which stop
    // it; tests ask for 0.
    void setAnsweringPassAfter(int milliseconds) { m_longPass.setAnsweringAfter(milliseconds); }
    // Whether the last pass was stopped, so that the window shows the picture before it.
    bool isPassStopped() const { return m_passStopped; }
    // Whether the window shows the picture before the stopped pass; there is none before the
    // first, or of another size.
    bool showsPictureBefore() const { return m_passStopped && m_pictureBeforeShown; }
    // Whether a GL context could be made for the view.
    bool hasRenderingContext() const { return m_surface.usable(); }
    // The view's context, made with the view; nullptr when none could be.
    QOpenGLContext* context() { return m_surface.context(); }
    // Draws a frame into a framebuffer of the view's size in device pixels and returns it, as
    // 32-bit RGB of the view's pixel ratio; a null image without a context.
    QImage grabFramebuffer();

    QOpenGLContext* viewContext() override { return m_surface.context(); }
    // Current on the view's window once that is on the screen, else on a surface of its own.
    bool makeViewContextCurrent() override;
    void doneViewContextCurrent() override;
    unsigned viewFramebuffer() const override { return m_framebuffer; }
    QSize viewSize() const override { return size(); }
    qreal viewPixelRatio() const override { return devicePixelRatioF(); }
    // The picture font at the size of the desktop's.
    QFont viewFont() const override;
    // How the view, its copies and its recordings show the model, as the View menu set it.
    const ViewOptions& viewOptions() const { return m_viewOptions; }
    bool lighting() const { return m_viewOptions.lighting; }
    bool smoothEdges() const { return m_viewOptions.samples > 0; }
    bool axes() const { return m_viewOptions.axes; }
    bool gridLines() const { return m_viewOptions.gridLines; }
    bool whiteBackground() const { return m_viewOptions.background.isLight(); }

  signals:
    // The automatic motion has started (true) or stopped (false).
    void playingChanged(bool playing);
    // Play t has started (true) or stopped (false).
    void playingTChanged(bool playing);
    // A view preference was turned on (true) or off (false).
    void lightingChanged(bool on);
    void smoothEdgesChanged(bool on);
    void axesChanged(bool on);
    void gridLinesChanged(bool on);
    void whiteBackgroundChanged(bool on);
    // A pass that runs long has drawn percent of graph g's rows (0 for graph 1).
    void drawingProgress(int graph, int percent);
    // A pass that ran long, or was stopped, has ended.
    void drawingEnded(bool stopped);

  protected:
    void resizeEvent(QResizeEvent* event) override;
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

    // A frame of the view on its window, shown once drawn.
    void drawOnWindow();
    // The kept frame on the window again, when there is one of the window's size.
    bool showKeptFrame();
    // The frame into the framebuffer bound, m_framebuffer.
    SceneResult paintFrame();
    // The view's size in device pixels.
    QSize pixelSize() const;
    // Paints with paint over the frame in the framebuffer bound, in the view's pixels and font.
    void paintOverFrame(const std::function<void(QPainter&)>& paint);
    // Keeps options, tells of the change and paints again.
    void changeViewOptions(const ViewOptions& options);
    // Moves the camera by step and paints again.
    void moveCamera(void (*step)(Camera&));
    // One step of Play t, once the step before is on the screen; Play t ends when t goes.
    void stepParameter();
    void stopPlayT();

    PlotDocument& m_document;
    ViewSurface m_surface;
    PlotViewWindow* m_window = nullptr;
    // The widget that holds the window in the view, owned by the view.
    QWidget* m_container = nullptr;
    // The framebuffer the frame being drawn goes to: the window's (0), or a grab's.
    unsigned m_framebuffer = 0;
    bool m_settingsDialogOpen = false;
    ViewOptions m_viewOptions;
    SmoothFrame m_smoothFrame;
    // The frame last put on the window, shown again after a stopped pass.
    KeptFrame m_keptFrame;
    SceneRenderer m_renderer;
    ClientRect m_clientRect;
    QBasicTimer m_motionTimer;
    // Play t's ticks; each waits for the repaint of the step before, so t moves one step a frame.
    QBasicTimer m_parameterTimer;
    ParameterPlay m_parameterPlay;
    bool m_parameterStepDrawn = true;
    int m_framesPainted = 0;
    LongPass m_longPass;
    // Asked for by a change since the last pass; the window's exposures are not.
    bool m_frameAsked = false;
    bool m_passStopped = false;
    bool m_pictureBeforeShown = false;
    bool m_dragging = false;
    QPointF m_dragFrom;
    // What the wheel has turned short of a whole notch, for the kind of step it was turned for.
    int m_wheelRemainder = 0;
    bool m_wheelMovesEye = false;
};

}  // namespace zrt
