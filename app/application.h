#pragma once
// The application: the program's names, icon and fonts, the thread pool that every walk of the
// grids runs on, lent to the document and the view, and the main window with its view. Lives
// beside the QApplication for the whole run.

#include <memory>
#include <vector>

#include "plot/thread_pool.h"
#include "ui/qt_prompts.h"

namespace zrt {

class MainWindow;

constexpr const char* kCompanyKey = "ZRT Project";

class Application {
  public:
    // prompts answers the program's messages; nullptr for Qt's message boxes and dialogs. The
    // window speaks the language of "--lang CODE", else the one kept, else the environment's.
    Application(int argc, char** argv, Prompts* prompts = nullptr);
    ~Application();

    // Makes the main window with its tool bar and the view (which reads the settings file of the
    // command line), and shows it.
    bool start();

    // The main window once start has made it, else nullptr.
    MainWindow* mainWindow() const { return m_mainWindow.get(); }

  private:
    // The command line without the language option.
    std::vector<char*> m_arguments;
    QtPrompts m_qtPrompts;
    Prompts& m_prompts;
    // Outlives the window, whose document and view walk on it.
    ThreadPool m_pool{machineThreadCount()};
    std::unique_ptr<MainWindow> m_mainWindow;
};

}  // namespace zrt
