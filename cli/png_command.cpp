#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "plot/plot_model.h"
#include "plot/scene.h"
#include "settings/settings_file.h"
#include "view/headless_context.h"
#include "view/headless_target.h"

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

struct PngOptions {
    const char* settingsPath = nullptr;
    const char* outputPath = nullptr;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool eyeGiven = false;
    double eye[3] = {};
    bool wireframe = false;
};

// A whole positive number of pixels that a picture can have; false for anything else.
bool parsePixels(const char* text, const char* end, int& pixels) {
    if (text == end) return false;
    long value = 0;
    for (const char* p = text; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        if (value > 32768) return false;
    }
    if (value < 1) return false;
    pixels = static_cast<int>(value);
    return true;
}

bool parseSize(const char* text, PngOptions& options) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    return parsePixels(text, x, options.width) &&
           parsePixels(x + 1, x + std::strlen(x), options.height);
}

bool parseEye(const char* text, PngOptions& options) {
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        errno = 0;
        options.eye[i] = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(options.eye[i])) return false;
        p = end;
        if (i < 2) {
            if (*p != ',') return false;
            ++p;
        }
    }
    options.eyeGiven = true;
    return *p == '\0';
}

bool parseArguments(int argc, char** argv, PngOptions& options) {
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--wire") == 0) {
            options.wireframe = true;
        } else if (std::strcmp(arg, "--size") == 0 && i + 1 < argc) {
            if (!parseSize(argv[++i], options)) {
                std::fprintf(stderr, "zrt-cli png: --size wants WxH in pixels, not \"%s\"\n",
                             argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "--eye") == 0 && i + 1 < argc) {
            if (!parseEye(argv[++i], options)) {
                std::fprintf(stderr, "zrt-cli png: --eye wants X,Y,Z, not \"%s\"\n", argv[i]);
                return false;
            }
        } else if (positional < 2 && (arg[0] != '-' || arg[1] == '\0')) {
            (positional == 0 ? options.settingsPath : options.outputPath) = arg;
            ++positional;
        } else {
            std::fprintf(stderr, "zrt-cli png: unexpected argument \"%s\"\n", arg);
            return false;
        }
    }
    if (positional < 2) {
        std::fprintf(stderr,
                     "usage: zrt-cli png FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire]\n");
        return false;
    }
    return true;
}

QtMessageHandler qtHandler = nullptr;

// The offscreen platform looks for a runtime directory that a run from a script or a service
// may lack; the warning about it says nothing about the picture.
void dropRuntimeDirectoryWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtHandler(type, context, message);
}

// Font lookup for the error text needs an application object; the offscreen platform needs no
// display server.
std::unique_ptr<QGuiApplication> makeApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(dropRuntimeDirectoryWarning);
    static int argc = 1;
    static char name[] = "zrt-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int pngCommand(int argc, char** argv) {
    PngOptions options;
    if (!parseArguments(argc, argv, options)) return kUsageExit;

    static PlotModel model;
    CliPrompts prompts;
    if (readSettingsFile(model, options.settingsPath, prompts) != ReadResult::Read) return 2;
    if (options.eyeGiven) {
        for (int i = 0; i < 3; ++i) model.eye[i] = options.eye[i];
    }
    if (options.wireframe) model.wireframe = 1;

    const std::unique_ptr<QGuiApplication> application = makeApplication();
    std::string error;
    const std::unique_ptr<HeadlessContext> context =
        HeadlessContext::create(options.width, options.height, error);
    if (!context) {
        std::fprintf(stderr, "zrt-cli png: no OpenGL context: %s\n", error.c_str());
        return 2;
    }
    context->prepare(model);
    HeadlessTarget target(*context);
    const SceneResult result = drawView(model, target, prompts);
    if (result == SceneResult::ExpressionError) {
        checkGraph(model, 0);
        if (model.showGraph2) checkGraph(model, 1);
    }
    if (!target.image().save(QString::fromLocal8Bit(options.outputPath), "PNG")) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s\n", options.outputPath);
        return 2;
    }
    return result == SceneResult::Drawn ? 0 : 1;
}
