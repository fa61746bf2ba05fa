#pragma once
// The one owner of a plot: the window's document, or a zrt-cli command's. Whatever draws or
// writes the plot only reads it and hands back what it leaves to the model (WalkEffects); the
// owner alone applies that.

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

class PlotOwner {
  public:
    virtual ~PlotOwner() = default;
    virtual const PlotModel& model() const = 0;
    // The texts as compiled when what the file stores last changed.
    virtual const CompiledPlot& compiled() const = 0;
    // The camera, which moves without changing what the file stores.
    virtual Camera& camera() = 0;
    // Keeps what a drawing or a writer left to the model (see applyWalkEffects in mesh.h),
    // telling the user of a lack of memory.
    virtual void applyWalkEffects(const WalkEffects& effects) = 0;
};

}  // namespace zrt
