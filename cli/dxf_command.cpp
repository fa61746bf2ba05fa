/*
 * Writes the plot of a settings file as DXF: the command line is parsed into paths and options,
 * and runFileCommand gets a callback that does the writing with a thread pool.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/file_command.h"
#include "cli/parameter_option.h"
#include "io/dxf_writer.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

int dxfCommand(CommandLine& line) {
    std::string settingsPath;
    std::string outputPath;
    PlotOptions options;
    line.operand("FILE", settingsPath);
    line.operand("OUT.dxf", outputPath);
    declarePlotOptions(line, options);
    if (const std::optional<int> status = line.parse()) return *status;
    const auto write = [&options](ModelOwner& plot, CliPrompts& prompts,
                                 const std::string& path) -> FileCommandEnd {
        ThreadPool pool(options.threads);
        const DxfReport report = writeDxfFile(path, plot.model(), plot.compiled(), prompts, &pool);
        // The writer sees the model as const and reports its effects instead; they are applied
        // whether or not the writing succeeded.
        plot.applyWalkEffects(report.effects);
        return writerCommandEnd(report.result);
    };
    return runFileCommand({"dxf", settingsPath, outputPath, ".dxf", &options}, nullptr, write);
}

}  // namespace zrt
