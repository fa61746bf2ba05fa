#pragma once
// The one owner of a plot: the window's document, or a zrt-cli command's. Whatever draws or
// writes the plot only reads it and hands back what it leaves to the model (WalkEffects); the
// owner alone applies that.

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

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

// A model owned without a document, as a command of zrt-cli owns the plot it read: compiled when
// made and when told, what drawing or writing it leaves applied to it, a lack of memory told
// through prompts. The model and prompts must outlive it.
class ModelOwner : public PlotOwner {
  public:
    ModelOwner(PlotModel& model, Prompts& prompts)
        : m_model(model), m_prompts(prompts), m_compiled(compilePlot(model)) {}

    // The model to set up further (the camera, the wire frame); compile follows a change of its
    // texts.
    PlotModel& setUp() { return m_model; }
    void compile() { m_compiled = compilePlot(m_model); }

    const PlotModel& model() const override { return m_model; }
    const CompiledPlot& compiled() const override { return m_compiled; }
    Camera& camera() override { return m_model.camera; }
    void applyWalkEffects(const WalkEffects& effects) override {
        zrt::applyWalkEffects(m_model, effects, m_prompts);
    }

  private:
    PlotModel& m_model;
    Prompts& m_prompts;
    CompiledPlot m_compiled;
};

}  // namespace zrt
