#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/command_files.h"
#include "cli/parameter_option.h"
#include "cli/settings_input.h"
#include "io/dxf_writer.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

int dxfCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    int threads = machineThreadCount();
    line.operand("FILE", settingsPath);
    line.operand("OUT.dxf", outputPath);
    line.number("--threads", "N", threads, 1, kMaxPoolThreads);
    std::optional<double> t;
    declareParameterOption(line, t);
    if (const std::optional<int> status = line.parse()) return *status;
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (const std::optional<int> status =
            readCommandSettings("dxf", settingsPath, outputPath, model, prompts))
        return *status;
    if (!applyParameterOption("dxf", t, model)) return 2;
    const OutputOperand output(outputPath, ".dxf");
    if (!output.prepare("dxf", prompts)) return 2;
    ThreadPool pool(threads);
    switch (writeDxfFile(output.path(), model, prompts, &pool)) {
        case DxfResult::Written: return output.finish("dxf");
        case DxfResult::ExpressionError:
        case DxfResult::OutOfMemory: return 1;
        case DxfResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
