// Wall time of the grid walk alone (block evaluation of a graph's six programs, no OpenGL), and of
// making a kept mesh of it, on 1, 2, 4 and 8 threads. The machine these run on is shared, so each
// iteration walks the grid on one thread too, right beside the walk on the pool: the speed-up is
// the ratio of the two sums, which a load that comes and goes touches alike. A busy machine gives
// the pool fewer cores than it has threads, so the CPU time of the whole process is compared too:
// cpu_ratio is what the walk on the pool takes in all, over what it takes on one thread, and the
// speed-up of a machine with a core for every thread is at most threads / cpu_ratio.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>

#include "plot/kept_mesh.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"

using namespace zrt;

namespace {

class IgnoringReceiver : public MeshReceiver {
  public:
    void rowStart() override {}
    void pointFinished(int64_t, int64_t, const MeshRows&) override {}
    void rowEnd() override {}
};

// The rippled sheet of the drawing pass's benchmark: six evaluations per point.
std::unique_ptr<Graph> sheet(double side) {
    auto graph = std::make_unique<Graph>();
    copyText(graph->xText, kSurfaceTextCapacity, "u*2-1");
    copyText(graph->yText, kSurfaceTextCapacity, "v*2-1");
    copyText(graph->zText, kSurfaceTextCapacity, "SIN(u*6.28)*COS(v*6.28)*0.5");
    copyText(graph->redText, kColourTextCapacity, "0.5+0.5*SIN(u*3)");
    copyText(graph->greenText, kColourTextCapacity, "v");
    copyText(graph->blueText, kColourTextCapacity, "0.5");
    graph->uDivisions = side;
    graph->vDivisions = side;
    return graph;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct WalkTimes {
    double wall = 0;
    double cpu = 0;
};

// What a benchmark times: a pass over graph on pool, or on the calling thread alone, with a mesh
// kept from its last run.
using Pass = void (*)(const Graph& graph, const CompiledGraph& programs, ThreadPool* pool,
                      KeptMesh& mesh);

void walkIgnoring(const Graph& graph, const CompiledGraph& programs, ThreadPool* pool, KeptMesh&) {
    IgnoringReceiver receiver;
    benchmark::DoNotOptimize(
        walkGraph(graph, programs, drawingGrid(graph), receiver, MeshColours::Evaluated, pool));
}

// As the window makes a mesh again: in the memory of the last one, of the same size.
void makeKeptMesh(const Graph& graph, const CompiledGraph& programs, ThreadPool* pool,
                  KeptMesh& mesh) {
    benchmark::DoNotOptimize(
        mesh.make(graph, programs, drawingGrid(graph), false, kKeptMeshBudget, pool));
}

WalkTimes timesOf(Pass pass, const Graph& graph, const CompiledGraph& programs, ThreadPool* pool,
                  KeptMesh& mesh) {
    const double cpu = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    pass(graph, programs, pool, mesh);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            processSeconds() - cpu};
}

// Arguments: grid side, threads, and 1 for colours by the orientation (every point waits for
// its neighbours) instead of the colour programs.
void runPass(benchmark::State& state, Pass pass) {
    const auto graph = sheet(static_cast<double>(state.range(0)));
    graph->autoColor = state.range(2) != 0;
    const auto programs = std::make_unique<CompiledGraph>(compileGraph(*graph));
    ThreadPool pool(static_cast<int>(state.range(1)));
    WalkTimes pooled;
    WalkTimes alone;
    KeptMesh pooledMesh;
    KeptMesh aloneMesh;
    for (auto _ : state) {
        const WalkTimes times = timesOf(pass, *graph, *programs, &pool, pooledMesh);
        state.SetIterationTime(times.wall);
        pooled.wall += times.wall;
        pooled.cpu += times.cpu;
        const WalkTimes single = timesOf(pass, *graph, *programs, nullptr, aloneMesh);
        alone.wall += single.wall;
        alone.cpu += single.cpu;
    }
    const double side = static_cast<double>(state.range(0)) + 1;
    state.counters["ns_per_point"] = pooled.wall * 1e9 / (side * side * state.iterations());
    state.counters["speedup"] = alone.wall / pooled.wall;
    state.counters["efficiency"] = alone.wall / pooled.wall / static_cast<double>(state.range(1));
    state.counters["cpu_ratio"] = pooled.cpu / alone.cpu;
}

void sidesThreadsAndColours(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"side", "threads", "oriented"})
        ->ArgsProduct({{500, 1000}, {1, 2, 4, 8}, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// The walk handing every point in order to a receiver that does nothing with it.
void BM_Walk(benchmark::State& state) {
    runPass(state, walkIgnoring);
}
BENCHMARK(BM_Walk)->Apply(sidesThreadsAndColours);

// The walk of a full repaint: the runs of points go straight into the kept mesh's vertices.
void BM_KeptMeshMaking(benchmark::State& state) {
    runPass(state, makeKeptMesh);
}
BENCHMARK(BM_KeptMeshMaking)->Apply(sidesThreadsAndColours);

}  // namespace

BENCHMARK_MAIN();
