// Cost of one drawing pass on a headless context: the grid evaluation alone and the whole pass
// (evaluation and submission to OpenGL, up to glFinish), each on 1 to 8 threads, and the heap
// the pass takes as the number of rows grows.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "render/headless_context.h"
#include "render/scene.h"

// Every block the process takes goes through these, so that a pass can count what it takes;
// outside a measured pass they only forward to the C library.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> takenBytes{0};
std::atomic<long long> takenBlocks{0};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakLiveBytes{0};

void noteTaken(void* block) {
    if (!block || !counting.load(std::memory_order_relaxed)) return;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    takenBytes += size;
    ++takenBlocks;
    const long long live = liveBytes += size;
    long long peak = peakLiveBytes.load();
    while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live)) {
    }
}

void noteReleased(void* block) {
    if (!block || !counting.load(std::memory_order_relaxed)) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    void* block = __libc_malloc(size);
    noteTaken(block);
    return block;
}

using namespace zrt;
void* calloc(std::size_t count, std::size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    noteTaken(block);
    return block;
}
void* realloc(void* block, std::size_t size) noexcept {
    noteReleased(block);
    void* moved = __libc_realloc(block, size);
    noteTaken(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}
void free(void* block) noexcept {
    noteReleased(block);
    __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    void* block = __libc_memalign(alignment, size);
    noteTaken(block);
    return block;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}
}

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class QuietPrompts : public Prompts {
  public:
    void message(const char*, const char*) override {}
};

// Ends a frame without reading it back: the pass itself has waited for OpenGL with glFinish.
class DiscardingTarget : public SceneTarget {
  public:
    void present() override {}
    void drawErrorText(const char*, int, int) override {}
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
    const SceneReport report =
        renderer.drawScene(model, compileSceneGraphs(model), target, options);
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
        benchmark::DoNotOptimize(compileGraph(model->graphs[0]));
        benchmark::DoNotOptimize(walkGraph(model->graphs[0], drawingGrid(model->graphs[0]),
                                           receiver, MeshColours::Evaluated, &pool));
    }
    state.counters["points"] = (side + 1) * (side + 1);
}
BENCHMARK(BM_GridEvaluation)->Apply(sidesAndThreads);

void runDrawingPass(benchmark::State& state, const ViewOptions& options) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const double side = static_cast<double>(state.range(0));
    auto model = benchModel(side, side);
    context()->prepare(*model);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer(static_cast<int>(state.range(1)));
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
        takenBytes = 0;
        takenBlocks = 0;
        liveBytes = 0;
        peakLiveBytes = 0;
        counting = true;
        pass();
        counting = false;
        bytes = std::max(bytes, takenBytes.load());
        blocks = std::max(blocks, takenBlocks.load());
        peak = std::max(peak, peakLiveBytes.load());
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
    measureHeap(state, [&] {
        compileGraph(model->graphs[0]);
        walkGraph(model->graphs[0], drawingGrid(model->graphs[0]), receiver, MeshColours::Evaluated,
                  &pool);
    });
}
BENCHMARK(BM_EvaluationHeap)->Apply(rowsAndThreads);

// Heap of the whole pass, OpenGL's share included: the driver takes buffers for the vertices it
// is sent, so bytes taken grow with the rows, while what it holds at once should stay bounded.
void BM_PassHeap(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto model = benchModel(static_cast<double>(state.range(0)), 100);
    context()->prepare(*model);
    DiscardingTarget target;
    QuietPrompts prompts;
    SceneRenderer renderer(static_cast<int>(state.range(1)));
    measureHeap(state, [&] { drawFrame(renderer, *model, target, prompts); });
}
BENCHMARK(BM_PassHeap)->Apply(rowsAndThreads);

}  // namespace

BENCHMARK_MAIN();
