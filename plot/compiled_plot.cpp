/*
 * Compiles each text of a plot into a program with its diagnostic, and answers from those results
 * which graphs are usable. compilePlot runs compileGraph on every graph, hidden ones included, so
 * index g means the same graph in the model and the result. The flags stored beside the programs
 * let later queries run without the Graph.
 */
#include "plot/compiled_plot.h"

#include "expr/expression.h"

namespace zrt {

bool textCounts(const Graph& graph, int part) {
    if (part <= kPartZ) return !graph.implicit;
    return part == kPartImplicit ? graph.implicit : graph.usesColourPrograms();
}

bool CompiledGraph::surfaceCompiles() const {
    if (implicit) return partCompiles(kPartImplicit);
    return partCompiles(kPartX) && partCompiles(kPartY) && partCompiles(kPartZ);
}

bool CompiledGraph::compiles() const {
    for (int part = kPartX; part < kGraphTexts; ++part)
        if (counts(part) && !partCompiles(part)) return false;
    return true;
}

// Scans in the same order and by the same test as compiles(), so part is -1 exactly when
// compiles() is true.
GraphFault CompiledGraph::fault() const {
    for (int part = kPartX; part < kGraphTexts; ++part)
        if (counts(part) && !partCompiles(part)) return {part, where[part]};
    return {};
}

GraphFault CompiledPlot::fault(int g) const {
    return graphs[g].shown ? graphs[g].fault() : GraphFault{};
}

CompiledGraph compileGraph(const Graph& graph, ExprVariables variables, bool shown) {
    CompiledGraph compiled;
    compiled.shown = shown;
    // Red stands for all three colours, since textCounts answers alike for each.
    compiled.coloursCount = textCounts(graph, kPartRed);
    compiled.implicit = graph.implicit;
    // F is in x, y and z, and so are the colours of the surface it makes.
    const ExprVariables inSpace = variables.inSpace();
    for (int part = kPartX; part < kGraphTexts; ++part) {
        // X, Y and Z keep the plot's own variables even in an implicit graph.
        const bool spatial = part == kPartImplicit || (graph.implicit && part > kPartZ);
        compileExpression(compiled.programs[part], graph.text(part), compiled.where[part],
                          spatial ? inSpace : variables);
    }
    return compiled;
}

CompiledPlot compilePlot(const PlotModel& model) {
    CompiledPlot compiled;
    compiled.graphs.reserve(model.graphs.size());
    for (std::size_t g = 0; g < model.graphs.size(); ++g)
        compiled.graphs.push_back(
            compileGraph(model.graphs[g], plotVariables(model), graphShown(model, g)));
    return compiled;
}

}  // namespace zrt
