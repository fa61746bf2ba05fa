#include "plot/box_axes.h"

#include <algorithm>
#include <cmath>

namespace zrt {

namespace {

struct Range {
    double low, high, width;
    double at(double side) const { return side > 0 ? high : low; }
};

Range rangeOf(double a, double b) {
    return {std::min(a, b), std::max(a, b), std::fabs(b - a)};
}

}  // namespace

std::array<AxisEdge, 3> axisEdges(const ViewBox& box, const double eye[3]) {
    const Range r[3] = {rangeOf(box.xMin, box.xMax), rangeOf(box.yMin, box.yMax),
                        rangeOf(box.zMin, box.zMax)};
    const double sx = eye[0] >= 0 ? 1 : -1;
    const double sy = eye[1] >= 0 ? 1 : -1;
    const double sz = eye[2] >= 0 ? -1 : 1;
    // The picture's right is up x toward the eye, which is (-eye y, eye x, 0) for the upright
    // world axis the camera keeps; of the two side corners the one further against it is left.
    const bool firstCornerLeft = -eye[1] * sx + eye[0] * -sy < -eye[1] * -sx + eye[0] * sy;
    const double cx = firstCornerLeft ? sx : -sx;
    const double cy = firstCornerLeft ? -sy : sy;
    const double diagonal = 1 / std::sqrt(2.0);

    std::array<AxisEdge, 3> edges;
    const double sides[3][3] = {{0, sy, sz}, {sx, 0, sz}, {cx, cy, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        AxisEdge& edge = edges[axis];
        edge.axis = axis;
        for (int i = 0; i < 3; ++i) {
            const double side = sides[axis][i];
            edge.from[i] = i == axis ? r[i].low : r[i].at(side);
            edge.to[i] = i == axis ? r[i].high : r[i].at(side);
            edge.outward[i] = side * diagonal * r[i].width;
        }
    }
    return edges;
}

}  // namespace zrt
