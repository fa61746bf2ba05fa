#pragma once
// The settings file that a command of zrt-cli reads, and what it says about it before it
// draws or writes.

#include <optional>
#include <string>

#include "cli/cli_prompts.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"

namespace zrt {

// Reads the settings file at settingsPath ("-": standard input) into model for command, which
// writes outputPath (empty for none); its messages name the file and the system's reason.
// zrt-cli is a filter: FILE may be a pipe or a device as well as a file. An
// OUT that is FILE itself (by device and inode, so also through a link, and a standard input or
// output redirected to it; outputPath "-" for a command that writes standard output) is
// refused before anything is read, as writing it would lose the settings. nullopt when the
// command goes on; otherwise its exit status (2), the reason told. Each line after the end mark
// that is not read is named on stderr ("zrt-cli check: warning: line 29 is not read: ...").
std::optional<int> readCommandSettings(const char* command, const std::string& settingsPath,
                                       const std::string& outputPath, PlotModel& model,
                                       CliPrompts& prompts);

// For a recording: when graph 1 does not compile, names every failing text as png does (those
// of the other shown graphs too) and gives the exit status 1, as a video of the error picture is worth
// nothing and the old file stays. nullopt when graph 1 compiles.
std::optional<int> faultyGraphStatus(const PlotModel& model, const CompiledPlot& compiled);

// Prints "zrt-cli COMMAND: warning: nothing is drawn: ..." on stderr for every setting of
// model that draws nothing, and "zrt-cli COMMAND: warning: the parameter t ..." for a value,
// range or steps of t that draw or step nothing (see drawWarnings).
void printDrawWarnings(const char* command, const PlotModel& model);

}  // namespace zrt
