#pragma once
// A writer's or a drawing's report applied to the model as its owner applies it, for tests that
// look at the model afterwards.

#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

// Applies report's effects to model, telling prompts, and gives report's result.
template <typename Report>
auto applied(const Report& report, PlotModel& model, Prompts& prompts) {
    applyWalkEffects(model, report.effects, prompts);
    return report.result;
}

}  // namespace zrt
