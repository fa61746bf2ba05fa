#pragma once
// What an undo step puts back: everything a plot stores, which is the model less its camera (the
// camera moves without a step). The model holds texts and numbers only, so that a step costs a
// few kilobytes however long the history grows.

#include "plot/plot_model.h"

namespace zrt {

struct PlotState {
    PlotModel model;  // its camera left as a new model has it

    // Whether the two would write the same file for the same camera: numbers compare as the
    // file writes them, so that a number that is no number equals itself and -0 is not 0.
    bool operator==(const PlotState& other) const;
};

// The state model stores now.
PlotState plotStateOf(const PlotModel& model);
// Stores state into model; the camera stays.
void applyPlotState(const PlotState& state, PlotModel& model);

}  // namespace zrt
