// Any bytes as the lines after the end mark of a settings file whose 27 lines are sound: the
// reader takes them without a fault and without a message, names the lines it does not read in
// order, they change nothing of the 27 lines, what it reads is written back as a file that reads
// to the same file again with every line read, the plot keeps graphs 1 and 2 and at most 64, the
// steps of t stay within its range, and a walk of each graph (a mesh at a few cells of an
// implicit one), coloured by its map, gives colours from 0 to 1.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/settings_bytes.h"
#include "io/settings_file.h"
#include "plot/compiled_plot.h"
#include "plot/implicit_graph.h"
#include "plot/mesh.h"
#include "plot/plot_parameter.h"

namespace {

using namespace zrt;

// Both graphs shown and compiled whether the plot defines t or not, the second by u and v
// alone; the first names t only in its colours, which do not count while it is coloured by
// orientation.
constexpr std::string_view kHead =
    "ZRT_DOC-version 1.0\n"
    "xrange:-2~2\n"
    "yrange:-2~2\n"
    "zrange:-2~2\n"
    "scale:1\n"
    "camera:(4,2,4)\n"
    "x1=u\n"
    "y1=v\n"
    "z1=u*v\n"
    "u=-1,1/3\n"
    "v=-1,1/2\n"
    "red=t\n"
    "green=0.5\n"
    "blue=1\n"
    "x2=COS(u)\n"
    "y2=SIN(u)\n"
    "z2=v\n"
    "u=0,6.28/4\n"
    "v=-1,1/1\n"
    "red=1\n"
    "green=0\n"
    "blue=0\n"
    "draw=1\n"
    "wire=0\n"
    "autocolor1=1\n"
    "autocolor2=0\n"
    "EOF......\n";

std::string written(const PlotModel& model) {
    std::ostringstream out;
    fuzzCheck(writeSettings(out, model));
    return out.str();
}

bool withinRange(double value, const PlotParameter& t) {
    return value >= std::min(t.from, t.to) && value <= std::max(t.from, t.to);
}

// The steps a slider, Play t and a sweep take: each a step of the range, within it when its
// ends are numbers.
void checkSteps(const PlotParameter& t) {
    const int64_t count = parameterStepCount(t);
    fuzzCheck(count >= 0 && count <= kParameterStepLimit);
    const bool finiteEnds = std::isfinite(t.from) && std::isfinite(t.to);
    for (const int64_t index : {int64_t{0}, int64_t{1}, count / 2, count - 1, count}) {
        if (index < 0 || index > count) continue;
        const double value = parameterStepValue(t, index);
        if (finiteEnds) fuzzCheck(withinRange(value, t));
        const int64_t near = parameterStepNear(t, value);
        fuzzCheck(near >= 0 && near <= count);
    }
    fuzzCheck(parameterStepNear(t, t.value) <= count);
    ParameterPlay play;
    play.start(t);
    for (int i = 0; i < 3; ++i) {
        const double value = play.advance(t);
        if (finiteEnds) fuzzCheck(withinRange(value, t));
    }
    for (const int64_t frames : {1, 2, 5}) {
        for (int64_t index = 0; index < frames; ++index) {
            const double value = parameterSweepValue(t, index, frames);
            if (finiteEnds) fuzzCheck(withinRange(value, t));
        }
    }
}

class ColourReceiver : public MeshReceiver {
  public:
    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        const MeshPoint& point = rows.at(j, k);
        for (const double colour : {point.red, point.green, point.blue})
            fuzzCheck(colour >= 0 && colour <= 1);
        ++points;
    }
    void rowEnd() override {}

    int64_t points = 0;
};

// The most points a graph is walked at: the lines of graphs from the third on give their own
// divisions, whose walks could otherwise take the run's time.
constexpr double kWalkedPointLimit = 1e5;

// An implicit graph at a few cells: its colours from 0 to 1, its indices within its vertices.
void meshColoured(Graph graph, const CompiledGraph& programs, const PlotModel& model) {
    graph.implicitCells = 6;
    ColouredImplicitMesh made;
    if (meshImplicitGraph(graph, model, programs, true, nullptr, made) != ImplicitResult::Made)
        return;
    for (int64_t c = 0; c < 3 * made.mesh.vertexCount; ++c)
        fuzzCheck(made.colours[c] >= 0 && made.colours[c] <= 1);
    for (int64_t i = 0; i < 3 * made.mesh.triangleCount; ++i)
        fuzzCheck(made.mesh.triangles[i] < made.mesh.vertexCount);
}

void walkColoured(const Graph& graph, const CompiledGraph& programs, const PlotModel& model) {
    if (!programs.compiles()) return;
    if (programs.implicit) return meshColoured(graph, programs, model);
    const MeshGrid grid = drawingGrid(graph, model);
    if (gridPoints(grid) > kWalkedPointLimit) return;
    ColourReceiver receiver;
    fuzzCheck(walkGraph(graph, programs, grid, receiver) == WalkResult::Completed);
    fuzzCheck(receiver.points == gridLineCount(grid.uDivisions) * gridLineCount(grid.vDivisions));
    const MapRange range = colourMapRange(graph, programs, grid, nullptr);
    if (range.known && graph.colourMap.quantity != ColourQuantity::T)
        fuzzCheck(!std::isnan(range.from) && !std::isnan(range.to));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string file(kHead);
    file.append(reinterpret_cast<const char*>(data), size);

    // On the stack: a fresh block of a model's size from the heap costs more than the run.
    PlotModel model;
    CountingPrompts prompts;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<UnreadLine> unread;
    fuzzCheck(readSettingsBytes(bytes, file.size(), model, prompts, unread) == ReadResult::Read);
    fuzzCheck(prompts.messages == 0);
    fuzzCheck(model.graphs.size() >= 2 && model.graphs.size() <= kGraphLimit);
    for (const Graph& graph : model.graphs) fuzzCheck(graph.opacity >= 0 && graph.opacity <= 1);
    for (std::size_t i = 0; i < unread.size(); ++i) {
        fuzzCheck(unread[i].line > 27 && unread[i].line <= 27 + 1025);
        if (i > 0) fuzzCheck(unread[i].line > unread[i - 1].line);
    }

    const std::string text = written(model);
    fuzzCheck(text.starts_with(kHead));
    PlotModel again;
    fuzzCheck(readSettingsBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again,
                                prompts, unread) == ReadResult::Read);
    fuzzCheck(unread.empty());
    fuzzCheck(written(again) == text);

    if (model.t.defined) checkSteps(model.t);
    const CompiledPlot compiled = compilePlot(model);
    for (std::size_t g = 0; g < model.graphs.size(); ++g)
        walkColoured(model.graphs[g], compiled.graphs[g], model);
    return 0;
}
