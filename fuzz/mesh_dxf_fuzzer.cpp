// Any bytes as a settings file, its division counts made small, through the drawing pass's walk
// and the DXF writer into memory: no fault, the walk hands out every point once in grid order
// and reads only the rows it holds, and a walk shared out on a pool of threads gives the points
// and the file of a walk on one thread.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/settings_bytes.h"
#include "io/dxf_writer.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"

namespace {

using namespace zrt;

// Enough rows and columns for every case of the walk (no cell, one, several, a fraction),
// few enough that a run stays quick.
constexpr double kCountModulus = 12;

double smallCount(double count) {
    return std::isfinite(count) ? std::fmod(count, kCountModulus) : count;
}

// Keeps every point in the order it comes and reads the neighbours that the points of the
// drawing pass and the DXF writer read.
class RecordingReceiver : public MeshReceiver {
  public:
    void rowStart() override {
        ++m_row;
        m_column = 0;
    }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        fuzzCheck(j == m_row && k == m_column++);
        points.push_back(rows.at(j, k));
        if (j >= 1) points.push_back(rows.at(j - 1, k));
        if (k >= 1) points.push_back(rows.at(j, k - 1));
    }
    void rowEnd() override {}

    std::vector<MeshPoint> points;

  private:
    int64_t m_row = -1;
    int64_t m_column = 0;
};

bool samePoints(const std::vector<MeshPoint>& a, const std::vector<MeshPoint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const MeshPoint& p = a[i];
        const MeshPoint& q = b[i];
        if (!sameValue(p.x, q.x) || !sameValue(p.y, q.y) || !sameValue(p.z, q.z) ||
            !sameValue(p.red, q.red) || !sameValue(p.green, q.green) || !sameValue(p.blue, q.blue))
            return false;
    }
    return true;
}

void walkAsTheDrawingPass(const Graph& graph, const CompiledGraph& programs, const PlotParameter& t,
                          ThreadPool& pool) {
    if (!programs.compiles() || programs.implicit) return;
    const MeshGrid grid = drawingGrid(graph, t.value);
    RecordingReceiver alone;
    RecordingReceiver shared;
    fuzzCheck(walkGraph(graph, programs, grid, alone) == WalkResult::Completed);
    fuzzCheck(walkGraph(graph, programs, grid, shared, MeshColours::Evaluated, &pool) ==
              WalkResult::Completed);
    fuzzCheck(samePoints(alone.points, shared.points));
    for (const MeshPoint& point : alone.points) {
        for (double colour : {point.red, point.green, point.blue})
            fuzzCheck(colour >= 0 && colour <= 1);
    }
}

// The second export on the same model reads what the first left: the same compiled texts, and
// the counts the first made whole, which it would make whole the same way.
void writeAsTheDxfExport(PlotModel& model, const CompiledPlot& compiled, ThreadPool& pool) {
    std::string texts[2];
    DxfResult results[2];
    ThreadPool* const pools[2] = {nullptr, &pool};
    for (int i = 0; i < 2; ++i) {
        CountingPrompts prompts;
        std::ostringstream out;
        const DxfReport report = writeDxf(out, model, compiled, prompts, pools[i]);
        applyWalkEffects(model, report.effects, prompts);
        results[i] = report.result;
        fuzzCheck(results[i] == DxfResult::Written || results[i] == DxfResult::ExpressionError);
        fuzzCheck(prompts.messages == (results[i] == DxfResult::Written ? 0 : 1));
        texts[i] = out.str();
    }
    fuzzCheck(texts[1] == texts[0] && results[1] == results[0]);
    const std::string trailer = "0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n";
    if (results[0] == DxfResult::Written)
        fuzzCheck(texts[0].size() > trailer.size() && texts[0].ends_with(trailer));
    else
        fuzzCheck(texts[0].empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Two threads: the band walk and its hand-over between threads, without taking the machine.
    static ThreadPool pool(2);
    PlotModel model;
    CountingPrompts prompts;
    if (readSettingsBytes(data, size, model, prompts) != ReadResult::Read) return 0;
    for (Graph& graph : model.graphs) {
        graph.uDivisions = smallCount(graph.uDivisions);
        graph.vDivisions = smallCount(graph.vDivisions);
        graph.implicitCells = smallCount(graph.implicitCells.value_or(kImplicitCellsDefault));
    }
    // The walk first: the export makes the counts whole, fractions and all.
    const CompiledPlot compiled = compilePlot(model);
    for (std::size_t g = 0; g < model.graphs.size(); ++g)
        walkAsTheDrawingPass(model.graphs[g], compiled.graphs[g], model.t, pool);
    writeAsTheDxfExport(model, compiled, pool);
    return 0;
}
