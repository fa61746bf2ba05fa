#pragma once
// The main window: caption "ZRT", the menu bar, accelerators and tool bar of the window's action
// table, and the view in its client area.

#include <QMainWindow>

class QAction;
class QMenu;
class QToolBar;

namespace zrt {

class PlotView;
class Prompts;
struct WindowAction;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the frame around a new view, which reads the settings file of the command line.
    MainWindow(Prompts& prompts, int argc, char** argv, QWidget* parent = nullptr);

    // The view in the client area, and the tool bar; both owned by the frame.
    PlotView* view() const { return m_view; }
    QToolBar* toolBar() const { return m_toolBar; }

  public slots:
    // The About box; refused while the camera moves.
    void showAbout();
    // A Recent Files item: opens the file as Open does; one that is gone leaves the list, with a
    // message naming it. Nothing while playing.
    void openRecentFile(const QString& path);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildToolBar();
    void buildActions();
    QAction* makeMenuItem(const WindowAction& row);
    void addAccelerator(const WindowAction& row);
    void connectToSlot(QAction* action, const WindowAction& row);
    void followPlaying(QAction* action, const WindowAction& row);
    void rememberSettingsFile(const QString& path);
    void rebuildRecentFilesMenu();

    PlotView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_recentFilesMenu = nullptr;
};

}  // namespace zrt
