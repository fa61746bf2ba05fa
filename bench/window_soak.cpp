// A soak of the window: the real main window plays the examples in turn, a few seconds each, and
// every minute the program prints the resident memory and the frames the view drew. Memory must
// stay flat once the first minute has played every example and so warmed up the caches of Qt,
// Mesa and the heap.
//
//   window_soak [--minutes N] [--sample SECONDS] [--switch SECONDS] [--limit-kib K] EXAMPLE.zrt...
//
// Needs a display (tools/soak-play runs it under Xvfb). The heap and the GL driver give back
// and take memory in steps of a few MiB, so single samples rise and fall; a leak instead lifts
// every later sample. So the growth is the lowest sample of the second half of the run over the
// first sample. Exit status 0 when it is at most K KiB (4096 unless given), 1 when it is more, 2
// on a usage error.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "document/plot_document.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

namespace {

struct Options {
    int minutes = 10;
    int sampleSeconds = 60;
    int switchSeconds = 10;
    long limitKib = 4096;
    std::vector<std::string> examples;
};

bool parsePositive(const char* text, long& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed <= 0) return false;
    value = parsed;
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        long value = 0;
        int* number = std::strcmp(arg, "--minutes") == 0  ? &options.minutes
                      : std::strcmp(arg, "--sample") == 0 ? &options.sampleSeconds
                      : std::strcmp(arg, "--switch") == 0 ? &options.switchSeconds
                                                          : nullptr;
        if (number || std::strcmp(arg, "--limit-kib") == 0) {
            if (i + 1 >= argc || !parsePositive(argv[i + 1], value)) return false;
            if (number)
                *number = static_cast<int>(value);
            else
                options.limitKib = value;
            ++i;
        } else if (arg[0] == '-') {
            return false;
        } else {
            options.examples.emplace_back(arg);
        }
    }
    return !options.examples.empty();
}

// The resident set of this process in KiB, -1 when /proc cannot say.
long residentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct ExampleTotals {
    long frames = 0;
    double seconds = 0;
};

class Soak {
  public:
    Soak(const Options& options, zrt::MainWindow& window)
        : m_options(options),
          m_view(*window.view()),
          m_play(window.findChild<QAction*>("actionPlay")) {}

    bool start() {
        if (!m_play) {
            std::fprintf(stderr, "window_soak: the window has no Play action\n");
            return false;
        }
        m_samples = std::max(m_options.minutes * 60 / m_options.sampleSeconds, 1);
        m_rss.reserve(static_cast<std::size_t>(m_samples));
        std::printf("window soak: %d samples %d s apart, %zu examples in turn, %d s each\n",
                    m_samples, m_options.sampleSeconds, m_options.examples.size(),
                    m_options.switchSeconds);
        std::printf("%6s %9s %9s %11s\n", "sample", "frames", "frames/s", "VmRSS KiB");
        std::fflush(stdout);
        QObject::connect(&m_switchTimer, &QTimer::timeout, [this] {
            endExample();
            playNext();
        });
        QObject::connect(&m_sampleTimer, &QTimer::timeout, [this] { sample(); });
        playNext();
        m_sampleFrames = m_view.framesPainted();
        m_sampleClock.start();
        m_switchTimer.start(m_options.switchSeconds * 1000);
        m_sampleTimer.start(m_options.sampleSeconds * 1000);
        return true;
    }

    bool flat() const { return grownKib() <= m_options.limitKib; }

  private:
    long grownKib() const {
        if (m_rss.empty()) return 0;
        const auto secondHalf = m_rss.begin() + static_cast<std::ptrdiff_t>(m_rss.size() / 2);
        return *std::min_element(secondHalf, m_rss.end()) - m_rss.front();
    }

    // Open is refused while playing, so Play stops for the change of file, as a user's would.
    void playNext() {
        m_example = (m_example + 1) % m_options.examples.size();
        if (m_view.isPlaying()) m_play->trigger();
        m_view.document().openFile(QString::fromStdString(m_options.examples[m_example]));
        m_play->trigger();
        m_exampleFrames = m_view.framesPainted();
        m_exampleClock.start();
    }

    void endExample() {
        const std::string& path = m_options.examples[m_example];
        ExampleTotals& totals =
            m_totals[QFileInfo(QString::fromStdString(path)).fileName().toStdString()];
        totals.frames += m_view.framesPainted() - m_exampleFrames;
        totals.seconds += m_exampleClock.elapsed() / 1000.0;
    }

    void sample() {
        const double seconds = m_sampleClock.restart() / 1000.0;
        const long frames = m_view.framesPainted() - m_sampleFrames;
        m_sampleFrames = m_view.framesPainted();
        const long rss = residentKib();
        ++m_sample;
        std::printf("%6d %9ld %9.1f %11ld\n", m_sample, frames, frames / seconds, rss);
        std::fflush(stdout);
        m_rss.push_back(rss);
        if (m_sample < m_samples) return;
        m_switchTimer.stop();
        m_sampleTimer.stop();
        endExample();
        m_play->trigger();
        report();
        QApplication::quit();
    }

    void report() const {
        std::printf("\n%-18s %9s %9s %9s\n", "example", "seconds", "frames", "frames/s");
        long frames = 0;
        for (const auto& [name, totals] : m_totals) {
            std::printf("%-18s %9.0f %9ld %9.1f\n", name.c_str(), totals.seconds, totals.frames,
                        totals.frames / totals.seconds);
            frames += totals.frames;
        }
        std::printf("\nframes drawn: %ld\n", frames);
        std::printf("VmRSS at sample 1: %ld KiB, at the end: %ld KiB, largest: %ld KiB\n",
                    m_rss.front(), m_rss.back(), *std::max_element(m_rss.begin(), m_rss.end()));
        std::printf("lowest of the second half over sample 1: %ld KiB (limit %ld KiB): %s\n",
                    grownKib(), m_options.limitKib, flat() ? "flat" : "GROWING");
    }

    const Options& m_options;
    zrt::PlotView& m_view;
    QAction* m_play;
    QTimer m_switchTimer;
    QTimer m_sampleTimer;
    QElapsedTimer m_exampleClock;
    QElapsedTimer m_sampleClock;
    std::map<std::string, ExampleTotals> m_totals;
    // The first playNext moves on to the first example.
    size_t m_example = static_cast<size_t>(-1);
    int m_samples = 0;
    int m_sample = 0;
    int m_exampleFrames = 0;
    int m_sampleFrames = 0;
    std::vector<long> m_rss;  // one VmRSS in KiB per sample
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: window_soak [--minutes N] [--sample SECONDS] [--switch SECONDS] "
                     "[--limit-kib K] EXAMPLE.zrt...\n");
        return 2;
    }
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The window starts as zrt does without a file; the examples are opened one after another.
    int windowArgc = 1;
    zrt::Application app(windowArgc, argv);
    if (!app.start()) return 1;
    Soak soak(options, *app.mainWindow());
    if (!soak.start()) return 2;
    application.exec();
    return soak.flat() ? 0 : 1;
}
