#pragma once
// The main window: caption "ZRT", the menu and accelerators of resource 128, the tool bar with
// Play and About, and the view in its client area. Every command goes through runCommand.

#include <QHash>
#include <QMainWindow>
#include <functional>

class QToolBar;

namespace zrt {

class PlotView;
class Prompts;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the frame around a new view; about runs the About command.
    MainWindow(Prompts& prompts, int argc, char** argv, std::function<void()> about,
               QWidget* parent = nullptr);

    // The view in the client area, and the tool bar; both owned by the frame.
    PlotView* view() const { return cubeView; }
    QToolBar* toolBar() const { return bar; }
    // The menu item's action of command id (shared with its tool bar button), or nullptr.
    QAction* commandAction(int id) const { return menuActions.value(id, nullptr); }
    // Runs command id as a menu item, an accelerator or a tool bar button does.
    void runCommand(int id);

  signals:
    // Command id has run.
    void commandExecuted(int id);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildMenu();
    void buildAccelerators();
    void buildToolBar();
    QAction* makeCommandAction(int id, const char* text);
    // Brings check marks and pressed buttons in line with the view (the update handlers).
    void updateCommandUi();

    std::function<void()> aboutCommand;
    PlotView* cubeView = nullptr;
    QToolBar* bar = nullptr;
    QHash<int, QAction*> menuActions;
};

}  // namespace zrt
