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
    CliPrompts prompts;
    CommandPlot plot(prompts);
    if (const std::optional<int> status =
            readCommandSettings("dxf", settingsPath, outputPath, plot.setUp(), prompts))
        return *status;
    if (!applyParameterOption("dxf", t, plot.setUp())) return 2;
    plot.compile();
    const OutputOperand output(outputPath, ".dxf");
    if (!output.prepare("dxf", prompts)) return 2;
    ThreadPool pool(threads);
    const DxfReport report =
        writeDxfFile(output.path(), plot.model(), plot.compiled(), prompts, &pool);
    plot.applyWalkEffects(report.effects);
    switch (report.result) {
        case DxfResult::Written: return output.finish("dxf") ? 0 : 2;
        case DxfResult::ExpressionError:
        case DxfResult::OutOfMemory: return 1;
        case DxfResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
