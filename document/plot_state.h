#pragma once
// What an undo step puts back: everything a plot stores except the camera, without the compiled
// programs, so that a step costs a few kilobytes however long the history grows.

#include <array>
#include <string>

#include "plot/plot_model.h"

namespace zrt {

struct GraphState {
    double uMin = 0, uMax = 1, uDivisions = 10;
    double vMin = 0, vMax = 1, vDivisions = 10;
    std::array<std::string, kGraphParts> texts;
    decltype(Graph::autoColor) autoColor{};
    ColourMap colourMap;
};

struct PlotState {
    std::array<GraphState, 2> graphs;
    ViewBox box;
    PlotParameter t;
    decltype(PlotModel::showGraph2) showGraph2{};
    decltype(PlotModel::wireframe) wireframe{};
};

// The state model stores now.
PlotState plotStateOf(const PlotModel& model);
// Stores state into model; the camera, the programs and the flags of the window stay.
void applyPlotState(const PlotState& state, PlotModel& model);
// Whether a and b would write the same file for the same camera: numbers compare by their bits,
// so that -0 and 0 differ and a NaN equals itself.
bool samePlotState(const PlotState& a, const PlotState& b);
// The same for two colour maps.
bool sameColourMap(const ColourMap& a, const ColourMap& b);

}  // namespace zrt
