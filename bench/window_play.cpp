// Play's frame rate in the real main window beside the floor of the software rasteriser at the
// same view size, in one run: the window plays scene_bench's sheet of side x side divisions in a
// view of scene_bench's size (800 x 551) for a few seconds, then scene_bench measures the floor
// (the same triangles from a prebuilt vertex buffer, BM_Repaint repaint:2) and the camera-only
// repaint (repaint:1) on its headless context, and so on in turn; the medians of the runs, their
// ratios and the load average are printed at the end.
//
//   window_play [--side N] [--runs R] [--seconds S] [--scene-bench PATH]
//
// Needs a display: tools/with-xvfb -s "-screen 0 1400x900x24" build-bench/bench/window_play.
// The window's frames are counted from the first frame after Play starts: each is the drawing
// pass on the view's native window and the swap that shows it. scene_bench is looked for beside
// this program unless PATH names it. Exit status 0 when every run measured, 1 when one failed, 2
// on a usage error.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "document/plot_document.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

namespace {

// scene_bench's view: the main window's first view size.
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 551;

struct Options {
    int side = 500;
    int runs = 5;
    int seconds = 5;
    QString sceneBench;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (std::strcmp(arg, "--scene-bench") == 0) {
            options.sceneBench = QString::fromLocal8Bit(value);
            continue;
        }
        int* number = std::strcmp(arg, "--side") == 0      ? &options.side
                      : std::strcmp(arg, "--runs") == 0    ? &options.runs
                      : std::strcmp(arg, "--seconds") == 0 ? &options.seconds
                                                           : nullptr;
        char* end = nullptr;
        const long parsed = std::strtol(value, &end, 10);
        if (!number || end == value || *end != '\0' || parsed <= 0 || parsed > 100000) return false;
        *number = static_cast<int>(parsed);
    }
    return true;
}

class QuietPrompts : public zrt::Prompts {
  public:
    void message(const char* text, const char*) override {
        std::fprintf(stderr, "window_play: message: %s\n", text);
    }
};

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// scene_bench's sheet, as its benchModel makes it, in the window's document.
void drawBenchSheet(zrt::PlotDocument& document, int side) {
    document.edit(QString(), [side](zrt::PlotModel& model) {
        zrt::Graph& graph = model.graphs[0];
        zrt::copyText(graph.xText, zrt::kSurfaceTextCapacity, "u*2-1");
        zrt::copyText(graph.yText, zrt::kSurfaceTextCapacity, "v*2-1");
        zrt::copyText(graph.zText, zrt::kSurfaceTextCapacity, "SIN(u*6.28)*COS(v*6.28)*0.5");
        zrt::copyText(graph.redText, zrt::kColourTextCapacity, "0.5+0.5*SIN(u*3)");
        zrt::copyText(graph.greenText, zrt::kColourTextCapacity, "v");
        zrt::copyText(graph.blueText, zrt::kColourTextCapacity, "0.5");
        graph.uDivisions = side;
        graph.vDivisions = side;
    });
}

// Frames per second of Play in the window over seconds, from the first frame after Play starts.
double windowFramesPerSecond(zrt::PlotView& view, QAction& play, int seconds) {
    play.trigger();
    const int started = view.framesPainted();
    while (view.framesPainted() == started) runEventsFor(1);
    const int first = view.framesPainted();
    QElapsedTimer clock;
    clock.start();
    runEventsFor(seconds * 1000);
    const int frames = view.framesPainted() - first;
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    play.trigger();
    return frames / elapsed;
}

struct SceneFigures {
    double floor = 0;       // frames/s of repaint:2
    double cameraOnly = 0;  // frames/s of repaint:1
};

// scene_bench's floor and camera-only repaint of the same sheet, each for about seconds.
bool sceneBenchFigures(const QString& program, int side, int seconds, SceneFigures& figures) {
    QProcess bench;
    const QString filter = QStringLiteral("^BM_Repaint/side:%1/repaint:[12]/").arg(side);
    bench.start(program, {"--benchmark_filter=" + filter,
                          QStringLiteral("--benchmark_min_time=%1").arg(seconds),
                          "--benchmark_format=json"});
    if (!bench.waitForFinished(-1) || bench.exitCode() != 0) return false;
    const QJsonArray rows =
        QJsonDocument::fromJson(bench.readAllStandardOutput()).object()["benchmarks"].toArray();
    for (const QJsonValue& row : rows) {
        const QString name = row["name"].toString();
        const double rate = row["frames_per_second"].toDouble();
        if (name.contains("repaint:2")) figures.floor = rate;
        if (name.contains("repaint:1")) figures.cameraOnly = rate;
    }
    return figures.floor > 0 && figures.cameraOnly > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: window_play [--side N] [--runs R] [--seconds S] "
                     "[--scene-bench PATH]\n");
        return 2;
    }
    // The view's preferences of the user (lighting, smooth edges) stay out of the figures.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication qtApp(argc, argv);
    if (options.sceneBench.isEmpty())
        options.sceneBench = QCoreApplication::applicationDirPath() + "/scene_bench";

    QuietPrompts prompts;
    char* noArguments[] = {argv[0], nullptr};
    zrt::Application app(1, noArguments, &prompts);
    if (!app.start()) return 1;
    zrt::MainWindow& window = *app.mainWindow();
    zrt::PlotView& view = *window.view();
    QAction* play = window.findChild<QAction*>("actionPlay");
    if (!play) return 1;
    window.move(0, 0);
    runEventsFor(500);
    window.resize(window.size() + QSize(kViewWidth, kViewHeight) - view.size());
    runEventsFor(500);
    if (view.size() != QSize(kViewWidth, kViewHeight)) {
        std::fprintf(stderr, "window_play: the view is %dx%d, not %dx%d; is the screen large?\n",
                     view.width(), view.height(), kViewWidth, kViewHeight);
        return 1;
    }
    drawBenchSheet(view.document(), options.side);
    runEventsFor(1000);

    std::printf("Play of a %dx%d sheet in a view of %dx%d, %d runs of %d s each, in turn\n",
                options.side, options.side, kViewWidth, kViewHeight, options.runs, options.seconds);
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    std::printf("%4s %14s %14s %14s %14s\n", "run", "window fps", "floor fps", "camera fps",
                "window/floor");
    std::fflush(stdout);
    std::vector<double> windowRates, floorRates, cameraRates;
    for (int run = 1; run <= options.runs; ++run) {
        const double windowRate = windowFramesPerSecond(view, *play, options.seconds);
        SceneFigures scene;
        if (!sceneBenchFigures(options.sceneBench, options.side, options.seconds, scene)) {
            std::fprintf(stderr, "window_play: %s did not measure\n",
                         qPrintable(options.sceneBench));
            return 1;
        }
        windowRates.push_back(windowRate);
        floorRates.push_back(scene.floor);
        cameraRates.push_back(scene.cameraOnly);
        std::printf("%4d %14.2f %14.2f %14.2f %14.3f\n", run, windowRate, scene.floor,
                    scene.cameraOnly, windowRate / scene.floor);
        std::fflush(stdout);
    }
    const double windowMedian = median(windowRates), floorMedian = median(floorRates),
                 cameraMedian = median(cameraRates);
    std::printf("%4s %14.2f %14.2f %14.2f %14.3f\n", "med", windowMedian, floorMedian, cameraMedian,
                windowMedian / floorMedian);
    std::printf("window / camera-only repaint: %.3f\n", windowMedian / cameraMedian);
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    return 0;
}
