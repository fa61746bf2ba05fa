#include "plot/weld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "plot/grid_normals.h"
#include "plot/mesh.h"
#include "tests/support/model_setup.h"

using namespace zrt;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Surface {
    const char* name;
    const char* x;
    const char* y;
    const char* z;
    double uMin, uMax, U, vMin, vMax, V;
};

// The surfaces of the examples, with their five-digit ranges, and the same with exact ones.
const Surface kTorus{"torus",           "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)", 0,
                     6.28319,           48,                  0,                   6.28319,  32};
const Surface kExactTorus{"exact torus",     "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)",
                          0,                 kTwoPi,              48,                  0,
                          kTwoPi,            32};
const Surface kSphere{"sphere", "COS(u)*COS(v)", "SIN(u)*COS(v)", "SIN(v)", 0, 6.28319, 48,
                      -1.5708,  1.5708,          32};
const Surface kExactSphere{"exact sphere", "COS(u)*COS(v)", "SIN(u)*COS(v)",
                           "SIN(v)",       0,               kTwoPi,
                           48,             -kTwoPi / 4,     kTwoPi / 4,
                           32};

// A surface's graph with its texts compiled.
struct CompiledSurface {
    Graph graph;
    CompiledGraph programs;
};

CompiledSurface compiled(const Surface& s) {
    PlotModel model;
    setSurface(model, 0, s.x, s.y, s.z);
    setGrid(model, 0, s.uMin, s.uMax, s.U, s.vMin, s.vMax, s.V);
    CompiledSurface surface{model.graphs[0], compileGraph(model.graphs[0])};
    EXPECT_TRUE(surface.programs.surfaceCompiles()) << s.name;
    return surface;
}

GridWeld weldOfSurface(const Surface& s) {
    const CompiledSurface c = compiled(s);
    return weldOf(evaluateGridFrame(c.programs, wholeGrid(c.graph)));
}

std::string describe(const GridWeld& w) {
    std::string text;
    if (w.rowsClose) text += " rows close";
    if (w.columnsClose) text += " columns close";
    const char* poles[4] = {" pole first row", " pole last row", " pole first column",
                            " pole last column"};
    for (int e = 0; e < 4; ++e) {
        if (w.pole[e]) text += poles[e];
    }
    if (w.isClosed()) text += " closed";
    return text;
}

TEST(Weld, SeamsAndPolesOfSurfaces) {
    const struct {
        Surface surface;
        const char* expected;
    } cases[] = {
        {kTorus, " rows close columns close closed"},
        {kExactTorus, " rows close columns close closed"},
        {kSphere, " rows close pole first column pole last column closed"},
        {kExactSphere, " rows close pole first column pole last column closed"},
        // The same sphere with u and v swapped: its poles are rows.
        {{"sphere by rows", "COS(v)*COS(u)", "SIN(v)*COS(u)", "SIN(u)", -1.5708, 1.5708, 32, 0,
          6.28319, 48},
         " columns close pole first row pole last row closed"},
        // A disc: one pole, the rim open.
        {{"disc", "u*COS(v)", "u*SIN(v)", "0", 0, 1, 8, 0, 6.28319, 24},
         " columns close pole first row"},
        {{"saddle", "u", "v", "u*u-v*v", -1, 1, 40, -1, 1, 40}, ""},
        // A torus cut short by a tenth of a cell does not close.
        {{"open torus", "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)", 0,
          kTwoPi * (1 - 0.1 / 48), 48, 0, kTwoPi, 32},
         " columns close"},
        // Far more divisions: the five-digit seam still closes.
        {{"fine torus", "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)", 0, 6.28319, 4000, 0,
          6.28319, 3000},
         " rows close columns close closed"},
        // A surface undefined along its seam closes where both sides are undefined alike.
        {{"cut cylinder", "COS(u)", "SIN(u)", "v/SQR(v*v-0.25)", 0, 6.28319, 24, -1, 1, 8},
         " rows close"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(weldOfSurface(c.surface)), c.expected) << c.surface.name;
    }
}

// A cylinder that closes only when t is 1: the weld is found at the value of t the walk uses.
TEST(Weld, SeamsAtTheValueOfT) {
    PlotModel model;
    setSurface(model, 0, "COS(u*t)", "SIN(u*t)", "v");
    setGrid(model, 0, 0, 6.28319, 48, 0, 1, 4);
    const Graph& graph = model.graphs[0];
    const CompiledGraph programs = compileGraph(graph, ExprVariables::UVT);
    ASSERT_TRUE(programs.surfaceCompiles());
    EXPECT_TRUE(weldOf(evaluateGridFrame(programs, wholeGrid(graph, 1))).rowsClose);
    EXPECT_FALSE(weldOf(evaluateGridFrame(programs, wholeGrid(graph, 0.5))).rowsClose);
}

TEST(Weld, CanonicalPointsOfASphere) {
    const GridWeld w = weldOfSurface(kSphere);  // 49 rows, 33 columns
    EXPECT_EQ(w.canonical(48, 5), (GridPointIndex{0, 5}));   // the seam
    EXPECT_EQ(w.canonical(17, 0), (GridPointIndex{0, 0}));   // the south pole
    EXPECT_EQ(w.canonical(48, 32), (GridPointIndex{0, 32}));  // the north pole, across the seam
    EXPECT_EQ(w.canonical(17, 5), (GridPointIndex{17, 5}));
    GridPointIndex partners[3];
    ASSERT_EQ(w.seamPartners({0, 5}, partners), 1);
    EXPECT_EQ(partners[0], (GridPointIndex{48, 5}));
    EXPECT_EQ(w.seamPartners({17, 5}, partners), 0);

    const GridWeld torus = weldOfSurface(kTorus);
    ASSERT_EQ(torus.seamPartners({0, 0}, partners), 3);
    EXPECT_EQ(partners[2], (GridPointIndex{48, 32}));
    EXPECT_EQ(torus.canonical(48, 32), (GridPointIndex{0, 0}));
}

// Positions of a whole grid evaluated at once, as a kept mesh would hold them.
struct WholeGrid {
    const CompiledGraph& programs;
    MeshGrid grid;
    bool operator()(int64_t j, int64_t k, double out[3]) const {
        SurfaceEvaluator surface(programs, grid.fixed());
        MeshPoint p{};
        surface.evaluate(gridValue(grid.uMin, grid.uMax, grid.uDivisions, j),
                         gridValue(grid.vMin, grid.vMax, grid.vDivisions, k), p);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
};

double degreesBetween(const double a[3], const double b[3]) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::fmin(1.0, dot)) * 180 / std::numbers::pi;
}

TEST(GridNormals, SeamPointsHaveTheNormalOfBothSides) {
    for (const Surface& s : {kTorus, kExactTorus}) {
        const CompiledSurface c = compiled(s);
        const Graph& graph = c.graph;
        const CompiledGraph& programs = c.programs;
        const MeshGrid grid = wholeGrid(graph);
        const GridFrame frame = evaluateGridFrame(programs, grid);
        const GridWeld weld = weldOf(frame);
        const PoleNormals poles(weld, frame);
        const WholeGrid positions{programs, grid};
        for (int64_t k = 0; k <= 32; k += 4) {
            const double v = gridValue(grid.vMin, grid.vMax, grid.vDivisions, k);
            // Outward from the tube's centre circle at u = 0.
            const double exact[3] = {std::cos(v), 0, std::sin(v)};
            double first[3], last[3], interior[3];
            weldedNormal(weld, poles, positions, 0, k, first);
            weldedNormal(weld, poles, positions, 48, k, last);
            weldedNormal(weld, poles, positions, 12, k, interior);
            // One side alone would be some 7 degrees off.
            EXPECT_LT(degreesBetween(first, exact), 0.5) << s.name << " k " << k;
            for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i], last[i]) << s.name << " k " << k;
            // A row inside the grid a quarter turn on has the same normal turned about z.
            const double turned[3] = {interior[1], -interior[0], interior[2]};
            EXPECT_LT(degreesBetween(first, turned), 0.01) << s.name << " k " << k;
        }
    }
}

TEST(GridNormals, APoleHasOneNormalAlongItsAxis) {
    const CompiledSurface c = compiled(kSphere);
    const Graph& graph = c.graph;
    const CompiledGraph& programs = c.programs;
    const MeshGrid grid = wholeGrid(graph);
    const GridFrame frame = evaluateGridFrame(programs, grid);
    const GridWeld weld = weldOf(frame);
    const PoleNormals poles(weld, frame);
    const WholeGrid positions{programs, grid};
    const double south[3] = {0, 0, -1};
    const double north[3] = {0, 0, 1};
    for (int64_t j : {0, 7, 31, 48}) {
        double n[3];
        weldedNormal(weld, poles, positions, j, 0, n);
        EXPECT_LT(degreesBetween(n, south), 1e-3) << "row " << j;
        weldedNormal(weld, poles, positions, j, 32, n);
        EXPECT_LT(degreesBetween(n, north), 1e-3) << "row " << j;
    }
    // Next to the pole, the cells that collapse add nothing, and the normal points outward.
    double n[3];
    weldedNormal(weld, poles, positions, 0, 1, n);
    const double v = gridValue(grid.vMin, grid.vMax, grid.vDivisions, 1);
    const double exact[3] = {std::cos(v), 0, std::sin(v)};
    EXPECT_LT(degreesBetween(n, exact), 1.0);
}

TEST(GridNormals, ReadOnlyTheFrameAndTheNeighbouringRows) {
    const CompiledSurface c = compiled(kSphere);
    const Graph& graph = c.graph;
    const CompiledGraph& programs = c.programs;
    const MeshGrid grid = wholeGrid(graph);
    const GridFrame frame = evaluateGridFrame(programs, grid);
    const GridWeld weld = weldOf(frame);
    const PoleNormals poles(weld, frame);
    const WholeGrid whole{programs, grid};
    for (int64_t j : {0, 1, 20, 47, 48}) {
        const auto limited = [&](int64_t row, int64_t k, double out[3]) {
            EXPECT_TRUE(frame.holds(row, k) || std::abs(row - j) <= 1)
                << "row " << j << " read (" << row << "," << k << ")";
            return whole(row, k, out);
        };
        for (int64_t k = 0; k <= 32; ++k) {
            double n[3];
            weldedNormal(weld, poles, limited, j, k, n);
        }
    }
}

TEST(GridNormals, UndefinedAndFlatPlaces) {
    // A triangle with an undefined corner adds nothing; a point with no triangle has no normal.
    PlotModel model;
    setSurface(model, 0, "u", "v", "SQR(1-u*u)");
    setGrid(model, 0, -2, 2, 4, 0, 1, 2);
    const Graph& graph = model.graphs[0];
    const CompiledGraph programs = compileGraph(graph);
    ASSERT_TRUE(programs.surfaceCompiles());
    const MeshGrid grid = wholeGrid(graph);
    const GridFrame frame = evaluateGridFrame(programs, grid);
    const GridWeld weld = weldOf(frame);
    const PoleNormals poles(weld, frame);
    const WholeGrid positions{programs, grid};
    double n[3];
    weldedNormal(weld, poles, positions, 0, 0, n);  // u = -2: undefined
    EXPECT_EQ(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0);
    weldedNormal(weld, poles, positions, 2, 1, n);  // u = 0, the top of the arch
    const double up[3] = {0, 0, 1};
    EXPECT_LT(degreesBetween(n, up), 1e-9);
}

}  // namespace
