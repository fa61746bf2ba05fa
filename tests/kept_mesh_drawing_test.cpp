// The kept mesh against the stream it replaces: pictures drawn from kept meshes, on a headless
// context, must equal pixel for pixel those of a renderer that keeps nothing and walks every pass.

#include "render/kept_mesh_drawing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "plot/camera.h"
#include "plot/kept_mesh.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/scene.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The error text is painted with QPainter, which needs an application object for its fonts.
const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

std::vector<std::string> examplePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(ZRT_SOURCE_DIR "/examples")) {
        if (entry.path().extension() == ".zrt") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::unique_ptr<PlotModel> readExample(const std::string& path) {
    auto model = std::make_unique<PlotModel>();
    RecordingPrompts prompts;
    EXPECT_EQ(readSettingsFile(*model, path.c_str(), prompts), ReadResult::Read) << path;
    return model;
}

// An example with its graphs opaque: a see-through graph's stream goes to OpenGL in the order of
// the walk, its kept mesh from the farthest triangle to the nearest, and the two blend apart.
std::unique_ptr<PlotModel> readOpaqueExample(const std::string& path) {
    auto model = readExample(path);
    for (Graph& graph : model->graphs) graph.opacity = 1;
    return model;
}

// The pixels where two pictures differ.
int countDifferences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class KeptMeshDrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        m_context = HeadlessContext::create(kWidth, kHeight, error);
        ASSERT_NE(m_context, nullptr) << error;
    }
    static void TearDownTestSuite() { m_context.reset(); }

    // One pass of renderer over model as the window draws it; its picture is in m_target.
    SceneReport drawReport(SceneRenderer& renderer, PlotModel& model,
                           const ViewOptions& options = {}) {
        m_context->prepare(model.camera);
        m_target = std::make_unique<HeadlessTarget>(*m_context);
        const SceneReport report =
            renderer.drawView(model, compilePlot(model), *m_target, options, false);
        applyWalkEffects(model, report.effects, m_prompts);
        return report;
    }

    // The picture of one pass.
    QImage render(SceneRenderer& renderer, PlotModel& model,
                  SceneResult expected = SceneResult::Drawn, const ViewOptions& options = {}) {
        EXPECT_EQ(drawReport(renderer, model, options).result, expected);
        return m_target->image();
    }

    // The picture of a renderer that keeps no mesh, from a copy of model, which it leaves alone.
    QImage streamed(const PlotModel& model, SceneResult expected = SceneResult::Drawn,
                    const ViewOptions& options = {}) {
        auto copy = std::make_unique<PlotModel>(model);
        return render(m_streaming, *copy, expected, options);
    }

    // The graphs that one pass of renderer walks: "graph 1, graph 2", one of them or "".
    std::string walks(SceneRenderer& renderer, PlotModel& model, const ViewOptions& options = {}) {
        const SceneReport report = drawReport(renderer, model, options);
        EXPECT_EQ(report.result, SceneResult::Drawn);
        std::string names;
        for (std::size_t g = 0; g < model.graphs.size(); ++g) {
            if (!report.walked[g]) continue;
            names += (names.empty() ? "graph " : ", graph ") + std::to_string(g + 1);
        }
        return names;
    }

    static std::unique_ptr<HeadlessContext> m_context;
    std::unique_ptr<HeadlessTarget> m_target;
    SceneRenderer m_kept;
    SceneRenderer m_streaming{machineThreadCount(), 0};
    RecordingPrompts m_prompts;
};

std::unique_ptr<HeadlessContext> KeptMeshDrawingTest::m_context;

// Cameras a pass may see the kept mesh from: the file's own, turned, raised, near and magnified.
void stepCamera(Camera& camera, int step) {
    switch (step) {
        case 1: stepCameraRight(camera); break;
        case 2: stepCameraUp(camera), stepCameraUp(camera), stepCameraUp(camera); break;
        case 3: stepCameraNear(camera), stepCameraLeft(camera); break;
        case 4: stepCameraBig(camera), stepCameraDown(camera); break;
        default: break;
    }
}

TEST_F(KeptMeshDrawingTest, EveryExampleFromEveryCameraIsDrawnAsTheStreamDrawsIt) {
    const std::vector<std::string> paths = examplePaths();
    ASSERT_GE(paths.size(), 6u);
    const auto cylinder = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    for (const std::string& path : paths) {
        for (const bool wireframe : {false, true}) {
            for (const bool showGraph2 : {false, true}) {
                auto model = readOpaqueExample(path);
                model->wireframe = wireframe;
                // Graph 2 of the file with two graphs stands in where a file has none.
                if (model->graphs[1].xText[0] == '\0') model->graphs[1] = cylinder->graphs[1];
                model->graphs[1].show = showGraph2;
                const std::string name = path + (wireframe ? " wire frame" : " filled") +
                                         (showGraph2 ? ", graph 2 shown" : "");
                for (int step = 0; step < 5; ++step) {
                    stepCamera(model->camera, step);
                    const QImage expected = streamed(*model);
                    const QImage kept = render(m_kept, *model);
                    EXPECT_EQ(countDifferences(kept, expected), 0) << name << ", camera " << step;
                    EXPECT_TRUE(m_kept.keptMesh(0).isMade()) << name;
                    EXPECT_EQ(m_kept.keptMesh(1).isMade(), showGraph2) << name;
                }
            }
        }
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

// Lit, the kept mesh is shaded again for each eye from the welded normals kept beside it; the
// stream takes the same normals row by row.
TEST_F(KeptMeshDrawingTest, LitPicturesFromTheKeptMeshAreTheStreamedOnes) {
    const auto cylinder = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    const ViewOptions lit{.lighting = true};
    for (const std::string& path : examplePaths()) {
        for (const bool showGraph2 : {false, true}) {
            auto model = readOpaqueExample(path);
            model->wireframe = false;
            if (model->graphs[1].xText[0] == '\0') model->graphs[1] = cylinder->graphs[1];
            model->graphs[1].show = showGraph2;
            const std::string name = path + (showGraph2 ? ", graph 2 shown" : "");
            for (int step = 0; step < 5; ++step) {
                stepCamera(model->camera, step);
                const QImage expected = streamed(*model, SceneResult::Drawn, lit);
                const std::string walked = walks(m_kept, *model, lit);
                if (step > 0) {
                    EXPECT_EQ(walked, "") << name << ", camera " << step;
                }
                EXPECT_EQ(countDifferences(m_target->image(), expected), 0)
                    << name << ", camera " << step;
            }
            // Unlit again, the same mesh draws its own colours as the stream does.
            const QImage plain = render(m_kept, *model);
            EXPECT_EQ(countDifferences(plain, streamed(*model)), 0) << name;
        }
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(KeptMeshDrawingTest, CameraOnlyPassesWalkNothingAndWhatShapesAMeshMakesItAgain) {
    auto model = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    model->graphs[1].show = true;
    EXPECT_EQ(walks(m_kept, *model), "graph 1, graph 2");
    // The camera, the scale, the size and a Play step change no mesh.
    stepCameraRight(model->camera);
    stepCameraBig(model->camera);
    model->camera.aspect = 2;
    EXPECT_EQ(walks(m_kept, *model), "");
    model->camera.aspect = aspectOf(kWidth, kHeight);

    struct Case {
        const char* what;
        void (*change)(PlotModel&);
        const char* walked;
    };
    // Each change as a dialog's OK, an Open or the fall-backs of a pass leave it.
    const Case cases[] = {
        {"graph 1 Z",
         [](PlotModel& m) { copyText(m.graphs[0].zText, kSurfaceTextCapacity, "u*v"); }, "graph 1"},
        {"graph 2 colouring", [](PlotModel& m) { m.graphs[1].autoColor = true; }, "graph 2"},
        {"graph 2 divisions", [](PlotModel& m) { m.graphs[1].uDivisions = 7; }, "graph 2"},
        {"graph 1 range", [](PlotModel& m) { m.graphs[0].uMax = 0.5; }, "graph 1"},
        {"wire frame", [](PlotModel& m) { m.wireframe = true; }, "graph 1, graph 2"},
        // Graph 2 of this file has no texts: it is not drawn, and its mesh is let go.
        {"another file",
         [](PlotModel& m) {
             RecordingPrompts prompts;
             readSettingsFile(m, ZRT_SOURCE_DIR "/examples/saddle.zrt", prompts);
             m.graphs[1].show = true;
         },
         "graph 1"},
    };
    for (const Case& c : cases) {
        const QImage before = render(m_kept, *model);
        c.change(*model);
        EXPECT_EQ(walks(m_kept, *model), c.walked) << c.what;
        const QImage after = render(m_kept, *model);
        EXPECT_EQ(countDifferences(after, streamed(*model)), 0) << c.what;
        EXPECT_GT(countDifferences(after, before), 0) << c.what;
    }

    EXPECT_FALSE(m_kept.keptMesh(1).isMade());

    // A graph that is not drawn lets its mesh go, and is made again when it is drawn again.
    model = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    model->graphs[1].show = true;
    EXPECT_EQ(walks(m_kept, *model), "graph 1, graph 2");
    model->graphs[1].show = false;
    EXPECT_EQ(walks(m_kept, *model), "");
    EXPECT_FALSE(m_kept.keptMesh(1).isMade());
    model->graphs[1].show = true;
    EXPECT_EQ(walks(m_kept, *model), "graph 2");
    copyText(model->graphs[0].xText, kSurfaceTextCapacity, "u+");
    render(m_kept, *model, SceneResult::ExpressionError);
    EXPECT_FALSE(m_kept.keptMesh(0).isMade());
    EXPECT_FALSE(m_kept.keptMesh(1).isMade());

    // A graph more is walked alone; the camera then walks none of the three.
    model = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    model->graphs[1].show = true;
    EXPECT_EQ(walks(m_kept, *model), "graph 1, graph 2");
    model->graphs.push_back(model->graphs[0]);
    copyText(model->graphs[2].zText, kSurfaceTextCapacity, "u*v");
    EXPECT_EQ(walks(m_kept, *model), "graph 3");
    stepCameraLeft(model->camera);
    EXPECT_EQ(walks(m_kept, *model), "");
    EXPECT_EQ(countDifferences(render(m_kept, *model), streamed(*model)), 0);
    model->graphs.pop_back();
    EXPECT_EQ(walks(m_kept, *model), "");
}

TEST_F(KeptMeshDrawingTest, MeshesBeyondTheBudgetAreStreamedWithTheSamePicture) {
    auto model = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    model->graphs[1].show = true;
    // A third graph, smaller than graph 2, shares the budget with the other two.
    model->graphs.push_back(model->graphs[0]);
    model->graphs[2].uDivisions = 2;
    model->graphs[2].vDivisions = 2;
    std::size_t bytes[3];
    for (int g = 0; g < 3; ++g) bytes[g] = keptMeshBytes(drawingGrid(model->graphs[g]), false);
    ASSERT_LT(bytes[2], bytes[1]);
    struct Case {
        std::size_t budget;
        bool kept[3];
    };
    const Case cases[] = {
        {bytes[0] + bytes[1] + bytes[2], {true, true, true}},
        {bytes[0] + bytes[1] + bytes[2] - 1, {true, true, false}},  // in the graphs' order
        {bytes[0] + bytes[2], {true, false, true}},  // graph 2 does not fit, graph 3 still does
        {bytes[1] + bytes[2], {false, true, true}},
        {0, {false, false, false}},
    };
    const QImage expected = streamed(*model);
    for (const Case& c : cases) {
        SceneRenderer renderer(machineThreadCount(), c.budget);
        for (int pass = 0; pass < 2; ++pass) {
            const SceneReport report = drawReport(renderer, *model);
            for (int g = 0; g < 3; ++g)
                EXPECT_EQ(report.walked[g], pass == 0 || !c.kept[g]) << c.budget << " graph " << g;
            EXPECT_EQ(countDifferences(m_target->image(), expected), 0) << c.budget;
        }
        std::size_t taken = 0;
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(renderer.keptMesh(g).isMade(), c.kept[g]) << c.budget << " graph " << g;
            taken += renderer.keptMesh(g).bytes();
        }
        EXPECT_LE(taken, c.budget);
    }
}

TEST_F(KeptMeshDrawingTest, OutOfMemoryEndsTheFrameAfterTheKeptGraph1AsTheStreamDoes) {
    auto model = readExample(ZRT_SOURCE_DIR "/examples/two-graphs.zrt");
    model->graphs[1].show = true;
    render(m_kept, *model);
    model->graphs[1].vDivisions = 1e300;
    const QImage expected = streamed(*model, SceneResult::OutOfMemory);
    m_prompts = RecordingPrompts();
    const QImage kept = render(m_kept, *model, SceneResult::OutOfMemory);
    EXPECT_EQ(countDifferences(kept, expected), 0);
    EXPECT_GT(countDifferences(kept, render(m_streaming, *readExample(ZRT_SOURCE_DIR
                                                                      "/examples/two-graphs.zrt"))),
              0);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0], kMeshOutOfMemoryMessage);
    EXPECT_FALSE(m_kept.keptMesh(1).isMade());
    // Both graphs fall back to 10 v divisions, and graph 1's mesh is made again for them.
    EXPECT_EQ(model->graphs[0].vDivisions, 10);
    EXPECT_EQ(model->graphs[1].vDivisions, 10);
    EXPECT_EQ(walks(m_kept, *model), "graph 1, graph 2");
    EXPECT_EQ(countDifferences(render(m_kept, *model), streamed(*model)), 0);
}

// A target that stops its pass once it has been told of stopAfter rows, as the window does when
// Esc is pressed during a long pass.
class StoppingTarget : public HeadlessTarget {
  public:
    StoppingTarget(const HeadlessContext& context, int stopAfter)
        : HeadlessTarget(context), m_stopAfter(stopAfter) {}

    void rowDrawn() override { ++rowsTold; }
    bool stopped() const override { return rowsTold >= m_stopAfter; }
    void present() override {
        presented = true;
        HeadlessTarget::present();
    }

    int rowsTold = 0;
    bool presented = false;

  private:
    const int m_stopAfter;
};

// A stopped pass ends at the row it was stopped at, on every path a graph is drawn by (the mesh
// made and kept, streamed plain or lit, the streamed grid lines), presents nothing and keeps no
// half made mesh: the next pass walks again and draws what a pass never stopped draws.
TEST_F(KeptMeshDrawingTest, AStoppedPassEndsAtOnceAndKeepsNothingHalfMade) {
    auto model = readExample(ZRT_SOURCE_DIR "/examples/torus.zrt");
    model->graphs[0].uDivisions = 400;
    model->graphs[0].vDivisions = 40;
    const int rows = 401;
    struct Case {
        const char* name;
        std::size_t budget;
        int threads;
        ViewOptions options;
        int stopAfter;
    };
    const Case cases[] = {
        {"kept", kKeptMeshBudget, machineThreadCount(), {}, 1},
        {"kept, one thread", kKeptMeshBudget, 1, {}, 1},
        {"kept, stopped late", kKeptMeshBudget, machineThreadCount(), {}, rows - 10},
        {"streamed", 0, machineThreadCount(), {}, 1},
        {"streamed, one thread", 0, 1, {}, 1},
        {"streamed lit", 0, machineThreadCount(), {.lighting = true}, 1},
        // The surface walked whole, the pass stops in the walk of its grid lines.
        {"streamed grid lines", 0, machineThreadCount(), {.gridLines = true}, rows + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRenderer renderer(c.threads, c.budget);
        m_context->prepare(model->camera);
        StoppingTarget target(*m_context, c.stopAfter);
        const CompiledPlot compiled = compilePlot(*model);
        const SceneReport stopped = renderer.drawView(*model, compiled, target, c.options, false);
        EXPECT_EQ(stopped.result, SceneResult::Cancelled);
        EXPECT_FALSE(target.presented);
        // Rows under way on other threads when it stopped are finished, no more.
        const int walks = c.options.gridLines ? 2 : 1;
        EXPECT_LT(target.rowsTold, c.stopAfter + rows * walks / 4) << target.rowsTold;
        EXPECT_FALSE(renderer.keptMesh(0).isMade());

        const SceneReport again = drawReport(renderer, *model, c.options);
        EXPECT_EQ(again.result, SceneResult::Drawn);
        EXPECT_TRUE(again.walked[0]);
        EXPECT_EQ(
            countDifferences(m_target->image(), streamed(*model, SceneResult::Drawn, c.options)),
            0);
    }
}

// A colour map over the extent of z walks that extent first: its rows are told of as well, on
// the kept and the streamed paths, and a stop there ends the pass before the surface is walked.
TEST_F(KeptMeshDrawingTest, TheWalkOfAColourMapsExtentIsToldOfAndStopped) {
    auto model = readExample(ZRT_SOURCE_DIR "/examples/torus.zrt");
    model->graphs[0].uDivisions = 400;
    model->graphs[0].vDivisions = 40;
    model->graphs[0].colourMap.name = ColourMapName::Viridis;
    const int rows = 401;
    const CompiledPlot compiled = compilePlot(*model);
    for (const std::size_t budget : {kKeptMeshBudget, std::size_t{0}}) {
        SCOPED_TRACE(budget);
        SceneRenderer whole(machineThreadCount(), budget);
        m_context->prepare(model->camera);
        StoppingTarget never(*m_context, 4 * rows);
        EXPECT_EQ(whole.drawView(*model, compiled, never, {}, false).result, SceneResult::Drawn);
        EXPECT_EQ(never.rowsTold, 2 * rows);

        SceneRenderer stopped(machineThreadCount(), budget);
        StoppingTarget early(*m_context, 1);
        EXPECT_EQ(stopped.drawView(*model, compiled, early, {}, false).result,
                  SceneResult::Cancelled);
        EXPECT_LT(early.rowsTold, rows / 4);
    }
}

}  // namespace
