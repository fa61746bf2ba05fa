#pragma once
// Fitting the view box to the surfaces: the box that holds the finite points of the graphs a
// drawing pass draws, with a margin, so that a new surface fills the view instead of sitting in a
// box left from the last one.

#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "plot/point_extent.h"

namespace zrt {

class ThreadPool;

// Each range fitted to its own extent, or all three as long as the longest, so that a sphere
// looks round.
enum class ViewBoxScale { PerAxis, Equal };

enum class ViewBoxFitStatus {
    Fitted,
    Graph1Fails,    // graph 1 does not compile, so nothing is drawn
    NoFinitePoint,  // the drawn graphs have no point with finite x, y and z
    OutOfMemory,    // the row buffer of a walk could not be had
    TooLarge,       // the extent has no finite length or middle
};

struct ViewBoxFit {
    ViewBoxFitStatus status = ViewBoxFitStatus::Fitted;
    ViewBox box;  // the fitted box when Fitted, else the model's box unchanged
};

// Each range grows by this fraction of its length at both ends.
constexpr double kViewBoxMargin = 0.05;
// A range shorter than this fraction of the longest counts as flat (a plane's thickness).
constexpr double kFlatRangeFraction = 1e-9;

// The box around a non-empty extent: the margin at both ends of each range; a flat range as long
// as the longest, and all three, for a single point, 2 long (or twice its largest coordinate).
// TooLarge, with no box to use, when a length or a middle of the box is not finite.
ViewBoxFit boxAroundExtent(const PointExtent& extent, ViewBoxScale scale);

// Walks the drawing grid of each graph that a picture of model draws on pool and fits the box
// to their finite points. The model's box is left to the caller.
ViewBoxFit fitViewBox(const PlotModel& model, const CompiledPlot& compiled, ViewBoxScale scale,
                      ThreadPool* pool = nullptr);

// What the user is told when the box is left as it is; nullptr for Fitted.
const char* viewBoxFitMessage(ViewBoxFitStatus status);

constexpr const char* kFitGraph1FailsMessage =
    "Graph 1 has an expression error; the view box is left as it is.";
constexpr const char* kFitNoFinitePointMessage =
    "The surfaces have no finite point; the view box is left as it is.";
constexpr const char* kFitTooLargeMessage =
    "The surfaces reach too far for a view box; the view box is left as it is.";

}  // namespace zrt
