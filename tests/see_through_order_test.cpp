#include "plot/see_through_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "plot/mesh.h"
#include "tests/support/model_setup.h"

using namespace zrt;

namespace {

using Triangle = std::array<uint32_t, 3>;

// A sheet whose x and y are the grid indices of rows and columns divisions over [0, 2] and
// [0, 2] (point (j, k) at x = 2j / rows, y = 2k / columns), z = zText, in the default view box.
std::unique_ptr<PlotModel> sheet(double rows, double columns, const char* zText = "0") {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "u", "v", zText);
    setColours(*model, 0, "u/2", "v/2", "0.25");
    setGrid(*model, 0, 0, 2, rows, 0, 2, columns);
    return model;
}

void make(KeptMesh& mesh, const Graph& graph, bool wireframe = false) {
    ASSERT_TRUE(compileGraph(graph).compiles());
    ASSERT_EQ(mesh.make(graph, compileGraph(graph), drawingGrid(graph), wireframe, kKeptMeshBudget,
                        nullptr),
              MeshMaking::Made);
}

std::vector<Triangle> trianglesOf(const SeeThroughOrder& order) {
    std::vector<Triangle> all;
    for (int64_t t = 0; t < order.triangleCount(); ++t)
        all.push_back({order.triangles()[3 * t], order.triangles()[3 * t + 1],
                       order.triangles()[3 * t + 2]});
    return all;
}

// The distance from eye, in the fitted cube of the default box [-1, 1], to a triangle's middle.
double distanceOf(const KeptMesh& mesh, const Triangle& t, const double eye[3]) {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        double mean = 0;
        for (const uint32_t corner : t) mean += (&mesh.points()[corner].x)[axis];
        const double seen = mean / 3 / 2 - eye[axis];
        sum += seen * seen;
    }
    return std::sqrt(sum);
}

TEST(SeeThroughOrderTest, CellsAreCutAsStripsAreAndComeFarthestFirst) {
    const auto model = sheet(2, 2);
    KeptMesh mesh;
    make(mesh, model->graphs[0]);
    // Points 0 1 2 along row 0, 3 4 5 along row 1, 6 7 8 along row 2; each cell A B C and A C D.
    std::vector<Triangle> cut = {{0, 3, 4}, {0, 4, 1}, {1, 4, 5}, {1, 5, 2},
                                 {3, 6, 7}, {3, 7, 4}, {4, 7, 8}, {4, 8, 5}};
    std::sort(cut.begin(), cut.end());
    const double eyes[][3] = {{2, -4, 4}, {-3, 0.2, 0.5}, {0.1, 0.2, -5}, {0.5, 0.5, 0.1}};
    for (const auto& eye : eyes) {
        SeeThroughOrder order;
        ASSERT_TRUE(order.sortFor(mesh, model->box, eye, kKeptMeshBudget));
        std::vector<Triangle> drawn = trianglesOf(order);
        for (std::size_t i = 1; i < drawn.size(); ++i)
            EXPECT_GE(distanceOf(mesh, drawn[i - 1], eye), distanceOf(mesh, drawn[i], eye))
                << "triangle " << i << ", eye " << eye[0] << "," << eye[1] << "," << eye[2];
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, cut);
    }
    // From the far side of the sheet the order turns round.
    const double left[3] = {-3, 1, 0}, right[3] = {5, 1, 0};
    SeeThroughOrder fromLeft, fromRight;
    ASSERT_TRUE(fromLeft.sortFor(mesh, model->box, left, kKeptMeshBudget));
    ASSERT_TRUE(fromRight.sortFor(mesh, model->box, right, kKeptMeshBudget));
    EXPECT_EQ(trianglesOf(fromLeft).front(), (Triangle{3, 6, 7})) << "at x = 2, y = 0 first";
    EXPECT_EQ(trianglesOf(fromRight).front(), (Triangle{0, 4, 1})) << "at x = 0, y = 0 first";
}

TEST(SeeThroughOrderTest, KeepsItsOrderUntilTheEyeTheBoxOrTheMeshMoves) {
    const auto model = sheet(4, 3);
    KeptMesh mesh;
    make(mesh, model->graphs[0]);
    SeeThroughOrder order;
    const double eye[3] = {2, -4, 4};
    ASSERT_TRUE(order.sortFor(mesh, model->box, eye, kKeptMeshBudget));
    ASSERT_TRUE(order.sortFor(mesh, model->box, eye, kKeptMeshBudget));
    EXPECT_EQ(order.sorts(), 1);
    const double turned[3] = {2.1, -4, 4};
    ASSERT_TRUE(order.sortFor(mesh, model->box, turned, kKeptMeshBudget));
    EXPECT_EQ(order.sorts(), 2);
    // The mesh made again in its own memory, of other points: sorted again for the same eye.
    EXPECT_FALSE(order.isSortedFor(mesh, model->box, eye));
    make(mesh, model->graphs[0]);
    EXPECT_FALSE(order.isSortedFor(mesh, model->box, turned));
    ASSERT_TRUE(order.sortFor(mesh, model->box, turned, kKeptMeshBudget));
    EXPECT_EQ(order.sorts(), 3);
    ViewBox wider = model->box;
    wider.xMax = 3;
    EXPECT_FALSE(order.isSortedFor(mesh, wider, turned));
    ASSERT_TRUE(order.sortFor(mesh, wider, turned, kKeptMeshBudget));
    EXPECT_EQ(order.sorts(), 4);
}

TEST(SeeThroughOrderTest, LeavesOutTrianglesWithACornerThatIsNotANumber) {
    // Row 2 of 5 is u = 1, where z is not a number: the four cells on either side of it go.
    const auto model = sheet(4, 2, "LOG(ABS(u-1))");
    KeptMesh mesh;
    make(mesh, model->graphs[0]);
    SeeThroughOrder order;
    const double eye[3] = {2, -4, 4};
    ASSERT_TRUE(order.sortFor(mesh, model->box, eye, kKeptMeshBudget));
    EXPECT_EQ(order.triangleCount(), 8);
    for (const Triangle& t : trianglesOf(order))
        for (const uint32_t corner : t) EXPECT_NE(corner / 3, 2u) << "a corner in row 2";
}

TEST(SeeThroughOrderTest, ColoursTakeTheOpacityAndAnOrderBeyondTheBudgetIsNone) {
    const auto model = sheet(2, 2);
    const double eye[3] = {2, -4, 4};
    for (const bool wireframe : {false, true}) {
        SCOPED_TRACE(wireframe ? "wire frame" : "filled");
        KeptMesh mesh;
        make(mesh, model->graphs[0], wireframe);
        SeeThroughOrder order;
        ASSERT_TRUE(order.sortFor(mesh, model->box, eye, kKeptMeshBudget));
        // A wire frame's lines are drawn in the mesh's order: only its colours are kept.
        EXPECT_EQ(order.triangleCount(), wireframe ? 0 : 8);
        const float* own = order.colour(mesh, nullptr, 0.25f);
        for (int64_t p = 0; p < mesh.pointCount(); ++p) {
            EXPECT_EQ(own[4 * p], mesh.points()[p].red);
            EXPECT_EQ(own[4 * p + 1], mesh.points()[p].green);
            EXPECT_EQ(own[4 * p + 2], mesh.points()[p].blue);
            EXPECT_EQ(own[4 * p + 3], 0.25f);
        }
        std::vector<float> shaded(static_cast<std::size_t>(3 * mesh.pointCount()), 0.75f);
        EXPECT_EQ(order.colour(mesh, shaded.data(), 0.5f)[4 * 8 + 1], 0.75f);
        EXPECT_EQ(order.colour(mesh, shaded.data(), 0.5f)[4 * 8 + 3], 0.5f);

        const std::size_t bytes = order.bytes();
        ASSERT_GT(bytes, 0u);
        SeeThroughOrder refused;
        EXPECT_FALSE(refused.sortFor(mesh, model->box, eye, bytes - 1));
        EXPECT_EQ(refused.bytes(), 0u);
        EXPECT_TRUE(refused.sortFor(mesh, model->box, eye, bytes));
    }
}

}  // namespace
