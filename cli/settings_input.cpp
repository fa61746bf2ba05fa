/*
 * Loads a command's settings file and tells on stderr what the user should know before anything is
 * drawn: lines not read, graphs that do not compile and settings that draw nothing. The functions
 * that return an optional share one convention: nullopt lets the command go on, a number is the
 * exit status to stop with.
 */
#include "cli/settings_input.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_files.h"
#include "io/settings_file.h"
#include "plot/draw_warnings.h"

namespace zrt {

std::optional<int> readCommandSettings(const char* command, const std::string& settingsPath,
                                       const std::string& outputPath, PlotModel& model,
                                       CliPrompts& prompts) {
    const bool standardInput = settingsPath == kStandardStream;
    if (writesOverSettings(settingsPath, outputPath)) {
        const char* output =
            outputPath == kStandardStream ? "standard output" : outputPath.c_str();
        std::fprintf(stderr, "zrt-cli %s: %s is the settings file FILE itself; it stays as it is\n",
                     command, output);
        return 2;
    }
    prompts.nameFile(standardInput ? "standard input" : settingsPath);
    // A reason left from before is none of the reader's.
    errno = 0;
    std::vector<UnreadLine> unread;
    const ReadResult read = standardInput ? readSettings(stdin, model, prompts, unread)
                                          : readSettingsFile(model, settingsPath.c_str(), prompts,
                                                             SettingsSource::AnyFile, unread);
    if (read != ReadResult::Read) return 2;
    // Lines left unread are only warned of; the plot that was read is used all the same.
    for (const UnreadLine& line : unread) {
        std::fprintf(stderr, "zrt-cli %s: warning: line %zu is not read: %s\n", command, line.line,
                     describe(line.reason));
    }
    return std::nullopt;
}

std::optional<int> faultyGraphStatus(const PlotModel& model, const CompiledPlot& compiled) {
    // Graph 1 alone decides the answer. The loop over the other shown graphs runs just for their
    // messages, so its results are dropped; with graph 1 sound and graph 2 broken, the answer is
    // nullopt.
    if (checkGraph(model, compiled, 0)) return std::nullopt;
    for (std::size_t g = 1; g < compiled.graphs.size(); ++g)
        if (compiled.graphs[g].shown) checkGraph(model, compiled, int(g));
    return 1;
}

void printDrawWarnings(const char* command, const PlotModel& model) {
    for (const DrawWarning& warning : drawWarnings(model)) {
        std::fprintf(stderr, "zrt-cli %s: warning: %s%s\n", command,
                     drawsNothing(warning.kind) ? "nothing is drawn: " : "", warning.text.c_str());
    }
}

}  // namespace zrt
