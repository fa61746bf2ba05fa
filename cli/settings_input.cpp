/*
 * Covers what a command does with its settings before any output: it reads them, checks that graph
 * 1 compiles, and warns of settings that draw nothing.
 */
#include "cli/settings_input.h"

#include <cstdio>

#include "cli/cli_command.h"
#include "io/replace_file.h"
#include "io/settings_file.h"
#include "plot/draw_warnings.h"

namespace zrt {

std::optional<int> readCommandSettings(const char* command, const std::string& settingsPath,
                                       const std::string& outputPath, PlotModel& model,
                                       Prompts& prompts) {
    // An empty outputPath names no file, so the comparison is skipped for it.
    if (!outputPath.empty() && namesSameFile(settingsPath, outputPath)) {
        std::fprintf(stderr, "zrt-cli %s: %s is the settings file FILE itself; it stays as it is\n",
                     command, outputPath.c_str());
        return 2;
    }
    if (readSettingsFile(model, settingsPath.c_str(), prompts, SettingsSource::AnyFile) !=
        ReadResult::Read)
        return 2;
    return std::nullopt;
}

std::optional<int> faultyGraphStatus(PlotModel& model) {
    if (checkGraph(model, 0)) return std::nullopt;
    // The status is 1 whatever graph 2 gives, so its result is dropped; the call is made only for
    // its messages.
    if (model.showGraph2) checkGraph(model, 1);
    return 1;
}

void printDrawWarnings(const char* command, const PlotModel& model) {
    for (const DrawWarning& warning : drawWarnings(model))
        std::fprintf(stderr, "zrt-cli %s: warning: nothing is drawn: %s\n", command,
                     warning.text.c_str());
}

}  // namespace zrt
