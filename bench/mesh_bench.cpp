// Cost of writing the mesh files beside the DXF file that the program always wrote: the time
// for a square grid of each side, and the heap the export holds at its peak, which grows with
// the columns (and, for STL and DXF, the threads), not the rows (the files stream to the disk).
// Beside each export, the disk's floor: the time to copy the file it wrote, block by block, to
// another file of the same folder and sync that to the disk, as dd conv=fsync would.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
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

// Seconds to copy the file at from into a new file at to in blocks of a megabyte and sync it to
// the disk, or a negative number when it could not be done. The file was just written, so it is
// read from memory, and what is timed is the writing.
double diskSeconds(const std::string& from, const std::string& to) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(from, std::ios::binary);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!in || fd < 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    std::vector<char> block(std::size_t{1} << 20);
    bool good = true;
    while (good && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t at = 0; good && at < got;) {
            const ssize_t put = ::write(fd, block.data() + at, got - at);
            good = put > 0;
            if (good) at += static_cast<std::size_t>(put);
        }
    }
    good = ::fsync(fd) == 0 && good;
    good = ::close(fd) == 0 && good;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::filesystem::remove(to);
    return good ? elapsed.count() : -1;
}

// One export per iteration on a pool of threads threads; the counters give the peak heap, the
// file size, the disk's floor for the file (disk_s, see diskSeconds) and the export's time over
// it (export/disk), each iteration's floor measured right after its export.
template <typename Write>
void exportBench(benchmark::State& state, int threads, const char* extension, Write write) {
    ThreadPool pool(threads);
    QuietPrompts prompts;
    const std::string path = outputPath(extension);
    long long peak = 0;
    double exportSeconds = 0;
    double disk = 0;
    for (auto _ : state) {
        auto model = torus(static_cast<double>(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        startHeapCount();
        const bool written = write(path, *model, prompts, pool);
        const HeapCount count = stopHeapCount();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!written) state.SkipWithError("the export failed");
        peak = std::max(peak, count.peakLiveBytes);
        state.PauseTiming();
        const double seconds = diskSeconds(path, path + ".dd");
        state.ResumeTiming();
        if (seconds < 0) state.SkipWithError("the copy of the file failed");
        exportSeconds += elapsed.count();
        disk += seconds;
    }
    const double points = static_cast<double>((state.range(0) + 1) * (state.range(0) + 1));
    state.counters["points/s"] =
        benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1024;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["disk_s"] =
        benchmark::Counter(disk, benchmark::Counter::kAvgIterations);
    if (disk > 0) state.counters["export/disk"] = exportSeconds / disk;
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

// Sides of 250 to 2000: sixty-four times the points, the same heap. Every format of 2000 on 1, 2
// and 8 threads, welded (and STL, OBJ and PLY as the grid is), shows what the cores give beside
// the disk; binary STL of 1000 stands beside DXF of 1000.
BENCHMARK(BM_MeshFile)
    ->ArgNames({"side", "format", "weld", "solid", "threads"})
    ->ArgsProduct({{250}, {0, 1, 2}, {0, 1}, {0}, {2}})
    ->ArgsProduct({{250}, {3, 4}, {1}, {0}, {2}})
    ->ArgsProduct({{2000}, {0, 1, 2, 3, 4}, {1}, {0}, {1, 2, 8}})
    ->ArgsProduct({{2000}, {0, 1, 2}, {0}, {0}, {1, 2, 8}})
    ->ArgsProduct({{1000}, {0}, {0, 1}, {0}, {1, 2, 8}})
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
