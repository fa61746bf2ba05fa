#pragma once
// The view window: owns the whole plot state, draws it through its OpenGL context on every
// repaint, and runs the commands of the camera, the settings file, the Set menu and the exports.

#include <QBasicTimer>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <cstdint>
#include <span>
#include <string>

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/scene.h"

class QAction;

namespace zrt {

class CompressionDialog;

// Program-wide: 1 while the automatic camera motion runs, else 0. The About command reads it.
extern int16_t motionActive;

// The view's client rectangle; right and bottom hold the last size the resize handler saw.
struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class PlotView;

// One entry of the view's command table: a command number and the handler that runs it.
struct ViewCommand {
    int id;
    void (PlotView::*handler)();
};

constexpr const char* kChoosePixelFormatFailedMessage = "ChoosePixelFormat failed";
constexpr int kMotionTimerMilliseconds = 15;

class PlotView : public QOpenGLWidget {
    Q_OBJECT

  public:
    // Sets every default, then reads the settings file that the command line names; its
    // messages come before any window is shown. Reports when no GL context can be made.
    PlotView(Prompts& prompts, int argc, char** argv, QWidget* parent = nullptr);
    // Stops the automatic motion's timer before the GL context goes.
    ~PlotView() override;

    // The pixel format the view asks for: compatibility profile, double buffer, 8 bits per
    // colour, a depth buffer of at least 24 bits.
    static QSurfaceFormat requestedFormat();
    // The view's command table: every command number it handles with its handler.
    static std::span<const ViewCommand> commands();
    // Runs the handler of command id; false when the view does not handle that command.
    bool runCommand(int id);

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
    // Checks action (menu item and tool bar button) while the automatic motion runs.
    void updatePlayAction(QAction* action) const;
    // One step of the automatic motion.
    void motionStep();

    // Open: asks for a settings file and reads it, then invalidates; nothing while playing.
    void openSettings();
    // Save As: asks for a file name and writes the settings file; nothing while playing.
    void saveSettingsAs();
    // Reads the settings file at path (Open's choice, or one dropped on the window), then
    // invalidates; nothing while playing.
    void openSettingsFile(const std::string& path);

    // The Set menu: the settings dialogs and the question about graph 2.
    void editAllSettings();
    void editGraph1();
    void editGraph2();
    void editDrawingSettings();
    void askShowGraph2();
    // The exports: clipboard copy, DXF output and AVI output.
    void copyToClipboard();
    void exportDxf();
    void exportAvi();

    // The resize rules for a client area of w by h; height 0 changes nothing.
    void applyClientSize(int w, int h);
    // Stops the automatic motion's timer; the flags stay as they are.
    void stopMotionTimer();

    // The plot state that the commands and dialogs change.
    PlotModel& model() { return plot; }
    const PlotModel& model() const { return plot; }
    // The drawing pass of the view and of its off-screen pictures.
    SceneRenderer& sceneRenderer() { return renderer; }
    // Where the view's messages, questions and file dialogs go.
    Prompts& prompts() { return userPrompts; }
    // The client rectangle as the resize handler last set it.
    const ClientRect& clientRect() const { return client; }
    // Frames painted since the window was created.
    int framesPainted() const { return frames; }
    // Whether a GL context could be made for the view.
    bool hasRenderingContext() const { return contextUsable; }

  signals:
    // The state that the update handlers show (the Play check mark) may have changed.
    void commandStateChanged();

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;

  private:
    class PaintTarget;
    class PaintPrompts;
    class SettingsAdapter;
    class ExportAdapter;

    void initRenderingContext();
    // Puts back the fixed-function state that QPainter's GL engine changes.
    void restoreFixedFunctionState();

    Prompts& userPrompts;
    PlotModel plot;
    SceneRenderer renderer;
    ClientRect client;
    QBasicTimer motionTimer;
    // Made at the first recording and kept, so that the next one starts from the last choice.
    CompressionDialog* compressionDialog = nullptr;
    int frames = 0;
    bool contextUsable = false;
};

}  // namespace zrt
