#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "res/command_ids.h"
#include "res/string_resource.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"
#include "ui/about_dialog.h"
#include "ui/plot_view.h"

using namespace zrt;

namespace {

struct MenuRow {
    const char* popup;
    int command;  // 0 for a separator
    const char* text;
};

const MenuRow kExpectedMenu[] = {
    {"&File", 57603, "Save As..."},
    {"&File", 32785, "Open...\tCtrl+O"},
    {"&File", 0, ""},
    {"&File", 32772, "&Play\tCtrl+P"},
    {"&File", 0, ""},
    {"&File", 32786, "Copy to Clipboard..."},
    {"&File", 32787, "DXF output.."},
    {"&File", 32789, "AVI output..."},
    {"&File", 0, ""},
    {"&File", 57665, "E&xit"},
    {"&Camera", 32781, "up (U)"},
    {"&Camera", 32773, "down (D)"},
    {"&Camera", 32774, "left (L)"},
    {"&Camera", 32775, "right (R)"},
    {"&Camera", 32776, "far (F)"},
    {"&Camera", 32777, "near (N)"},
    {"&Camera", 32778, "big (B)"},
    {"&Camera", 32779, "small (S)"},
    {"&Camera", 32780, "Reset(space)"},
    {"&Camera", 0, ""},
    {"&Set", 32783, "&Setting [All]\tCtrl+S"},
    {"&Set", 32792, "Setting[Graph&1] "},
    {"&Set", 32791, "Setting[Graph&2]"},
    {"&Set", 32790, "Setting[&Project(描画)]"},
    {"&Set", 32793, "Setting[Graph2の表示/非表示]"},
    {"&View", 59392, "&Toolbar"},
    {"&Help", 57664, "&About ZRT..."},
};

// Notes whether a main window was on the screen when a message came.
struct OrderPrompts : RecordingPrompts {
    bool windowWasShown = false;
    void message(const char* text, const char* caption) override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(w) && w->isVisible()) windowWasShown = true;
        }
        RecordingPrompts::message(text, caption);
    }
};

// What a command showed modally: the dialog's class, caption and texts, read before it closed.
struct ModalSeen {
    bool opened = false;
    bool iconShown = false;
    QString className, title, texts;
};

ModalSeen modalOpenedBy(MainWindow* frame, int command) {
    ModalSeen seen;
    QTimer::singleShot(200, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen.opened = true;
        seen.className = modal->metaObject()->className();
        seen.title = modal->windowTitle();
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            seen.texts += label->text() + "|";
            if (!label->pixmap().isNull()) seen.iconShown = true;
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>()) seen.texts += b->text() + "|";
        modal->close();
    });
    frame->runCommand(command);
    QTest::qWait(300);
    return seen;
}

// Runs act and cancels every dialog it shows: Ctrl+S opens the settings dialogs in turn.
void cancellingDialogs(const std::function<void()>& act) {
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancel.start(20);
    act();
}

}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

  private:
    RecordingPrompts prompts;
    CommandLine line{{}};
    std::unique_ptr<Application> app;
    MainWindow* frame = nullptr;

  private slots:
    void init() {
        prompts = RecordingPrompts();
        motionActive = 0;
        app = std::make_unique<Application>(line.argc(), line.argv(), &prompts);
        QVERIFY(app->start());
        frame = app->mainFrame();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }

    void cleanup() {
        if (frame->view()->model().playing) frame->view()->togglePlay();
        app.reset();
        frame = nullptr;
    }

    void captionIsTheTitle() {
        QCOMPARE(frame->windowTitle(), QString("ZRT"));
        frame->view()->openSettingsFile(examplePath("torus.zrt"));
        QCOMPARE(frame->windowTitle(), QString("ZRT"));
        QCOMPARE(QCoreApplication::applicationName(), QString("ZRT"));
        QVERIFY(!QCoreApplication::organizationName().isEmpty());
    }

    void installedFileTypeFollowsTheDocumentString() {
        const QStringList fields = QString::fromUtf8(loadString(IDR_MAINFRAME)).split('\n');
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields[0], frame->windowTitle());
        QFile mime(QStringLiteral(ZRT_SOURCE_DIR "/res/zrt-mime.xml"));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(mime.readAll());
        QVERIFY(xml.contains("<glob pattern=\"*" + fields[4] + "\"/>"));
        QVERIFY(xml.contains("<comment>" + fields[6] + "</comment>"));
    }

    void menuHasEveryItemInOrder() {
        std::vector<MenuRow> expected(std::begin(kExpectedMenu), std::end(kExpectedMenu));
        size_t row = 0;
        const QList<QAction*> popups = frame->menuBar()->actions();
        QCOMPARE(popups.size(), 5);
        for (QAction* popup : popups) {
            for (QAction* item : popup->menu()->actions()) {
                QVERIFY2(row < expected.size(), "more items than the menu has");
                const MenuRow& want = expected[row++];
                QCOMPARE(popup->text(), QString::fromUtf8(want.popup));
                QCOMPARE(item->isSeparator(), want.command == 0);
                // Drawn as a line, the last item of the Camera popup too.
                QVERIFY(!popup->menu()->actionGeometry(item).isEmpty());
                if (want.command == 0) continue;
                QCOMPARE(item->text(), QString::fromUtf8(want.text));
                QCOMPARE(item->data().toInt(), want.command);
                QVERIFY(item->shortcut().isEmpty());
            }
        }
        QCOMPARE(row, expected.size());
    }

    void everyMenuCommandHasAHandler() {
        const std::set<int> frameCommands = {ID_APP_ABOUT, ID_APP_EXIT, ID_VIEW_TOOLBAR};
        std::set<int> viewCommands;
        for (const ViewCommand& command : PlotView::commands()) {
            QVERIFY2(viewCommands.insert(command.id).second, "a command listed twice");
        }
        std::set<int> menuCommands;
        for (const MenuRow& row : kExpectedMenu) {
            if (row.command != 0 && !frameCommands.count(row.command)) {
                menuCommands.insert(row.command);
            }
        }
        QCOMPARE(viewCommands, menuCommands);
    }

    void commandStringsAreStatusTipsAndToolTips_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("statusTip");
        QTest::newRow("play") << ID_PLAY << QString("自動移動");
        QTest::newRow("up") << ID_CAMERA_UP << QString("up");
        QTest::newRow("reset") << ID_CAMERA_RESET << QString("std");
        QTest::newRow("open") << ID_FILE_OPEN_SETTINGS << QString("Open file");
        QTest::newRow("save as") << ID_FILE_SAVE_AS << QString("Save file");
        QTest::newRow("dxf") << ID_DXF_OUTPUT << QString("dxf-form output");
        QTest::newRow("graph 1") << ID_SETTING_GRAPH1 << QString("Setting-Graph1");
        QTest::newRow("about") << ID_APP_ABOUT
                               << QString(
                                      "Display program information, version number and copyright");
        QTest::newRow("toolbar") << ID_VIEW_TOOLBAR << QString("Show or hide the toolbar");
    }

    void commandStringsAreStatusTipsAndToolTips() {
        QFETCH(int, command);
        QFETCH(QString, statusTip);
        QAction* action = frame->commandAction(command);
        QVERIFY(action);
        QCOMPARE(action->statusTip(), statusTip);
    }

    void toolBarHasPlayAndAbout() {
        QToolBar* bar = frame->toolBar();
        const QList<QAction*> buttons = bar->actions();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->data().toInt(), ID_PLAY);
        QCOMPARE(buttons[1]->data().toInt(), ID_APP_ABOUT);
        QCOMPARE(buttons[0]->toolTip(), QString("カメラの自動移動"));
        QCOMPARE(buttons[1]->toolTip(), QString("About"));
        for (QAction* button : buttons) {
            QCOMPARE(button->icon().availableSizes().value(0), QSize(16, 15));
        }
        QVERIFY(bar->isMovable());
        QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
        QVERIFY(bar->isVisible());
        QVERIFY(!frame->findChild<QStatusBar*>());
    }

    void viewToolbarTogglesTheBarWithItsCheckMark() {
        QAction* toggle = frame->commandAction(ID_VIEW_TOOLBAR);
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QVERIFY(!frame->toolBar()->isVisible());
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(frame->toolBar()->isVisible());
        QVERIFY(toggle->isChecked());
    }

    void acceleratorsRunTheirCommands_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("command");
        QTest::newRow("B") << int(Qt::Key_B) << false << ID_CAMERA_BIG;
        QTest::newRow("D") << int(Qt::Key_D) << false << ID_CAMERA_DOWN;
        QTest::newRow("F") << int(Qt::Key_F) << false << ID_CAMERA_FAR;
        QTest::newRow("L") << int(Qt::Key_L) << false << ID_CAMERA_LEFT;
        QTest::newRow("N") << int(Qt::Key_N) << false << ID_CAMERA_NEAR;
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << true << ID_FILE_OPEN_SETTINGS;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << true << ID_PLAY;
        QTest::newRow("R") << int(Qt::Key_R) << false << ID_CAMERA_RIGHT;
        QTest::newRow("S") << int(Qt::Key_S) << false << ID_CAMERA_SMALL;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << true << ID_SETTING_ALL;
        QTest::newRow("U") << int(Qt::Key_U) << false << ID_CAMERA_UP;
        QTest::newRow("Down") << int(Qt::Key_Down) << false << ID_CAMERA_DOWN;
        QTest::newRow("Left") << int(Qt::Key_Left) << false << ID_CAMERA_LEFT;
        QTest::newRow("Right") << int(Qt::Key_Right) << false << ID_CAMERA_RIGHT;
        QTest::newRow("Space") << int(Qt::Key_Space) << false << ID_CAMERA_RESET;
        QTest::newRow("Up") << int(Qt::Key_Up) << false << ID_CAMERA_UP;
    }

    void acceleratorsRunTheirCommands() {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(int, command);
        QSignalSpy executed(frame, &MainWindow::commandExecuted);
        cancellingDialogs([&] {
            QTest::keyClick(frame, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        });
        QCOMPARE(executed.count(), 1);
        QCOMPARE(executed.at(0).at(0).toInt(), command);
    }

    void keysChangeTheCamera() {
        PlotModel& model = frame->view()->model();
        QTest::keyClick(frame, Qt::Key_S);
        QCOMPARE(model.camera.scale, 0.95);
        cancellingDialogs([&] { QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier); });
        QCOMPARE(model.camera.scale, 0.95);
        frame->activateWindow();  // no window manager hands the focus back after a dialog
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_B);
        QTest::keyClick(frame, Qt::Key_B);
        QCOMPARE(model.camera.scale, 1.05);
        QTest::keyClick(frame, Qt::Key_Up);
        QVERIFY(model.camera.eye[2] > 4.1);
        QTest::keyClick(frame, Qt::Key_Space);
        QCOMPARE(model.camera.eye[2], 4.0);
        QCOMPARE(model.camera.scale, 1.0);
    }

    void ctrlOOpensTheOpenDialog() {
        QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(prompts.fileRequests.size(), size_t(1));
        QVERIFY(!prompts.fileRequests[0].save);
    }

    void playShowsCheckMarkAndPressedButton() {
        QAction* play = frame->commandAction(ID_PLAY);
        auto* button = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(play));
        QVERIFY(button);
        play->trigger();
        QVERIFY(play->isChecked());
        QVERIFY(button->isChecked());
        QCOMPARE(motionActive, int16_t(1));
        const double x = frame->view()->model().camera.eye[0];
        QTRY_VERIFY(frame->view()->model().camera.eye[0] != x);
        QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!play->isChecked());
        QVERIFY(!button->isChecked());
        QCOMPARE(motionActive, int16_t(0));
        QCOMPARE(frame->view()->model().playing, 0);
    }

    void aboutIsRefusedWhilePlaying() {
        frame->commandAction(ID_PLAY)->trigger();
        QVERIFY(!modalOpenedBy(frame, ID_APP_ABOUT).opened);
        frame->commandAction(ID_PLAY)->trigger();
        const ModalSeen about = modalOpenedBy(frame, ID_APP_ABOUT);
        QVERIFY(about.opened);
        QCOMPARE(about.className, QString("zrt::AboutDialog"));
        QCOMPARE(about.title, QString("About ZRT"));
        QVERIFY2(about.texts.contains("ZRT Version 1.3|"), qPrintable(about.texts));
        QVERIFY2(about.texts.contains("OK|"), qPrintable(about.texts));
        QVERIFY(about.iconShown);
    }

    void aboutBoxIsLaidOutWithNothingClipped() {
        AboutDialog about(frame);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.font().family(), QString("MS Sans Serif"));
        QCOMPARE(about.font().pointSize(), 8);
        QVERIFY(QFont::substitutes("MS Sans Serif")
                    .contains(QFontInfo(about.font()).family(), Qt::CaseInsensitive));
        auto* icon = about.findChild<QLabel*>("icon");
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(32, 32));
        auto* ok = about.findChild<QPushButton*>();
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QVERIFY(about.rect().contains(ok->geometry()));
        QVERIFY(ok->sizeHint().width() <= ok->width());
        for (QLabel* label : about.findChildren<QLabel*>()) {
            QVERIFY(about.rect().contains(label->geometry()));
            if (label == icon) continue;
            QVERIFY(icon->geometry().right() < label->x());
            QVERIFY(label->geometry().right() < ok->x());
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
            QVERIFY(metrics.height() <= label->height());
        }
    }

    void droppedFileIsReadAsASettingsFile() {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(examplePath("torus.zrt")))});
        const QPoint centre = frame->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &drop);
        QVERIFY(frame->view()->model().graphs[0].xText[0] != '\0');
        QCOMPARE(frame->windowTitle(), QString("ZRT"));
    }

    void exitClosesTheWindowWithoutAsking() {
        frame->runCommand(ID_APP_EXIT);
        QVERIFY(!frame->isVisible());
        QVERIFY(prompts.questions.empty());
        QVERIFY(prompts.messages.empty());
    }

    void startedWithoutAFileShowsTheErrorPicture() {
        const QImage picture = frame->view()->grabFramebuffer();
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(Qt::white));
    }

    void startedOnAnExampleShowsTheSurface() {
        RecordingPrompts startPrompts;
        CommandLine example({examplePath("torus.zrt")});
        Application started(example.argc(), example.argv(), &startPrompts);
        QVERIFY(started.start());
        QVERIFY(QTest::qWaitForWindowExposed(started.mainFrame()));
        const QImage picture = started.mainFrame()->view()->grabFramebuffer();
        picture.save(QStringLiteral(ZRT_BINARY_DIR "/app-torus.png"));
        QCOMPARE(QColor(picture.pixel(2, 2)), QColor(Qt::black));
        int white = 0, coloured = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c(picture.pixel(x, y));
                if (c == QColor(Qt::white))
                    ++white;
                else if (c != QColor(Qt::black) && c != QColor(128, 128, 128))
                    ++coloured;
            }
        }
        QVERIFY(white > 100);      // the edges of the view box
        QVERIFY(coloured > 5000);  // the surface
        QVERIFY(startPrompts.messages.empty());
    }

    void aMissingFileIsReportedBeforeTheWindowShows() {
        frame->hide();
        OrderPrompts startPrompts;
        CommandLine missing({examplePath("missing.zrt")});
        Application started(missing.argc(), missing.argv(), &startPrompts);
        QVERIFY(started.start());
        QCOMPARE(startPrompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        QVERIFY(!startPrompts.windowWasShown);
        QVERIFY(started.mainFrame()->isVisible());
    }
};

QTEST_MAIN(MainFrameTest)
#include "main_window_test.moc"
