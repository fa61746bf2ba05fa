// Draws the guide's pictures of the window as the screen shows it: the main window on a settings
// file with the editor open, and Help, ZRT Guide's window. Not a test; tools/make-pictures runs
// it under an X server of its own, with the View preferences it wants in a settings home of its
// own.
//
//     window_pictures [--lang CODE] FILE WINDOW.png GUIDE.png

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <clocale>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "tests/support/recording_prompts.h"
#include "ui/guide_window.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

using namespace zrt;

namespace {

QImage onScreen(const QWidget& window) {
    const QRect area = window.frameGeometry();
    return window.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// What the screen shows once the window system has taken in what was asked of it: synced until
// a round of its events paints no frame of the view and changes nothing there.
QImage settledScreen(const QWidget& window, const PlotView& view) {
    QImage shown;
    for (;;) {
        const int frames = view.framesPainted();
        QGuiApplication::sync();
        QImage now = onScreen(window);
        if (now == shown && frames == view.framesPainted()) return now;
        shown = std::move(now);
    }
}

bool save(const QImage& picture, const char* path) {
    if (picture.save(QString::fromLocal8Bit(path), "PNG")) return true;
    std::fprintf(stderr, "window_pictures: cannot write %s\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Settings files and fields are read and written with "%lg" in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    std::vector<char*> words(argv, argv + argc);
    if (words.size() < 4) {
        std::fprintf(stderr, "usage: window_pictures [--lang CODE] FILE WINDOW.png GUIDE.png\n");
        return 2;
    }
    const char* guidePicture = words.back();
    words.pop_back();
    const char* windowPicture = words.back();
    words.pop_back();
    RecordingPrompts prompts;
    Application app(int(words.size()), words.data(), &prompts);
    if (!app.start()) return 1;
    MainWindow* window = app.mainWindow();
    window->move(0, 0);
    window->resize(1060, 640);
    window->findChild<QAction*>("actionEditor")->trigger();
    if (!QTest::qWaitForWindowExposed(window)) return 1;
    if (!save(settledScreen(*window, *window->view()), windowPicture)) return 1;

    window->findChild<QAction*>("actionGuide")->trigger();
    auto* guide = window->findChild<GuideWindow*>();
    if (!guide || !QTest::qWaitForWindowExposed(guide)) {
        std::fprintf(stderr, "window_pictures: Help, ZRT Guide showed no guide\n");
        return 1;
    }
    guide->move(0, 0);
    guide->resize(820, 600);
    QImage shown;
    for (QImage now = onScreen(*guide); now != shown; now = onScreen(*guide)) {
        shown = std::move(now);
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }
    return save(shown, guidePicture) ? 0 : 1;
}
