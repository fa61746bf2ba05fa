#pragma once
// A test's model as its owner: compiled when made (and again when told), what drawing or writing
// it leaves applied to it as the window's document applies it.

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/plot_owner.h"
#include "plot/prompts.h"

namespace zrt {

class ModelOwner : public PlotOwner {
  public:
    // Owns model, which must outlive it, telling prompts of a lack of memory.
    ModelOwner(PlotModel& model, Prompts& prompts)
        : m_model(model), m_prompts(prompts), m_compiled(compilePlot(model)) {}

    // After a change of the model's texts.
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
