#pragma once
// The main window: caption "ZRT", the menu bar, accelerators and tool bar of the window's action
// table, and the view in its client area.

#include <QMainWindow>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace zrt {

class GuideWindow;
class PlotDocument;
class PlotEditor;
class PlotView;
class ViewHost;
class Prompts;
class ThreadPool;
struct WindowAction;
enum class Language;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the frame around a new document, which reads the settings file of the command
    // line, and its view; both walk the grids on pool, which must outlive the window.
    MainWindow(Prompts& prompts, ThreadPool& pool, int argc, char** argv,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The document, the view in the client area, and the tool bar; all owned by the frame.
    PlotDocument* document() const { return m_document; }
    PlotView* view() const { return m_view; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The editor dock, hidden until View, Editor shows it.
    PlotEditor* editor() const { return m_editor; }
    // The status bar's field naming the file and whether it has unsaved changes.
    QLabel* fileStatus() const { return m_fileStatus; }
    // The status bar's button naming how many lines of the file read were not read; its tip
    // names each, and it shows them all in a message when clicked. Hidden when there are none.
    QToolButton* unreadLinesButton() const { return m_unreadLinesButton; }

  public slots:
    // The About box; refused while the camera moves.
    void showAbout();
    // Help, ZRT Guide: the installed guide in the window's language, in a window of its own.
    void showGuide();
    // A Recent Files item: opens the file as Open does; one that is gone leaves the list, with a
    // message naming it. Nothing while playing.
    void openRecentFile(const QString& path);

  protected:
    // A change of language gives the menus, items and tool bar buttons their new texts.
    void changeEvent(QEvent* event) override;
    // A plot with unsaved changes asks first; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildToolBar();
    void buildActions();
    QAction* makeMenuItem(const WindowAction& row);
    void translateMenuItem(QAction* item, const WindowAction& row);
    QMenu* makeLanguageMenu();
    // Keeps the choice and applies it to the running program at once.
    void chooseLanguage(Language language);
    void retranslate();
    void addAccelerator(const WindowAction& row);
    void connectToSlot(QAction* action, const WindowAction& row);
    void followPlaying(QAction* action, const WindowAction& row);
    // Play t is enabled while the plot defines t.
    void followParameter(QAction* action, const WindowAction& row);
    // Undo and Redo are enabled while there is a step to take, and name it.
    void followHistory(QAction* item, const WindowAction& row);
    void rememberSettingsFile(const QString& path);
    void rebuildRecentFilesMenu();
    // The gallery's plots as they are in their folder now, with titles in the window's language.
    void rebuildExamplesMenu();
    void showFileStatus();
    // The unread lines button for the document's lines not read, or hidden.
    void showUnreadLines(bool shown);
    // Passes that run long say how far they have come, and a stopped one that the picture is
    // the one before.
    void followLongPasses();

    PlotDocument* m_document = nullptr;
    PlotView* m_view = nullptr;
    PlotEditor* m_editor = nullptr;
    GuideWindow* m_guide = nullptr;  // made when first asked for
    std::unique_ptr<ViewHost> m_host;
    QLabel* m_fileStatus = nullptr;
    QToolButton* m_unreadLinesButton = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_recentFilesMenu = nullptr;
    QMenu* m_examplesMenu = nullptr;
    // What the window's texts are made from, to make them again in another language.
    std::vector<std::pair<QMenu*, const char*>> m_translatedMenus;
    std::vector<std::pair<QAction*, const WindowAction*>> m_translatedItems;
};

}  // namespace zrt
