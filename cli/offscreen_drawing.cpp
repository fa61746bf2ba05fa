/*
 * Parses the values of the drawing switches and sets up Qt and OpenGL to draw without a window.
 * The parsers answer false for text they do not take, and the lambdas given to CommandLine pass
 * that on. For a recording, prepareRecording looks at the graphs first, then makes the application
 * and the context, and leaves both in the caller's RecordingSetting.
 */
#include "cli/offscreen_drawing.h"

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/settings_input.h"
#include "io/frame_encoder.h"
#include "plot/plot_owner.h"
#include "render/background.h"

namespace zrt {

namespace {

// The handler that was installed before the filter below, set by makeOffscreenApplication;
// messages that are not dropped go on to it.
QtMessageHandler qtHandler = nullptr;

// The offscreen platform looks for a runtime directory that a run from a script or a service
// may lack; the warning about it says nothing about the picture.
void dropRuntimeDirectoryWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtHandler(type, context, message);
}

// Reads the characters from text up to end as digits only, so a sign, a blank or an empty range
// fails. value is set only on success.
bool parseWhole(const char* text, const char* end, int low, int high, int& value) {
    if (text == end) return false;
    long number = 0;
    for (const char* p = text; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        number = number * 10 + (*p - '0');
        // Tested after each digit, so that a long row of digits stops early and cannot overflow:
        // with high 32768, number never passes 327689.
        if (number > high) return false;
    }
    if (number < low) return false;
    value = static_cast<int>(number);
    return true;
}

constexpr int kMaxPixels = 32768;

}  // namespace

std::unique_ptr<QGuiApplication> makeOffscreenApplication() {
    // Qt picks its platform while the application is constructed, so the variable and the message
    // filter must both be in place before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(dropRuntimeDirectoryWarning);
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static rather than locals of this function.
    static int argc = 1;
    static char name[] = "zrt-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::unique_ptr<HeadlessContext> makeCommandContext(const char* command, int width, int height,
                                                    int samples, bool alpha) {
    std::string error;
    std::unique_ptr<HeadlessContext> context = HeadlessContext::create(
        width, height, error,
        alpha ? HeadlessContext::Surface::Framebuffer : HeadlessContext::Surface::Automatic,
        samples);
    if (!context)
        std::fprintf(stderr, "zrt-cli %s: no OpenGL context: %s\n", command, error.c_str());
    return context;
}

void declareViewSwitches(CommandLine& line, ViewOptions& view) {
    line.flag("--light", view.lighting);
    line.option("--samples", "N", kSampleCounts,
                [&view](const std::string& text) { return parseSampleCount(text, view.samples); });
    line.flag("--axes", view.axes);
    line.option(
        "--background", kBackgroundNames, kBackgroundNames,
        [&view](const std::string& text) { return parseBackground(text, view.background); });
    line.flag("--grid-lines", view.gridLines);
}

bool parseEye(const std::string& text, double eye[3]) {
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        errno = 0;
        eye[i] = std::strtod(p, &end);
        // Refuses a part without a number, one out of a double's range, and the "inf" and "nan"
        // that strtod accepts.
        if (end == p || errno == ERANGE || !std::isfinite(eye[i])) return false;
        p = end;
        if (i < 2) {
            if (*p != ',') return false;
            ++p;
        }
    }
    // Nothing may follow the third number: "1,2,3,4" stops at ",4" and fails.
    return *p == '\0';
}

bool parseSampleCount(const std::string& text, int& samples) {
    for (const int count : {0, 2, 4, 8, 16}) {
        // Compared as text, so "04" and "+4" are refused although their value is 4.
        if (text != std::to_string(count)) continue;
        samples = count;
        return true;
    }
    return false;
}

bool readFrameRate(const std::string& text, FrameRate& rate) {
    const std::optional<FrameRate> read = frameRateFromText(text);
    if (!read) return false;
    rate = *read;
    return true;
}

std::optional<int> prepareRecording(const char* command, const ModelOwner& plot, bool verbose,
                                    int width, int height, int samples, RecordingSetting& setting) {
    if (const std::optional<int> status = faultyGraphStatus(plot.model(), plot.compiled()))
        return *status;
    printDrawWarnings(command, plot.model());
    setEncoderLog(verbose ? EncoderLog::Information : EncoderLog::Errors);
    // Made before the context and declared before it in RecordingSetting, so the context is
    // destroyed first.
    setting.application = makeOffscreenApplication();
    setting.context = makeCommandContext(command, width, height, samples);
    if (!setting.context) return 2;
    return std::nullopt;
}

bool parseClientSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    int w = 0;
    int h = 0;
    // Both parts go into locals first, so a bad height leaves width untouched. The first "x"
    // splits the text, and "640x480x2" fails on the "x" in its second part.
    if (!x || !parseWhole(text, x, 1, kMaxPixels, w) ||
        !parseWhole(x + 1, x + std::strlen(x), 1, kMaxPixels, h))
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace zrt
