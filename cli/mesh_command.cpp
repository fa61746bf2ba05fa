#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/command_files.h"
#include "cli/command_plot.h"
#include "cli/parameter_option.h"
#include "cli/settings_input.h"
#include "io/mesh_export.h"
#include "io/scan_number.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

// A length above zero, the whole text a finite number.
CommandLine::Reader positiveLength(double& value) {
    return [&value](const std::string& text) {
        double number = 0;
        std::size_t length = 0;
        if (!scanNumber(text, number, length) || length != text.size()) return false;
        if (!(number > 0) || !std::isfinite(number)) return false;
        value = number;
        return true;
    };
}

}  // namespace

int meshCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    MeshOptions options;
    bool noWeld = false;
    int threads = machineThreadCount();
    std::optional<MeshFormat> format;
    line.operand("FILE", settingsPath);
    line.operand("OUT.{stl,obj,ply,glb,3mf}", outputPath);
    line.flag("--fit", options.fit);
    line.flag("--no-weld", noWeld);
    line.flag("--ascii", options.asciiStl);
    line.option("--thickness", "T", "a length above 0", positiveLength(options.thickness));
    line.option("--size-mm", "N", "a length above 0", positiveLength(options.sizeMm));
    line.number("--threads", "N", threads, 1, kMaxPoolThreads);
    line.option("--format", "stl|obj|ply|glb|3mf", "stl, obj, ply, glb or 3mf",
                [&format](const std::string& text) {
                    format = meshFormatOfPath("." + text);
                    return format.has_value();
                });
    std::optional<double> t;
    declareParameterOption(line, t);
    if (const std::optional<int> status = line.parse()) return *status;
    if (!format) format = meshFormatOfPath(outputPath);
    if (!format && outputPath == kStandardStream) {
        std::fprintf(stderr, "zrt-cli mesh: standard output takes the format of --format\n%s",
                     line.usage().c_str());
        return kUsageExit;
    }
    if (!format) {
        std::fprintf(stderr,
                     "zrt-cli mesh: \"%s\" does not end in .stl, .obj, .ply, .glb or .3mf\n%s",
                     outputPath.c_str(), line.usage().c_str());
        return kUsageExit;
    }
    if (options.asciiStl && *format != MeshFormat::Stl) {
        std::fprintf(stderr, "zrt-cli mesh: --ascii is for .stl files\n%s", line.usage().c_str());
        return kUsageExit;
    }
    options.weld = !noWeld;
    CliPrompts prompts;
    CommandPlot plot(prompts);
    if (const std::optional<int> status =
            readCommandSettings("mesh", settingsPath, outputPath, plot.setUp(), prompts))
        return *status;
    if (!applyParameterOption("mesh", t, plot.setUp())) return 2;
    plot.compile();
    const OutputOperand output(outputPath, "");
    if (!output.prepare("mesh", prompts)) return 2;
    ThreadPool pool(threads);
    options.pool = &pool;
    const MeshReport report =
        writeMeshFile(output.path(), *format, plot.model(), plot.compiled(), prompts, options);
    plot.applyWalkEffects(report.effects);
    switch (report.result) {
        case MeshResult::Written: return output.finish("mesh") ? 0 : 2;
        case MeshResult::ExpressionError:
        case MeshResult::OutOfMemory: return 1;
        case MeshResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
