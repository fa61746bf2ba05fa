// Cost of one drawing pass on a headless context of the window's default view size: the grid
// evaluation alone, the streamed pass (evaluation and submission to OpenGL, up to glFinish) and
// fitting the view box to the same grid, each on 1 to 8 threads; the repaints that make the kept
// mesh and those that only draw it, beside the same triangles drawn from a prebuilt vertex
// buffer, and those of Play t that make the mesh at each new t; and the heap the passes take.

#define EGL_NO_X11
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/heap_count.h"
#include "plot/camera.h"
#include "plot/kept_mesh.h"
#include "plot/mesh.h"
#include "plot/plot_parameter.h"
#include "plot/see_through_order.h"
#include "plot/thread_pool.h"
#include "plot/view_box_fit.h"
#include "render/headless_context.h"
#include "render/headless_frame_canvas.h"
#include "render/scene.h"

using namespace zrt;

namespace {

// The view of the main window at its first size, 800 by 600 with the menu and tool bars.
constexpr int kWidth = 800;
constexpr int kHeight = 551;

class QuietPrompts : public Prompts {
  public:
    void message(const char*, const char*) override {}
};

// Ends a frame without reading it back: the pass itself has waited for OpenGL with glFinish.
class DiscardingTarget : public SceneTarget {
  public:
    void present() override {}
    void drawNote(const SceneNote&, int, int) override {}
    void drawLabels(const SceneLabels&) override {}
};

class IgnoringReceiver : public MeshReceiver {
  public:
    void rowStart() override {}
    void pointFinished(int64_t, int64_t, const MeshRows&) override {}
    void rowEnd() override {}
};

HeadlessContext* context() {
    static std::unique_ptr<HeadlessContext> made = [] {
        std::string error;
        auto c = HeadlessContext::create(kWidth, kHeight, error);
        if (!c) std::fprintf(stderr, "scene_bench: %s\n", error.c_str());
        return c;
    }();
    return made.get();
}

// A frame as the window draws one: the graphs compiled, the pass, its effects kept.
SceneResult drawFrame(SceneRenderer& renderer, PlotModel& model, SceneTarget& target,
                      Prompts& prompts, const ViewOptions& options = {}) {
    const SceneReport report = renderer.drawScene(model, compilePlot(model), target, options);
    applyWalkEffects(model, report.effects, prompts);
    return report.result;
}

// A rippled sheet coloured by expressions: six evaluations per point, as most graphs take.
std::unique_ptr<PlotModel> benchModel(double uDivisions, double vDivisions) {
    auto model = std::make_unique<PlotModel>();
    copyText(model->graphs[0].xText, kSurfaceTextCapacity, "u*2-1");
    copyText(model->graphs[0].yText, kSurfaceTextCapacity, "v*2-1");
    copyText(model->graphs[0].zText, kSurfaceTextCapacity, "SIN(u*6.28)*COS(v*6.28)*0.5");
    copyText(model->graphs[0].redText, kColourTextCapacity, "0.5+0.5*SIN(u*3)");
    copyText(model->graphs[0].greenText, kColourTextCapacity, "v");
    copyText(model->graphs[0].blueText, kColourTextCapacity, "0.5");
    model->graphs[0].uDivisions = uDivisions;
    model->graphs[0].vDivisions = vDivisions;
    return model;
}

// Grids of side x side divisions on 1, 2, 4 and 8 threads.
void sidesAndThreads(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"side", "threads"})
        ->ArgsProduct({{200, 500, 1000}, {1, 2, 4, 8}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void BM_GridEvaluation(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0));
    auto model = benchModel(side, side);
    IgnoringReceiver receiver;
    ThreadPool pool(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const CompiledPlot compiled = compilePlot(*model);
        benchmark::DoNotOptimize(walkGraph(model->graphs[0], compiled.graphs[0],
                                           drawingGrid(model->graphs[0]), receiver,
                                           MeshColours::Evaluated, &pool));
    }
    state.counters["points"] = (side + 1) * (side + 1);
}
BENCHMARK(BM_GridEvaluation)->Apply(sidesAndThreads);

// The pass as it was before meshes were kept: every frame evaluates and streams its points.
void runDrawingPass(benchmark::State& state, const ViewOptions& options) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    auto model = benchModel(side, side);
    context()->prepare(model->camera);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer(static_cast<int>(state.range(1)), 0);
    for (auto _ : state) {
        if (drawFrame(renderer, *model, target, prompts, options) != SceneResult::Drawn) {
            state.SkipWithError("the pass did not draw");
            return;
        }
    }
    state.counters["points"] = (side + 1) * (side + 1);
}

void BM_DrawingPass(benchmark::State& state) {
    runDrawingPass(state, {});
}
BENCHMARK(BM_DrawingPass)->Apply(sidesAndThreads);

// Fitting the view box walks the same grid for the positions alone, beside a frame of it.
void BM_ViewBoxFit(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0));
    auto model = benchModel(side, side);
    ThreadPool pool(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        if (fitViewBox(*model, compilePlot(*model), ViewBoxScale::PerAxis, &pool).status !=
            ViewBoxFitStatus::Fitted) {
            state.SkipWithError("no box was fitted");
            return;
        }
    }
    state.counters["points"] = (side + 1) * (side + 1);
}
BENCHMARK(BM_ViewBoxFit)->Apply(sidesAndThreads);

// The pass with the faces lit and the axes drawn, to set beside BM_DrawingPass of the same
// arguments: the light costs one brightness a point, the axes a few dozen lines.
void BM_LitDrawingPass(benchmark::State& state) {
    runDrawingPass(state, {.lighting = true, .axes = true});
}
BENCHMARK(BM_LitDrawingPass)->Apply(sidesAndThreads);

// Largest heap figures of one run of pass over the iterations: bytes and blocks taken, and the
// peak of what was held at once.
template <typename Pass>
void measureHeap(benchmark::State& state, Pass pass) {
    pass();  // the first run lets OpenGL set up what it keeps for good
    long long bytes = 0, blocks = 0, peak = 0;
    for (auto _ : state) {
        startHeapCount();
        pass();
        const HeapCount count = stopHeapCount();
        bytes = std::max(bytes, count.takenBytes);
        blocks = std::max(blocks, count.takenBlocks);
        peak = std::max(peak, count.peakLiveBytes);
    }
    state.counters["rows"] = static_cast<double>(state.range(0) + 1);
    state.counters["threads"] = static_cast<double>(state.range(1));
    state.counters["bytes_taken"] = static_cast<double>(bytes);
    state.counters["blocks_taken"] = static_cast<double>(blocks);
    state.counters["peak_live_bytes"] = static_cast<double>(peak);
}

// Rows of 100 v divisions, as many as the first argument, on 1 or 4 threads.
void rowsAndThreads(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"rows", "threads"})
        ->ArgsProduct({{10, 100, 1000, 10000}, {1, 4}})
        ->Unit(benchmark::kMillisecond);
}

// Heap of the evaluation at 100 v divisions as the rows grow: the mesh holds two rows, or two
// bands of rows on several threads, so none of the figures may grow with the number of rows.
void BM_EvaluationHeap(benchmark::State& state) {
    auto model = benchModel(static_cast<double>(state.range(0)), 100);
    IgnoringReceiver receiver;
    ThreadPool pool(static_cast<int>(state.range(1)));
    const CompiledPlot compiled = compilePlot(*model);
    measureHeap(state, [&] {
        walkGraph(model->graphs[0], compiled.graphs[0], drawingGrid(model->graphs[0]), receiver,
                  MeshColours::Evaluated, &pool);
    });
}
BENCHMARK(BM_EvaluationHeap)->Apply(rowsAndThreads);

// Heap of the whole streamed pass (a mesh beyond its budget), OpenGL's share included: the driver
// takes buffers for the vertices it is sent, so bytes taken grow with the rows, while what it
// holds at once should stay bounded.
void BM_PassHeap(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto model = benchModel(static_cast<double>(state.range(0)), 100);
    context()->prepare(model->camera);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer(static_cast<int>(state.range(1)), 0);
    measureHeap(state, [&] { drawFrame(renderer, *model, target, prompts); });
}
BENCHMARK(BM_PassHeap)->Apply(rowsAndThreads);

// Two spellings of the bench model's Z: a pass that finds the other one makes the mesh again,
// with the same points.
constexpr const char* kBenchZ[2] = {"SIN(u*6.28)*COS(v*6.28)*0.5", "SIN(u*6.28)*COS(v*6.28)*0.50"};

void reshape(PlotModel& model, int64_t pass) {
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, kBenchZ[pass % 2]);
}

// Heap of passes that make the mesh again every time, on 4 threads: the new mesh of the same size
// is made in the memory of the one kept before, so the peak of what is held stays near the walk's
// own, and what is kept never passes the budget; a budget of 1 MiB streams every mesh beyond it.
void BM_KeptMeshHeap(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto model = benchModel(static_cast<double>(state.range(0)), 100);
    context()->prepare(model->camera);
    DiscardingTarget target;
    QuietPrompts prompts;
    const std::size_t budget = static_cast<std::size_t>(state.range(1)) << 20;
    SceneRenderer renderer(4, budget);
    int64_t pass = 0;
    measureHeap(state, [&] {
        reshape(*model, ++pass);
        drawFrame(renderer, *model, target, prompts);
    });
    state.counters["threads"] = 4;
    state.counters["budget"] = static_cast<double>(budget);
    state.counters["kept_bytes"] = static_cast<double>(renderer.keptMesh(0).bytes());
}
BENCHMARK(BM_KeptMeshHeap)
    ->ArgNames({"rows", "budget_mib"})
    ->ArgsProduct({{10, 100, 1000, 10000}, {512, 1}})
    ->Unit(benchmark::kMillisecond);

// The entry points of OpenGL 1.5's buffer objects, which libGL need not export.
struct BufferFunctions {
    PFNGLGENBUFFERSPROC genBuffers = proc<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLBINDBUFFERPROC bindBuffer = proc<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC bufferData = proc<PFNGLBUFFERDATAPROC>("glBufferData");
    PFNGLDELETEBUFFERSPROC deleteBuffers = proc<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");

    bool loaded() const { return genBuffers && bindBuffer && bufferData && deleteBuffers; }

    template <typename F>
    static F proc(const char* name) {
        return reinterpret_cast<F>(eglGetProcAddress(name));
    }
};

// The least a camera-only repaint can cost: the kept mesh's triangles drawn from a vertex buffer
// that holds them already, under the pass's transforms, up to glFinish.
class VertexBufferFloor {
  public:
    VertexBufferFloor(const BufferFunctions& gl, const KeptMesh& mesh) : m_gl(gl), m_mesh(mesh) {
        m_gl.genBuffers(1, &m_buffer);
        m_gl.bindBuffer(GL_ARRAY_BUFFER, m_buffer);
        m_gl.bufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(mesh.pointCount()) *
                            static_cast<GLsizeiptr>(sizeof(MeshVertex)),
                        mesh.points(), GL_STATIC_DRAW);
        m_gl.bindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~VertexBufferFloor() { m_gl.deleteBuffers(1, &m_buffer); }
    VertexBufferFloor(const VertexBufferFloor&) = delete;
    VertexBufferFloor& operator=(const VertexBufferFloor&) = delete;

    void draw(const PlotModel& model) const {
        setUpProjection(model.camera);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double* eye = model.camera.eye;
        double rotation[16];
        buildViewRotation(eye, rotation);
        glMultMatrixd(rotation);
        glTranslated(-eye[0], -eye[1], -eye[2]);
        const ViewBox& b = model.box;
        glScaled(1 / (b.xMax - b.xMin), 1 / (b.yMax - b.yMin), 1 / (b.zMax - b.zMin));
        m_gl.bindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (int64_t j = 0; j < m_mesh.rowCount(); ++j) {
            const MeshRowElements row = m_mesh.row(j);
            if (row.count == 0) continue;
            const std::size_t first = static_cast<std::size_t>(row.first) * sizeof(MeshVertex);
            glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(first + offsetof(MeshVertex, x)));
            glColorPointer(3, GL_FLOAT, sizeof(MeshVertex),
                           reinterpret_cast<const void*>(first + offsetof(MeshVertex, red)));
            glDrawElements(GL_QUAD_STRIP, row.count, GL_UNSIGNED_INT, row.indices);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        m_gl.bindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }

  private:
    const BufferFunctions& m_gl;
    const KeptMesh& m_mesh;
    GLuint m_buffer = 0;
};

// What a repaint has to do besides drawing.
enum class Repaint {
    Full,        // the mesh is made again, as after a dialog's OK
    CameraOnly,  // the kept mesh is drawn, as at every step of Play
    Floor,       // the same triangles from a prebuilt vertex buffer
    Lit,         // the kept mesh is shaded for the new eye and drawn, as at a step of lit Play
    PlayT,       // t one step further and the mesh made at it, as at every step of Play t
    Slider,      // a named parameter one step further and the mesh made at it, as a slider step
    GridLines,   // the kept mesh is drawn with its grid lines, as at a step of Play with them on
    // a named parameter that only a small second graph names one step further: the sheet's kept
    // mesh is drawn as it stands and only the small graph is walked
    SliderOther,
};

// The bench model with its ripple moving along u as t runs from 0 to 2 pi in 60 steps.
std::unique_ptr<PlotModel> benchModelInT(double side) {
    auto model = benchModel(side, side);
    copyText(model->graphs[0].zText, kSurfaceTextCapacity, "SIN(u*6.28+t)*COS(v*6.28)*0.5");
    copyText(model->graphs[0].redText, kColourTextCapacity, "0.5+0.5*SIN(u*3+t)");
    model->t = {true, 0, 6.28319, 60, 0};
    return model;
}

// The bench model in t with its ripple's height the named parameter a, 0.1 to 1 in 60 steps.
std::unique_ptr<PlotModel> benchModelInA(double side) {
    auto model = benchModelInT(side);
    copyText(model->graphs[0].zText, kSurfaceTextCapacity, "a*SIN(u*6.28+t)*COS(v*6.28)");
    model->named = {{'a', {true, 0.1, 1, 60, 0.5}}};
    return model;
}

// The bench model beside a small graph 2 whose height is the named parameter a, which the sheet
// does not name.
std::unique_ptr<PlotModel> benchModelBesideA(double side) {
    auto model = benchModel(side, side);
    Graph& small = model->graphs[1];
    copyText(small.xText, kSurfaceTextCapacity, "u*0.5");
    copyText(small.yText, kSurfaceTextCapacity, "v*0.5");
    copyText(small.zText, kSurfaceTextCapacity, "a*SIN(u*6.28)");
    small.uDivisions = small.vDivisions = 20;
    small.show = 1;
    model->named = {{'a', {true, 0.1, 1, 60, 0.5}}};
    return model;
}

// Repaints of a side x side grid at the window's view size, the camera one step further right
// each time (t or a one step further for Play t or a slider, the camera still), on this
// machine's threads.
void BM_Repaint(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    const auto repaint = static_cast<Repaint>(state.range(1));
    const bool slider = repaint == Repaint::Slider || repaint == Repaint::SliderOther;
    auto model = repaint == Repaint::PlayT         ? benchModelInT(side)
                 : repaint == Repaint::Slider      ? benchModelInA(side)
                 : repaint == Repaint::SliderOther ? benchModelBesideA(side)
                                                   : benchModel(side, side);
    ParameterPlay play;
    play.start(slider ? model->named[0].range : model->t);
    context()->prepare(model->camera);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer;
    const SceneReport first = renderer.drawScene(*model, compilePlot(*model), target);
    if (first.result != SceneResult::Drawn || !renderer.keptMesh(0).isMade()) {
        state.SkipWithError("the pass kept no mesh");
        return;
    }
    BufferFunctions gl;
    if (repaint == Repaint::Floor && !gl.loaded()) {
        state.SkipWithError("the context has no buffer objects");
        return;
    }
    std::unique_ptr<VertexBufferFloor> floor;
    if (repaint == Repaint::Floor)
        floor = std::make_unique<VertexBufferFloor>(gl, renderer.keptMesh(0));
    int64_t pass = 0;
    for (auto _ : state) {
        if (repaint == Repaint::PlayT)
            model->t.value = play.advance(model->t);
        else if (slider)
            model->named[0].range.value = play.advance(model->named[0].range);
        else
            stepCameraRight(model->camera);
        if (repaint == Repaint::Floor) {
            floor->draw(*model);
            continue;
        }
        if (repaint == Repaint::Full) reshape(*model, ++pass);
        const bool walks =
            repaint == Repaint::Full || repaint == Repaint::PlayT || repaint == Repaint::Slider;
        const SceneReport report =
            renderer.drawScene(*model, compilePlot(*model), target,
                               {.lighting = repaint == Repaint::Lit,
                                .gridLines = repaint == Repaint::GridLines});
        if (report.result != SceneResult::Drawn || report.walked[0] != walks ||
            (repaint == Repaint::SliderOther && !report.walked[1])) {
            state.SkipWithError("the pass did not draw as it should");
            return;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = 2 * side * side;
}
BENCHMARK(BM_Repaint)
    ->ArgNames({"side", "repaint"})
    ->ArgsProduct({{200, 500},
                   {static_cast<int>(Repaint::Full), static_cast<int>(Repaint::CameraOnly),
                    static_cast<int>(Repaint::Lit), static_cast<int>(Repaint::Floor),
                    static_cast<int>(Repaint::PlayT), static_cast<int>(Repaint::Slider),
                    static_cast<int>(Repaint::GridLines), static_cast<int>(Repaint::SliderOther)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Heap of one repaint of Play t (t a step further, the mesh made again at it) beside one of Play
// (the camera a step further, the kept mesh drawn), on this machine's threads: a step of t makes
// the mesh in the memory of the one it replaces.
void BM_RepaintHeap(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    const bool playT = static_cast<Repaint>(state.range(1)) == Repaint::PlayT;
    auto model = benchModelInT(side);
    context()->prepare(model->camera);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer;
    ParameterPlay play;
    play.start(model->t);
    measureHeap(state, [&] {
        if (playT)
            model->t.value = play.advance(model->t);
        else
            stepCameraRight(model->camera);
        drawFrame(renderer, *model, target, prompts);
    });
    state.counters["threads"] = machineThreadCount();
}
BENCHMARK(BM_RepaintHeap)
    ->ArgNames({"side", "repaint"})
    ->ArgsProduct({{200, 500},
                   {static_cast<int>(Repaint::CameraOnly), static_cast<int>(Repaint::PlayT)}})
    ->Unit(benchmark::kMillisecond);

// The bench model as count sheets side by side along x, each of uDivisions x vDivisions, so that
// they cover what one sheet of count times the cells covers; each see-through at opacity.
std::unique_ptr<PlotModel> sheetsModel(int count, double uDivisions, double vDivisions,
                                       double opacity = 1) {
    auto model = benchModel(uDivisions, vDivisions);
    model->graphs.assign(static_cast<std::size_t>(count), model->graphs[0]);
    for (int g = 0; g < count; ++g) {
        Graph& graph = model->graphs[static_cast<std::size_t>(g)];
        const std::string x = "u*" + std::to_string(2.0 / count) + "-1+" +
                              std::to_string(2.0 * g / count);
        copyText(graph.xText, kSurfaceTextCapacity, x.c_str());
        graph.show = 1;
        graph.opacity = opacity;
    }
    return model;
}

// What a frame of several graphs or of a see-through one does besides drawing.
enum class Frame {
    Full,        // every mesh made again, as after a dialog's OK
    CameraOnly,  // the camera one step further, the kept meshes drawn, as at a step of Play
    Recorded,    // the same frame as a recording draws it, read back from the context
    Still,       // nothing moved, as a repaint of an uncovered window
};

// A frame of model as frame says, the camera one step further unless the frame is Full or Still.
void benchFrame(benchmark::State& state, PlotModel& model, Frame frame) {
    int64_t pass = 0;
    DiscardingTarget target;
    ThreadPool pool(machineThreadCount());
    SceneRenderer renderer(pool);
    HeadlessFrameCanvas canvas(*context(), pool);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    context()->prepare(model.camera);
    CompiledPlot compiled = compilePlot(model);
    renderer.drawScene(model, compiled, target);
    for (auto _ : state) {
        if (frame == Frame::Full) {
            ++pass;
            for (Graph& graph : model.graphs)
                copyText(graph.zText, kSurfaceTextCapacity, kBenchZ[pass % 2]);
        } else if (frame != Frame::Still) {
            stepCameraRight(model.camera);
        }
        // The window compiles the texts only when they change.
        if (frame == Frame::Full) compiled = compilePlot(model);
        if (frame == Frame::Recorded) {
            if (!canvas.drawFrame(model, compiled, kWidth, kHeight, pixels.data()).drawn) {
                state.SkipWithError("the canvas drew no frame");
                return;
            }
            continue;
        }
        if (renderer.drawScene(model, compiled, target).result != SceneResult::Drawn) {
            state.SkipWithError("the pass did not draw");
            return;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Eight graphs of 250 x 250 divisions beside one graph of the same cells, 1000 x 500, covering
// the same part of the picture: the repaints that make every mesh, those that only draw them, and
// a recording's frames.
void BM_ManyGraphs(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const int graphs = static_cast<int>(state.range(0));
    auto model = graphs == 1 ? sheetsModel(1, 1000, 500) : sheetsModel(graphs, 250, 250);
    benchFrame(state, *model, static_cast<Frame>(state.range(1)));
    state.counters["triangles"] = 2 * 250.0 * 250.0 * 8;
}
BENCHMARK(BM_ManyGraphs)
    ->ArgNames({"graphs", "frame"})
    ->ArgsProduct({{1, 8},
                   {static_cast<int>(Frame::Full), static_cast<int>(Frame::CameraOnly),
                    static_cast<int>(Frame::Recorded)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One graph of side x side divisions, opaque or half see-through: a camera step sorts the
// see-through one's triangles again, a frame that moves nothing draws them in the order kept.
void BM_SeeThrough(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    const bool seeThrough = state.range(1) != 0;
    auto model = sheetsModel(1, side, side, seeThrough ? 0.5 : 1);
    benchFrame(state, *model, static_cast<Frame>(state.range(2)));
    state.counters["triangles"] = 2 * side * side;
}
BENCHMARK(BM_SeeThrough)
    ->ArgNames({"side", "see_through", "frame"})
    ->ArgsProduct({{250, 500},
                   {0, 1},
                   {static_cast<int>(Frame::CameraOnly), static_cast<int>(Frame::Still)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sort alone: a see-through mesh of side x side divisions ordered for an eye one camera step
// further each time.
void BM_SeeThroughSort(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0));
    auto model = benchModel(side, side);
    KeptMesh mesh;
    ThreadPool pool(machineThreadCount());
    if (mesh.make(model->graphs[0], compilePlot(*model).graphs[0], drawingGrid(model->graphs[0]),
                  false, kKeptMeshBudget, &pool) != MeshMaking::Made) {
        state.SkipWithError("no mesh");
        return;
    }
    SeeThroughOrder order;
    for (auto _ : state) {
        stepCameraRight(model->camera);
        benchmark::DoNotOptimize(order.sortFor(mesh, model->box, model->camera.eye, kKeptMeshBudget));
    }
    state.counters["triangles"] = 2 * side * side;
}
BENCHMARK(BM_SeeThroughSort)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
