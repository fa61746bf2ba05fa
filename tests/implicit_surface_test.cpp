#include "plot/implicit_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "expr/expression.h"
#include "plot/thread_pool.h"

using namespace zrt;

namespace {

// What a mesh is as a surface: its directed edges each once and each with its reverse (closed and
// consistently oriented), its Euler characteristic and the volume it encloses.
struct Shape {
    bool closed = true;
    int64_t euler = 0;
    double volume = 0;
    double area = 0;
    int64_t inwardNormals = 0;  // vertex normals against their triangles' orientation
};

Shape shapeOf(const ImplicitMesh& mesh) {
    Shape shape;
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (int64_t t = 0; t < mesh.triangleCount; ++t) {
        const uint32_t* v = mesh.triangle(t);
        for (int e = 0; e < 3; ++e) ++directed[{v[e], v[(e + 1) % 3]}];
        const float* a = mesh.position(v[0]);
        const float* b = mesh.position(v[1]);
        const float* c = mesh.position(v[2]);
        const double ab[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double ac[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                             ab[0] * ac[1] - ab[1] * ac[0]};
        shape.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
        shape.volume += (double(a[0]) * n[0] + double(a[1]) * n[1] + double(a[2]) * n[2]) / 6;
        for (int corner = 0; corner < 3; ++corner) {
            const float* normal = mesh.normal(v[corner]);
            if (normal[0] * n[0] + normal[1] * n[1] + normal[2] * n[2] < 0) ++shape.inwardNormals;
        }
    }
    int64_t edges2 = 0;  // twice the edges
    for (const auto& [edge, times] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        const bool paired = reverse != directed.end();
        if (times != 1 || !paired || reverse->second != 1) shape.closed = false;
        edges2 += paired ? 1 : 2;
    }
    shape.euler = mesh.vertexCount - edges2 / 2 + mesh.triangleCount;
    return shape;
}

ImplicitMesh meshOf(const char* text, const ImplicitBox& box, double cells,
                    ThreadPool* pool = nullptr) {
    ExprProgram program;
    EXPECT_EQ(compileExpression(program, text, ExprVariables::XYZ), kExprOk) << text;
    ImplicitMesh mesh;
    EXPECT_EQ(meshImplicitSurface(program, box, cells, ExprVars{}, mesh, pool),
              ImplicitResult::Made)
        << text;
    return mesh;
}

const ImplicitBox kUnitBox{{-1, -1, -1}, {1, 1, 1}};
constexpr const char* kBall = "x*x+y*y+z*z-0.64";

TEST(ImplicitSurface, BallIsClosedWithItsVolume) {
    const double volume = 4.0 / 3 * std::numbers::pi * 0.8 * 0.8 * 0.8;
    for (const auto& [cells, tolerance] : {std::pair{64.0, 0.01}, std::pair{128.0, 0.003}}) {
        const ImplicitMesh mesh = meshOf(kBall, kUnitBox, cells);
        const Shape shape = shapeOf(mesh);
        EXPECT_TRUE(shape.closed) << cells;
        EXPECT_TRUE(mesh.closed) << cells;
        EXPECT_EQ(shape.euler, 2) << cells;
        EXPECT_NEAR(shape.volume / volume, 1, tolerance) << cells;
        EXPECT_EQ(shape.inwardNormals, 0) << cells;
        // Normals point where F grows: out of the ball.
        for (int64_t v = 0; v < mesh.vertexCount; ++v) {
            const float* p = mesh.position(v);
            const float* n = mesh.normal(v);
            EXPECT_NEAR(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 0.8, 0.01) << cells;
            if (HasFailure()) return;
        }
    }
}

// Two handles: thin tubes whose faces alternate in sign where the lattice meets them awkwardly.
TEST(ImplicitSurface, DoubleTorusIsClosedWithTwoHandles) {
    const ImplicitBox box{{-0.5, -1, -0.3}, {2.5, 1, 0.3}};
    for (const double cells : {64.0, 100.0, 200.0}) {
        const Shape shape = shapeOf(meshOf("(x*(x-1)^2*(x-2)+y*y)^2+z*z-0.01", box, cells));
        EXPECT_TRUE(shape.closed) << cells;
        EXPECT_EQ(shape.euler, -2) << cells;
        EXPECT_GT(shape.volume, 0) << cells;
    }
}

// A gyroid and noise cut off by a ball: closed surfaces whose coarse lattice meets many faces
// with corners of alternating sign, which both cells of such a face must cut alike, and cells of
// every kind, some of whose loops meet one face twice.
TEST(ImplicitSurface, AlternatingFacesAreCutAlikeByBothCells) {
    const ImplicitBox box{{-3.2, -3.2, -3.2}, {3.2, 3.2, 3.2}};
    const char* const texts[] = {
        "LGER(SIN(x)*COS(y)+SIN(y)*COS(z)+SIN(z)*COS(x),x*x+y*y+z*z-9)",
        "LGER(RND(x*1013+y*3037+z*7057)-0.5,x*x+y*y+z*z-9)",
        "LGER(RND(x*2111-y*5003+z*977)-0.3,x*x+y*y+z*z-8)",
    };
    for (const char* text : texts) {
        for (const double cells : {12.0, 17.0, 24.0, 40.0}) {
            const Shape shape = shapeOf(meshOf(text, box, cells));
            EXPECT_TRUE(shape.closed) << text << " at " << cells;
        }
    }
}

// One column of cells whose faces across z alternate: the saddle value s of F decides whether
// the cut keeps the outside corners (1, 0) and (0, 1) together (s above 0: the sheets cut off
// the inside corners (0, 0) and (1, 1)) or apart.
TEST(ImplicitSurface, AlternatingFaceFollowsItsSaddle) {
    const ImplicitBox box{{0, 0, 0}, {1, 1, 2}};
    for (const char* saddle : {"0.1", "-0.1", "0.9", "-0.9"}) {
        const std::string text = "-4*(x-0.5)*(y-0.5)+(" + std::string(saddle) + ")";
        const ImplicitMesh mesh = meshOf(text.c_str(), box, 2);
        ASSERT_EQ(mesh.triangleCount, 8) << text;
        const bool joined = saddle[0] != '-';
        for (int64_t t = 0; t < mesh.triangleCount; ++t) {
            // Which side of the diagonal through the corners a sheet cuts off its vertices lie.
            int sides = 0;
            for (int c = 0; c < 3; ++c) {
                const float* p = mesh.position(mesh.triangle(t)[c]);
                const float across = joined ? p[0] + p[1] - 1 : p[0] - p[1];
                sides |= across < 0 ? 1 : 2;
            }
            EXPECT_NE(sides, 3) << text << ", triangle " << t;
        }
    }
}

// Where F is not a number counts as outside: no surface at the edge of where F is defined, the
// same mesh as where F is defined everywhere, and nothing where F is nowhere a number.
TEST(ImplicitSurface, PointsWhereFIsNoNumberAreOutside) {
    const ImplicitMesh plain = meshOf(kBall, kUnitBox, 32);
    const ImplicitMesh cut = meshOf("x*x+y*y+z*z-0.64+SQR(0.81-(x*x+y*y+z*z))*0", kUnitBox, 32);
    ASSERT_EQ(cut.vertexCount, plain.vertexCount);
    ASSERT_EQ(cut.triangleCount, plain.triangleCount);
    EXPECT_EQ(std::memcmp(cut.triangle(0), plain.triangle(0), 12 * plain.triangleCount), 0);
    EXPECT_EQ(std::memcmp(cut.position(0), plain.position(0), 12 * plain.vertexCount), 0);
    // No number within the radius 0.5 and -1 beyond it: a ball's surface alone, closed and
    // facing into the ball, where F is outside.
    const Shape hollow = shapeOf(meshOf("SQR(x*x+y*y+z*z-0.25)*0-1", kUnitBox, 32));
    EXPECT_TRUE(hollow.closed);
    EXPECT_EQ(hollow.euler, 2);
    EXPECT_NEAR(hollow.volume / (4.0 / 3 * std::numbers::pi * 0.125), -1, 0.05);
    EXPECT_EQ(meshOf("SQR(-1)", kUnitBox, 16).triangleCount, 0);
}

// A surface that leaves the box is open only where it meets the box's faces.
TEST(ImplicitSurface, SurfaceLeavingTheBoxIsOpenOnlyAtTheBox) {
    const ImplicitMesh mesh = meshOf("z-0.3*x", kUnitBox, 20);
    const Shape shape = shapeOf(mesh);
    EXPECT_FALSE(shape.closed);
    EXPECT_FALSE(mesh.closed);
    EXPECT_NEAR(shape.area, 4 * std::sqrt(1 + 0.09), 1e-4);
    EXPECT_EQ(shape.euler, 1);  // a disc
}

TEST(ImplicitSurface, SameMeshWhateverThePool) {
    ThreadPool pool(4);
    const ImplicitBox box{{-3.2, -3.2, -3.2}, {3.2, 3.2, 3.2}};
    const char* gyroid = "SIN(x)*COS(y)+SIN(y)*COS(z)+SIN(z)*COS(x)";
    const ImplicitMesh alone = meshOf(gyroid, box, 48);
    const ImplicitMesh shared = meshOf(gyroid, box, 48, &pool);
    ASSERT_EQ(alone.vertexCount, shared.vertexCount);
    ASSERT_EQ(alone.triangleCount, shared.triangleCount);
    EXPECT_EQ(std::memcmp(alone.position(0), shared.position(0), 12 * alone.vertexCount), 0);
    EXPECT_EQ(std::memcmp(alone.normal(0), shared.normal(0), 12 * alone.vertexCount), 0);
    EXPECT_EQ(std::memcmp(alone.triangle(0), shared.triangle(0), 12 * alone.triangleCount), 0);
}

TEST(ImplicitSurface, LatticeFollowsTheBoxAndRefusesWhatCannotBeSampled) {
    ImplicitLattice lattice;
    ASSERT_EQ(implicitLatticeOf({{-0.5, -1, -0.3}, {2.5, 1, 0.3}}, 64, lattice),
              ImplicitResult::Made);
    EXPECT_EQ(lattice.cells[0], 64);
    EXPECT_EQ(lattice.cells[1], 43);
    EXPECT_EQ(lattice.cells[2], 13);
    ASSERT_EQ(implicitLatticeOf({{0, 0, 0}, {1, 1, 1e-6}}, 2, lattice), ImplicitResult::Made);
    EXPECT_EQ(lattice.cells[2], 1);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Refusal {
        ImplicitBox box;
        double cells;
        ImplicitResult result;
    };
    const Refusal refusals[] = {
        {kUnitBox, 1, ImplicitResult::BadCells},
        {kUnitBox, 1025, ImplicitResult::BadCells},
        {kUnitBox, 1e300, ImplicitResult::BadCells},
        {kUnitBox, 10.5, ImplicitResult::BadCells},
        {kUnitBox, kNaN, ImplicitResult::BadCells},
        {{{-1, 1, -1}, {1, 1, 1}}, 10, ImplicitResult::BadBox},
        {{{-1, 1, -1}, {1, -1, 1}}, 10, ImplicitResult::BadBox},
        {{{-1, -1, -kInf}, {1, 1, 1}}, 10, ImplicitResult::BadBox},
        {{{-1, -1, kNaN}, {1, 1, 1}}, 10, ImplicitResult::BadBox},
        {{{-1e308, -1, -1}, {1e308, 1, 1}}, 10, ImplicitResult::BadBox},
    };
    ExprProgram program;
    ASSERT_EQ(compileExpression(program, kBall, ExprVariables::XYZ), kExprOk);
    for (const Refusal& r : refusals) {
        ImplicitMesh mesh = meshOf(kBall, kUnitBox, 4);
        const int64_t before = mesh.triangleCount;
        EXPECT_EQ(meshImplicitSurface(program, r.box, r.cells, ExprVars{}, mesh), r.result)
            << r.cells;
        EXPECT_EQ(mesh.triangleCount, before) << "a refusal keeps the mesh";
    }
    // The samples count against the budget: 33^3 of them.
    ImplicitMesh mesh;
    EXPECT_EQ(
        meshImplicitSurface(program, kUnitBox, 32, ExprVars{}, mesh, nullptr, 33 * 33 * 33 - 1),
        ImplicitResult::TooLarge);
    EXPECT_EQ(meshImplicitSurface(program, kUnitBox, 32, ExprVars{}, mesh, nullptr, 33 * 33 * 33),
              ImplicitResult::Made);
}

// t and the named parameters are read from the fixed table: a ball of radius t.
TEST(ImplicitSurface, ParametersComeFromTheFixedValues) {
    ExprProgram program;
    ASSERT_EQ(
        compileExpression(program, "x*x+y*y+z*z-t*t*a", ExprVariables::UVT.with('a').inSpace()),
        kExprOk);
    ExprVars fixed{};
    fixed[kExprVarT] = 0.5;
    fixed[exprNamedVar('a')] = 2;
    ImplicitMesh mesh;
    ASSERT_EQ(meshImplicitSurface(program, kUnitBox, 64, fixed, mesh), ImplicitResult::Made);
    const double radius = 0.5 * std::sqrt(2.0);
    EXPECT_NEAR(shapeOf(mesh).volume / (4.0 / 3 * std::numbers::pi * radius * radius * radius), 1,
                0.01);
}

}  // namespace
