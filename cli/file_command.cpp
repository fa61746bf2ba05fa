#include "cli/file_command.h"

#include "cli/command_files.h"
#include "cli/parameter_option.h"
#include "cli/settings_input.h"

namespace zrt {

int runFileCommand(const FileCommand& command, const FileCommandCheck& check,
                   const FileCommandWork& work) {
    PlotModel model;
    CliPrompts prompts;
    if (const std::optional<int> status = readCommandSettings(command.name, command.settingsPath,
                                                              command.outputPath, model, prompts))
        return *status;
    if (command.t && !applyParameterOption(command.name, *command.t, model)) return 2;
    if (command.set && !applySetOption(command.name, *command.set, model)) return 2;
    ModelOwner plot(model, prompts);
    if (check) {
        if (const std::optional<int> status = check(plot, prompts)) return *status;
    }
    if (command.outputPath.empty()) return work(plot, prompts, command.outputPath).status;
    const OutputOperand output(command.outputPath, command.asideExtension);
    if (!output.prepare(command.name, prompts)) return 2;
    const FileCommandEnd end = work(plot, prompts, output.path());
    if (end.written && !output.finish(command.name)) return 2;
    return end.status;
}

}  // namespace zrt
