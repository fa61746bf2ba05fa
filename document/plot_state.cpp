/*
 * Copies a plot's stored state out of and into a model with the camera set aside, and compares
 * states through the settings text that writeSettings gives.
 */
#include "document/plot_state.h"

#include <sstream>
#include <string>
#include <utility>

#include "io/settings_file.h"

namespace zrt {

namespace {

std::string writtenForm(const PlotModel& model) {
    std::ostringstream out;
    writeSettings(out, model);
    return out.str();
}

}  // namespace

bool PlotState::operator==(const PlotState& other) const {
    return writtenForm(model) == writtenForm(other.model);
}

PlotState plotStateOf(const PlotModel& model) {
    PlotState state{model};
    state.model.camera = Camera{};
    return state;
}

void applyPlotState(const PlotState& state, PlotModel& model) {
    // Assigning the whole model replaces its camera too, so it is kept here first.
    Camera camera = std::move(model.camera);
    model = state.model;
    model.camera = std::move(camera);
}

}  // namespace zrt
