#pragma once
// The plot a command of zrt-cli works on, compiled once it is set up, and the one place where
// what drawing or writing it leaves to the model is applied, as the window's document applies it.

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/plot_owner.h"
#include "plot/prompts.h"

namespace zrt {

class CommandPlot : public PlotOwner {
  public:
    // A plot telling a lack of memory through prompts, which must outlive it.
    explicit CommandPlot(Prompts& prompts) : m_prompts(prompts) {}

    // The model as the command reads it and sets it up (a file's settings, --t, --eye); compile
    // follows any change of its texts.
    PlotModel& setUp() { return m_model; }
    void compile() { m_compiled = compilePlot(m_model); }

    const PlotModel& model() const override { return m_model; }
    const CompiledPlot& compiled() const override { return m_compiled; }
    Camera& camera() override { return m_model.camera; }
    void applyWalkEffects(const WalkEffects& effects) override {
        zrt::applyWalkEffects(m_model, effects, m_prompts);
    }

  private:
    Prompts& m_prompts;
    PlotModel m_model;
    CompiledPlot m_compiled;
};

}  // namespace zrt
