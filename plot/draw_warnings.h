#pragma once
// The settings that make a picture show nothing, though every text compiles: the picture is
// drawn as ever, and these tell the user why it is empty.

#include <string>
#include <vector>

#include "plot/plot_model.h"

namespace zrt {

enum class DrawWarningKind {
    ViewBoxRange,  // a range of length 0, or with an end that is not finite
    Divisions,     // a division count below 1, or not a number
    Camera,        // the eye at the point it looks at (the origin), or not finite
    Scale,         // a scale of 0, or not finite
    // The parameter t, when the plot defines it: the graphs that name t draw nothing at a value
    // that is not finite, and the slider and Play t cannot step a range that is not finite or
    // has no steps.
    ParameterValue,
    ParameterRange,
    ParameterSteps,
    // An implicit graph's cells outside 2 to 1024 or not whole, or its box with a side of no
    // length or not finite: that graph is not drawn.
    ImplicitCells,
    ImplicitBox,
};

// Whether the warning is of a setting that draws nothing at all; a parameter's warnings are of
// the graphs that name it, or of its steps alone.
bool drawsNothing(DrawWarningKind kind);

struct DrawWarning {
    DrawWarningKind kind = DrawWarningKind::ViewBoxRange;
    int graph = 0;  // Divisions and the implicit graphs' warnings: the graph's index, 0 for graph 1
    int axis = 0;   // ViewBoxRange: 0, 1, 2 for x, y, z; Divisions: 0 for u, 1 for v
    // What is wrong, in the words of the settings ("the view box x range 1~1 has length 0").
    std::string text;
};

// Every setting of model that draws nothing, in the order of the settings file: the view box
// ranges, the scale, the camera, then the division counts of graph 1 and of every other graph
// that is shown (the cells and box of an implicit graph instead), then the parameter t's value,
// range and steps. Empty for a model that draws.
std::vector<DrawWarning> drawWarnings(const PlotModel& model);

}  // namespace zrt
