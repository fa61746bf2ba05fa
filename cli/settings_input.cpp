#include "cli/settings_input.h"

#include <cerrno>
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/command_files.h"
#include "io/replace_file.h"
#include "io/settings_file.h"
#include "plot/draw_warnings.h"

namespace zrt {

std::optional<int> readCommandSettings(const char* command, const std::string& settingsPath,
                                       const std::string& outputPath, PlotModel& model,
                                       CliPrompts& prompts) {
    const bool standardInput = settingsPath == kStandardStream;
    if (!standardInput && !outputPath.empty() && outputPath != kStandardStream &&
        namesSameFile(settingsPath, outputPath)) {
        std::fprintf(stderr, "zrt-cli %s: %s is the settings file FILE itself; it stays as it is\n",
                     command, outputPath.c_str());
        return 2;
    }
    prompts.nameFile(standardInput ? "standard input" : settingsPath);
    // A reason left from before is none of the reader's.
    errno = 0;
    const ReadResult read = standardInput ? readSettings(stdin, model, prompts)
                                          : readSettingsFile(model, settingsPath.c_str(), prompts,
                                                             SettingsSource::AnyFile);
    return read == ReadResult::Read ? std::nullopt : std::optional<int>(2);
}

std::optional<int> faultyGraphStatus(const PlotModel& model, const CompiledPlot& compiled) {
    if (checkGraph(model, compiled, 0)) return std::nullopt;
    if (model.showGraph2) checkGraph(model, compiled, 1);
    return 1;
}

void printDrawWarnings(const char* command, const PlotModel& model) {
    for (const DrawWarning& warning : drawWarnings(model))
        std::fprintf(stderr, "zrt-cli %s: warning: nothing is drawn: %s\n", command,
                     warning.text.c_str());
}

}  // namespace zrt
