#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/file_command.h"
#include "expr/expr_hint.h"
#include "expr/expression.h"
#include "io/settings_file.h"
#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "plot/view_box_fit.h"

namespace zrt {

namespace {

constexpr const char* kPartNames[kGraphTexts] = {"X",     "Y",    "Z",       "red",
                                                 "green", "blue", "implicit"};

// Fits the model's box as the window's Set menu does; false, the box kept and the reason told,
// when it cannot be fitted.
bool fitBox(PlotModel& model, const CompiledPlot& compiled, ViewBoxScale scale, Prompts& prompts) {
    ThreadPool pool(machineThreadCount());
    const ViewBoxFit fit = fitViewBox(model, compiled, scale, &pool);
    if (fit.status != ViewBoxFitStatus::Fitted) {
        prompts.message(viewBoxFitMessage(fit.status));
        return false;
    }
    model.box = fit.box;
    return true;
}

// A division count of kDivisionLimit or more is refused by the first picture that draws its
// graph, which gives that count 10 in every graph; so it is written. As read, cut to six digits,
// it would come back as a count just below the limit, which takes minutes to draw; so a hidden
// graph's own refused count is written as 10 too.
void applyRefusedCounts(PlotModel& model) {
    bool uRefused = false, vRefused = false;
    for (std::size_t g = 0; g < model.graphs.size(); ++g) {
        if (!graphShown(model, g)) continue;
        uRefused = uRefused || model.graphs[g].uDivisions >= kDivisionLimit;
        vRefused = vRefused || model.graphs[g].vDivisions >= kDivisionLimit;
    }
    for (Graph& graph : model.graphs) {
        if (uRefused || graph.uDivisions >= kDivisionLimit) graph.uDivisions = 10;
        if (vRefused || graph.vDivisions >= kDivisionLimit) graph.vDivisions = 10;
    }
}

}  // namespace

void printFault(std::FILE* out, const char* text, const ExprDiagnostic& where,
                const std::string& hint) {
    // A tab or a line break would move the caret off its byte, so each shows as one space.
    std::fputs("  ", out);
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        std::fputc(c < 0x20 || c == 0x7f ? ' ' : c, out);
    }
    std::fprintf(out, "\n  %*s^ at %zu: %s\n", static_cast<int>(where.position), "",
                 where.position + 1, describe(where.reason));
    if (!hint.empty()) std::fprintf(out, "  %s\n", hint.c_str());
}

bool checkGraph(const PlotModel& model, const CompiledPlot& compiled, int g) {
    const CompiledGraph& graph = compiled.graphs[g];
    bool ok = true;
    for (int part = kPartX; part < kGraphTexts; ++part) {
        if (!graph.counts(part) || graph.partCompiles(part)) continue;
        const char* text = model.graphs[g].text(part);
        const ExprDiagnostic& where = graph.where[part];
        std::fprintf(stderr, "graph %d %s: status %d\n", g + 1, kPartNames[part], where.status);
        printFault(stderr, text, where, describe(hintFor(text, where, plotVariables(model))));
        ok = false;
    }
    return ok;
}

bool checkShownGraphs(const PlotModel& model, const CompiledPlot& compiled) {
    bool ok = true;
    for (std::size_t g = 0; g < compiled.graphs.size(); ++g)
        if (compiled.graphs[g].shown) ok = checkGraph(model, compiled, int(g)) && ok;
    return ok;
}

int checkCommand(CommandLine& line) {
    std::string settingsPath;
    bool fitPerAxis = false;
    bool fitEqual = false;
    line.operand("FILE", settingsPath);
    line.eitherFlag("--fit", fitPerAxis, "--fit-equal", fitEqual);
    if (const std::optional<int> status = line.parse()) return *status;
    std::optional<ViewBoxScale> fit;
    if (fitPerAxis) fit = ViewBoxScale::PerAxis;
    if (fitEqual) fit = ViewBoxScale::Equal;
    return runFileCommand(
        {"check", settingsPath, "", "", nullptr, true, fit.has_value()}, nullptr,
        [fit](ModelOwner& plot, CliPrompts& prompts, const std::string&) -> FileCommandEnd {
            PlotModel& model = plot.setUp();
            applyRefusedCounts(model);
            const bool fitted = !fit || fitBox(model, plot.compiled(), *fit, prompts);
            if (!writeSettings(std::cout, model)) {
                std::fprintf(stderr, "zrt-cli check: cannot write to standard output\n");
                return {2, false};
            }
            return {checkShownGraphs(model, plot.compiled()) && fitted ? 0 : 1, false};
        });
}

}  // namespace zrt
