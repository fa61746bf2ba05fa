#include "document/plot_state.h"

#include <utility>

namespace zrt {

PlotState plotStateOf(const PlotModel& model) {
    PlotState state{model};
    state.model.camera = Camera{};
    return state;
}

void applyPlotState(const PlotState& state, PlotModel& model) {
    Camera camera = std::move(model.camera);
    model = state.model;
    model.camera = std::move(camera);
}

}  // namespace zrt
