#pragma once
// Help, ZRT Guide: the guide installed with the program, its HTML pages made from docs/ at build
// time, shown in a window of its own beside the main window.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace zrt {

enum class Language;

// The folder of the installed guide: share/doc/zrt beside the program's bin folder (in the build
// tree too), else in the system's data folders. Empty when no guide is installed.
QString guideFolder();
// The guide's first page in folder in language where a translation of it is there, else the
// English one; empty for an empty folder.
QString guidePage(const QString& folder, Language language);

class GuideWindow : public QWidget {
    Q_OBJECT

  public:
    explicit GuideWindow(QWidget* parent = nullptr);

    // Shows page (a file's path) from its top, and brings the window to the front.
    void showPage(const QString& page);
    // What the window shows: the browser with the page, whose links lead through the guide.
    QTextBrowser* browser() const { return m_browser; }

  private:
    QTextBrowser* m_browser;
};

}  // namespace zrt
