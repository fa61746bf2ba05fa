#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/offscreen_drawing.h"
#include "cli/thread_option.h"
#include "io/picture_file.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/scene.h"
#include "render/view_options.h"

namespace zrt {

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
    ViewOptions view;
    int threads = machineThreadCount();
    const char* format = nullptr;  // Qt's image format name; nullptr: from OUT's extension
};

constexpr const char* kUsage =
    "usage: zrt-cli png FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire] [--threads N] [--light]"
    " [--samples N] [--axes]\n"
    "                   [--format png|jpg]\n";

// The picture formats by the names --format and the extensions give them.
struct PictureFormat {
    const char* name;
    const char* qtFormat;
};

constexpr PictureFormat kPictureFormats[] = {
    {"png", "PNG"},
    {"jpg", "JPEG"},
    {"jpeg", "JPEG"},
};

const char* pictureFormatNamed(const QString& name) {
    for (const PictureFormat& format : kPictureFormats)
        if (name.compare(QLatin1String(format.name), Qt::CaseInsensitive) == 0)
            return format.qtFormat;
    return nullptr;
}

// A file whose extension names no picture format is written as PNG.
const char* pictureFormatOfPath(const char* path) {
    const char* named = pictureFormatNamed(QFileInfo(QString::fromLocal8Bit(path)).suffix());
    return named ? named : "PNG";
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
        } else if (std::strcmp(arg, "--light") == 0) {
            options.view.lighting = true;
        } else if (std::strcmp(arg, "--axes") == 0) {
            options.view.axes = true;
        } else if (std::strcmp(arg, "--samples") == 0 && i + 1 < argc) {
            if (!parseWholeNumber(argv[++i], 0, kMostSamples, options.view.samples)) {
                std::fprintf(stderr, "zrt-cli png: --samples wants 0 to %d, not \"%s\"\n%s",
                             kMostSamples, argv[i], kUsage);
                return false;
            }
        } else if (std::strcmp(arg, "--size") == 0 && i + 1 < argc) {
            if (!parseClientSize(argv[++i], options.width, options.height)) {
                std::fprintf(stderr, "zrt-cli png: --size wants WxH in pixels, not \"%s\"\n",
                             argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "--eye") == 0 && i + 1 < argc) {
            if (!parseEye(argv[++i], options)) {
                std::fprintf(stderr, "zrt-cli png: --eye wants X,Y,Z, not \"%s\"\n", argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "--format") == 0 && i + 1 < argc) {
            options.format = pictureFormatNamed(QString::fromLocal8Bit(argv[++i]));
            if (!options.format) {
                std::fprintf(stderr, "zrt-cli png: --format wants png or jpg, not \"%s\"\n%s",
                             argv[i], kUsage);
                return false;
            }
        } else if (std::strcmp(arg, kThreadsOption) == 0 && i + 1 < argc) {
            if (!parseThreadCount(argv[++i], options.threads)) {
                std::fprintf(stderr, "zrt-cli png: --threads wants 1 to %d, not \"%s\"\n%s",
                             kMaxPoolThreads, argv[i], kUsage);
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
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

}  // namespace

int pngCommand(int argc, char** argv) {
    PngOptions options;
    if (!parseArguments(argc, argv, options)) return kUsageExit;

    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, options.settingsPath, prompts) != ReadResult::Read) return 2;
    if (options.eyeGiven) {
        for (int i = 0; i < 3; ++i) model.camera.eye[i] = options.eye[i];
    }
    if (options.wireframe) model.wireframe = true;

    const std::unique_ptr<QGuiApplication> application = makeOffscreenApplication();
    const std::unique_ptr<HeadlessContext> context =
        makeCommandContext("png", options.width, options.height, options.view.samples);
    if (!context) return 2;
    context->prepare(model);
    HeadlessTarget target(*context);
    SceneRenderer renderer(options.threads);
    const SceneGraphs graphs = compileSceneGraphs(model);
    const SceneReport report = renderer.drawView(model, graphs, target, options.view);
    applyWalkEffects(model, report.effects, prompts);
    const SceneResult result = report.result;
    if (result == SceneResult::ExpressionError) {
        checkGraph(model, 0);
        if (model.showGraph2) checkGraph(model, 1);
    }
    const char* format = options.format ? options.format : pictureFormatOfPath(options.outputPath);
    if (writePictureFile(options.outputPath, target.image(), format)) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s\n", options.outputPath);
        return 2;
    }
    return result == SceneResult::Drawn ? 0 : 1;
}

}  // namespace zrt
