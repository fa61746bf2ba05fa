#pragma once
// Which edges of the view box carry the axes: three that face the eye and lie on the box's
// outline, so that their numbers stand outside the picture of the box.

#include <array>

#include "plot/plot_model.h"

namespace zrt {

struct AxisEdge {
    int axis = 0;  // 0, 1 or 2 for x, y or z
    // The edge's ends at the low and the high end of its range, in the box's own values.
    double from[3] = {};
    double to[3] = {};
    // Away from the box, square to the edge: one unit of the fitted cube in the box's values.
    double outward[3] = {};
};

// For an eye in the fitted cube: the x and y edges of the face under the eye (over it when the
// eye is below the box) on the eye's side, and the upright edge at the side corner that stands
// left in the picture.
std::array<AxisEdge, 3> axisEdges(const ViewBox& box, const double eye[3]);

}  // namespace zrt
