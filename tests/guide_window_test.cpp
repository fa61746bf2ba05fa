// Help, ZRT Guide: the item opens the guide built beside the program (share/doc/zrt, as the
// package installs it) in a window of its own, in the window's language where the guide has a
// page in it; the pages' links and pictures lead to files of the installed guide.

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "tests/support/command_line.h"
#include "tests/support/own_settings.h"
#include "tests/support/recording_prompts.h"
#include "ui/guide_window.h"
#include "ui/language.h"
#include "ui/main_window.h"

using namespace zrt;

namespace {

// Where the build puts the guide: share/doc/zrt beside the bin folders, as installed.
QString builtGuideFolder() {
    return QDir(QCoreApplication::applicationDirPath() + "/../share/doc/zrt").absolutePath();
}

}  // namespace

class GuideWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        useOwnSettings(m_settingsDir.path());
    }

    void theFolderIsTheBuiltOneBesideTheProgram() {
        QCOMPARE(guideFolder(), builtGuideFolder());
        QVERIFY(QFileInfo(guideFolder() + "/guide.html").isFile());
    }

    // The page of the window's language where there is one, else the English page.
    void thePageIsInTheWindowsLanguageWhereThereIsOne_data() {
        QTest::addColumn<bool>("japanesePage");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("Japanese, with its page")
            << true << int(Language::Japanese) << QString("guide.ja.html");
        QTest::newRow("Japanese, without") << false << int(Language::Japanese) << QString("guide.html");
        QTest::newRow("English") << true << int(Language::English) << QString("guide.html");
    }

    void thePageIsInTheWindowsLanguageWhereThereIsOne() {
        QFETCH(bool, japanesePage);
        QFETCH(int, language);
        QFETCH(QString, page);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList pages = {"guide.html"};
        if (japanesePage) pages << "guide.ja.html";
        for (const QString& name : pages) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(guidePage(folder.path(), Language(language)), folder.filePath(page));
        QCOMPARE(guidePage(QString(), Language(language)), QString());
    }

    void helpZrtGuideOpensTheInstalledGuide_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("itemText");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstTask");
        QTest::newRow("English") << "en" << "ZRT &Guide\tF1" << "guide.html" << "The ZRT guide"
                                 << "Open an example and turn it";
        QTest::newRow("Japanese") << "ja" << "ZRT ガイド(&G)\tF1" << "guide.ja.html"
                                  << "ZRT ガイド" << "サンプルを開いて回す";
    }

    void helpZrtGuideOpensTheInstalledGuide() {
        QFETCH(QString, lang);
        QFETCH(QString, itemText);
        QFETCH(QString, page);
        QFETCH(QString, title);
        QFETCH(QString, firstTask);
        RecordingPrompts prompts;
        CommandLine line({"--lang", lang.toStdString()});
        Application app(line.argc(), line.argv(), &prompts);
        QVERIFY(app.start());
        MainWindow* window = app.mainWindow();
        auto* item = window->findChild<QAction*>("actionGuide");
        QVERIFY(item);
        QCOMPARE(item->text(), itemText);
        item->trigger();
        auto* guide = window->findChild<GuideWindow*>();
        QVERIFY(guide);
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        QVERIFY(prompts.messages.empty());
        QCOMPARE(guide->browser()->source(), QUrl::fromLocalFile(builtGuideFolder() + "/" + page));
        QCOMPARE(guide->windowTitle(), title);
        const QString text = guide->browser()->toPlainText();
        QVERIFY2(text.contains(firstTask), qPrintable(text.left(400)));
        // The window's picture on the first page is drawn from the installed file.
        const QVariant picture =
            guide->browser()->loadResource(QTextDocument::ImageResource, QUrl("zrt-window.png"));
        QVERIFY(!QImage::fromData(picture.toByteArray()).isNull());

        // A link followed, Alt+Left goes back to the page before it and Alt+Right forward again.
        const QUrl first = guide->browser()->source();
        guide->browser()->setSource(QUrl("cli.html"));
        QCOMPARE(guide->windowTitle(), QString("zrt-cli: the reference"));
        QTest::keyClick(guide->browser(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(guide->browser()->source(), first);
        QTest::keyClick(guide->browser(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(guide->windowTitle(), QString("zrt-cli: the reference"));
        // Chosen again, the one window comes back to the first page.
        item->trigger();
        QCOMPARE(window->findChildren<GuideWindow*>().size(), 1);
        QCOMPARE(guide->windowTitle(), title);
    }

    // Every relative link and picture of every installed page names a file of the guide.
    void theInstalledPagesLinksAndPicturesResolve() {
        const QDir folder(builtGuideFolder());
        const QRegularExpression reference(QStringLiteral("\\b(?:href|src)=\"([^\"#:]+)[^\"]*\""));
        int pages = 0;
        for (QDirIterator it(folder.path(), {"*.html"}, QDir::Files); it.hasNext(); ++pages) {
            QFile page(it.next());
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(page.readAll());
            for (auto match = reference.globalMatch(html); match.hasNext();) {
                const QString target = match.next().captured(1);
                QVERIFY2(QFileInfo(QFileInfo(page).dir().filePath(target)).isFile(),
                         qPrintable(page.fileName() + ": " + target));
            }
        }
        QVERIFY(pages >= 2);
    }

  private:
    QTemporaryDir m_settingsDir;
};

QTEST_MAIN(GuideWindowTest)
#include "guide_window_test.moc"
