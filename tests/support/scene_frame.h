#pragma once
// A frame as the window draws one, for tests of the drawing pass: the graphs compiled, the pass
// through a renderer, and what it leaves to the model applied.

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/scene.h"

namespace zrt {

// The drawing pass, or the view's paint, with a settings dialog open over it or not.
enum class FrameKind { Scene, View, ViewUnderDialog };

inline SceneResult drawFrame(SceneRenderer& renderer, PlotModel& model, SceneTarget& target,
                             Prompts& prompts, FrameKind kind = FrameKind::Scene) {
    const CompiledPlot compiled = compilePlot(model);
    const SceneReport report =
        kind == FrameKind::Scene
            ? renderer.drawScene(model, compiled, target)
            : renderer.drawView(model, compiled, target, {}, kind == FrameKind::ViewUnderDialog);
    applyWalkEffects(model, report.effects, prompts);
    return report.result;
}

}  // namespace zrt
