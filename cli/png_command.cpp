/*
 * Draws one picture of a settings file and writes it in the format that --format or the output
 * name asks for. Switches are collected first, then the settings are read and overridden by them,
 * and only then does the path split: vector formats go through Qt's painters into memory, the
 * others through an OpenGL context whose image is read back. Both paths look at the graphs again
 * after an expression error and return 0 for a drawn scene, 1 for one that was not, and 2 when the
 * file cannot be written.
 */
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/offscreen_drawing.h"
#include "cli/parameter_option.h"
#include "cli/settings_input.h"
#include "io/picture_file.h"
#include "io/replace_file.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/scene.h"
#include "render/vector_picture.h"
#include "render/view_options.h"

namespace zrt {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

struct PngOptions {
    std::string settingsPath;
    std::string outputPath;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // Tells a given eye from the zeros below, which would otherwise replace the camera position of
    // the file.
    bool eyeGiven = false;
    double eye[3] = {};
    bool wireframe = false;
    ViewOptions view;
    int threads = machineThreadCount();
    const char* format = nullptr;  // Qt's image format name; nullptr: from OUT's extension
    std::optional<double> t;
};

// The picture formats by the names --format and the extensions give them; the vector ones are
// drawn by Qt's painters rather than read back from OpenGL.
struct PictureFormat {
    const char* name;
    const char* qtFormat;
};

// The first column is matched in any case, the second is compared exactly further on, so the
// capitals there matter. Both spellings of JPEG lead to one Qt name.
constexpr PictureFormat kPictureFormats[] = {
    {"png", "PNG"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"svg", "SVG"}, {"pdf", "PDF"},
};

bool isVectorFormat(const char* format) {
    return std::strcmp(format, "SVG") == 0 || std::strcmp(format, "PDF") == 0;
}

// The picture drawn by Qt's painters into OUT: no OpenGL context is needed.
int writeVectorFile(PlotModel& model, const PngOptions& options, const char* format,
                    CliPrompts& prompts) {
    model.camera.aspect = aspectOf(options.width, options.height);
    const SceneGraphs graphs = compileSceneGraphs(model);
    ThreadPool pool(options.threads);
    // The whole picture is built in memory first, and OUT is replaced only when the drawing
    // reports Written; a failed drawing leaves an existing file as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const VectorReport report = writeVectorPicture(
        buffer, std::strcmp(format, "SVG") == 0 ? VectorFormat::Svg : VectorFormat::Pdf,
        options.width, options.height, model, graphs, options.view, &pool);
    // A failed drawing becomes an I/O error here, so it shares the message and the status 2 of a
    // failed write.
    const std::error_code failure =
        report.result == VectorResult::Written
            ? replaceFileWith(options.outputPath, std::string_view(bytes.constData(),
                                                                   static_cast<std::size_t>(bytes.size())))
            : std::make_error_code(std::errc::io_error);
    if (failure) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s: %s\n", options.outputPath.c_str(),
                     failure.message().c_str());
        return 2;
    }
    applyWalkEffects(model, report.scene.effects, prompts);
    // The file is already written at this point: an expression error still leaves a picture, and
    // the status 1 tells of it.
    if (report.scene.result == SceneResult::ExpressionError) {
        checkGraph(model, 0);
        if (model.showGraph2) checkGraph(model, 1);
    }
    return report.scene.result == SceneResult::Drawn ? 0 : 1;
}

// The result points into the constant table, so it stays valid for the whole run; "Jpg" gives
// "JPEG", an unknown name nullptr.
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

// Takes three finite numbers with a comma between them, such as "1,-2.5,3". Coordinates are stored
// as they are read, so a refused text may leave some of them changed; parse() then ends the
// command before they are used.
bool parseEye(const std::string& text, PngOptions& options) {
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an older value
        // would look like a failure of this number.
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
    // Nothing may follow the third number: "1,2,3,4" ends at a comma and is refused.
    return *p == '\0';
}

}  // namespace

int pngCommand(CommandLine& line) {
    // The readers below capture this by reference and run inside parse(), so it has to be declared
    // ahead of them and stay in scope.
    PngOptions options;
    line.operand("FILE", options.settingsPath);
    line.operand("OUT.png", options.outputPath);
    line.option("--size", "WxH", "WxH in pixels", [&options](const std::string& text) {
        return parseClientSize(text.c_str(), options.width, options.height);
    });
    line.option("--eye", "X,Y,Z", "X,Y,Z",
                [&options](const std::string& text) { return parseEye(text, options); });
    line.flag("--wire", options.wireframe);
    line.number("--threads", "N", options.threads, 1, kMaxPoolThreads);
    line.flag("--light", options.view.lighting);
    line.number("--samples", "N", options.view.samples, 0, kMostSamples);
    line.flag("--axes", options.view.axes);
    line.option("--background", kBackgroundNames, kBackgroundNames,
                [&options](const std::string& text) {
                    return parseBackground(text, options.view.background);
                });
    line.flag("--grid-lines", options.view.gridLines);
    line.option("--format", "png|jpg|svg|pdf", "png, jpg, svg or pdf",
                [&options](const std::string& text) {
        options.format = pictureFormatNamed(QString::fromStdString(text));
        return options.format != nullptr;
    });
    declareParameterOption(line, options.t);
    if (const std::optional<int> status = line.parse()) return *status;

    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (const std::optional<int> status = readCommandSettings(
            "png", options.settingsPath, options.outputPath, model, prompts))
        return *status;
    if (!applyParameterOption("png", options.t, model)) return 2;
    if (options.eyeGiven) {
        // Comes after the settings are read, so that the switch wins over the camera of the file.
        for (int i = 0; i < 3; ++i) model.camera.eye[i] = options.eye[i];
    }
    // The switch can only turn the wireframe on; without it the file's own setting stands.
    if (options.wireframe) model.wireframe = true;
    printDrawWarnings("png", model);

    const char* format =
        options.format ? options.format : pictureFormatOfPath(options.outputPath.c_str());
    // Needed on both paths. Being declared before the context and the target, it is destroyed
    // after them.
    const std::unique_ptr<QGuiApplication> application = makeOffscreenApplication();
    // Leaves before an OpenGL context is asked for, so vector output also works where none can be
    // made.
    if (isVectorFormat(format)) return writeVectorFile(model, options, format, prompts);
    // Only PNG keeps alpha; the others take white for nothing.
    const bool alpha = options.view.background.transparent && std::strcmp(format, "PNG") == 0;
    // A transparent background with "out.jpg" arrives here with alpha false and is made opaque;
    // with "out.png" it stays as it is and the context is made with alpha.
    if (!alpha) options.view.background = options.view.background.opaque();
    const std::unique_ptr<HeadlessContext> context =
        makeCommandContext("png", options.width, options.height, options.view.samples, alpha);
    if (!context) return 2;
    context->prepare(model);
    HeadlessTarget target(*context, alpha);
    // One picture: the grids are streamed as they are walked, with no mesh kept for a next one.
    SceneRenderer renderer(options.threads, 0);
    const SceneGraphs graphs = compileSceneGraphs(model);
    const SceneReport report = renderer.drawView(model, graphs, target, options.view);
    applyWalkEffects(model, report.effects, prompts);
    const SceneResult result = report.result;
    if (result == SceneResult::ExpressionError) {
        checkGraph(model, 0);
        if (model.showGraph2) checkGraph(model, 1);
    }
    // A true result means failure. The picture is written whatever the scene's result was, and a
    // failed write, status 2, takes precedence over a failed drawing, status 1.
    if (writePictureFile(options.outputPath, target.image(), format)) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s\n", options.outputPath.c_str());
        return 2;
    }
    return result == SceneResult::Drawn ? 0 : 1;
}

}  // namespace zrt
