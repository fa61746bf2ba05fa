#include "document/plot_state.h"

#include <bit>
#include <cstdint>

namespace zrt {

namespace {

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

GraphState graphStateOf(const Graph& graph) {
    GraphState state;
    state.uMin = graph.uMin;
    state.uMax = graph.uMax;
    state.uDivisions = graph.uDivisions;
    state.vMin = graph.vMin;
    state.vMax = graph.vMax;
    state.vDivisions = graph.vDivisions;
    for (int part = 0; part < kGraphParts; ++part) state.texts[part] = graph.text(part);
    state.autoColor = graph.autoColor;
    state.colourMap = graph.colourMap;
    return state;
}

void applyGraphState(const GraphState& state, Graph& graph) {
    graph.uMin = state.uMin;
    graph.uMax = state.uMax;
    graph.uDivisions = state.uDivisions;
    graph.vMin = state.vMin;
    graph.vMax = state.vMax;
    graph.vDivisions = state.vDivisions;
    for (int part = 0; part < kGraphParts; ++part)
        copyText(graph.text(part), Graph::textCapacity(part), state.texts[part].c_str());
    graph.autoColor = state.autoColor;
    graph.colourMap = state.colourMap;
}

bool sameGraphState(const GraphState& a, const GraphState& b) {
    return sameBits(a.uMin, b.uMin) && sameBits(a.uMax, b.uMax) &&
           sameBits(a.uDivisions, b.uDivisions) && sameBits(a.vMin, b.vMin) &&
           sameBits(a.vMax, b.vMax) && sameBits(a.vDivisions, b.vDivisions) && a.texts == b.texts &&
           a.autoColor == b.autoColor && sameColourMap(a.colourMap, b.colourMap);
}

bool sameParameter(const PlotParameter& a, const PlotParameter& b) {
    return a.defined == b.defined && sameBits(a.from, b.from) && sameBits(a.to, b.to) &&
           sameBits(a.steps, b.steps) && sameBits(a.value, b.value);
}

bool sameBox(const ViewBox& a, const ViewBox& b) {
    return sameBits(a.xMin, b.xMin) && sameBits(a.xMax, b.xMax) && sameBits(a.yMin, b.yMin) &&
           sameBits(a.yMax, b.yMax) && sameBits(a.zMin, b.zMin) && sameBits(a.zMax, b.zMax);
}

}  // namespace

PlotState plotStateOf(const PlotModel& model) {
    PlotState state;
    for (int g = 0; g < 2; ++g) state.graphs[g] = graphStateOf(model.graphs[g]);
    state.box = model.box;
    state.t = model.t;
    state.showGraph2 = model.showGraph2;
    state.wireframe = model.wireframe;
    return state;
}

void applyPlotState(const PlotState& state, PlotModel& model) {
    for (int g = 0; g < 2; ++g) applyGraphState(state.graphs[g], model.graphs[g]);
    model.box = state.box;
    model.t = state.t;
    model.showGraph2 = state.showGraph2;
    model.wireframe = state.wireframe;
}

bool sameColourMap(const ColourMap& a, const ColourMap& b) {
    return a.name == b.name && a.quantity == b.quantity && a.ranged == b.ranged &&
           sameBits(a.from, b.from) && sameBits(a.to, b.to);
}

bool samePlotState(const PlotState& a, const PlotState& b) {
    return sameGraphState(a.graphs[0], b.graphs[0]) && sameGraphState(a.graphs[1], b.graphs[1]) &&
           sameBox(a.box, b.box) && sameParameter(a.t, b.t) && a.showGraph2 == b.showGraph2 &&
           a.wireframe == b.wireframe;
}

}  // namespace zrt
