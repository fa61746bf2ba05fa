#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "expr/expression.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"

namespace zrt {

namespace {

constexpr const char* kPartNames[kGraphParts] = {"X", "Y", "Z", "red", "green", "blue"};

}  // namespace

bool checkGraph(PlotModel& model, int g) {
    const int lastPart = model.graphs[g].autoColor ? kPartZ : kPartBlue;
    bool ok = true;
    for (int part = kPartX; part <= lastPart; ++part) {
        const int16_t status =
            compileExpression(model.graphs[g].program(part), model.graphs[g].text(part));
        if (status != kExprOk) {
            std::fprintf(stderr, "graph %d %s: status %d\n", g + 1, kPartNames[part], status);
            ok = false;
        }
    }
    return ok;
}

int checkCommand(int, char** argv) {
    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, argv[0], prompts) != ReadResult::Read) return 2;
    if (!writeSettings(std::cout, model)) {
        std::fprintf(stderr, "zrt-cli check: cannot write to standard output\n");
        return 2;
    }
    bool ok = checkGraph(model, 0);
    if (model.showGraph2) ok = checkGraph(model, 1) && ok;
    return ok ? 0 : 1;
}

}  // namespace zrt
