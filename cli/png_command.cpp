/*
 * Draws the plot of a settings file into one picture, either as vector output written while it is
 * drawn or as pixels rendered through a headless GL context. pngCommand parses the switches into
 * PngOptions, settles the format, and hands runFileCommand two callbacks: one puts the switches
 * into the model and prints warnings, the other draws into the path it is given. Both refer to the
 * same options object, so it has to outlive the run. Exit status 0 means the scene was drawn, 1
 * that a file was written from a scene that did not come out as Drawn, and 2 that drawing or
 * writing failed.
 */
#include <QIODevice>
#include <QGuiApplication>
#include <QImage>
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
#include "cli/command_files.h"
#include "cli/file_command.h"
#include "cli/offscreen_drawing.h"
#include "cli/parameter_option.h"
#include "cli/picture_format.h"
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
    // eye starts as zeros, which alone could not say whether the switch was given; without it the
    // eye of the settings file stands.
    bool eyeGiven = false;
    double eye[3] = {};
    bool wireframe = false;
    ViewOptions view;
    // Holds a value by the time either writer runs, so both dereference it without a check.
    std::optional<QByteArray> format;  // nullopt: from OUT's extension
    PlotOptions plot;
};

// A file replacement's stream as the device that a vector picture is handed to as it is written.
class ReplacementDevice : public QIODevice {
  public:
    // Opened on construction, since a QIODevice refuses writes while it is closed. The stream is
    // borrowed and has to outlive the device.
    explicit ReplacementDevice(std::ostream& stream) : m_stream(stream) {
        open(QIODevice::WriteOnly);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        m_stream.write(data, static_cast<std::streamsize>(size));
        // A stream's failure bits stay set, so once a write is lost the ones after it report -1 as
        // well.
        return m_stream ? size : -1;
    }

  private:
    std::ostream& m_stream;
};

// The vector picture written into OUT as it is drawn: no OpenGL context is needed.
int writeVectorFile(ModelOwner& plot, const PngOptions& options, const std::string& path,
                    ThreadPool& pool) {
    // The raster path hands the camera to context->prepare; with no context here, the picture's
    // proportions are set directly, before the model is drawn.
    plot.camera().aspect = aspectOf(options.width, options.height);
    FileReplacement replacement(path);
    VectorReport report;
    std::error_code failure = replacement.error();
    // A file that did not open and left no reason still has to count as a failure, or the code
    // below would go on with a report that nothing filled in.
    if (!replacement.isOpen() && !failure) failure = std::make_error_code(std::errc::io_error);
    if (replacement.isOpen()) {
        ReplacementDevice device(replacement.stream());
        report = writeVectorPicture(
            device, *options.format == "svg" ? VectorFormat::Svg : VectorFormat::Pdf,
            options.width, options.height, plot.model(), plot.compiled(), options.view, &pool);
        // The stream's own error says more than a plain I/O error, so it is preferred. Only a
        // picture written whole reaches commit().
        if (report.result != VectorResult::Written)
            failure = replacement.error() ? replacement.error()
                                          : std::make_error_code(std::errc::io_error);
        else if (!replacement.commit())
            failure = replacement.error();
    }
    if (failure) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s: %s\n", path.c_str(),
                     failure.message().c_str());
        return 2;
    }
    plot.applyWalkEffects(report.scene.effects);
    // An expression error does not undo the file: the failing texts are named and the status is 1,
    // while 2 is kept for a file that could not be written.
    if (report.scene.result == SceneResult::ExpressionError)
        checkShownGraphs(plot.model(), plot.compiled());
    return report.scene.result == SceneResult::Drawn ? 0 : 1;
}

// The picture drawn through a headless GL context into OUT.
FileCommandEnd writeRasterFile(ModelOwner& plot, PngOptions& options, const std::string& path,
                               ThreadPool& pool) {
    // Only PNG keeps alpha; the others take white for nothing.
    const bool alpha = options.view.background.transparent && *options.format == "png";
    // Changed in options.view itself, because drawScene reads the background from there.
    if (!alpha) options.view.background = options.view.background.opaque();
    const std::unique_ptr<HeadlessContext> context =
        makeCommandContext("png", options.width, options.height, options.view.samples, alpha);
    // Each return pairs the exit status with whether the picture was written; without a context
    // nothing was.
    if (!context) return {2, false};
    context->prepare(plot.camera());
    HeadlessTarget target(*context, alpha);
    // One picture: the grids are streamed as they are walked, with no mesh kept for a next one.
    SceneRenderer renderer(pool, 0);
    const SceneReport report =
        renderer.drawScene(plot.model(), plot.compiled(), target, options.view);
    plot.applyWalkEffects(report.effects);
    const SceneResult result = report.result;
    if (result == SceneResult::ExpressionError) checkShownGraphs(plot.model(), plot.compiled());
    // The error code is false on success. A scene with an expression error is written too, and
    // then ends with status 1 and the file in place.
    if (const std::error_code error =
            writePictureFile(path, target.image(), options.format->constData())) {
        std::fprintf(stderr, "zrt-cli png: cannot write %s: %s\n", path.c_str(),
                     error.message().c_str());
        return {2, false};
    }
    return {result == SceneResult::Drawn ? 0 : 1, true};
}

}  // namespace

int pngCommand(CommandLine& line) {
    PngOptions options;
    line.operand("FILE", options.settingsPath);
    line.operand("OUT.png", options.outputPath);
    line.option("--size", "WxH", kClientSizes, [&options](const std::string& text) {
        return parseClientSize(text.c_str(), options.width, options.height);
    });
    line.option("--eye", "X,Y,Z", "X,Y,Z",
                [&options](const std::string& text) {
                    // The value assigned is also the callback's answer, so a text that parseEye
                    // refuses leaves eyeGiven false.
                    return options.eyeGiven = parseEye(text, options.eye);
                });
    line.flag("--wire", options.wireframe);
    declareViewSwitches(line, options.view);
    // Named locals, so that the pointers from c_str() stay valid through parse() and the usage
    // text below.
    const std::string formats = pictureFormatNames("|");
    const std::string wanted = "one of " + pictureFormatNames(", ");
    line.option("--format", formats.c_str(), wanted.c_str(), [&options](const std::string& text) {
        options.format = pictureFormatNamed(text);
        return options.format.has_value();
    });
    declarePlotOptions(line, options.plot);
    // The callbacks fill options while parse() runs, so the format can be settled only after it.
    if (const std::optional<int> status = line.parse()) return *status;
    // Standard output takes PNG unless told otherwise; a file takes the format of its name.
    if (!options.format && options.outputPath == kStandardStream) options.format = "png";
    // A given --format wins over the name: with --format svg, an output called a.png is written as
    // SVG.
    if (!options.format) options.format = pictureFormatOfPath(options.outputPath);
    if (!options.format) {
        std::fprintf(stderr, "zrt-cli png: %s ends in none of %s\n%s", options.outputPath.c_str(),
                     pictureFormatNames(", ").c_str(), line.usage().c_str());
        return kUsageExit;
    }

    return runFileCommand(
        {"png", options.settingsPath, options.outputPath, "", &options.plot},
        [&options](ModelOwner& plot, CliPrompts&) -> std::optional<int> {
            PlotModel& model = plot.setUp();
            if (options.eyeGiven) {
                for (int i = 0; i < 3; ++i) model.camera.eye[i] = options.eye[i];
            }
            // The switch can only add the wireframe; without it the file's own setting stands.
            if (options.wireframe) model.wireframe = true;
            // Comes after the switches are in the model, so that the warnings speak of the plot as
            // it will be drawn.
            printDrawWarnings("png", model);
            return std::nullopt;
        },
        [&options](ModelOwner& plot, CliPrompts&, const std::string& path) -> FileCommandEnd {
            // Held for both branches: Qt's GUI classes need the application object while they are
            // in use, for a vector picture too.
            const std::unique_ptr<QGuiApplication> application = makeOffscreenApplication();
            ThreadPool pool(options.plot.threads);
            if (isVectorPictureFormat(*options.format)) {
                const int status = writeVectorFile(plot, options, path, pool);
                // 0 and 1 both leave a picture behind; only 2 means that none was written.
                return {status, status != 2};
            }
            return writeRasterFile(plot, options, path, pool);
        });
}

}  // namespace zrt
