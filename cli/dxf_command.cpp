#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/thread_option.h"
#include "io/dxf_writer.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

constexpr const char* kUsage = "usage: zrt-cli dxf FILE OUT.dxf [--threads N]\n";

struct DxfOptions {
    const char* settingsPath = nullptr;
    const char* outputPath = nullptr;
    int threads = machineThreadCount();
};

bool parseArguments(int argc, char** argv, DxfOptions& options) {
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, kThreadsOption) == 0 && i + 1 < argc) {
            if (!parseThreadCount(argv[++i], options.threads)) {
                std::fprintf(stderr, "zrt-cli dxf: --threads wants 1 to %d, not \"%s\"\n%s",
                             kMaxPoolThreads, argv[i], kUsage);
                return false;
            }
        } else if (positional < 2 && (arg[0] != '-' || arg[1] == '\0')) {
            (positional == 0 ? options.settingsPath : options.outputPath) = arg;
            ++positional;
        } else {
            std::fprintf(stderr, "zrt-cli dxf: unexpected argument \"%s\"\n%s", arg, kUsage);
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

int dxfCommand(int argc, char** argv) {
    DxfOptions options;
    if (!parseArguments(argc, argv, options)) return kUsageExit;
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, options.settingsPath, prompts) != ReadResult::Read) return 2;
    ThreadPool pool(options.threads);
    switch (writeDxfFile(options.outputPath, model, prompts, &pool)) {
        case DxfResult::Written: return 0;
        case DxfResult::ExpressionError:
        case DxfResult::OutOfMemory: return 1;
        case DxfResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
