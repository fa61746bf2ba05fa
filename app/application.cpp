#include "app/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include "res/image_resource.h"
#include "ui/about_dialog.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

namespace zrt {

Application::Application(int argc, char** argv, Prompts* prompts)
    : argc(argc), argv(argv), prompts(prompts ? *prompts : qtPrompts) {
    QCoreApplication::setOrganizationName(kCompanyKey);
    QCoreApplication::setApplicationName("ZRT");
    QCoreApplication::setApplicationVersion(ZRT_VERSION);
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans", "Noto Sans"});
    QIcon icon;
    for (const char* path : kAppIconPaths) icon.addFile(QString::fromUtf8(path));
    QApplication::setWindowIcon(icon);
}

Application::~Application() = default;

bool Application::start() {
    frame = std::make_unique<MainWindow>(prompts, argc, argv, [this] { showAbout(); });
    qtPrompts.setParent(frame.get());
    frame->show();
    return true;
}

void Application::showAbout() {
    if (motionActive) return;
    AboutDialog dialog(frame.get());
    dialog.runModal();
}

}  // namespace zrt
