#include <cstdio>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "io/dxf_writer.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"

namespace zrt {

int dxfCommand(int, char** argv) {
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, argv[0], prompts) != ReadResult::Read) return 2;
    switch (writeDxfFile(argv[1], model, prompts)) {
        case DxfResult::Written: return 0;
        case DxfResult::ExpressionError:
        case DxfResult::OutOfMemory: return 1;
        case DxfResult::CannotWrite: return 2;
    }
    return 2;
}

}  // namespace zrt
