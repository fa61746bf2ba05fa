#include "plot/compiled_plot.h"

#include "expr/expression.h"

namespace zrt {

bool textCounts(const Graph& graph, int part) {
    return part <= kPartZ || graph.usesColourPrograms();
}

bool CompiledGraph::surfaceCompiles() const {
    return partCompiles(kPartX) && partCompiles(kPartY) && partCompiles(kPartZ);
}

bool CompiledGraph::compiles() const {
    for (int part = kPartX; part < kGraphParts; ++part)
        if (counts(part) && !partCompiles(part)) return false;
    return true;
}

GraphFault CompiledGraph::fault() const {
    for (int part = kPartX; part < kGraphParts; ++part)
        if (counts(part) && !partCompiles(part)) return {part, where[part]};
    return {};
}

GraphFault CompiledPlot::fault(int g) const {
    return graphs[g].shown ? graphs[g].fault() : GraphFault{};
}

CompiledGraph compileGraph(const Graph& graph, ExprVariables variables, bool shown) {
    CompiledGraph compiled;
    compiled.shown = shown;
    compiled.coloursCount = textCounts(graph, kPartRed);
    for (int part = kPartX; part < kGraphParts; ++part)
        compileExpression(compiled.programs[part], graph.text(part), compiled.where[part],
                          variables);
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
