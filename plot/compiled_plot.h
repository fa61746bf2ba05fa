#pragma once
// The texts of a plot compiled once for every use of them: each graph's programs, its faults as
// values, and which graphs a picture draws. Made again whenever what the file stores changes;
// the drawing pass, the writers, the fit of the view box and check read the same one.

#include <array>
#include <vector>

#include "expr/expr_diagnostic.h"
#include "expr/expr_program.h"
#include "plot/plot_model.h"

namespace zrt {

// The first text of a graph that counts and does not compile, in the order X, Y, Z, red, green,
// blue, implicit.
struct GraphFault {
    int part = -1;  // a GraphPart or kPartImplicit, -1 while there is none
    ExprDiagnostic where;
};

// Whether text part of graph counts: X, Y and Z of a parametric graph, F of an implicit one, the
// colours only while they colour it (neither automatic colouring nor a colour map). Only the
// texts that count must compile.
bool textCounts(const Graph& graph, int part);

// One graph's texts compiled with the plot's variables (in x, y and z for an implicit graph's F
// and colours), each with its status and the place and reason of its fault.
struct CompiledGraph {
    std::array<ExprProgram, kGraphTexts> programs;  // valid for evaluation where status is 0
    std::array<ExprDiagnostic, kGraphTexts> where;
    bool shown = false;         // graph 1, or another while the plot shows it
    bool coloursCount = false;  // textCounts for the colours, as the graph stood
    bool implicit = false;      // the graph's, as it stood

    const ExprProgram& program(int part) const { return programs[part]; }
    bool partCompiles(int part) const { return where[part].status == kExprOk; }
    bool counts(int part) const {
        if (part <= kPartZ) return !implicit;
        return part == kPartImplicit ? implicit : coloursCount;
    }
    // The surface's texts compiled: X, Y and Z, so that the grid can be walked, or F.
    bool surfaceCompiles() const;
    // Every text that counts compiled.
    bool compiles() const;
    // The first text that counts and did not compile; part -1 when all did.
    GraphFault fault() const;
};

struct CompiledPlot {
    std::vector<CompiledGraph> graphs;  // one for each graph of the model, in order

    // Whether a picture draws graph g: it is shown and every text of it that counts compiled.
    // Without graph 1 a picture is the error picture.
    bool draws(int g) const { return graphs[g].shown && graphs[g].compiles(); }
    // Whether the mesh writers write graph g: shown, its surface compiled.
    bool writes(int g) const { return graphs[g].shown && graphs[g].surfaceCompiles(); }
    // The fault a picture names for graph g: of a shown graph that does not draw; part -1 else.
    GraphFault fault(int g) const;
};

// Compiles every text of graph naming variables; shown says whether a picture shows it.
CompiledGraph compileGraph(const Graph& graph, ExprVariables variables = ExprVariables::UV,
                           bool shown = true);

// Compiles every text of every graph of model with the variables it defines (plotVariables).
CompiledPlot compilePlot(const PlotModel& model);

}  // namespace zrt
