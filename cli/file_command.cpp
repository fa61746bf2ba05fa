/*
 * Takes a command from its settings file to its exit status. runFileCommand fills one PlotModel
 * from FILE and the switches, measures its grids, and then builds the ModelOwner on which the
 * caller's check and work run. A step that fails returns its status at once, so OUT is not made
 * ready until the check has passed.
 */
#include "cli/file_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/command_files.h"
#include "cli/command_line.h"
#include "cli/parameter_option.h"
#include "cli/settings_input.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Whether the grids of the graphs drawn together hold more points than the machine's memory
// does, told naming their counts. Counts of kDivisionLimit or more are left to the walks, which
// refuse them for themselves as they always did.
bool refuseGridsBeyondMemory(const char* command, const PlotModel& model) {
    // Summed as a double, so that many large grids together cannot overflow an integer.
    double points = 0;
    std::string grids;
    for (std::size_t g = 0; g < model.graphs.size(); ++g) {
        if (!graphShown(model, g)) continue;
        const MeshGrid grid = drawingGrid(model.graphs[g], model);
        // One such grid ends the test for the whole plot, graphs already summed included.
        if (grid.uDivisions >= kDivisionLimit || grid.vDivisions >= kDivisionLimit) return false;
        points += gridPoints(grid);
        grids += (g > 0 ? ", graph " : "graph ") + std::to_string(g + 1) + " " +
                 std::to_string(gridLineCount(grid.uDivisions)) + " x " +
                 std::to_string(gridLineCount(grid.vDivisions));
    }
    const double budget = gridPointBudget();
    if (points <= budget) return false;
    std::fprintf(stderr,
                 "zrt-cli %s: the grids hold %.6g points (%s), more than the %.0f that this "
                 "machine's memory holds; nothing is done\n",
                 command, points, grids.c_str(), budget);
    return true;
}

}  // namespace

void declarePlotOptions(CommandLine& line, PlotOptions& options, const char* valueName) {
    line.number("--threads", valueName, options.threads, 1, kMaxPoolThreads);
    declareParameterOption(line, options.t);
    declareSetOption(line, options.set);
}

int runFileCommand(const FileCommand& command, const FileCommandCheck& check,
                   const FileCommandWork& work) {
    PlotModel model;
    CliPrompts prompts;
    // A printing command without OUT passes "-" here, so that reading the settings can tell when
    // FILE would be its own output.
    const std::string written = command.outputPath.empty() && command.printsToStandardOutput
                                    ? std::string(kStandardStream)
                                    : command.outputPath;
    if (const std::optional<int> status =
            readCommandSettings(command.name, command.settingsPath, written, model, prompts))
        return *status;
    // --set is applied before the warnings, which look at the values then in the model and skip
    // the names that --set gave.
    if (const PlotOptions* options = command.plot) {
        if (!applyParameterOption(command.name, options->t, model) ||
            !applySetOption(command.name, options->set, model))
            return 2;
        warnNamedOutOfRange(command.name, model, options->set);
    }
    // Tested before the ModelOwner is built and before OUT is made ready, so a refusal leaves OUT
    // as it was.
    if (command.walks && refuseGridsBeyondMemory(command.name, model)) return 1;
    ModelOwner plot(model, prompts);
    if (check) {
        if (const std::optional<int> status = check(plot, prompts)) return *status;
    }
    // Without OUT the work gets an empty path, and its written flag is not looked at.
    if (command.outputPath.empty()) return work(plot, prompts, command.outputPath).status;
    const OutputOperand output(command.outputPath, command.asideExtension);
    if (!output.prepare(command.name, prompts)) return 2;
    const FileCommandEnd end = work(plot, prompts, output.path());
    if (end.written) {
        // A nonzero status from finish replaces the work's own, so output that was written but not
        // passed on does not end as a success.
        if (const int finished = output.finish(command.name)) return finished;
    }
    return end.status;
}

}  // namespace zrt
