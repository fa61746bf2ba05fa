#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/parameter_option.h"
#include "io/mesh_export.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

int meshCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    bool fit = false;
    int threads = machineThreadCount();
    line.operand("FILE", settingsPath);
    line.operand("OUT.{stl,obj,ply}", outputPath);
    line.flag("--fit", fit);
    line.number("--threads", "N", threads, 1, kMaxPoolThreads);
    std::optional<double> t;
    declareParameterOption(line, t);
    if (const std::optional<int> status = line.parse()) return *status;
    const std::optional<MeshFormat> format = meshFormatOfPath(outputPath);
    if (!format) {
        std::fprintf(stderr, "zrt-cli mesh: \"%s\" does not end in .stl, .obj or .ply\n%s",
                     outputPath.c_str(), line.usage().c_str());
        return kUsageExit;
    }
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, settingsPath.c_str(), prompts) != ReadResult::Read) return 2;
    if (!applyParameterOption("mesh", t, model)) return 2;
    ThreadPool pool(threads);
    switch (writeMeshFile(outputPath, *format, model, prompts, {fit, &pool})) {
        case MeshResult::Written: return 0;
        case MeshResult::ExpressionError:
        case MeshResult::OutOfMemory: return 1;
        case MeshResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
