#include "io/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "expr/expression.h"
#include "io/replace_file.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Line by line in the DXF text form: CR LF after every line, numbers as "%lf" gives them in the
// C locale, whatever locale the process runs in. The lines gather in a block that goes to the
// stream whole, one call for many thousand numbers.
class DxfLines {
  public:
    explicit DxfLines(std::ostream& out) : m_out(out), m_block(new char[kBlockBytes]) {}

    void line(std::string_view text) {
        if (text.size() + 2 > kBlockBytes - m_used) flush();
        if (text.size() + 2 > kBlockBytes) {
            m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
            m_out.write("\r\n", 2);
            return;
        }
        char* out = m_block.get() + m_used;
        out = std::copy(text.begin(), text.end(), out);
        *out++ = '\r';
        *out++ = '\n';
        m_used = static_cast<std::size_t>(out - m_block.get());
    }

    void number(double value) {
        if (kBlockBytes - m_used < kNumberBytes) flush();
        char* out = m_block.get() + m_used;
        out = std::to_chars(out, out + kNumberBytes, value, std::chars_format::fixed, 6).ptr;
        *out++ = '\r';
        *out++ = '\n';
        m_used = static_cast<std::size_t>(out - m_block.get());
    }

    // Groups 1c, 2c, 3c with a point's x, y and z, for corner c (0 for a vertex or first corner).
    void corner(int c, const MeshPoint& point) {
        const char codes[3][3] = {
            {'1', char('0' + c), 0}, {'2', char('0' + c), 0}, {'3', char('0' + c), 0}};
        line(codes[0]);
        number(point.x);
        line(codes[1]);
        number(point.y);
        line(codes[2]);
        number(point.z);
    }

    void entity(std::string_view kind, const char* layer) {
        line("0");
        line(kind);
        line("8");
        line(layer);
    }

    // Hands the lines gathered so far to the stream.
    void flush() {
        m_out.write(m_block.get(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }

    // Whether the sink still takes lines; one that has failed takes nothing more, so the loops
    // stop evaluating for it.
    bool good() const { return static_cast<bool>(m_out); }

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    // Room for the 309 digits of the largest double before the point, the six after it and CR LF.
    static constexpr std::size_t kNumberBytes = 400;

    std::ostream& m_out;
    const std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
};

bool isFinite(const MeshPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// A graph's mesh as 3-D faces, each over the cell that point (j, k) closes; a graph without v
// divisions as one polyline along u at vMin.
class DxfMeshReceiver : public MeshReceiver {
  public:
    DxfMeshReceiver(DxfLines& dxf, const char* layer, bool polyline)
        : m_dxf(dxf), m_layer(layer), m_polyline(polyline) {}

    void rowStart() override {}

    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        if (m_polyline) {
            m_dxf.entity("VERTEX", m_layer);
            m_dxf.corner(0, rows.at(j, k));
            return;
        }
        if (j < 1 || k < 1) return;
        const MeshPoint* const corners[4] = {&rows.at(j - 1, k - 1), &rows.at(j, k - 1),
                                             &rows.at(j, k), &rows.at(j - 1, k)};
        // A reader takes no face with a corner where the surface is not defined.
        for (const MeshPoint* corner : corners) {
            if (!isFinite(*corner)) return;
        }
        m_dxf.entity("3DFACE", m_layer);
        for (int c = 0; c < 4; ++c) m_dxf.corner(c, *corners[c]);
    }

    void rowEnd() override {}

    // A sink that has failed takes nothing more, so the walk stops evaluating for it.
    bool wantsMoreRows() const override { return m_dxf.good(); }

  private:
    DxfLines& m_dxf;
    const char* m_layer;
    bool m_polyline;
};

// The file after graph 1 (and graph 2 when it is written) has compiled.
DxfResult writeCompiled(std::ostream& out, const PlotModel& model, bool graph2,
                        WalkEffects& effects, ThreadPool* pool) {
    DxfLines dxf(out);
    for (const char* line : {"0", "SECTION", "2", "ENTITIES", "999", "ZRT user"}) dxf.line(line);

    for (int g = 0; g < 2; ++g) {
        if (g == 1 && !graph2) break;
        const char* layer = g == 0 ? "the3Dobj1" : "the3Dobj2";
        MeshGrid grid = wholeGrid(model.graphs[g], model.t);
        effects.walking(g, grid);
        const bool polyline = grid.vDivisions < 1;
        if (polyline) {
            // A polyline visits vMin alone, whatever the count below one was.
            grid.vDivisions = 0;
            dxf.entity("POLYLINE", layer);
        }
        DxfMeshReceiver receiver(dxf, layer, polyline);
        if (walkGraph(model.graphs[g], grid, receiver, MeshColours::Left, pool) ==
            WalkResult::OutOfMemory) {
            effects.outOfMemory = true;
            dxf.flush();
            return DxfResult::OutOfMemory;
        }
        if (!dxf.good()) return DxfResult::CannotWrite;
        if (polyline) {
            dxf.line("0");
            dxf.line("SEQEND");
        }
    }

    for (const char* line : {"0", "ENDSEC", "0", "EOF", ""}) dxf.line(line);
    dxf.flush();
    out.flush();
    return out ? DxfResult::Written : DxfResult::CannotWrite;
}

}  // namespace

bool dxfGraph1CompilesOrTell(PlotModel& model, Prompts& prompts) {
    if (compileSurface(model.graphs[0], model.t.variables())) return true;
    prompts.message(kDxfExpressionErrorMessage);
    return false;
}

DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, bool graph2, ThreadPool* pool) {
    DxfReport report;
    report.result = writeCompiled(out, model, graph2, report.effects, pool);
    return report;
}

DxfResult writeDxf(std::ostream& out, PlotModel& model, Prompts& prompts, ThreadPool* pool) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return DxfResult::ExpressionError;
    const bool graph2 = model.showGraph2 && compileSurface(model.graphs[1], model.t.variables());
    const DxfReport report = writeDxfMesh(out, model, graph2, pool);
    applyWalkEffects(model, report.effects, prompts);
    return report.result;
}

DxfResult writeDxfFile(const std::string& path, PlotModel& model, Prompts& prompts,
                       ThreadPool* pool) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return DxfResult::ExpressionError;
    FileReplacement file(path);
    if (!file.isOpen()) {
        prompts.message(kDxfCannotOpenMessage);
        return DxfResult::CannotWrite;
    }
    const bool graph2 = model.showGraph2 && compileSurface(model.graphs[1], model.t.variables());
    const DxfReport report = writeDxfMesh(file.stream(), model, graph2, pool);
    applyWalkEffects(model, report.effects, prompts);
    DxfResult result = report.result;
    if (result == DxfResult::Written && !file.commit()) result = DxfResult::CannotWrite;
    if (result == DxfResult::CannotWrite) prompts.message(kDxfCannotOpenMessage);
    return result;
}

}  // namespace zrt
