// From text to STL, whole process against whole process: the gyroid
// SIN(x)*COS(y)+SIN(y)*COS(z)+SIN(z)*COS(x) over [-6.3, 6.3] on every axis at 200 cells a side,
// as a plot's lines, written by `zrt-cli mesh` as a binary STL file (read, compiled, sampled on
// every thread, cut into a welded mesh, written), against bench/implicit_peer.py: numpy sampling
// the same lattice and scikit-image's marching cubes (Lewiner) cutting it, written as binary STL
// by numpy. Beside the wall times of the two processes (medians of the runs), the counters compare
// what they wrote: the ratio of the triangles and of the areas.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kLimit = "6.3";
constexpr const char* kCells = "200";

// The plot: graph 1 the gyroid over the lattice, nothing else.
constexpr const char* kPlot =
    "ZRT_DOC-version 1.0\nxrange:-6.3~6.3\nyrange:-6.3~6.3\nzrange:-6.3~6.3\nscale:1.2\n"
    "camera:(2.2,-3.2,2.6)\nx1=\ny1=\nz1=\nu=0,1/10\nv=0,1/10\nred=1\ngreen=0\nblue=0\n"
    "x2=\ny2=\nz2=\nu=0,1/10\nv=0,1/10\nred=1\ngreen=0\nblue=0\ndraw=0\nwire=0\n"
    "autocolor1=0\nautocolor2=0\nEOF......\n"
    "implicit1=SIN(x)*COS(y)+SIN(y)*COS(z)+SIN(z)*COS(x)\n"
    "box1=-6.3~6.3,-6.3~6.3,-6.3~6.3\ncells1=200\n";

// Runs argv to its end; its wall time in seconds, or -1 when it did not exit with 0.
double runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct StlFigures {
    uint32_t triangles = 0;
    double area = 0;
    bool read = false;
};

StlFigures readStl(const std::string& path) {
    StlFigures figures;
    std::ifstream in(path, std::ios::binary);
    char header[80];
    if (!in.read(header, 80) || !in.read(reinterpret_cast<char*>(&figures.triangles), 4))
        return figures;
    char facet[50];
    for (uint32_t t = 0; t < figures.triangles; ++t) {
        if (!in.read(facet, 50)) return figures;
        float c[9];
        std::memcpy(c, facet + 12, sizeof c);
        const double ab[3] = {double(c[3]) - c[0], double(c[4]) - c[1], double(c[5]) - c[2]};
        const double ac[3] = {double(c[6]) - c[0], double(c[7]) - c[1], double(c[8]) - c[2]};
        const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                             ab[0] * ac[1] - ab[1] * ac[0]};
        figures.area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    }
    figures.read = true;
    return figures;
}

std::string python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_GyroidToStl(benchmark::State& state) {
    const std::string folder = ZRT_BINARY_DIR "/bench";
    const std::string plot = folder + "/implicit_bench_gyroid.zrt";
    const std::string ours = folder + "/implicit_bench_zrt.stl";
    const std::string theirs = folder + "/implicit_bench_peer.stl";
    std::ofstream(plot, std::ios::trunc) << kPlot;
    const std::vector<std::string> child = {ZRT_CLI, "mesh", plot, ours};
    const std::vector<std::string> peer = {python(), ZRT_SOURCE_DIR "/bench/implicit_peer.py",
                                           kCells, kLimit, theirs};
    std::vector<double> zrtTimes, peerTimes;
    for (auto _ : state) {
        const double zrt = runProcess(child);
        const double other = runProcess(peer);
        if (zrt < 0 || other < 0) {
            state.SkipWithError(zrt < 0 ? "zrt-cli failed"
                                        : "the peer failed (python3-skimage installed?)");
            return;
        }
        zrtTimes.push_back(zrt);
        peerTimes.push_back(other);
        state.SetIterationTime(zrt);
    }
    const StlFigures a = readStl(ours);
    const StlFigures b = readStl(theirs);
    if (!a.read || !b.read || b.triangles == 0) {
        state.SkipWithError("an STL file did not read back");
        return;
    }
    state.counters["zrt_s"] = median(zrtTimes);
    state.counters["peer_s"] = median(peerTimes);
    state.counters["speedup"] = median(peerTimes) / median(zrtTimes);
    state.counters["triangles"] = a.triangles;
    state.counters["triangle_ratio"] = double(a.triangles) / b.triangles;
    state.counters["area_ratio"] = a.area / b.area;
}
BENCHMARK(BM_GyroidToStl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
