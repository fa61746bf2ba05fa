#pragma once
// The application: start-up of the document, the main frame and the view, and the About
// command. Lives beside the QApplication for the whole run.

#include <memory>

#include "app/cube_doc.h"
#include "app/qt_prompts.h"

class CMainFrame;

constexpr const char* kCompanyKey = "ZRT Project";

class CCubeApp {
  public:
    // prompts answers the program's messages; nullptr for Qt's message boxes and dialogs.
    CCubeApp(int argc, char** argv, Prompts* prompts = nullptr);
    ~CCubeApp();

    // Makes the document, the frame with its tool bar and the view (which reads the settings
    // file of the command line), and shows the main window.
    bool InitInstance();
    // The About box, unless the automatic motion runs.
    void OnAbout();

    // The main window once InitInstance has made it, else nullptr.
    CMainFrame* mainFrame() const { return frame.get(); }

  private:
    int argc;
    char** argv;
    QtPrompts qtPrompts;
    Prompts& prompts;
    CCubeDoc document;
    std::unique_ptr<CMainFrame> frame;
};
