/*
 * Fits a view box in three stages: compile the graphs, walk their drawing grids to gather the
 * finite points, and build a box around the extent. One PointExtent collects the points of both
 * graphs, so the box holds them together. Compiling comes first because a walk needs a compiled
 * surface. The outcome travels as a status beside the box; the model's own box is only read.
 */
#include "plot/view_box_fit.h"

#include <algorithm>
#include <cmath>

#include "plot/mesh.h"

namespace zrt {

namespace {

// Gathers the finite points of walks.
class ExtentReceiver : public MeshReceiver {
  public:
    // Holds a reference, so the extent must outlive the walk, and points from an earlier walk
    // still count.
    explicit ExtentReceiver(PointExtent& extent) : m_extent(extent) {}
    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        const MeshPoint& p = rows.at(j, k);
        m_extent.add(p.x, p.y, p.z);
    }
    void rowEnd() override {}

  private:
    PointExtent& m_extent;
};

// Finite ends are not enough: 1e308 and 1.5e308 are finite, but their sum overflows. The strict
// min < max also turns away a range that rounding has closed.
bool usableRange(double min, double max) {
    return std::isfinite(min) && std::isfinite(max) && min < max && std::isfinite(max - min) &&
           std::isfinite(min + max);
}

}  // namespace

WalkResult walkExtent(const Graph& graph, const MeshGrid& grid, PointExtent& extent,
                      ThreadPool* pool) {
    ExtentReceiver receiver(extent);
    return walkGraph(graph, grid, receiver, MeshColours::Left, pool);
}

void PointExtent::add(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (empty || p[i] < min[i]) min[i] = p[i];
        if (empty || p[i] > max[i]) max[i] = p[i];
    }
    // Cleared only after all three axes; earlier, the first point's y and z would be compared with
    // the initial zeros.
    empty = false;
}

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
    // Finite ends may still be too far apart: -1e308 to 1e308 has an infinite length.
    if (!std::isfinite(longest)) return {ViewBoxFitStatus::TooLarge, {}};
    // Against the coordinates too: differences of rounding far from the origin are no extent.
    const double flatBelow = kFlatRangeFraction * std::max(longest, magnitude);
    double fitted[3];
    double longestFitted = 0;
    for (int i = 0; i < 3; ++i) {
        // A length of 2 becomes 2.2, which is 0.1 more at each end; 0 marks a flat range for the
        // loop below.
        fitted[i] = length[i] > flatBelow ? length[i] * (1 + 2 * kViewBoxMargin) : 0;
        longestFitted = std::max(longestFitted, fitted[i]);
    }
    // Every range is flat: a single point at (3, 0, 0) gets length 6, so x runs from 0 to 6.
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
        // The margin can overflow a length that was finite before it, so each finished range is
        // checked again.
        if (!usableRange(*ranges[i][0], *ranges[i][1])) return {ViewBoxFitStatus::TooLarge, {}};
    }
    return {ViewBoxFitStatus::Fitted, box};
}

ViewBoxFit fitViewBox(PlotModel& model, ViewBoxScale scale, ThreadPool* pool) {
    if (!compileGraph(model.graphs[0], model.t.variables()))
        return {ViewBoxFitStatus::Graph1Fails, model.box};
    // A hidden graph 2 is not compiled, and one that fails is left out without failing the fit.
    const bool graph2 = model.showGraph2 && compileGraph(model.graphs[1], model.t.variables());
    PointExtent extent;
    for (int g = 0; g < (graph2 ? 2 : 1); ++g) {
        const Graph& graph = model.graphs[g];
        if (walkExtent(graph, drawingGrid(graph, model.t.value), extent, pool) ==
            WalkResult::OutOfMemory)
            return {ViewBoxFitStatus::OutOfMemory, model.box};
    }
    if (extent.empty) return {ViewBoxFitStatus::NoFinitePoint, model.box};
    ViewBoxFit fit = boxAroundExtent(extent, scale);
    // A failed fit carries a default box, which must not reach the caller in place of the current
    // one.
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
    // Reached only by a value outside the enumeration, as each named status returns above.
    return nullptr;
}

}  // namespace zrt
