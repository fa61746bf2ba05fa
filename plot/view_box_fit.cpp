/*
 * Turns the points of the drawn graphs into a view box. fitViewBox gathers them into one extent,
 * from a sampled mesh for an implicit graph and from a walk of the drawing grid for another, and
 * boxAroundExtent makes three ranges of it. A failure comes back as a status beside the model's
 * own box.
 */
#include "plot/view_box_fit.h"

#include <algorithm>
#include <cmath>

#include "plot/implicit_graph.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Finite ends are not enough: from -1e308 to 1e308 the length overflows, and two ends near 1e308
// overflow in their sum.
bool usableRange(double min, double max) {
    return std::isfinite(min) && std::isfinite(max) && min < max && std::isfinite(max - min) &&
           std::isfinite(min + max);
}

}  // namespace

ViewBoxFit boxAroundExtent(const PointExtent& extent, ViewBoxScale scale) {
    double length[3], middle[3];
    double longest = 0, magnitude = 0;
    for (int i = 0; i < 3; ++i) {
        length[i] = extent.max[i] - extent.min[i];
        // Halves first: the sum of two large coordinates may overflow where their middle does not.
        middle[i] = extent.min[i] / 2 + extent.max[i] / 2;
        longest = std::max(longest, length[i]);
        magnitude = std::max({magnitude, std::fabs(extent.min[i]), std::fabs(extent.max[i])});
    }
    if (!std::isfinite(longest)) return {ViewBoxFitStatus::TooLarge, {}};
    // Against the coordinates too: differences of rounding far from the origin are no extent.
    const double flatBelow = kFlatRangeFraction * std::max(longest, magnitude);
    double fitted[3];
    double longestFitted = 0;
    // Lengths 10, 4 and 0 near the origin become 11, 4.4 and 0; the 0 marks a flat range, which
    // later takes the longest, 11.
    for (int i = 0; i < 3; ++i) {
        fitted[i] = length[i] > flatBelow ? length[i] * (1 + 2 * kViewBoxMargin) : 0;
        longestFitted = std::max(longestFitted, fitted[i]);
    }
    // All ranges are flat: a single point at (3, 0, 0) gets length 6, so x runs from 0 to 6. The
    // 1.0 keeps a point at the origin from an empty box.
    if (longestFitted == 0) longestFitted = 2 * std::max(1.0, magnitude);
    for (double& l : fitted) {
        if (l == 0 || scale == ViewBoxScale::Equal) l = longestFitted;
    }
    ViewBox box;
    double* const ranges[3][2] = {
        {&box.xMin, &box.xMax}, {&box.yMin, &box.yMax}, {&box.zMin, &box.zMax}};
    for (int i = 0; i < 3; ++i) {
        *ranges[i][0] = middle[i] - fitted[i] / 2;
        *ranges[i][1] = middle[i] + fitted[i] / 2;
        // The margin can push an end past the largest double though the length was finite, so the
        // finished ranges are tested too.
        if (!usableRange(*ranges[i][0], *ranges[i][1])) return {ViewBoxFitStatus::TooLarge, {}};
    }
    return {ViewBoxFitStatus::Fitted, box};
}

ViewBoxFit fitViewBox(const PlotModel& model, const CompiledPlot& compiled, ViewBoxScale scale,
                      ThreadPool* pool) {
    if (!compiled.draws(0)) return {ViewBoxFitStatus::Graph1Fails, model.box};
    PointExtent extent;
    for (std::size_t g = 0; g < model.graphs.size(); ++g) {
        if (!compiled.draws(static_cast<int>(g))) continue;
        const Graph& graph = model.graphs[g];
        if (compiled.graphs[g].implicit) {
            // The surface as sampled in its box, which the view box is while it has none.
            ColouredImplicitMesh made;
            if (meshImplicitGraph(graph, model, compiled.graphs[g], false, pool, made) !=
                ImplicitResult::Made)
                return {ViewBoxFitStatus::OutOfMemory, model.box};
            for (int64_t v = 0; v < made.mesh.vertexCount; ++v) {
                const float* p = made.mesh.position(v);
                extent.add(p[0], p[1], p[2]);
            }
            continue;
        }
        // The graphs share one extent, so the box holds them together; a walk that runs out of
        // memory ends the fit instead of leaving a partial box.
        if (walkExtent(graph, compiled.graphs[g], drawingGrid(model, compiled, g), extent,
                       pool) == WalkResult::OutOfMemory)
            return {ViewBoxFitStatus::OutOfMemory, model.box};
    }
    if (extent.empty) return {ViewBoxFitStatus::NoFinitePoint, model.box};
    ViewBoxFit fit = boxAroundExtent(extent, scale);
    // On TooLarge boxAroundExtent, which has no model, returns a default box.
    if (fit.status != ViewBoxFitStatus::Fitted) fit.box = model.box;
    return fit;
}

const char* viewBoxFitMessage(ViewBoxFitStatus status) {
    switch (status) {
        case ViewBoxFitStatus::Fitted: return nullptr;
        case ViewBoxFitStatus::Graph1Fails: return kFitGraph1FailsMessage;
        case ViewBoxFitStatus::NoFinitePoint: return kFitNoFinitePointMessage;
        case ViewBoxFitStatus::OutOfMemory: return kMeshOutOfMemoryMessage;
        case ViewBoxFitStatus::TooLarge: return kFitTooLargeMessage;
    }
    return nullptr;
}

}  // namespace zrt
