// The edges of the view box that carry the axes, for eyes all round the box.

#include "plot/box_axes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zrt;

namespace {

// Whether the face of the fitted cube square to axis on side (+1 or -1) is seen from eye.
bool faceSeen(const double eye[3], int axis, double side) {
    return side * eye[axis] > 0.5;
}

// The side (+1 or -1) of the fitted cube on which the edge lies along the other axis i.
double sideOf(const ViewBox& box, const AxisEdge& edge, int i) {
    const double low[3] = {std::fmin(box.xMin, box.xMax), std::fmin(box.yMin, box.yMax),
                           std::fmin(box.zMin, box.zMax)};
    return edge.from[i] == low[i] ? -1 : 1;
}

TEST(AxisEdges, EachEdgeLiesOnTheOutlineBetweenASeenAndAHiddenFace) {
    const double eyes[][3] = {{2, -4, 4},  {-3, 2, -2.5}, {4, 4, 1},    {-1, -5, 3},  {3, -1, -4},
                              {-2, -2, 2}, {0.6, 4, 3},   {4, 0.7, -2}, {-4, 3, 0.8}, {1, 1, -1}};
    const ViewBox box;
    for (const auto& eye : eyes) {
        SCOPED_TRACE(testing::Message() << eye[0] << "," << eye[1] << "," << eye[2]);
        const auto edges = axisEdges(box, eye);
        for (int axis = 0; axis < 3; ++axis) {
            const AxisEdge& edge = edges[axis];
            EXPECT_EQ(edge.axis, axis);
            int seen = 0;
            for (int i = 0; i < 3; ++i) {
                if (i == axis) continue;
                seen += faceSeen(eye, i, sideOf(box, edge, i));
                // Outward points to the edge's own sides.
                EXPECT_EQ(edge.outward[i] > 0, sideOf(box, edge, i) > 0);
            }
            EXPECT_EQ(seen, 1) << "axis " << axis;
            EXPECT_EQ(edge.outward[axis], 0);
        }
        // The x and y edges meet at the corner nearest the eye; z stands at a side corner, the
        // one left in the picture, whose right is (-eye y, eye x, 0).
        EXPECT_EQ(sideOf(box, edges[1], 0), eye[0] >= 0 ? 1 : -1);
        EXPECT_EQ(sideOf(box, edges[0], 1), eye[1] >= 0 ? 1 : -1);
        EXPECT_EQ(edges[0].from[2], edges[1].from[2]);
        EXPECT_EQ(sideOf(box, edges[0], 2), eye[2] >= 0 ? -1 : 1);
        const double cx = sideOf(box, edges[2], 0), cy = sideOf(box, edges[2], 1);
        EXPECT_NE(cx * eye[0] > 0, cy * eye[1] > 0);
        EXPECT_LT(-eye[1] * cx + eye[0] * cy, -eye[1] * -cx + eye[0] * -cy);
    }
}

TEST(AxisEdges, EdgesSpanTheBoxsOwnValues) {
    ViewBox box;
    box.xMin = 10, box.xMax = -30;  // either way round
    box.yMin = 0, box.yMax = 5;
    box.zMin = -2, box.zMax = 2;
    const double eye[3] = {2, -4, 4};
    const auto edges = axisEdges(box, eye);
    const double x[2][3] = {{-30, 0, -2}, {10, 0, -2}};
    const double y[2][3] = {{10, 0, -2}, {10, 5, -2}};
    const double z[2][3] = {{-30, 0, -2}, {-30, 0, 2}};
    const double(*expected[3])[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(edges[axis].from[i], expected[axis][0][i]) << axis << " " << i;
            EXPECT_EQ(edges[axis].to[i], expected[axis][1][i]) << axis << " " << i;
        }
    }
    // One unit of the fitted cube, in each axis's own values.
    const double d = 1 / std::sqrt(2.0);
    EXPECT_DOUBLE_EQ(edges[0].outward[1], -5 * d);
    EXPECT_DOUBLE_EQ(edges[0].outward[2], -4 * d);
    EXPECT_DOUBLE_EQ(edges[1].outward[0], 40 * d);
    EXPECT_DOUBLE_EQ(edges[2].outward[0], -40 * d);
    EXPECT_DOUBLE_EQ(edges[2].outward[1], -5 * d);
}

}  // namespace
