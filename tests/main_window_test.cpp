/*
 * Drives a real main window the way a user does, by menu actions, keys, drops and dialogs, and
 * checks what can be seen afterwards. QtTest calls init() and cleanup() around the tests, so a
 * test starts with a fresh application, cleared prompts and no stored settings. File choices and
 * answers are queued in m_prompts before a command runs, and what the window asked or said is read
 * from it afterwards. Two tables hold the expected menu and the effect of its items in words, and
 * effectOf() produces the words to compare. Other helpers act inside modal dialogs or wait until
 * the screen has settled.
 */
#include "plot/thread_pool.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "document/export_commands.h"
#include "document/plot_document.h"
#include "io/dxf_writer.h"
#include "io/settings_file.h"
#include "plot/camera.h"
#include "plot/view_box_fit.h"
#include "res/document_string.h"
#include "tests/support/command_line.h"
#include "tests/support/document_setup.h"
#include "tests/support/own_settings.h"
#include "tests/support/recording_prompts.h"
#include "ui/about_dialog.h"
#include "ui/example_gallery.h"
#include "ui/guide_window.h"
#include "ui/plot_editor.h"
#include "ui/plot_view.h"
#include "ui/recent_files.h"
#include "ui/view_preferences.h"

using namespace zrt;

namespace {

// One item of the menu bar. The rows of all popups stand in one flat list, and popup repeats the
// title so that a row alone tells where its item belongs.
struct MenuRow {
    const char* popup;
    const char* name;  // the item's objectName; nullptr for a separator
    const char* text;
};

// The order here is the order on the screen. Three tests walk this table, so a new menu item needs
// a row here and one in menuEffects(); without the second its effect is expected to be "no such
// menu item" and its test fails. The keys after a tab are text alone: menuHasEveryItemInOrder
// checks that the items carry no shortcut of their own.
const MenuRow kExpectedMenu[] = {
    {"&File", "actionSave", "上書き保存 (Save)\tCtrl+Shift+S"},
    {"&File", "actionSaveAs", "Save As..."},
    {"&File", "actionOpen", "Open...\tCtrl+O"},
    {"&File", "menuRecentFiles", "最近使ったファイル"},
    {"&File", "menuExamples", "サンプル"},
    {"&File", nullptr, ""},
    {"&File", "actionPlay", "&Play\tCtrl+P"},
    {"&File", nullptr, ""},
    {"&File", "actionCopyToClipboard", "Copy to Clipboard..."},
    {"&File", "actionDxfOutput", "DXF output.."},
    {"&File", "actionExportMesh", "メッシュの書き出し..."},
    {"&File", "actionExportWebPage", "Web ページの書き出し..."},
    {"&File", "actionAviOutput", "AVI output..."},
    {"&File", "actionSavePicture", "画像の保存..."},
    {"&File", "actionRecordVideo", "動画の記録..."},
    {"&File", nullptr, ""},
    {"&File", "actionExit", "E&xit"},
    {"編集 (&Edit)", "actionUndo", "元に戻す (Undo)\tCtrl+Z"},
    {"編集 (&Edit)", "actionRedo", "やり直し (Redo)\tCtrl+Shift+Z"},
    {"&Camera", "actionCameraUp", "up (U)"},
    {"&Camera", "actionCameraDown", "down (D)"},
    {"&Camera", "actionCameraLeft", "left (L)"},
    {"&Camera", "actionCameraRight", "right (R)"},
    {"&Camera", "actionCameraFar", "far (F)"},
    {"&Camera", "actionCameraNear", "near (N)"},
    {"&Camera", "actionCameraBig", "big (B)"},
    {"&Camera", "actionCameraSmall", "small (S)"},
    {"&Camera", "actionCameraReset", "Reset(space)"},
    {"&Camera", nullptr, ""},
    {"&Set", "actionSettingAll", "&Setting [All]\tCtrl+S"},
    {"&Set", "actionSettingGraph1", "Setting[Graph&1] "},
    {"&Set", "actionSettingGraph2", "Setting[Graph&2]"},
    {"&Set", "actionSettingProject", "Setting[&Project(描画)]"},
    {"&Set", "actionShowGraph2", "Setting[Graph2の表示/非表示]"},
    {"&Set", nullptr, ""},
    {"&Set", "actionFitViewBox", "表示範囲を曲面に合わせる"},
    {"&Set", "actionFitViewBoxEqualScale", "表示範囲を曲面に合わせる(等縮尺)"},
    {"&View", "actionToolbar", "&Toolbar"},
    {"&View", "actionEditor", "エディタ (Editor)\tCtrl+E"},
    {"&View", "menuLanguage", "言語 (Language)"},
    {"&View", nullptr, ""},
    {"&View", "actionLighting", "照明 (Lighting)"},
    {"&View", "actionSmoothEdges", "滑らかな線 (Smooth Edges)"},
    {"&View", "actionAxes", "座標軸 (Axes)"},
    {"&View", "actionGridLines", "格子線 (Grid Lines)"},
    {"&View", "actionWhiteBackground", "白い背景 (White Background)"},
    {"&View", nullptr, ""},
    {"&View", "actionPlayT", "t の再生 (Play t)\tCtrl+T"},
    {"&Help", "actionGuide", "ZRT ガイド(&G)\tF1"},
    {"&Help", "actionAbout", "&About ZRT..."},
};

// Notes whether a main window was on the screen when a message came.
struct OrderPrompts : RecordingPrompts {
    // Stays true once one message has come with a visible main window, however many come later.
    bool windowWasShown = false;
    void message(const char* text, const char* caption) override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(w) && w->isVisible()) windowWasShown = true;
        }
        // Passed on so that the text still lands in messages, which the test compares as well.
        RecordingPrompts::message(text, caption);
    }
};

// What a command showed modally: the dialog's class, caption and texts, read before it closed.
struct ModalSeen {
    // Stays false when the command opened no modal dialog; the other members are then left at
    // their defaults.
    bool opened = false;
    bool iconShown = false;
    QString className, title, texts;
};

// Gives null for a name the window does not have; most callers use the result unchecked, so a
// misspelt name crashes the test instead of failing it.
QAction* actionNamed(MainWindow* frame, const char* name) {
    return frame->findChild<QAction*>(QString::fromUtf8(name));
}

// Runs command, and act on the first modal dialog it shows, from within that dialog's own event
// loop; a command that shows none returns with act unrun.
void onModalOf(const std::function<void()>& command, const std::function<void(QWidget*)>& act) {
    // A timer of this frame: it cannot fire into act once the command has returned.
    QTimer look;
    // The command blocks in the dialog's own event loop, and that loop delivers the timer's ticks.
    // With an interval of 0 a tick comes on each turn of the loop, and those before the dialog is
    // up find no modal widget and do nothing.
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before act runs, because act may itself spin the event loop, as the file dialog
        // test does with qWaitFor; a further tick would then enter act a second time.
        look.stop();
        act(modal);
    });
    look.start(0);
    command();
}

// Triggers the action and reports on the dialog. trigger() returns once the dialog has closed, so
// the close() at the end of the inner function is what lets this one go on. A disabled action does
// nothing when triggered, which leaves opened false; aboutIsRefusedWhilePlaying relies on that.
ModalSeen modalOpenedBy(MainWindow* frame, const char* action) {
    ModalSeen seen;
    onModalOf([&] { actionNamed(frame, action)->trigger(); },
              [&](QWidget* modal) {
                  seen.opened = true;
                  seen.className = modal->metaObject()->className();
                  seen.title = modal->windowTitle();
                  for (QLabel* label : modal->findChildren<QLabel*>()) {
                      // The bar closes each text, so a test can ask for the end of a label: "ZRT
                      // Version 1.3|" does not match a label that goes on with "1.31".
                      seen.texts += label->text() + "|";
                      if (!label->pixmap().isNull()) seen.iconShown = true;
                  }
                  for (QPushButton* b : modal->findChildren<QPushButton*>())
                      seen.texts += b->text() + "|";
                  modal->close();
              });
    return seen;
}

// Runs act and cancels every dialog it shows: Ctrl+S opens the settings dialogs in turn. The
// captions of the cancelled dialogs go to captions.
void cancellingDialogs(const std::function<void()>& act, QStringList* captions = nullptr) {
    // Keeps ticking for as long as act runs, so dialogs that open one after another are each met
    // by a later tick. For Ctrl+S the captions are those of Graph 1, Graph 2 and the drawing
    // settings, in that order. The timer ends with this function and cannot cancel a dialog of a
    // later step.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [captions] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Read before reject(), while the dialog is still known to be there.
            if (captions) captions->append(dialog->windowTitle());
            dialog->reject();
        }
    });
    cancel.start(20);
    act();
}

// Where the camera stands before a command runs: off its start so that Reset changes it too.
constexpr double kEyeXBefore = 3;

// 17 significant digits are enough to tell any two different doubles apart, so comparing these
// texts compares the values exactly, without a tolerance.
QString cameraText(const PlotModel& model) {
    return QStringLiteral("camera %1 %2 %3 scale %4")
        .arg(model.camera.eye[0], 0, 'g', 17)
        .arg(model.camera.eye[1], 0, 'g', 17)
        .arg(model.camera.eye[2], 0, 'g', 17)
        .arg(model.camera.scale, 0, 'g', 17);
}

// What a command left to see, in words: the dialogs it showed (each cancelled), its prompts, and
// the camera, motion, tool bar, window and clipboard where they changed.
QString effectOf(MainWindow* frame, RecordingPrompts& prompts, const std::function<void()>& act) {
    // Expects a window fresh from init(). The parts come in a fixed order by kind, not by time:
    // dialogs, file requests, questions, messages, then the state of the window. That is why the
    // question of "Setting [All]" stands after its three dialogs in menuEffects().
    PlotView* view = frame->view();
    // Set before cameraBefore is taken, so the shift itself does not count as an effect.
    view->document().camera().eye[0] = kEyeXBefore;
    const QString cameraBefore = cameraText(view->model());
    // The clipboard belongs to the whole desktop session, and a picture left by an earlier test
    // would read as an effect of this one.
    QGuiApplication::clipboard()->clear();
    QStringList seen;
    cancellingDialogs(act, &seen);
    // Done while seen holds captions alone; the entries added below bring their own prefix.
    for (QString& caption : seen) caption.prepend("dialog ");
    for (const FileDialogRequest& request : prompts.fileRequests)
        seen << QStringLiteral("file ") + QString::fromUtf8(request.filter);
    for (const std::string& question : prompts.questions)
        seen << QStringLiteral("question ") + QString::fromStdString(question);
    for (const std::string& message : prompts.messages)
        seen << QStringLiteral("message ") + QString::fromStdString(message);
    // Play is expected to give "playing" without a camera text: the camera is read right after the
    // command returns, before a frame has moved it.
    if (cameraText(view->model()) != cameraBefore) seen << cameraText(view->model());
    if (view->isPlaying()) seen << "playing";
    if (view->isPlayingT()) seen << "playing t";
    // isHidden() asks whether the bar itself was hidden. isVisible() would also be false once the
    // window around it is closed, and Exit would then report the tool bar along with "closed".
    if (frame->toolBar()->isHidden()) seen << "tool bar hidden";
    if (frame->editor()->isVisible()) seen << "editor shown";
    if (auto* guide = frame->findChild<GuideWindow*>(); guide && guide->isVisible())
        seen << "guide shown";
    if (!frame->isVisible()) seen << "closed";
    if (!QGuiApplication::clipboard()->image().isNull()) seen << "clipboard";
    // These five start off because cleanup() removes their keys from the settings; a key left
    // behind would add its word to the effect of unrelated items.
    if (view->lighting()) seen << "lighting";
    if (view->smoothEdges()) seen << "smooth edges";
    if (view->axes()) seen << "axes";
    if (view->gridLines()) seen << "grid lines";
    if (view->whiteBackground()) seen << "white background";
    return seen.join("; ");
}

// Computes the expected camera with the step function itself, from the same start as effectOf().
// The menu and key tests thus check which step a command runs, not its size; keysChangeTheCamera
// checks some sizes with numbers.
QString cameraStepped(void (*step)(Camera&)) {
    PlotModel model;
    model.camera.eye[0] = kEyeXBefore;
    step(model.camera);
    return cameraText(model);
}

// The effect is written in the words of effectOf(), and an empty one means that nothing it looks
// at changed.
struct MenuEffect {
    const char* name;
    QString effect;  // of the item in a window started without a settings file
};

// Built on the first call and then shared by the menu test and the accelerator test, so an item
// and its key are held to the same effect.
const std::vector<MenuEffect>& menuEffects() {
    static const std::vector<MenuEffect> effects = {
        // A new plot has no file of its own yet, so Save asks for one as Save As does.
        {"actionSave", "file ZRT (*.zrt)| *.zrt *.ZRT |ZRT file (*.ZRT)| *.ZRT ||"},
        {"actionSaveAs", "file ZRT (*.zrt)| *.zrt *.ZRT |ZRT file (*.ZRT)| *.ZRT ||"},
        {"actionOpen", "file ZRT (*.zrt)| *.zrt *.ZRT |All(*.*)or(*.ZRT)|*.*||"},
        {"menuRecentFiles", ""},  // the submenu's own item runs nothing
        {"menuExamples", ""},
        {"actionPlay", "playing"},
        {"actionCopyToClipboard", "clipboard"},
        {"actionDxfOutput", QStringLiteral("message ") + kExportExpressionErrorMessage},
        {"actionExportMesh", QStringLiteral("message ") + kExportExpressionErrorMessage},
        {"actionExportWebPage", QStringLiteral("message ") + kExportExpressionErrorMessage},
        {"actionAviOutput", QStringLiteral("question ") + kAviQuestion},
        {"actionSavePicture",
         "file PNG 画像| *.png |JPEG 画像| *.jpg *.jpeg |SVG 画像| *.svg |PDF 文書| *.pdf ||"},
        {"actionRecordVideo", "dialog 動画の記録"},
        {"actionExit", "closed"},
        // A fresh window has nothing to take back or make again.
        {"actionUndo", ""},
        {"actionRedo", ""},
        {"actionCameraUp", cameraStepped(stepCameraUp)},
        {"actionCameraDown", cameraStepped(stepCameraDown)},
        {"actionCameraLeft", cameraStepped(stepCameraLeft)},
        {"actionCameraRight", cameraStepped(stepCameraRight)},
        {"actionCameraFar", cameraStepped(stepCameraFar)},
        {"actionCameraNear", cameraStepped(stepCameraNear)},
        {"actionCameraBig", cameraStepped(stepCameraBig)},
        {"actionCameraSmall", cameraStepped(stepCameraSmall)},
        {"actionCameraReset", cameraStepped([](Camera& camera) { camera.reset(); })},
        {"actionSettingAll",
         "dialog グラフ設定 (Graph 1); dialog グラフ設定 (Graph 2); "
         "dialog 描画設定 (Graph1,2共通); question ２番目のグラフを表示しますか?"},
        {"actionSettingGraph1", "dialog グラフ設定 (Graph 1)"},
        {"actionSettingGraph2", "dialog グラフ設定 (Graph 2)"},
        {"actionSettingProject", "dialog 描画設定 (Graph1,2共通)"},
        {"actionShowGraph2", "question ２番目のグラフを表示しますか?"},
        {"actionFitViewBox", QStringLiteral("message ") + kFitGraph1FailsMessage},
        {"actionFitViewBoxEqualScale", QStringLiteral("message ") + kFitGraph1FailsMessage},
        {"actionToolbar", "tool bar hidden"},
        {"actionEditor", "editor shown"},
        {"menuLanguage", ""},  // the submenu's own item runs nothing
        {"actionLighting", "lighting"},
        {"actionSmoothEdges", "smooth edges"},
        {"actionAxes", "axes"},
        {"actionGridLines", "grid lines"},
        {"actionWhiteBackground", "white background"},
        {"actionPlayT", ""},  // a plot without t does not play
        {"actionGuide", "guide shown"},
        {"actionAbout", "dialog About ZRT"},
    };
    return effects;
}

// The kinds of pixel a test counts to see whether edges or a surface were drawn.
enum class PixelKind { White, Coloured };

// The white pixels of picture, or those neither white, black nor the error picture's grey.
int pixelsOf(const QImage& picture, PixelKind kind) {
    // An error picture has neither surface nor edges but does have white lettering, so a coloured
    // count above zero is the better sign of a drawn surface.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c(picture.pixel(x, y));
            const bool white = c == QColor(Qt::white);
            const bool coloured = !white && c != QColor(Qt::black) && c != QColor(128, 128, 128);
            if (kind == PixelKind::White ? white : coloured) ++count;
        }
    }
    return count;
}

// The submenu hangs on its action, and the action is what gets disabled during Play.
QMenu* recentMenu(MainWindow* frame) {
    return actionNamed(frame, "menuRecentFiles")->menu();
}

// The Recent Files items as "text | status tip | tool tip", and whether one is disabled.
QStringList recentItems(MainWindow* frame) {
    // The entry of an empty list has no status tip, and its tool tip equals its text because
    // QAction falls back to the text when no tip is set. This gives the line with two bars side by
    // side in the "none" row.
    QStringList items;
    for (QAction* item : recentMenu(frame)->actions()) {
        items << item->text() + " | " + item->statusTip() + " | " + item->toolTip() +
                     (item->isEnabled() ? "" : " | disabled");
    }
    return items;
}

// The Examples item that opens the example at path under examples/ ("one-sided/cross-cap.zrt").
QAction* exampleItem(MainWindow* frame, const QString& path) {
    // A path without a folder is looked for in the Examples menu itself.
    QMenu* menu = actionNamed(frame, "menuExamples")->menu();
    const QStringList parts = path.split('/');
    // A folder has a submenu named after it: for "one-sided/cross-cap.zrt" that is
    // menuExamples_one-sided, and the item in it reads "cross-cap".
    if (parts.size() == 2) menu = frame->findChild<QMenu*>("menuExamples_" + parts[0]);
    // No submenu of that name means no such group, which the caller sees as a missing item.
    if (!menu) return nullptr;
    for (QAction* item : menu->actions()) {
        if (item->text() == QFileInfo(parts.last()).completeBaseName()) return item;
    }
    return nullptr;
}

// A name without an entry yields a text that no command produces, so the gap shows up as a failure
// of that item's own row and the other rows still run.
QString menuEffectOf(const QString& name) {
    for (const MenuEffect& entry : menuEffects()) {
        if (name == QString::fromUtf8(entry.name)) return entry.effect;
    }
    return QStringLiteral("no such menu item");
}

}  // namespace

// The private slots are the tests, run by QtTest in the order they are declared. A slot whose name
// ends in _data fills the table for the slot of the same name without it, which then runs once for
// each row, with init() and cleanup() around each run.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Declared before m_app, so it is destroyed after the application that was given its address.
    // init() assigns a new value to it in place, which keeps that address the same.
    RecordingPrompts m_prompts;
    // Lent to the windows that some tests build directly, without an Application around them.
    ThreadPool m_pool{machineThreadCount()};
    // Holds no arguments, so the window from init() starts without a file. Tests that need one
    // make a CommandLine of their own.
    CommandLine m_line{{}};
    std::unique_ptr<Application> m_app;
    // Owned by the application in m_app and valid from init() to cleanup(). A test that resets
    // m_app has to fetch it again, which init() does.
    MainWindow* m_window = nullptr;
    QTemporaryDir m_settingsDir;
    // Lives as long as the test object, so files made by one test are still there in the next; a
    // name used again must be removed or overwritten.
    QTemporaryDir m_files;
    // The status bar's message at the first word of a long pass's progress.
    QString m_progressShown;

    // Opens path through File, Open...; "" cancels the dialog.
    void openThroughTheMenu(const QString& path) {
        // The path is queued first because trigger() runs the command to its end before it
        // returns, the request for a file included.
        m_prompts.paths.push_back(path.toStdString());
        actionNamed(m_window, "actionOpen")->trigger();
    }

    // The text is the whole caption with its number and ampersand, for example "&2 gone.zrt".
    // Gives null when no item reads so.
    QAction* recentItemNamed(const QString& text) const {
        for (QAction* item : recentMenu(m_window)->actions()) {
            if (item->text() == text) return item;
        }
        return nullptr;
    }

    // What the screen shows of the view once the window system has taken in what was asked of
    // it: synced until a round of its events paints no frame and changes nothing there.
    QImage settledView() {
        // Needs a view that comes to rest: while the view keeps painting, as during Play, the loop
        // goes on without a limit.
        PlotView* view = m_window->view();
        QImage shown;
        for (;;) {
            // Counted before the events are handled, so a frame painted during this round is
            // noticed at its end.
            const int frames = view->framesPainted();
            QGuiApplication::sync();
            QCoreApplication::processEvents();
            // The area is cut out of the screen rather than taken from the widget, so a window
            // lying over the view, or a part not painted again after one, is in the picture.
            const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
            QImage now = view->screen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
            // Both conditions are needed. An equal picture alone could be grabbed just before a
            // late frame, and an unchanged frame count alone could miss a window still being taken
            // off the screen. shown starts out null, so a picture from the first round has to be
            // confirmed by a second.
            if (now == shown && frames == view->framesPainted()) return now;
            shown = std::move(now);
        }
    }

    // A torus of so many rows that its pass is still under way when it first answers; "" when
    // it could not be written.
    std::string largeGridFile() {
        // Starts from the torus example and raises its divisions to 3000 by 300, which makes
        // 900000 cells. The file is written anew on each call under the same name.
        const std::string path = m_files.filePath("large.zrt").toStdString();
        PlotModel model;
        if (readSettingsFile(model, examplePath("torus.zrt").c_str(), m_prompts) !=
            ReadResult::Read)
            return {};
        model.graphs[0].uDivisions = 3000;
        model.graphs[0].vDivisions = 300;
        return saveSettingsFile(path, model, m_prompts) ? path : std::string();
    }

    // Opens, through File, Open..., a torus of so many rows that its pass is still under way
    // when it first answers, the view answering from the first row on; act runs at its first
    // word of progress, inside the pass.
    void openLargeGrid(const std::function<void()>& act) {
        const std::string path = largeGridFile();
        QVERIFY(!path.empty());
        PlotView* view = m_window->view();
        // Set before the file is opened, since opening is what starts the pass it has to apply to.
        view->setAnsweringPassAfter(0);
        bool acted = false;
        const QMetaObject::Connection progress =
            connect(view, &PlotView::drawingProgress, m_window, [&] {
                // exchange() gives the old value, so the first word of progress goes on and later
                // ones return. The flag is set before act runs because act may wait in an event
                // loop, and more progress may arrive meanwhile.
                if (std::exchange(acted, true)) return;
                // Read at the first word because the percentage in the message moves on with the
                // pass; the Escape test expects graph 1 at 0%. Qt calls the slots of a signal in
                // the order they were connected, so the window's own handler has already written
                // the message.
                m_progressShown = m_window->statusBar()->currentMessage();
                act();
            });
        openThroughTheMenu(QString::fromStdString(path));
        // Waits up to two minutes, turning the event loop. It ends once act has been entered, not
        // when the pass has ended, so callers wait for that themselves.
        QTRY_VERIFY_WITH_TIMEOUT(acted, 120000);
        disconnect(progress);
        // Back to the usual delay, so that a pass the test starts later runs under ordinary
        // conditions.
        view->setAnsweringPassAfter(kAnsweringPassMilliseconds);
    }

  private slots:
    // A pass that runs long shows its progress in the status bar and Esc stops it: the view
    // keeps the picture before, also where a window covered it during the pass, the status bar
    // says that it was stopped, and a change (here a turn of the camera) draws again.
    void escapeStopsALongPassAndLeavesThePictureBefore() {
        PlotView* view = m_window->view();
        // The picture before must exist; without a first frame there would be nothing for the
        // stopped view to keep.
        QTRY_VERIFY(view->framesPainted() > 0);
        const QImage before = settledView();
        // Made before the file is opened, so the end of the long pass cannot go unrecorded.
        QSignalSpy ended(view, &PlotView::drawingEnded);
        openLargeGrid([this, view] {
            // A small window is put over part of the view and taken away again in the middle of
            // the pass, which makes the window system ask for the covered part again while no new
            // picture is ready. The wait for exposure makes sure that it really was on the screen.
            QWidget cover;
            cover.setWindowFlags(Qt::ToolTip);
            cover.setGeometry(QRect(view->mapToGlobal(QPoint(20, 20)), QSize(200, 150)));
            cover.setStyleSheet("background: red");
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            cover.hide();
            // Sent from inside the pass, so it can work only if the view handles events while it
            // draws.
            QTest::keyClick(m_window, Qt::Key_Escape);
        });
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
        // The signal's argument tells whether the pass was stopped: true here, false for the pass
        // after the camera turn.
        QCOMPARE(ended[0][0].toBool(), true);
        QCOMPARE(m_progressShown,
                 MainWindow::tr("Drawing graph %1: %2% (Esc stops)").arg(1).arg(0));
        QVERIFY(view->showsPictureBefore());
        QCOMPARE(
            m_window->statusBar()->currentMessage(),
            MainWindow::tr("Drawing stopped: the picture is the one before; a change draws again"));
        // Compares the whole visible area, so a hole left by the covering window would be found
        // too.
        QVERIFY(settledView() == before);

        // The grid is still the large one, so the second pass may take long as well; hence the
        // same generous wait for a second end.
        view->cameraRight();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 120000);
        QCOMPARE(ended[1][0].toBool(), false);
        QVERIFY(!view->isPassStopped());
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
        // Shows that the new pass really reached the screen and that the kept picture did not
        // stay.
        QVERIFY(settledView() != before);
    }

    // A window that starts on a large grid and stops its first pass has no picture before it,
    // and says only that the drawing was stopped.
    void aStoppedFirstPassHasNoPictureBefore() {
        const std::string path = largeGridFile();
        QVERIFY(!path.empty());
        CommandLine line({path});
        // The constructor reads the file, but the window is not shown yet. This leaves time to set
        // the view's delay, the Escape on progress and the spy before the first pass, which show()
        // brings about.
        MainWindow started(m_prompts, m_pool, line.argc(), line.argv());
        PlotView* view = started.view();
        view->setAnsweringPassAfter(0);
        connect(view, &PlotView::drawingProgress, &started,
                [&started] { QTest::keyClick(&started, Qt::Key_Escape); });
        QSignalSpy ended(view, &PlotView::drawingEnded);
        started.show();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 120000);
        QVERIFY(view->isPassStopped());
        // Together with the line above this tells the two states apart: a pass can be stopped
        // without an earlier picture to fall back on, and the status message differs accordingly.
        QVERIFY(!view->showsPictureBefore());
        QCOMPARE(started.statusBar()->currentMessage(),
                 MainWindow::tr("Drawing stopped; a change draws again"));
    }

    // Closing the window while a long pass runs stops the pass, and the window goes once the
    // pass has ended.
    void closingTheWindowDuringALongPassClosesIt() {
        openLargeGrid([this] { m_window->close(); });
        // close() was called from inside the pass, and the window is expected to be still there at
        // this point: the request does not take it away while the drawing is on the stack.
        QVERIFY(m_window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 120000);
        QVERIFY(m_window->view()->isPassStopped());
    }

    // Every line of a file that is not read is named by the status bar's button, in its tip and
    // in the message it shows when clicked, until the plot is saved.
    void theLinesNotReadAreNamedEach() {
        const QString path = m_files.filePath("unread.zrt");
        // QFile::copy() refuses to overwrite, and m_files is shared by the tests, so a file left
        // from an earlier run of this one would make the copy fail.
        QFile::remove(path);
        QVERIFY(QFile::copy(QString::fromStdString(examplePath("torus.zrt")), path));
        {
            // The braces close the file, which writes the added lines out before the window reads
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("colormap1=rainbow,w\nnothing=1\n");
        }
        QToolButton* button = m_window->unreadLinesButton();
        QVERIFY(!button->isVisible());
        openThroughTheMenu(path);
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(),
                 QCoreApplication::translate("zrt::Messages", "Lines not read: %1").arg(2));
        const QStringList lines = button->toolTip().split('\n');
        QCOMPARE(lines.size(), 2);
        // The two lines were appended to a file of 27, so they are numbers 28 and 29. These
        // numbers have to follow if the torus example gains or loses a line.
        QVERIFY2(lines[0].contains("28") && lines[1].contains("29") && lines[0] != lines[1],
                 qPrintable(button->toolTip()));
        // Cleared so that the count below is that of the click alone, whatever opening the file
        // may have said.
        m_prompts.messages.clear();
        button->click();
        QCOMPARE(m_prompts.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(m_prompts.messages[0]), button->toolTip());
        // Saved, the file holds no line that is not read.
        m_prompts.paths.push_back(m_files.filePath("saved.zrt").toStdString());
        actionNamed(m_window, "actionSaveAs")->trigger();
        QVERIFY(!button->isVisible());
    }

    // Runs once, before the first init(). The settings have to be redirected before an application
    // is built, or the tests would read and change the settings of whoever runs them.
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        useOwnSettings(m_settingsDir.path());
    }

    // Also called by viewPreferencesAreKeptAndShown to start the application a second time within
    // one test, so it must not clear the stored settings; that is left to cleanup().
    void init() {
        m_prompts = RecordingPrompts();
        m_app = std::make_unique<Application>(m_line.argc(), m_line.argv(), &m_prompts);
        QVERIFY(m_app->start());
        m_window = m_app->mainWindow();
        m_window->activateWindow();
        // Qt by default matches a window's shortcuts only while that window is active, so the
        // tests that send keys depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanup() {
        // togglePlay() switches both ways, so it is called only when Play is on; without the check
        // it would start Play in a window about to be destroyed.
        if (m_window->view()->isPlaying()) m_window->view()->togglePlay();
        m_app.reset();
        m_window = nullptr;
        // Removed after the application is gone, so that anything it stores while closing is
        // cleared too. The "none" row and the view preference test count on starting from nothing.
        QSettings().remove(kRecentFilesKey);
        for (const char* key :
             {kLightingKey, kSmoothEdgesKey, kAxesKey, kGridLinesKey, kBackgroundKey})
            QSettings().remove(key);
    }

    // Guards the redirection made in initTestCase(): a plain QSettings, which is what the other
    // tests read and remove keys from, must lie in the temporary folder.
    void recentFilesStoreWhereTheTestSaysOnly() {
        QSettings store;
        QVERIFY2(store.fileName().startsWith(m_settingsDir.path()), qPrintable(store.fileName()));
    }

    // Settings files opened through Open, by name in a fresh folder: "-" marks a file that is no
    // settings file, "" a cancelled dialog.
    void recentFilesAreTheLastEightOpenedNewestFirst_data() {
        // An expected item is given as its caption alone, and the test adds the two paths. One
        // that already contains " | " is compared as it stands, which only the "none" row needs.
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("none")
            << QStringList{}
            << QStringList{
                   "最近使ったファイルはありません |  | 最近使ったファイルはありません | disabled"};
        QTest::newRow("one") << QStringList{"a.zrt"} << QStringList{"&1 a.zrt"};
        QTest::newRow("newest first") << QStringList{"a.zrt", "b.zrt", "c.zrt"}
                                      << QStringList{"&1 c.zrt", "&2 b.zrt", "&3 a.zrt"};
        QTest::newRow("a file opened again moves to the top")
            << QStringList{"a.zrt", "b.zrt", "c.zrt", "a.zrt"}
            << QStringList{"&1 a.zrt", "&2 c.zrt", "&3 b.zrt"};
        // Ten files are opened and eight are kept: 9 down to 2, while 0 and 1 have dropped off the
        // end.
        QTest::newRow("eight kept")
            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}
            << QStringList{"&1 9", "&2 8", "&3 7", "&4 6", "&5 5", "&6 4", "&7 3", "&8 2"};
        // After ten files the list holds 9 to 2. File 5 is among them, so it moves to the top and
        // the others close up; 2 stays last and nothing is lost.
        QTest::newRow("one of eight opened again")
            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "5"}
            << QStringList{"&1 5", "&2 9", "&3 8", "&4 7", "&5 6", "&6 4", "&7 3", "&8 2"};
        QTest::newRow("files that could not be read and cancels are left out")
            << QStringList{"a.zrt", "-", "", "b.zrt"} << QStringList{"&1 b.zrt", "&2 a.zrt"};
        // A single ampersand would be taken by Qt as the mark of a mnemonic and not be drawn, so
        // the caption doubles it.
        QTest::newRow("an ampersand of the name is shown")
            << QStringList{"R&D.zrt"} << QStringList{"&1 R&&D.zrt"};
    }

    void recentFilesAreTheLastEightOpenedNewestFirst() {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, items);
        QTemporaryDir files;
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        // This file is created before the loop. The copy made for the name "-" then fails because
        // the target exists, and the text "hello" stays in place to be refused as a settings file.
        QFile other(files.filePath("-"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("hello\n");
        other.close();
        for (const QString& name : opened) {
            if (name.isEmpty()) {
                openThroughTheMenu("");
                continue;
            }
            // The result is ignored on purpose: for a name that is opened twice the file is
            // already there.
            QFile::copy(torus, files.filePath(name));
            openThroughTheMenu(files.filePath(name));
        }
        QStringList withPaths;
        for (const QString& item : items) {
            if (item.contains(" | ")) {
                withPaths << item;
                continue;
            }
            // Turns a caption back into a file name: "&1 R&&D.zrt" loses its first word and
            // becomes "R&&D.zrt", then "R&D.zrt". The tips carry the path with the single
            // ampersand.
            const QString name = item.section(' ', 1).replace("&&", "&");
            withPaths << item + " | " + files.filePath(name) + " | " + files.filePath(name);
        }
        QCOMPARE(recentItems(m_window), withPaths);
        // Another window, the next run for instance, shows the same list.
        RecordingPrompts otherPrompts;
        // Built while the first window is still open and without having opened a file, so its list
        // can only come from the shared store.
        MainWindow next(otherPrompts, m_pool, m_line.argc(), m_line.argv());
        QCOMPARE(recentItems(&next), withPaths);
    }

    void savedAndDroppedFilesAreAddedFailuresAreNot() {
        QTemporaryDir files;
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        m_prompts.paths.push_back(files.filePath("saved.zrt").toStdString());
        actionNamed(m_window, "actionSaveAs")->trigger();
        // The folder does not exist, so this save fails. The comparison of the whole message list
        // also shows that the first save said nothing.
        m_prompts.paths.push_back(files.filePath("no folder/unsaved.zrt").toStdString());
        actionNamed(m_window, "actionSaveAs")->trigger();
        QCOMPARE(m_prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        QVERIFY(QFile::copy(torus, files.filePath("dropped.zrt")));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(files.filePath("dropped.zrt"))});
        const QPoint centre = m_window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A drop is preceded by a drag enter event, as in Qt's own delivery. Both are sent
        // straight to the window, without a pointer or a drag being involved.
        QCoreApplication::sendEvent(m_window, &enter);
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &drop);
        // Newest first: the dropped file stands before the saved one, and the path of the failed
        // save is absent.
        QCOMPARE(recentFiles(),
                 (QStringList{files.filePath("dropped.zrt"), files.filePath("saved.zrt")}));
        QCOMPARE(recentMenu(m_window)->actions().size(), 2);
        QCOMPARE(recentMenu(m_window)->actions()[1]->text(), QString("&2 saved.zrt"));
    }

    // A file named on the command line joins the list as an opened one; one that cannot be read
    // does not.
    void commandLineFileIsAddedWhenRead() {
        QTemporaryDir files;
        const QString torus = files.filePath("torus.zrt");
        QVERIFY(QFile::copy(QString::fromStdString(examplePath("torus.zrt")), torus));
        RecordingPrompts prompts;
        CommandLine line({torus.toStdString()});
        // The window is never shown, so the file must have been read and added by the time the
        // constructor returns.
        MainWindow started(prompts, m_pool, line.argc(), line.argv());
        QCOMPARE(recentFiles(), QStringList{torus});
        QCOMPARE(recentItems(&started), (QStringList{"&1 torus.zrt | " + torus + " | " + torus}));

        CommandLine missing({files.filePath("gone.zrt").toStdString()});
        MainWindow notRead(prompts, m_pool, missing.argc(), missing.argv());
        // The list still holds the torus alone: a path that could not be read neither joins it nor
        // pushes anything out.
        QCOMPARE(recentFiles(), QStringList{torus});
    }

    void choosingARecentFileOpensIt() {
        QTemporaryDir files;
        const QString saddle = files.filePath("saddle.zrt");
        QVERIFY(QFile::copy(QString::fromStdString(examplePath("saddle.zrt")), saddle));
        openThroughTheMenu(saddle);
        openThroughTheMenu(QString::fromStdString(examplePath("torus.zrt")));
        // The expected plot is read straight from the file, so the comparison does not depend on
        // what the example contains.
        PlotModel expected;
        QCOMPARE(readSettingsFile(expected, saddle.toUtf8().constData(), m_prompts),
                 ReadResult::Read);
        // The saddle was opened first and the torus after it, so the saddle is the second item
        // until it is chosen; then it becomes the first.
        QAction* item = recentItemNamed("&2 saddle.zrt");
        QVERIFY(item);
        item->trigger();
        QCOMPARE(std::string(m_window->view()->model().graphs[0].zText),
                 std::string(expected.graphs[0].zText));
        QCOMPARE(recentFiles().value(0), saddle);
        QCOMPARE(recentMenu(m_window)->actions().value(0)->text(), QString("&1 saddle.zrt"));
        QVERIFY(m_prompts.messages.empty());
    }

    void aRecentFileThatIsGoneIsRemovedWithAMessage() {
        QTemporaryDir files;
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        const QString gone = files.filePath("gone.zrt");
        QVERIFY(QFile::copy(torus, gone));
        openThroughTheMenu(gone);
        // Opened second so that the file about to vanish is not the current plot and stands at
        // number 2.
        openThroughTheMenu(torus);
        QVERIFY(QFile::remove(gone));
        // Empties the X text as a mark. If choosing the missing file loaded a plot after all, the
        // text would no longer be empty at the end.
        setUpDocument(*m_window->document(),
                      [](PlotModel& model) { model.graphs[0].xText[0] = 0; });
        recentItemNamed("&2 gone.zrt")->trigger();
        QCOMPARE(m_prompts.messages,
                 std::vector<std::string>{
                     (gone + " はもう存在しないため、最近使ったファイルから外しました。")
                         .toStdString()});
        QCOMPARE(recentFiles(), QStringList{torus});
        // With the missing entry gone the torus moves up from number 2 or stays at the top, and
        // its caption is numbered 1 again.
        QCOMPARE(recentItems(m_window), QStringList{"&1 torus.zrt | " + torus + " | " + torus});
        QCOMPARE(m_window->view()->model().graphs[0].xText[0], '\0');
    }

    void recentFilesDoNothingWhilePlaying() {
        QTemporaryDir files;
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        const QString gone = files.filePath("gone.zrt");
        QVERIFY(QFile::copy(torus, gone));
        openThroughTheMenu(gone);
        openThroughTheMenu(torus);
        QVERIFY(QFile::remove(gone));
        // Marks the current plot with an empty X text, so that a file read despite Play would
        // show.
        setUpDocument(*m_window->document(),
                      [](PlotModel& model) { model.graphs[0].xText[0] = 0; });
        m_window->view()->togglePlay();
        QVERIFY(!actionNamed(m_window, "menuRecentFiles")->isEnabled());
        // Called directly, past the disabled menu, to show that the method refuses as well. The
        // torus could be opened, and the missing file would otherwise bring a message and leave
        // the list; neither may happen.
        m_window->openRecentFile(torus);
        m_window->openRecentFile(gone);
        // Play is ended before the checks, so something merely put off until then and run at once
        // would be noticed too.
        m_window->view()->togglePlay();
        QCOMPARE(m_window->view()->model().graphs[0].xText[0], '\0');
        QCOMPARE(recentFiles(), (QStringList{torus, gone}));
        QVERIFY(m_prompts.messages.empty());
    }

    // The title stays the same when a file is opened; the file's name appears in the status bar
    // field instead. The organisation must be set because a default QSettings builds its location
    // from the organisation and application names.
    void captionIsTheTitle() {
        QCOMPARE(m_window->windowTitle(), QString("ZRT"));
        m_window->document()->openFile(QString::fromStdString(examplePath("torus.zrt")));
        QCOMPARE(m_window->windowTitle(), QString("ZRT"));
        QCOMPARE(QCoreApplication::applicationName(), QString("ZRT"));
        QVERIFY(!QCoreApplication::organizationName().isEmpty());
    }

    void installedFileTypeFollowsTheDocumentString() {
        // The string holds seven fields separated by line breaks. Three are used here: field 0 is
        // the window title, field 4 the file extension and field 6 the description of the file
        // type.
        const QStringList fields = QString::fromUtf8(kDocumentString).split('\n');
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields[0], m_window->windowTitle());
        QFile mime(QStringLiteral(ZRT_SOURCE_DIR "/res/zrt-mime.xml"));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(mime.readAll());
        // The extension and description are written a second time in the MIME file, which the
        // program does not generate; a change to one side alone is caught here.
        QVERIFY(xml.contains("<glob pattern=\"*" + fields[4] + "\"/>"));
        QVERIFY(xml.contains("<comment>" + fields[6] + "</comment>"));
    }

    void menuHasEveryItemInOrder() {
        std::vector<MenuRow> expected(std::begin(kExpectedMenu), std::end(kExpectedMenu));
        // Runs on across the popups, in step with the flat table, so an item missing from one
        // popup shifts the comparison and fails at the next row.
        size_t row = 0;
        const QList<QAction*> popups = m_window->menuBar()->actions();
        QCOMPARE(popups.size(), 6);
        for (QAction* popup : popups) {
            for (QAction* item : popup->menu()->actions()) {
                // Checked before the table is indexed; a surplus item would otherwise read past
                // its end.
                QVERIFY2(row < expected.size(), "more items than the menu has");
                const MenuRow& want = expected[row++];
                QCOMPARE(popup->text(), QString::fromUtf8(want.popup));
                QCOMPARE(item->isSeparator(), want.name == nullptr);
                // Drawn as a line, the last item of the Camera popup too.
                QVERIFY(!popup->menu()->actionGeometry(item).isEmpty());
                if (!want.name) continue;
                QCOMPARE(item->text(), QString::fromUtf8(want.text));
                QCOMPARE(item->objectName(), QString::fromUtf8(want.name));
                // The keys belong to separate actions, named like the item with "Keys" added. A
                // shortcut on the item as well would make the key ambiguous to Qt, and it would no
                // longer simply run the command.
                QVERIFY(item->shortcut().isEmpty());
            }
        }
        // Catches the opposite case, a menu that ends before the table does.
        QCOMPARE(row, expected.size());
    }

    void everyMenuItemRunsItsSlot_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("effect");
        // Separators have no name and nothing to run, so they get no row.
        for (const MenuRow& row : kExpectedMenu) {
            if (row.name)
                QTest::newRow(row.name)
                    << QString::fromUtf8(row.name) << menuEffectOf(QString::fromUtf8(row.name));
        }
    }

    void everyMenuItemRunsItsSlot() {
        QFETCH(QString, name);
        QFETCH(QString, effect);
        QAction* item = m_window->findChild<QAction*>(name);
        QVERIFY(item);
        // Covers items that are disabled in a fresh window too, such as Undo: triggering them does
        // nothing, and the expected effect is empty.
        QCOMPARE(effectOf(m_window, m_prompts, [item] { item->trigger(); }), effect);
    }

    // A selection of items rather than the whole menu. The tips of the tool bar buttons are
    // separate texts, checked in toolBarHasPlayPlayTAndAbout.
    void commandStringsAreStatusTipsAndToolTips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statusTip");
        QTest::newRow("play") << "actionPlay" << QString("自動移動");
        QTest::newRow("up") << "actionCameraUp" << QString("up");
        QTest::newRow("reset") << "actionCameraReset" << QString("std");
        QTest::newRow("open") << "actionOpen" << QString("Open file");
        QTest::newRow("save as") << "actionSaveAs" << QString("Save file");
        QTest::newRow("dxf") << "actionDxfOutput" << QString("dxf-form output");
        QTest::newRow("mesh") << "actionExportMesh"
                              << QString("曲面を STL、OBJ、PLY、glTF、3MF 形式のメッシュに書き出します");
        QTest::newRow("web page")
            << "actionExportWebPage"
            << QString("プロットを、どのブラウザでも回せる一つの Web ページに書き出します");
        QTest::newRow("graph 1") << "actionSettingGraph1" << QString("Setting-Graph1");
        QTest::newRow("about") << "actionAbout"
                               << QString(
                                      "Display program information, version number and copyright");
        QTest::newRow("toolbar") << "actionToolbar" << QString("Show or hide the toolbar");
    }

    void commandStringsAreStatusTipsAndToolTips() {
        QFETCH(QString, name);
        QFETCH(QString, statusTip);
        QAction* action = m_window->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->statusTip(), statusTip);
    }

    // Each view preference: its item turns it on at once and changes the picture, the next start
    // finds it on, and turned off again the picture is the plain one.
    void viewPreferencesAreKeptAndShown_data() {
        // The columns on and off hold the text expected in the settings. Four preferences store
        // true and false, while the background stores the name of its colour, white or black.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("smoothLines");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("lighting") << "actionLighting" << kLightingKey << false << "true"
                                  << "false";
        QTest::newRow("smooth edges")
            << "actionSmoothEdges" << kSmoothEdgesKey << true << "true" << "false";
        QTest::newRow("axes") << "actionAxes" << kAxesKey << false << "true" << "false";
        QTest::newRow("grid lines") << "actionGridLines" << kGridLinesKey << false << "true"
                                    << "false";
        QTest::newRow("white background")
            << "actionWhiteBackground" << kBackgroundKey << false << "white" << "black";
    }

    void viewPreferencesAreKeptAndShown() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(bool, smoothLines);
        QFETCH(QString, on);
        QFETCH(QString, off);
        // Opens the torus again before each grab, since after the restart the window comes up
        // without a file and would show the error picture.
        const auto picture = [this] {
            m_window->document()->openFile(QString::fromStdString(examplePath("torus.zrt")));
            return m_window->view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        };
        // Smooth lines leave shades of grey between the white box and the black background.
        const auto greys = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Counts pixels whose three channels are equal but neither 0 nor 255. Plain
                    // white edges on black give few of these, and blending along an edge gives
                    // many.
                    const QRgb c = image.pixel(x, y);
                    n += qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0 &&
                         qRed(c) < 255;
                }
            return n;
        };
        const QImage plain = picture();
        QAction* item = actionNamed(m_window, qPrintable(name));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(item->isChecked());
        // Read while the window is still open, so the preference must be stored at the click and
        // not on closing.
        QCOMPARE(QSettings().value(key).toString(), on);
        const QImage shown = picture();
        QVERIFY(shown != plain);
        // The margin of 100 pixels keeps a few stray greys from passing for smooth lines.
        if (smoothLines) QVERIFY2(greys(shown) > greys(plain) + 100, qPrintable(name));

        // Stands for quitting and starting again. cleanup() is left out on purpose, because it
        // would remove the very key the next start has to find.
        m_app.reset();
        init();
        QVERIFY(actionNamed(m_window, qPrintable(name))->isChecked());
        QCOMPARE(picture(), shown);
        actionNamed(m_window, qPrintable(name))->trigger();
        QVERIFY(!actionNamed(m_window, qPrintable(name))->isChecked());
        QCOMPARE(QSettings().value(key).toString(), off);
        // Equality with the first picture shows that turning the preference off leaves nothing of
        // it behind, even after a restart.
        QCOMPARE(picture(), plain);
    }

    void toolBarHasPlayPlayTAndAbout() {
        QToolBar* bar = m_window->toolBar();
        const QList<QAction*> buttons = bar->actions();
        QCOMPARE(buttons.size(), 3);
        // The buttons are the menu's own actions, not copies, which is why the check mark and the
        // enabled state of a menu item show on its button without further work.
        QCOMPARE(buttons[0], actionNamed(m_window, "actionPlay"));
        QCOMPARE(buttons[1], actionNamed(m_window, "actionPlayT"));
        QCOMPARE(buttons[2], actionNamed(m_window, "actionAbout"));
        QCOMPARE(buttons[0]->toolTip(), QString("カメラの自動移動"));
        QCOMPARE(buttons[1]->toolTip(), QString("t の再生"));
        QCOMPARE(buttons[2]->toolTip(), QString("About"));
        for (QAction* button : buttons) {
            // An action without an icon has no sizes, and value(0) then gives an invalid size that
            // fails the comparison instead of reading past the list.
            QCOMPARE(button->icon().availableSizes().value(0), QSize(16, 15));
        }
        QVERIFY(bar->isMovable());
        QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
        QVERIFY(bar->isVisible());
        // The status bar holds the field that names the file.
        QCOMPARE(m_window->statusBar()->findChildren<QLabel*>(),
                 QList<QLabel*>{m_window->fileStatus()});
    }

    // Goes through both directions, since a bar that hides but cannot be brought back would pass a
    // single toggle.
    void viewToolbarTogglesTheBarWithItsCheckMark() {
        QAction* toggle = actionNamed(m_window, "actionToolbar");
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QVERIFY(!m_window->toolBar()->isVisible());
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(m_window->toolBar()->isVisible());
        QVERIFY(toggle->isChecked());
    }

    void acceleratorsRunTheirCommands_data() {
        // The same letter can stand in two rows: S alone makes the picture smaller, and Ctrl+S
        // opens the settings.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("item");
        QTest::newRow("B") << int(Qt::Key_B) << false << "actionCameraBig";
        QTest::newRow("D") << int(Qt::Key_D) << false << "actionCameraDown";
        QTest::newRow("F") << int(Qt::Key_F) << false << "actionCameraFar";
        QTest::newRow("L") << int(Qt::Key_L) << false << "actionCameraLeft";
        QTest::newRow("N") << int(Qt::Key_N) << false << "actionCameraNear";
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << true << "actionOpen";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << true << "actionPlay";
        QTest::newRow("R") << int(Qt::Key_R) << false << "actionCameraRight";
        QTest::newRow("S") << int(Qt::Key_S) << false << "actionCameraSmall";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << true << "actionSettingAll";
        QTest::newRow("U") << int(Qt::Key_U) << false << "actionCameraUp";
        QTest::newRow("Down") << int(Qt::Key_Down) << false << "actionCameraDown";
        QTest::newRow("Left") << int(Qt::Key_Left) << false << "actionCameraLeft";
        QTest::newRow("Right") << int(Qt::Key_Right) << false << "actionCameraRight";
        QTest::newRow("Space") << int(Qt::Key_Space) << false << "actionCameraReset";
        QTest::newRow("Up") << int(Qt::Key_Up) << false << "actionCameraUp";
    }

    void acceleratorsRunTheirCommands() {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(QString, item);
        // The key runs its menu item's slot, once.
        const QString effect = effectOf(m_window, m_prompts, [&] {
            QTest::keyClick(m_window, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        });
        // Also shows that the command ran no more than once: a camera step taken twice gives other
        // numbers, and Ctrl+P pressed twice would leave Play off and the effect empty.
        QCOMPARE(effect, menuEffectOf(item));
    }

    // Follows one camera through several keys with real numbers: S takes the scale from 1 to 0.95,
    // two presses of B bring it by way of 1.00 to 1.05, and the space bar returns it to 1.
    void keysChangeTheCamera() {
        const PlotModel& model = m_window->document()->model();
        QTest::keyClick(m_window, Qt::Key_S);
        QCOMPARE(model.camera.scale, 0.95);
        // Ctrl+S must not also act as a plain S, so the scale is expected to stay at 0.95. The
        // dialogs it opens are cancelled, because otherwise the key press would not return.
        cancellingDialogs([&] { QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier); });
        QCOMPARE(model.camera.scale, 0.95);
        m_window->activateWindow();  // no window manager hands the focus back after a dialog
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::keyClick(m_window, Qt::Key_B);
        QTest::keyClick(m_window, Qt::Key_B);
        QCOMPARE(model.camera.scale, 1.05);
        QTest::keyClick(m_window, Qt::Key_Up);
        // The height starts at 4.0, the value the reset below goes back to, so anything above 4.1
        // is a real step up.
        QVERIFY(model.camera.eye[2] > 4.1);
        QTest::keyClick(m_window, Qt::Key_Space);
        QCOMPARE(model.camera.eye[2], 4.0);
        QCOMPARE(model.camera.scale, 1.0);
    }

    void ctrlOOpensTheOpenDialog() {
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        // The request records whether it is for saving; Open must ask for an existing file.
        QVERIFY(!m_prompts.fileRequests[0].save);
    }

    void playShowsCheckMarkAndPressedButton() {
        QAction* play = actionNamed(m_window, "actionPlay");
        // The tool bar makes a button of its own for an action it holds, and this is how to reach
        // it.
        auto* button = qobject_cast<QToolButton*>(m_window->toolBar()->widgetForAction(play));
        QVERIFY(button);
        play->trigger();
        QVERIFY(play->isChecked());
        QVERIFY(button->isChecked());
        QVERIFY(m_window->view()->isPlaying());
        const double x = m_window->view()->model().camera.eye[0];
        // The camera moves as frames are drawn, so the test turns the event loop until the eye has
        // left the place read just before.
        QTRY_VERIFY(m_window->view()->model().camera.eye[0] != x);
        // Play is started from the menu and stopped by the key, so the key has to change the state
        // of the shared action as well as the view.
        QTest::keyClick(m_window, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!play->isChecked());
        QVERIFY(!button->isChecked());
        QVERIFY(!m_window->view()->isPlaying());
    }

    // Play t, its button and Ctrl+T are enabled while the plot defines t, whatever changes it.
    void playTIsEnabledWhileThePlotDefinesT() {
        PlotDocument& document = *m_window->document();
        QAction* playT = actionNamed(m_window, "actionPlayT");
        QAction* keys = actionNamed(m_window, "actionPlayTKeys");
        QWidget* button = m_window->toolBar()->widgetForAction(playT);
        QVERIFY(keys && button);
        // Item, keys and button, each 1 when enabled.
        const auto enabled = [&] {
            return QString::number(playT->isEnabled()) + QString::number(keys->isEnabled()) +
                   QString::number(button->isEnabled());
        };
        QVERIFY(!document.model().t.defined);
        QCOMPARE(enabled(), QString("000"));
        // Pressed while the plot has no t, to show that the disabled state really holds the key
        // back.
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!m_window->view()->isPlayingT());
        document.openFile(QString::fromStdString(examplePath("swelling-torus.zrt")));
        QCOMPARE(enabled(), QString("111"));
        // Goes through the document's edit(), so the change is a step in the history. Undoing it
        // has to bring t back and enable all three again, without a file being opened.
        document.edit("t", [](PlotModel& model) { model.t.defined = false; });
        QCOMPARE(enabled(), QString("000"));
        document.history().undo();
        QCOMPARE(enabled(), QString("111"));
        document.openFile(QString::fromStdString(examplePath("torus.zrt")));
        QCOMPARE(enabled(), QString("000"));
    }

    // Play t moves t a step a repaint, to the end of the range and back, the camera still and the
    // history untouched; stopping it is one step, and camera Play runs beside it.
    void playTRunsTToTheEndAndBackAsOneStep() {
        PlotDocument& document = *m_window->document();
        document.openFile(QString::fromStdString(examplePath("swelling-torus.zrt")));
        const PlotView* view = m_window->view();
        // This starting value is the one undo must return to at the end of the test.
        QCOMPARE(view->model().t.value, 0.7);
        QAction* playT = actionNamed(m_window, "actionPlayT");
        auto* button = qobject_cast<QToolButton*>(m_window->toolBar()->widgetForAction(playT));
        QVERIFY(button);
        const std::string camera = cameraText(view->model()).toStdString();
        QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(playT->isChecked());
        QVERIFY(button->isChecked());
        QVERIFY(view->isPlayingT());
        QVERIFY(!view->isPlaying());
        // From 0.7 up to 1.2 in steps of 0.02, then back down: a step a drawn frame, which on a
        // loaded machine's software rasteriser may take most of a second.
        QTRY_VERIFY_WITH_TIMEOUT(view->model().t.value > 1.19, 120000);
        // Has to come after the wait for the end, since 0.7 at the start is also below 1.1. From
        // 1.2 it takes about six steps back, to 1.08.
        QTRY_VERIFY_WITH_TIMEOUT(view->model().t.value < 1.1, 120000);
        QCOMPARE(cameraText(view->model()).toStdString(), camera);
        // While t is moving, nothing is in the history yet and the document counts as unmodified;
        // the one step is made when Play t stops.
        QCOMPARE(document.history().count(), 0);
        QVERIFY(!document.isModified());

        actionNamed(m_window, "actionPlay")->trigger();
        QVERIFY(view->isPlaying());
        QVERIFY(view->isPlayingT());
        const double t = view->model().t.value;
        QTRY_VERIFY(cameraText(view->model()).toStdString() != camera);
        QTRY_VERIFY(view->model().t.value != t);
        // Camera Play is ended first, so that what remains to be recorded is the run of t alone.
        actionNamed(m_window, "actionPlay")->trigger();

        playT->trigger();
        QVERIFY(!playT->isChecked());
        QVERIFY(!view->isPlayingT());
        const double reached = view->model().t.value;
        // Dozens of steps of t have been drawn by now, and they must have become one entry.
        QCOMPARE(document.history().count(), 1);
        QCOMPARE(document.history().undoText(), QString("t の再生"));
        QVERIFY(document.isModified());
        document.history().undo();
        // Undo goes back to where Play t began, not to the frame before the last.
        QCOMPARE(view->model().t.value, 0.7);
        document.history().redo();
        QCOMPARE(view->model().t.value, reached);
    }

    void aboutIsRefusedWhilePlaying() {
        actionNamed(m_window, "actionPlay")->trigger();
        // The action is disabled during Play, so trigger() returns at once and no dialog is seen.
        // The second attempt after Play has ended shows that the refusal does not last.
        QVERIFY(!modalOpenedBy(m_window, "actionAbout").opened);
        actionNamed(m_window, "actionPlay")->trigger();
        const ModalSeen about = modalOpenedBy(m_window, "actionAbout");
        QVERIFY(about.opened);
        QCOMPARE(about.className, QString("zrt::AboutDialog"));
        QCOMPARE(about.title, QString("About ZRT"));
        QVERIFY2(about.texts.contains("ZRT Version 1.3|"), qPrintable(about.texts));
        QVERIFY2(about.texts.contains("OK|"), qPrintable(about.texts));
        QVERIFY(about.iconShown);
    }

    // The commands that do nothing during Play look it: their items, buttons and keys.
    void commandsIdleWhilePlayingAreDisabledMeanwhile() {
        // A fresh window has no step to take back or make again, and no t to play.
        const QStringList noStep = {"actionUndo", "actionRedo", "actionPlayT"};
        const QStringList idle = {"actionSave",        "actionSaveAs",      "actionOpen",
                                  "actionDxfOutput",   "actionExportMesh",  "actionAviOutput",
                                  "actionExportWebPage",
                                  "actionSavePicture", "actionRecordVideo", "actionAbout",
                                  "menuRecentFiles",   "menuExamples"};
        // Gives the names whose state is not the expected one, so an empty list means that all is
        // right and a failure prints the culprits.
        const auto enabledOf = [this, &idle, &noStep](bool playing) {
            QStringList wrong;
            for (const MenuRow& row : kExpectedMenu) {
                if (!row.name) continue;
                const QString name = QString::fromUtf8(row.name);
                // During Play the listed items must be disabled and the rest must stay as they
                // were; out of Play the list makes no difference.
                const bool wanted = !(playing && idle.contains(name));
                const bool itemWanted = wanted && !noStep.contains(name);
                if (actionNamed(m_window, row.name)->isEnabled() != itemWanted) wrong << name;
                // Not every item has keys of its own, so a missing action is passed over.
                const auto* keys = m_window->findChild<QAction*>(name + "Keys");
                // Of the commands without a step to run, only Play t is expected to have its keys
                // disabled too. Keys of Undo and Redo, where there are any, stay enabled while
                // their items are not.
                const bool keysWanted = wanted && name != "actionPlayT";
                if (keys && keys->isEnabled() != keysWanted) wrong << name + "Keys";
            }
            QAction* about = actionNamed(m_window, "actionAbout");
            // The button must be enabled exactly when Play is off, so the two values being equal
            // is the wrong case.
            if (m_window->toolBar()->widgetForAction(about)->isEnabled() == playing)
                wrong << "about button";
            return wrong;
        };
        QCOMPARE(enabledOf(false), QStringList());
        QTest::keyClick(m_window, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(m_window->view()->isPlaying());
        QCOMPARE(enabledOf(true), QStringList());
        // Tried for real as well: the key must neither open the dialog nor stop Play.
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(m_prompts.fileRequests.empty());
        QVERIFY(m_window->view()->isPlaying());
        QTest::keyClick(m_window, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!m_window->view()->isPlaying());
        QCOMPARE(enabledOf(false), QStringList());
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
    }

    void aboutBoxIsLaidOutWithNothingClipped() {
        AboutDialog about(m_window);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Equal minimum and maximum mean that the dialog cannot be resized, so the layout checked
        // below is the one a user sees.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        // font() gives the family that was asked for, while QFontInfo gives the one found on this
        // machine. The second has to be among the registered substitutes, or the texts would be
        // measured in an unplanned font.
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
        // The size hint is the width the button needs for its text with the present font and
        // style.
        QVERIFY(ok->sizeHint().width() <= ok->width());
        for (QLabel* label : about.findChildren<QLabel*>()) {
            QVERIFY(about.rect().contains(label->geometry()));
            if (label == icon) continue;
            // The dialog has three columns, icon, texts and button, and none may run into the
            // next.
            QVERIFY(icon->geometry().right() < label->x());
            QVERIFY(label->geometry().right() < ok->x());
            const QFontMetrics metrics(label->font());
            // Compares the drawn length of the text with the room the label has, which is how a
            // clipped text is found without looking at pixels.
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
            QVERIFY(metrics.height() <= label->height());
        }
    }

    void droppedFileIsReadAsASettingsFile() {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(examplePath("torus.zrt")))});
        const QPoint centre = m_window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &enter);
        // Qt delivers a drop only after the drag was accepted, so in real use a refused enter
        // event would mean that the file could not be dropped at all.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &drop);
        // The fresh plot has an empty X text, so a filled one shows that the file was read.
        QVERIFY(m_window->view()->model().graphs[0].xText[0] != '\0');
        QCOMPARE(m_window->windowTitle(), QString("ZRT"));
    }

    // A plot without changes, or one whose camera alone was turned, goes without a question.
    void exitClosesTheWindowWithoutAsking() {
        QTest::keyClick(m_window, Qt::Key_L);
        QTest::keyClick(m_window, Qt::Key_B);
        // Started and stopped again, since camera Play too must leave the plot unmodified.
        actionNamed(m_window, "actionPlay")->trigger();
        actionNamed(m_window, "actionPlay")->trigger();
        QVERIFY(!m_window->document()->isModified());
        actionNamed(m_window, "actionExit")->trigger();
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_prompts.questions.empty());
        QVERIFY(m_prompts.saveQuestions.empty());
        QVERIFY(m_prompts.messages.empty());
    }

    // Each way of letting an unsaved plot go asks first; Cancel keeps window, plot and history.
    void unsavedChangesAreAskedForFirst_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("discard");
        // Six ways out, each with both answers, make twelve rows.
        for (const char* way : {"exit", "close", "open", "recent", "drop", "example"}) {
            QTest::addRow("%s, cancel", way) << QString::fromUtf8(way) << false;
            QTest::addRow("%s, discard", way) << QString::fromUtf8(way) << true;
        }
    }
    void unsavedChangesAreAskedForFirst() {
        QFETCH(QString, way);
        QFETCH(bool, discard);
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        openThroughTheMenu(torus);
        PlotDocument* document = m_window->document();
        // Changes the plot through the history, which marks the document as modified and gives
        // Cancel something to preserve.
        document->edit(QStringLiteral("graph 1 Z"), [](PlotModel& model) {
            copyText(model.graphs[0].zText, kSurfaceTextCapacity, "0");
        });
        QVERIFY(m_window->fileStatus()->text().contains("torus.zrt"));
        // The name is there but not alone: the field adds something to it while there are unsaved
        // changes.
        QVERIFY(m_window->fileStatus()->text() != "torus.zrt");
        const QString saddle = QString::fromStdString(examplePath("saddle.zrt"));
        // Queued before the action, like the paths, because the question is asked and answered
        // inside the command.
        m_prompts.saveChoices = {discard ? SaveChoice::Discard : SaveChoice::Cancel};
        if (way == "exit") {
            actionNamed(m_window, "actionExit")->trigger();
        } else if (way == "close") {
            m_window->close();
        } else if (way == "open") {
            openThroughTheMenu(saddle);
        } else if (way == "recent") {
            addRecentFile(saddle);
            m_window->openRecentFile(saddle);
        } else if (way == "example") {
            exampleItem(m_window, "saddle.zrt")->trigger();
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(saddle)});
            const QPoint centre = m_window->rect().center();
            QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &enter);
            QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &drop);
        }
        // Asked once and with the name of the plot that would be lost, not of the one to be
        // opened.
        QCOMPARE(m_prompts.saveQuestions, std::vector<std::string>{"torus.zrt"});
        const bool closing = way == "exit" || way == "close";
        // The window goes only when the way was a closing one and the answer was to discard; in
        // all other cases it stays.
        QCOMPARE(m_window->isVisible(), !(closing && discard));
        // The checks below are about the plot that took the place of the old one, and closing
        // opens none.
        if (closing) return;
        // An example becomes a new plot, with no file of its own.
        const QString opened = way == "example" ? QString() : saddle;
        // After Cancel the path, the modified state and the undo step are all those of the torus;
        // after Discard the new plot starts unmodified and with nothing to undo.
        QCOMPARE(document->filePath(), discard ? opened : torus);
        QCOMPARE(document->isModified(), !discard);
        QCOMPARE(document->history().canUndo(), !discard);
        QCOMPARE(m_window->fileStatus()->text(), discard ? QFileInfo(opened).fileName().isEmpty()
                                                               ? QString("新しいプロット")
                                                               : QString("saddle.zrt")
                                                         : m_window->fileStatus()->text());
    }

    // File, Examples lists the gallery's own plots, then a submenu for each group in its order;
    // each item opens its plot as a new one, which Save does not write back.
    void examplesOpenAsNewPlots() {
        QMenu* examples = actionNamed(m_window, "menuExamples")->menu();
        QStringList items;
        for (QAction* item : examples->actions()) items << item->text();
        QCOMPARE(items.mid(0, 3), (QStringList{"five-spheres", "logic", "saddle-viridis"}));
        // Counted from the end, so more plots may be added to the gallery's own folder without
        // changing this test. The six titles are in the order of the groups.
        QCOMPARE(items.mid(items.size() - 6),
                 (QStringList{"向き付け不可能な曲面", "極小曲面", "古典的な曲面",
                              "結び目・管・貝殻", "t で動く曲面", "陰関数曲面"}));
        const QString path = QString::fromStdString(examplePath("one-sided/cross-cap.zrt"));
        QAction* crossCap = exampleItem(m_window, "one-sided/cross-cap.zrt");
        QVERIFY(crossCap);
        // The tool tip may spell the path differently, through a link or a relative part, so both
        // sides are resolved before they are compared.
        QCOMPARE(QFileInfo(crossCap->toolTip()).canonicalFilePath(),
                 QFileInfo(path).canonicalFilePath());
        // The content of the example is kept, to be compared byte for byte after the attempt to
        // save.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QStringList recentBefore = recentFiles();
        crossCap->trigger();
        PlotDocument* document = m_window->document();
        QCOMPARE(QString(document->model().graphs[0].yText), QString("COS(v)^2*SIN(2*u)"));
        // The path stays empty, and that is what keeps Save from writing into the gallery: without
        // a path it has to ask for one.
        QCOMPARE(document->filePath(), QString());
        QVERIFY(!document->isModified());
        QCOMPARE(m_window->fileStatus()->text(), QString("新しいプロット"));
        QCOMPARE(recentFiles(), recentBefore);
        QVERIFY(m_prompts.saveQuestions.empty());
        // Save asks for a name as for any new plot; cancelled, nothing is written.
        actionNamed(m_window, "actionSave")->trigger();
        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(m_prompts.messages.empty());
    }

    // A gallery's own files come first, then its folders in the order of the groups, others
    // after them by name; a folder without settings files of its own is no group.
    void exampleGroupsOrderTheFoldersAndLeaveEmptyOnesOut() {
        QTemporaryDir gallery;
        const auto touch = [&](const QString& name) {
            // Makes the folders on the way first, as QFile creates none. For a name without a
            // folder the path is ".", which exists already.
            QVERIFY(QDir(gallery.path()).mkpath(QFileInfo(name).path()));
            QFile file(gallery.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        // Given out of order on purpose. The two text files must be ignored, "empty" has no
        // settings file, and "one-sided" has one only in a deeper folder, so neither folder may
        // become a group.
        for (const char* name : {"b.zrt", "a.zrt", "notes.txt", "zoo/y.zrt", "moving/x.zrt",
                                 "classic/d.zrt", "classic/c.zrt", "empty/readme.txt",
                                 "one-sided/deeper/e.zrt", "aquarium/w.zrt"})
            touch(QString::fromUtf8(name));
        QStringList seen;
        for (const ExampleGroup& group : exampleGroups(gallery.path())) {
            QStringList names;
            for (const QString& path : group.paths)
                names << QDir(gallery.path()).relativeFilePath(path);
            seen << group.folder + ": " + names.join(' ');
        }
        // "classic" and "moving" are known groups and keep their set order, ahead of "aquarium",
        // which would come first by name. "aquarium" and "zoo" are unknown and follow
        // alphabetically. The first entry has no folder name because it holds the gallery's own
        // files.
        QCOMPARE(seen, (QStringList{": a.zrt b.zrt", "classic: classic/c.zrt classic/d.zrt",
                                    "moving: moving/x.zrt", "aquarium: aquarium/w.zrt",
                                    "zoo: zoo/y.zrt"}));
        QCOMPARE(exampleGroupTitle("classic"), QString("古典的な曲面"));
        // A folder without a known title is shown under its own name.
        QCOMPARE(exampleGroupTitle("zoo"), QString("zoo"));
        QVERIFY(exampleGroups(QString()).empty());
        QVERIFY(exampleGroups(gallery.filePath("none")).empty());
    }

    void examplesDoNothingWhilePlaying() {
        m_window->view()->togglePlay();
        QVERIFY(!actionNamed(m_window, "menuExamples")->isEnabled());
        // Goes to the document directly, past the disabled submenu, to show that the document
        // refuses during Play too.
        m_window->document()->openExample(
            QString::fromStdString(examplePath("minimal/enneper.zrt")));
        m_window->view()->togglePlay();
        // The plot is still the empty one from the start; the example would have filled in an X
        // text.
        QCOMPARE(m_window->view()->model().graphs[0].xText[0], '\0');
    }

    void startedWithoutAFileShowsTheErrorPicture() {
        const QImage picture = m_window->view()->grabFramebuffer();
        // The first point lies on the grey ground and the second on something white drawn on it.
        // Both are fixed places, so moving the lettering of the error picture would call for new
        // coordinates.
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(Qt::white));
    }

    // Under the error picture's two lines a third points to the gallery while the plot is the
    // new one the window started with; a file of its own or a change takes it away.
    void startedWithoutAFileTheErrorPicturePointsToTheExamples() {
        // Counts the rows of pixels with any white in them, a measure of how many lines of text
        // there are that needs no reading of the text. The inner loop stops at the first white
        // pixel, and the flag adds 0 or 1.
        const auto textRows = [this] {
            const QImage picture = m_window->view()->grabFramebuffer();
            int rows = 0;
            for (int y = 0; y < picture.height(); ++y) {
                bool white = false;
                for (int x = 0; x < picture.width() && !white; ++x)
                    white = QColor(picture.pixel(x, y)) == QColor(Qt::white);
                rows += white;
            }
            return rows;
        };
        const int fresh = textRows();
        // This edit still leaves a plot that cannot be drawn, so the error picture stays, but the
        // plot is no longer the untouched one from the start.
        m_window->document()->edit(QStringLiteral("graph 1 Z"), [](PlotModel& model) {
            copyText(model.graphs[0].zText, kSurfaceTextCapacity, "0");
        });
        const int changed = textRows();
        QVERIFY2(changed > 0 && fresh > changed,
                 qPrintable(QString("%1, %2").arg(fresh).arg(changed)));
        QTemporaryDir dir;
        const QString empty = dir.filePath("empty.zrt");
        {
            QFile file(empty);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A header and nothing else: the file can be read, yet it defines no surface. This
            // separates having a file from having something to draw.
            file.write("ZRT_DOC-version 1.0\n");
        }
        // The edit above left unsaved changes, so opening a file asks first, and the answer has to
        // be waiting.
        m_prompts.saveChoices = {SaveChoice::Discard};
        m_window->document()->openFile(empty);
        QCOMPARE(m_window->document()->filePath(), QFileInfo(empty).absoluteFilePath());
        QCOMPARE(textRows(), changed);
    }

    void startedOnAnExampleShowsTheSurface() {
        RecordingPrompts startPrompts;
        CommandLine example({examplePath("torus.zrt")});
        // A second application beside the one from init(), with its own window and prompts; both
        // use the same settings folder.
        Application started(example.argc(), example.argv(), &startPrompts);
        QVERIFY(started.start());
        QVERIFY(QTest::qWaitForWindowExposed(started.mainWindow()));
        const QImage picture = started.mainWindow()->view()->grabFramebuffer();
        // Leaves the picture in the build folder to look at by hand; the checks use the grabbed
        // image, not this file.
        picture.save(QStringLiteral(ZRT_BINARY_DIR "/app-torus.png"));
        QCOMPARE(QColor(picture.pixel(2, 2)), QColor(Qt::black));
        // The limits are far below what a drawn torus gives, so small changes in drawing do not
        // matter while an empty view or an error picture fails.
        QVERIFY(pixelsOf(picture, PixelKind::White) > 100);      // the edges of the view box
        QVERIFY(pixelsOf(picture, PixelKind::Coloured) > 5000);  // the surface
        QVERIFY(startPrompts.messages.empty());
    }

    // Qt's own file dialog, centred on the window, covers the middle of the view, where the
    // surfaces are; moved aside, it shows that the view behind it, painted again while it is
    // open, is the picture from before it opened, on the screen and in a grab of the view.
    void aFileDialogLeavesThePictureBehindItWhole_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("preferences");
        QTest::newRow("open") << "actionOpen" << "";
        QTest::newRow("save as, lit, smooth edges and axes")
            << "actionSaveAs" << "actionLighting actionSmoothEdges actionAxes";
    }

    void aFileDialogLeavesThePictureBehindItWhole() {
        QFETCH(QString, action);
        QFETCH(QString, preferences);
        // Out of the way, because the pictures below are cut from the screen and this window could
        // lie over the other one.
        m_window->hide();
        CommandLine example({examplePath("torus.zrt")});
        // Given no prompts to record into, so the commands open the program's real file dialog.
        Application started(example.argc(), example.argv());
        QVERIFY(started.start());
        MainWindow* frame = started.mainWindow();
        // Puts the window in the corner of the screen, which leaves room to the right for the
        // dialog to be moved to.
        frame->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        for (const QString& name : preferences.split(' ', Qt::SkipEmptyParts))
            actionNamed(frame, name.toUtf8().constData())->trigger();
        PlotView* view = frame->view();
        const auto onScreen = [view] {
            const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
            return view->screen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // What the screen shows once the window system has taken in what was asked of it: it
        // is synced until a round of its events paints no frame and changes nothing there.
        const auto settledScreen = [&] {
            QImage shown;
            for (;;) {
                // Taken before the sync, so that a frame painted in between sends the loop round
                // once more.
                const int frames = view->framesPainted();
                QGuiApplication::sync();
                QImage now = onScreen();
                if (now == shown && frames == view->framesPainted()) return now;
                shown = std::move(now);
            }
        };
        const QImage before = settledScreen();
        // The screen shows the view's frame: its native window is on it, the surface drawn.
        QVERIFY(pixelsOf(before, PixelKind::Coloured) > 5000);
        const QImage drawnBefore = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        // Filled in from inside the dialog's event loop and checked after it. A failed QVERIFY
        // returns from the function it stands in, so one placed in there would skip reject() and
        // leave the command waiting.
        QImage during, drawnDuring;
        bool covered = false, repainted = false;
        onModalOf([&] { actionNamed(frame, action.toUtf8().constData())->trigger(); },
                  [&](QWidget* modal) {
                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                      if (!dialog) return;
                      // Waits until the dialog can be seen over the view. Moving it earlier would
                      // uncover nothing and prove nothing.
                      covered = QTest::qWaitFor([&] { return onScreen() != before; }, 20000);
                      dialog->move(frame->frameGeometry().right() + 10, 0);
                      // Counted before redraw(), so the frame waited for is one asked for after
                      // the dialog had been moved aside.
                      const int framesBefore = view->framesPainted();
                      view->redraw();
                      repainted = QTest::qWaitFor(
                          [&] { return view->framesPainted() > framesBefore; }, 20000);
                      // What the dialog covered is painted again as the window system
                      // exposes it; a fault would leave it wrong however long one waited.
                      (void)QTest::qWaitFor([&] { return (during = onScreen()) == before; },
                                            20000);
                      drawnDuring =
                          view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
                      // Ends the dialog's event loop, which lets the triggered command return.
                      dialog->reject();
                  });
        // The dialog was on the screen over the view before it was moved aside.
        QVERIFY(covered);
        QVERIFY(repainted);
        QCOMPARE(during, before);
        // The grab draws the view afresh instead of reading the screen, so it would reveal a state
        // disturbed by the dialog even where the screen still looks right.
        QCOMPARE(drawnDuring, drawnBefore);
    }

    void aMissingFileIsReportedBeforeTheWindowShows() {
        // OrderPrompts looks at all main windows of the process, so this one would count as shown
        // if it stayed visible.
        m_window->hide();
        OrderPrompts startPrompts;
        CommandLine missing({examplePath("missing.zrt")});
        Application started(missing.argc(), missing.argv(), &startPrompts);
        // A file that cannot be opened does not keep the program from starting: start() still
        // succeeds, and the window comes up after the message.
        QVERIFY(started.start());
        QCOMPARE(startPrompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        QVERIFY(!startPrompts.windowWasShown);
        QVERIFY(started.mainWindow()->isVisible());
    }
};

// Supplies a main() that creates the QApplication and runs the slots. The include after it brings
// in the meta-object code, needed here because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
