#include "ui/guide_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/language.h"

namespace zrt {

// Beside the program first, so that a build tree shows its own guide rather than an installed
// one.
QString guideFolder() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/zrt");
    if (QFileInfo(besideProgram + QStringLiteral("/guide.html")).isFile())
        return QDir(besideProgram).absolutePath();
    const QString installed = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("doc/zrt/guide.html"));
    return installed.isEmpty() ? QString() : QFileInfo(installed).absolutePath();
}

QString guidePage(const QString& folder, Language language) {
    if (folder.isEmpty()) return QString();
    const QString translated =
        folder + QStringLiteral("/guide.%1.html").arg(languageCode(language));
    if (QFileInfo(translated).isFile()) return translated;
    return folder + QStringLiteral("/guide.html");
}

GuideWindow::GuideWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser) {
    setObjectName(QStringLiteral("guideWindow"));
    // A link out of the guide (a web address) goes to the desktop's browser; the pages' own
    // links and anchors stay in this window.
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    resize(820, 640);
}

void GuideWindow::showPage(const QString& page) {
    m_browser->setSource(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
}

}  // namespace zrt
