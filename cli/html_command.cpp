/*
 * Turns the words after html into a WebPageView and writes the plot as one web page. The switches
 * fill locals of htmlCommand, to which the lambdas given to line and to runFileCommand hold
 * references, so these must live until it returns. Once FILE is read, the first lambda overrides
 * the camera and the wire frame, and the second writes the page.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/file_command.h"
#include "cli/offscreen_drawing.h"
#include "cli/parameter_option.h"
#include "io/web_page.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "render/background.h"

namespace zrt {

int htmlCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    WebPageView view;
    bool eyeGiven = false;
    double eye[3] = {};
    Background background;
    PlotOptions options;
    line.operand("FILE", settingsPath);
    line.operand("OUT.html", outputPath);
    line.option("--size", "WxH", "WxH in pixels", [&view](const std::string& text) {
        return parseClientSize(text.c_str(), view.width, view.height);
    });
    line.option("--eye", "X,Y,Z", "X,Y,Z", [&](const std::string& text) {
        // An assignment, not a comparison: a failed parse may leave eye partly set, and eyeGiven
        // then stays false.
        return eyeGiven = parseEye(text, eye);
    });
    bool wireframe = false;
    line.flag("--wire", wireframe);
    line.flag("--light", view.lighting);
    line.flag("--axes", view.axes);
    line.option("--background", kBackgroundNames, kBackgroundNames,
                [&background](const std::string& text) {
                    return parseBackground(text, background);
                });
    declarePlotOptions(line, options);
    if (const std::optional<int> status = line.parse()) return *status;
    // Copied only after the parse, since background holds its default until --background has been
    // read.
    view.background[0] = background.red;
    view.background[1] = background.green;
    view.background[2] = background.blue;
    view.transparent = background.transparent;
    view.lightInk = !background.isLight();
    view.title = std::filesystem::path(settingsPath).filename().string();
    return runFileCommand(
        {"html", settingsPath, outputPath, ".html", &options},
        [&](ModelOwner& plot, CliPrompts&) -> std::optional<int> {
            PlotModel& model = plot.setUp();
            // Without --eye the camera of the settings file stands.
            if (eyeGiven) {
                for (int i = 0; i < 3; ++i) model.camera.eye[i] = eye[i];
            }
            // The switch can only turn the wire frame on; without it the file's own setting is
            // kept.
            if (wireframe) model.wireframe = true;
            return std::nullopt;
        },
        [&](ModelOwner& plot, CliPrompts& prompts, const std::string& path) -> FileCommandEnd {
            // Declared before mesh, which points to it, and alive until the writer has returned.
            ThreadPool pool(options.threads);
            MeshOptions mesh;
            mesh.pool = &pool;
            const MeshReport report =
                writeWebPageFile(path, plot.model(), plot.compiled(), prompts, view, mesh);
            // Applied whatever the result, before it is turned into an exit status.
            plot.applyWalkEffects(report.effects);
            return writerCommandEnd(report.result);
        });
}

}  // namespace zrt
