/*
 * The constructor sets up Qt's process-wide state and needs a live QApplication; InitInstance then
 * readies the document before building the frame, whose callback leads back to OnAbout.
 */
#include "app/cube_app.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include "app/about_dialog.h"
#include "app/main_frame.h"
#include "res/image_resource.h"
#include "view/cube_view.h"

CCubeApp::CCubeApp(int argc, char** argv, Prompts* prompts)
    : argc(argc), argv(argv), prompts(prompts ? *prompts : qtPrompts) {
    QCoreApplication::setOrganizationName(kCompanyKey);
    QCoreApplication::setApplicationName("ZRT");
    QCoreApplication::setApplicationVersion(ZRT_VERSION);
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans", "Noto Sans"});
    QIcon icon;
    for (const char* path : kAppIconPaths) icon.addFile(QString::fromUtf8(path));
    QApplication::setWindowIcon(icon);
}

CCubeApp::~CCubeApp() = default;

bool CCubeApp::InitInstance() {
    // On failure no frame exists, so mainFrame() stays null.
    if (!document.OnNewDocument()) return false;
    // The lambda holds this; frame is the last member and is destroyed first, while prompts and
    // document still exist.
    frame = std::make_unique<CMainFrame>(prompts, argc, argv, [this] { OnAbout(); });
    qtPrompts.setParent(frame.get());
    frame->show();
    return true;
}

void CCubeApp::OnAbout() {
    if (motionActive) return;
    CAboutDialog dialog(frame.get());
    dialog.DoModal();
}
