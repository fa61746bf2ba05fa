// Cost of writing the mesh files beside the DXF file that the program always wrote: the time
// for a square grid of each side, and the heap the export holds at its peak, which grows with
// the columns (and, for STL and DXF, the threads), not the rows (the files stream to the disk).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/heap_count.h"
#include "io/dxf_writer.h"
#include "io/mesh_export.h"
#include "plot/thread_pool.h"

namespace {

using namespace zrt;

class QuietPrompts : public Prompts {
  public:
    void message(const char*, const char*) override {}
};

// The torus of the examples, automatically coloured, on a square grid of side divisions.
std::unique_ptr<PlotModel> torus(double side) {
    auto model = std::make_unique<PlotModel>();
    Graph& g = model->graphs[0];
    copyText(g.xText, kSurfaceTextCapacity, "(2+COS(v))*COS(u)");
    copyText(g.yText, kSurfaceTextCapacity, "(2+COS(v))*SIN(u)");
    copyText(g.zText, kSurfaceTextCapacity, "SIN(v)");
    g.autoColor = 1;
    g.uMin = g.vMin = 0;
    g.uMax = g.vMax = 6.28319;
    g.uDivisions = g.vDivisions = side;
    return model;
}

// The files go to the build folder, which is a disk, where /tmp may be memory.
std::string outputPath(const char* extension) {
    return (std::filesystem::path(ZRT_BINARY_DIR) / "bench" / "mesh_bench_out.").string() +
           extension;
}

// One export per iteration on a pool of threads threads; the counters give the peak heap and the
// file size.
template <typename Write>
void exportBench(benchmark::State& state, int threads, const char* extension, Write write) {
    ThreadPool pool(threads);
    QuietPrompts prompts;
    const std::string path = outputPath(extension);
    long long peak = 0;
    for (auto _ : state) {
        auto model = torus(static_cast<double>(state.range(0)));
        startHeapCount();
        const bool written = write(path, *model, prompts, pool);
        const HeapCount count = stopHeapCount();
        if (!written) state.SkipWithError("the export failed");
        peak = std::max(peak, count.peakLiveBytes);
    }
    const double points = static_cast<double>((state.range(0) + 1) * (state.range(0) + 1));
    state.counters["points/s"] =
        benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1024;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

// Each format welded (weld 1: the torus closes, so it is walked twice, the first time for the
// way it faces) or, for those that had it before welding, as the grid is (weld 0); solid 1
// writes the same torus cut open at u = 6.2 as a solid 0.05 thick; on that many threads.
void BM_MeshFile(benchmark::State& state) {
    const MeshFormat format = static_cast<MeshFormat>(state.range(1));
    const char* const extensions[] = {"stl", "obj", "ply", "glb", "3mf"};
    const bool weld = state.range(2) != 0;
    const bool solid = state.range(3) != 0;
    exportBench(
        state, static_cast<int>(state.range(4)), extensions[state.range(1)],
        [format, weld, solid](const std::string& path, PlotModel& model, Prompts& prompts,
                              ThreadPool& pool) {
            MeshOptions options{.pool = &pool, .weld = weld};
            if (solid) {
                model.graphs[0].uMax = 6.2;
                options.thickness = 0.05;
            }
            return writeMeshFile(path, format, model, compilePlot(model), prompts, options)
                       .result == MeshResult::Written;
        });
}

void BM_DxfFile(benchmark::State& state) {
    exportBench(state, static_cast<int>(state.range(1)), "dxf",
                [](const std::string& path, PlotModel& model, Prompts& prompts, ThreadPool& pool) {
                    return writeDxfFile(path, model, compilePlot(model), prompts, &pool).result ==
                           DxfResult::Written;
                });
}

// Sides of 250 to 2000: sixty-four times the points, the same heap. STL of 2000 on 1, 2 and 8
// threads shows what the cores give; binary STL of 1000 stands beside DXF of 1000.
BENCHMARK(BM_MeshFile)
    ->ArgNames({"side", "format", "weld", "solid", "threads"})
    ->ArgsProduct({{250, 2000}, {0, 1, 2}, {0, 1}, {0}, {2}})
    ->ArgsProduct({{2000}, {0}, {0, 1}, {0}, {1, 8}})
    ->ArgsProduct({{1000}, {0}, {0, 1}, {0}, {1, 2, 8}})
    ->ArgsProduct({{250, 2000}, {3, 4}, {1}, {0}, {2}})
    ->ArgsProduct({{2000}, {0, 3, 4}, {1}, {1}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DxfFile)
    ->ArgNames({"side", "threads"})
    ->Args({250, 2})
    ->ArgsProduct({{1000}, {1, 2, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
