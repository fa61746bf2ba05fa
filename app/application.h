#pragma once
// The application: start-up of the document, the main frame and the view, and the About
// command. Lives beside the QApplication for the whole run.

#include <memory>

#include "ui/qt_prompts.h"

namespace zrt {

class MainWindow;

constexpr const char* kCompanyKey = "ZRT Project";

class Application {
  public:
    // prompts answers the program's messages; nullptr for Qt's message boxes and dialogs.
    Application(int argc, char** argv, Prompts* prompts = nullptr);
    ~Application();

    // Makes the document, the frame with its tool bar and the view (which reads the settings
    // file of the command line), and shows the main window.
    bool start();
    // The About box, unless the automatic motion runs.
    void showAbout();

    // The main window once start has made it, else nullptr.
    MainWindow* mainFrame() const { return frame.get(); }

  private:
    int argc;
    char** argv;
    QtPrompts qtPrompts;
    Prompts& prompts;
    std::unique_ptr<MainWindow> frame;
};

}  // namespace zrt
