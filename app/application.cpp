/*
 * Sets the process-wide names, icon and language on construction; start then builds the window
 * from the arguments left once the language option is taken out.
 */
#include "app/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include "res/image_resource.h"
#include "ui/language.h"
#include "ui/main_window.h"

namespace zrt {

// A caller's prompts is held by reference, so it must outlive this object.
Application::Application(int argc, char** argv, Prompts* prompts)
    : m_arguments(argv, argv + argc), m_prompts(prompts ? *prompts : m_qtPrompts) {
    QCoreApplication::setOrganizationName(kCompanyKey);
    QCoreApplication::setApplicationName("ZRT");
    QCoreApplication::setApplicationVersion(ZRT_VERSION);
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans", "Liberation Sans", "Noto Sans"});
    QIcon icon;
    for (const char* path : kAppIconPaths) icon.addFile(QString::fromUtf8(path));
    QApplication::setWindowIcon(icon);
    applyLanguage(chosenLanguage(takeLanguageOption(m_arguments)));
}

// Defaulted here, where MainWindow is complete, because unique_ptr needs its destructor.
Application::~Application() = default;

bool Application::start() {
    m_mainWindow = std::make_unique<MainWindow>(
        m_prompts, m_pool, static_cast<int>(m_arguments.size()), m_arguments.data());
    // The parent can be set only now, as the window's constructor itself takes the prompts.
    m_qtPrompts.setDialogParent(m_mainWindow.get());
    m_mainWindow->show();
    return true;
}

}  // namespace zrt
