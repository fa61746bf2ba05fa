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
    int threads = machineThreadCount();
    line.operand("FILE", settingsPath);
    line.operand("OUT.dxf", outputPath);
    line.number("--threads", "N", threads, 1, kMaxPoolThreads);
    std::optional<double> t;
    declareParameterOption(line, t);
    std::vector<NamedValue> set;
    declareSetOption(line, set);
    if (const std::optional<int> status = line.parse()) return *status;
    const auto write = [threads](ModelOwner& plot, CliPrompts& prompts,
                                 const std::string& path) -> FileCommandEnd {
        ThreadPool pool(threads);
        const DxfReport report = writeDxfFile(path, plot.model(), plot.compiled(), prompts, &pool);
        plot.applyWalkEffects(report.effects);
        return writerCommandEnd(report.result);
    };
    return runFileCommand({"dxf", settingsPath, outputPath, ".dxf", &t, &set}, nullptr, write);
}

}  // namespace zrt
