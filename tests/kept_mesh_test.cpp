#include "plot/kept_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "tests/support/model_setup.h"

using namespace zrt;

namespace {

// A sheet whose x and y are the grid indices of a grid of 2 by 2 divisions over [0, 2], so that
// a vertex names the point it was sent for; coloured red 1, green v / 2, blue 0.
std::unique_ptr<PlotModel> indexSheet() {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "u", "v", "u*v");
    setColours(*model, 0, "2", "v/2", "-1");
    setGrid(*model, 0, 0, 2, 2, 0, 2, 2);
    EXPECT_TRUE(compileGraph(model->graphs[0]).compiles());
    return model;
}

// The mesh as text: each vertex as the row and column it was sent for, rows between bars.
std::string trace(const KeptMesh& mesh) {
    std::string text;
    for (int64_t r = 0; r < mesh.rowCount(); ++r) {
        text += "|";
        const MeshRowElements row = mesh.row(r);
        for (int32_t i = 0; i < row.count; ++i) {
            const MeshVertex& v = mesh.points()[row.first + row.indices[i]];
            text +=
                " " + std::to_string(static_cast<int>(v.x)) + std::to_string(static_cast<int>(v.y));
        }
    }
    return text;
}

MeshMaking makeWithin(KeptMesh& mesh, const Graph& graph, bool wireframe, std::size_t budget,
                      ThreadPool* pool = nullptr) {
    return mesh.make(graph, compileGraph(graph), drawingGrid(graph), wireframe, budget, pool);
}

TEST(KeptMeshTest, HoldsThePointsInTheOrderTheDrawingPassSendsThem) {
    const auto model = indexSheet();
    const Graph& graph = model->graphs[0];
    struct Case {
        bool wireframe;
        const char* expected;
    };
    const Case cases[] = {
        // Row 0 strips nothing; row j strips between rows j - 1 and j.
        {false, "|| 00 10 01 11 02 12| 10 20 11 21 12 22"},
        // The segment across rows comes before the one along the row, at every point.
        {true,
         "| 00 01 01 02"
         "| 00 10 01 11 10 11 02 12 11 12"
         "| 10 20 11 21 20 21 12 22 21 22"},
    };
    for (const Case& c : cases) {
        KeptMesh mesh;
        ASSERT_EQ(makeWithin(mesh, graph, c.wireframe, kKeptMeshBudget), MeshMaking::Made);
        EXPECT_EQ(trace(mesh), c.expected) << "wire frame " << c.wireframe;
        EXPECT_EQ(mesh.wireframe(), c.wireframe);
        // The colours the walk clamped, in single precision.
        const MeshVertex& last = mesh.points()[mesh.pointCount() - 1];
        EXPECT_EQ(last.red, 1.0f);
        EXPECT_EQ(last.green, 1.0f);
        EXPECT_EQ(last.blue, 0.0f);
        EXPECT_EQ(mesh.points()[1].green, 0.5f);
    }
}

TEST(KeptMeshTest, SizeCountsEveryPointOnceAndTheIndicesEveryRowShares) {
    struct Case {
        double u, v;
        bool wireframe;
        int64_t rows, points, indices;
    };
    const Case cases[] = {
        {2, 2, false, 3, 9, 6},
        {2, 2, true, 3, 9, 14},  // 6 across, 4 along each row, 4 along row 0
        {0, 5, false, 1, 6, 12},
        {0, 5, true, 1, 6, 32},
        {3, 0, true, 4, 4, 2},        // one column has only segments across
        {2.9995, 1, false, 4, 8, 4},  // the walk's slack takes a fourth row
        {199, 200, false, 200, 200 * 201, 402},
        {99, 301, true, 100, 100 * 302, 604 + 602 + 602},
    };
    ThreadPool pool(4);
    for (const Case& c : cases) {
        auto model = indexSheet();
        const MeshGrid grid{0, 1, c.u, 0, 1, c.v};
        const std::size_t bytes = keptMeshBytes(grid, c.wireframe);
        EXPECT_EQ(bytes, static_cast<std::size_t>(c.points) * sizeof(MeshVertex) +
                             static_cast<std::size_t>(c.indices) * sizeof(uint32_t))
            << c.u << " x " << c.v;
        for (ThreadPool* on : {static_cast<ThreadPool*>(nullptr), &pool}) {
            KeptMesh mesh;
            ASSERT_EQ(mesh.make(model->graphs[0], compileGraph(model->graphs[0]), grid, c.wireframe,
                                bytes, on),
                      MeshMaking::Made);
            EXPECT_EQ(mesh.rowCount(), c.rows);
            EXPECT_EQ(mesh.pointCount(), c.points);
            EXPECT_EQ(mesh.bytes(), bytes);
        }
    }
    // Each point once: two thirds of the 48 bytes a point took as two vertices of a strip.
    const MeshGrid large{0, 1, 1000, 0, 1, 1000};
    EXPECT_LE(keptMeshBytes(large, false) * 3, std::size_t{1001} * 1001 * 48 * 2);
}

TEST(KeptMeshTest, GridsBeyondWhatADrawCallNamesHaveNoSize) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const MeshGrid grids[] = {
        {0, 1, 1e10, 0, 1, 1},      {0, 1, 1, 0, 1, 1e10},
        {0, 1, 50000, 0, 1, 50000},  // 5e9 vertices
        {0, 1, kInf, 0, 1, 1},      {0, 1, std::nan(""), 0, 1, 1},
    };
    const auto model = indexSheet();
    for (const MeshGrid& grid : grids) {
        EXPECT_EQ(keptMeshBytes(grid, false), 0u) << grid.uDivisions << " x " << grid.vDivisions;
        KeptMesh mesh;
        EXPECT_EQ(mesh.make(model->graphs[0], compileGraph(model->graphs[0]), grid, false,
                            std::numeric_limits<std::size_t>::max(), nullptr),
                  MeshMaking::TooLarge);
        EXPECT_FALSE(mesh.isMade());
    }
}

TEST(KeptMeshTest, MeshLargerThanItsBudgetIsNotMadeAndTheOldOneIsLetGo) {
    const auto model = indexSheet();
    const Graph& graph = model->graphs[0];
    const std::size_t bytes = keptMeshBytes(drawingGrid(graph), false);
    KeptMesh mesh;
    ASSERT_EQ(makeWithin(mesh, graph, false, bytes), MeshMaking::Made);
    EXPECT_TRUE(mesh.isMadeFor(graph, drawingGrid(graph), false));

    EXPECT_EQ(makeWithin(mesh, graph, false, bytes - 1), MeshMaking::TooLarge);
    EXPECT_FALSE(mesh.isMade());
    EXPECT_FALSE(mesh.isMadeFor(graph, drawingGrid(graph), false));
    EXPECT_EQ(mesh.bytes(), 0u);
    EXPECT_EQ(mesh.points(), nullptr);

    ASSERT_EQ(makeWithin(mesh, graph, false, bytes), MeshMaking::Made);
    mesh.release();
    EXPECT_FALSE(mesh.isMade());
    EXPECT_EQ(mesh.bytes(), 0u);
}

TEST(KeptMeshTest, AnythingThatShapesTheWalkMakesTheMeshStale) {
    const auto made = indexSheet();
    KeptMesh mesh;
    ASSERT_EQ(makeWithin(mesh, made->graphs[0], false, kKeptMeshBudget), MeshMaking::Made);

    struct Case {
        const char* what;
        std::function<void(Graph&)> change;
        bool stale;
    };
    const Case cases[] = {
        {"nothing", [](Graph&) {}, false},
        {"X", [](Graph& g) { copyText(g.xText, kSurfaceTextCapacity, "u+0"); }, true},
        {"Y", [](Graph& g) { copyText(g.yText, kSurfaceTextCapacity, "v*1"); }, true},
        {"Z", [](Graph& g) { copyText(g.zText, kSurfaceTextCapacity, "v*u"); }, true},
        {"red", [](Graph& g) { copyText(g.redText, kColourTextCapacity, "1"); }, true},
        {"green", [](Graph& g) { copyText(g.greenText, kColourTextCapacity, "v"); }, true},
        {"blue", [](Graph& g) { copyText(g.blueText, kColourTextCapacity, "0"); }, true},
        {"colouring", [](Graph& g) { g.autoColor = true; }, true},
        {"u min", [](Graph& g) { g.uMin = -0.0; }, true},
        {"u max", [](Graph& g) { g.uMax = 3; }, true},
        {"u divisions", [](Graph& g) { g.uDivisions = 3; }, true},
        {"v min", [](Graph& g) { g.vMin = 1; }, true},
        {"v max", [](Graph& g) { g.vMax = 2.5; }, true},
        {"v divisions", [](Graph& g) { g.vDivisions = 4; }, true},
        // The walk sees neither a text's bytes past its end nor divisions before they are whole.
        {"bytes past Z's end", [](Graph& g) { g.zText[900] = 'x'; }, false},
        {"u divisions normalised", [](Graph& g) { g.uDivisions = 2.7; }, false},
    };
    for (const Case& c : cases) {
        auto model = indexSheet();
        c.change(model->graphs[0]);
        const Graph& graph = model->graphs[0];
        EXPECT_EQ(!mesh.isMadeFor(graph, drawingGrid(graph), false), c.stale) << c.what;
    }
    const Graph& same = made->graphs[0];
    EXPECT_FALSE(mesh.isMadeFor(same, drawingGrid(same), true)) << "wire frame";
    EXPECT_FALSE(mesh.isMadeFor(same, drawingGrid(same, 0.5), false)) << "t";
    EXPECT_FALSE(mesh.isMadeFor(same, drawingGrid(same, -0.0), false)) << "t of -0";
    // A named parameter counts only where the graph's texts name it.
    auto named = indexSheet();
    named->named = {{'a', {true, 0, 1, 10, 0.5}}};
    EXPECT_TRUE(mesh.isMadeFor(same, drawingGrid(same, *named), false)) << "a not named";
    named->named[0].range.value = 0.75;
    EXPECT_TRUE(mesh.isMadeFor(same, drawingGrid(same, *named), false)) << "a moved, not named";
    Graph inA = same;
    copyText(inA.greenText, kColourTextCapacity, "v/2+0*a");
    ASSERT_EQ(mesh.make(inA, compileGraph(inA, plotVariables(*named)), drawingGrid(inA, *named),
                        false, kKeptMeshBudget, nullptr),
              MeshMaking::Made);
    EXPECT_TRUE(mesh.isMadeFor(inA, drawingGrid(inA, *named), false)) << "a as it was";
    named->named[0].range.value = 0.25;
    EXPECT_FALSE(mesh.isMadeFor(inA, drawingGrid(inA, *named), false)) << "a moved";
    ASSERT_EQ(makeWithin(mesh, same, false, kKeptMeshBudget), MeshMaking::Made);

    // Any non-zero colouring flag is the same colouring: a 2 read from a file is still on.
    made->graphs[0].autoColor = 1;
    ASSERT_EQ(makeWithin(mesh, made->graphs[0], false, kKeptMeshBudget), MeshMaking::Made);
    for (const Flag on : {2, -7}) {
        made->graphs[0].autoColor = on;
        EXPECT_TRUE(mesh.isMadeFor(same, drawingGrid(same), false)) << "colouring " << on;
    }
}

// Bit for bit what a mesh holds: its points, then each row's elements.
std::string bitsOf(const KeptMesh& mesh) {
    std::string bits(reinterpret_cast<const char*>(mesh.points()),
                     static_cast<std::size_t>(mesh.pointCount()) * sizeof(MeshVertex));
    for (int64_t r = 0; r < mesh.rowCount(); ++r) {
        const MeshRowElements row = mesh.row(r);
        bits.append(reinterpret_cast<const char*>(&row.first), sizeof row.first);
        bits.append(reinterpret_cast<const char*>(row.indices),
                    static_cast<std::size_t>(row.count) * sizeof(uint32_t));
    }
    return bits;
}

// The strips of a pooled mesh read t as the walk in order does.
TEST(KeptMeshTest, MeshInTIsTheMeshOfItsValueWrittenIn) {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "u*t", "v", "SIN(u+t)*v");
    setColours(*model, 0, "t", "u", "v*t");
    setSurface(*model, 1, "u*(0.25)", "v", "SIN(u+(0.25))*v");
    setColours(*model, 1, "(0.25)", "u", "v*(0.25)");
    for (int g = 0; g < 2; ++g) setGrid(*model, g, 0, 3, 64, -1, 1, 30);
    const CompiledGraph inT = compileGraph(model->graphs[0], ExprVariables::UVT);
    const CompiledGraph valued = compileGraph(model->graphs[1]);
    ASSERT_TRUE(inT.compiles());
    ASSERT_TRUE(valued.compiles());
    ThreadPool pool(3);
    KeptMesh withT, withValue;
    ASSERT_EQ(withT.make(model->graphs[0], inT, drawingGrid(model->graphs[0], 0.25), false,
                         kKeptMeshBudget, &pool),
              MeshMaking::Made);
    ASSERT_EQ(withValue.make(model->graphs[1], valued, drawingGrid(model->graphs[1]), false,
                             kKeptMeshBudget, &pool),
              MeshMaking::Made);
    EXPECT_EQ(bitsOf(withT), bitsOf(withValue));
}

// Bit for bit the colours a lit pass draws a mesh in.
std::string shadesOf(const KeptMesh& mesh) {
    return std::string(reinterpret_cast<const char*>(mesh.shadedColours()),
                       static_cast<std::size_t>(mesh.pointCount()) * 3 * sizeof(float));
}

TEST(KeptMeshTest, MeshMadeOnAPoolIsTheMeshOfOneThread) {
    // A surface whose orientation turns along both parameters, so that each colour by the
    // orientation depends on its neighbours, and grids of one strip, of many, and of strips that
    // do not divide the rows.
    const MeshGrid grids[] = {
        {0, 1, 3, 0, 1, 4},   {-1, 2, 37, 0, 3, 11}, {0, 6, 100, -2, 2, 300},
        {0, 1, 1, 0, 1, 600}, {0, 1, 250, 0, 1, 0},  {1, 0, 63.9995, 0, 1, 7},
    };
    ThreadPool pair(2);
    ThreadPool three(3);
    ThreadPool eight(8);
    const double eye[3] = {4, -6, 5};
    const HeadLight light(ViewBox{}, eye);
    for (const bool automatic : {false, true}) {
        auto model = std::make_unique<PlotModel>();
        setSurface(*model, 0, "COS(u)*(2+SIN(v))", "SIN(u)*(2+SIN(v))", "COS(v)+u*u/9");
        setColours(*model, 0, "SIN(u*v)", "v/3", "1.5-u");
        Graph& graph = model->graphs[0];
        graph.autoColor = automatic;
        const CompiledGraph programs = compileGraph(graph);
        ASSERT_TRUE(programs.compiles());
        for (const MeshGrid& grid : grids) {
            for (const bool wireframe : {false, true}) {
                SCOPED_TRACE(std::string(automatic ? "automatic" : "programmed") + " colours, " +
                             std::to_string(grid.uDivisions) + " x " +
                             std::to_string(grid.vDivisions) + (wireframe ? ", wire frame" : ""));
                KeptMesh alone;
                ASSERT_EQ(alone.make(graph, programs, grid, wireframe, kKeptMeshBudget, nullptr),
                          MeshMaking::Made);
                if (!wireframe) {
                    ASSERT_TRUE(alone.keepNormals(programs, kKeptMeshBudget, nullptr));
                    alone.shade(light, nullptr);
                }
                for (ThreadPool* pool : {&pair, &three, &eight}) {
                    KeptMesh pooled;
                    ASSERT_EQ(pooled.make(graph, programs, grid, wireframe, kKeptMeshBudget, pool),
                              MeshMaking::Made);
                    EXPECT_EQ(bitsOf(pooled), bitsOf(alone)) << pool->threadCount() << " threads";
                    if (!wireframe) {
                        // The normals and the shades of a lit pass, too.
                        ASSERT_TRUE(pooled.keepNormals(programs, kKeptMeshBudget, pool));
                        pooled.shade(light, pool);
                        EXPECT_EQ(shadesOf(pooled), shadesOf(alone))
                            << pool->threadCount() << " threads";
                    }
                    // Made again in the memory it holds, over what the pass left there.
                    ASSERT_EQ(pooled.make(graph, programs, grid, wireframe, kKeptMeshBudget, pool),
                              MeshMaking::Made);
                    EXPECT_EQ(bitsOf(pooled), bitsOf(alone)) << "made again";
                }
            }
        }
    }
}

}  // namespace
