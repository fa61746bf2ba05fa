// Cost of writing the mesh files beside the DXF file that the program always wrote: the time
// for a square grid of each side, and the heap the export holds at its peak, which stays the
// same however many rows the grid has (the files stream to the disk).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "io/dxf_writer.h"
#include "io/mesh_export.h"
#include "plot/thread_pool.h"

// Every block the process takes goes through these, so that an export can count what it holds;
// outside a measured export they only forward to the C library.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakLiveBytes{0};

void noteTaken(void* block) {
    if (!block || !counting.load(std::memory_order_relaxed)) return;
    const long long live = liveBytes += static_cast<long long>(malloc_usable_size(block));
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

// One export per iteration on two threads; the counters give the peak heap and the file size.
template <typename Write>
void exportBench(benchmark::State& state, const char* extension, Write write) {
    ThreadPool pool(2);
    QuietPrompts prompts;
    const std::string path = outputPath(extension);
    long long peak = 0;
    for (auto _ : state) {
        auto model = torus(static_cast<double>(state.range(0)));
        liveBytes = 0;
        peakLiveBytes = 0;
        counting = true;
        const bool written = write(path, *model, prompts, pool);
        counting = false;
        if (!written) state.SkipWithError("the export failed");
        peak = std::max(peak, peakLiveBytes.load());
    }
    const double points = static_cast<double>((state.range(0) + 1) * (state.range(0) + 1));
    state.counters["points/s"] =
        benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1024;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

void BM_MeshFile(benchmark::State& state) {
    const MeshFormat format = static_cast<MeshFormat>(state.range(1));
    const char* const extensions[] = {"stl", "obj", "ply"};
    exportBench(
        state, extensions[state.range(1)],
        [format](const std::string& path, PlotModel& model, Prompts& prompts, ThreadPool& pool) {
            return writeMeshFile(path, format, model, prompts, {false, &pool}) ==
                   MeshResult::Written;
        });
}

void BM_DxfFile(benchmark::State& state) {
    exportBench(state, "dxf",
                [](const std::string& path, PlotModel& model, Prompts& prompts, ThreadPool& pool) {
                    return writeDxfFile(path, model, prompts, &pool) == DxfResult::Written;
                });
}

// Sides of 250 to 2000: sixty-four times the points, the same heap.
BENCHMARK(BM_MeshFile)
    ->ArgNames({"side", "format"})
    ->ArgsProduct({{250, 1000, 2000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DxfFile)
    ->ArgName("side")
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
