#pragma once
// A frame as the window draws one, for tests of the drawing pass: the graphs compiled, the pass
// through a renderer, and what it leaves to the model applied.

#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "render/scene.h"

namespace zrt {

enum class FrameKind { Scene, View };

inline SceneResult drawFrame(SceneRenderer& renderer, PlotModel& model, SceneTarget& target,
                             Prompts& prompts, FrameKind kind = FrameKind::Scene) {
    const SceneGraphs graphs = compileSceneGraphs(model);
    const SceneReport report = kind == FrameKind::Scene ? renderer.drawScene(model, graphs, target)
                                                        : renderer.drawView(model, graphs, target);
    applyWalkEffects(model, report.effects, prompts);
    return report.result;
}

}  // namespace zrt
