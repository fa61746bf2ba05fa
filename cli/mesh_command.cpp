#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/thread_option.h"
#include "io/mesh_export.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

constexpr const char* kUsage = "usage: zrt-cli mesh FILE OUT.{stl,obj,ply} [--fit] [--threads N]\n";

struct MeshCommandOptions {
    const char* settingsPath = nullptr;
    const char* outputPath = nullptr;
    bool fit = false;
    int threads = machineThreadCount();
};

bool parseArguments(int argc, char** argv, MeshCommandOptions& options) {
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, kThreadsOption) == 0 && i + 1 < argc) {
            if (!parseThreadCount(argv[++i], options.threads)) {
                std::fprintf(stderr, "zrt-cli mesh: --threads wants 1 to %d, not \"%s\"\n%s",
                             kMaxPoolThreads, argv[i], kUsage);
                return false;
            }
        } else if (std::strcmp(arg, "--fit") == 0) {
            options.fit = true;
        } else if (positional < 2 && (arg[0] != '-' || arg[1] == '\0')) {
            (positional == 0 ? options.settingsPath : options.outputPath) = arg;
            ++positional;
        } else {
            std::fprintf(stderr, "zrt-cli mesh: unexpected argument \"%s\"\n%s", arg, kUsage);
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

int meshCommand(int argc, char** argv) {
    MeshCommandOptions options;
    if (!parseArguments(argc, argv, options)) return kUsageExit;
    const std::optional<MeshFormat> format = meshFormatOfPath(options.outputPath);
    if (!format) {
        std::fprintf(stderr, "zrt-cli mesh: \"%s\" does not end in .stl, .obj or .ply\n%s",
                     options.outputPath, kUsage);
        return kUsageExit;
    }
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, options.settingsPath, prompts) != ReadResult::Read) return 2;
    ThreadPool pool(options.threads);
    switch (writeMeshFile(options.outputPath, *format, model, prompts, {options.fit, &pool})) {
        case MeshResult::Written: return 0;
        case MeshResult::ExpressionError:
        case MeshResult::OutOfMemory: return 1;
        case MeshResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
