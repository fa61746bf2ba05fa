#include "io/dxf_writer.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "expr/expression.h"
#include "io/regular_file.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Line by line in the DXF text form: CR LF after every line, numbers as "%lf" gives them in the
// C locale, whatever locale the process runs in.
class DxfLines {
  public:
    explicit DxfLines(std::ostream& out) : m_out(out) {}

    void line(std::string_view text) {
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_out.write("\r\n", 2);
    }

    void number(double value) {
        // Room for the 309 digits of the largest double before the point.
        char digits[400];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr;
        line(std::string_view(digits, static_cast<std::size_t>(end - digits)));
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

    // Whether the sink still takes lines; one that has failed takes nothing more, so the loops
    // stop evaluating for it.
    bool good() const { return static_cast<bool>(m_out); }

  private:
    std::ostream& m_out;
};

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
        m_dxf.entity("3DFACE", m_layer);
        m_dxf.corner(0, rows.at(j - 1, k - 1));
        m_dxf.corner(1, rows.at(j, k - 1));
        m_dxf.corner(2, rows.at(j, k));
        m_dxf.corner(3, rows.at(j - 1, k));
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
        MeshGrid grid = wholeGrid(model.graphs[g], model.t.value);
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
            return DxfResult::OutOfMemory;
        }
        if (!dxf.good()) return DxfResult::CannotWrite;
        if (polyline) {
            dxf.line("0");
            dxf.line("SEQEND");
        }
    }

    for (const char* line : {"0", "ENDSEC", "0", "EOF", ""}) dxf.line(line);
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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        prompts.message(kDxfCannotOpenMessage);
        return DxfResult::CannotWrite;
    }
    const bool graph2 = model.showGraph2 && compileSurface(model.graphs[1], model.t.variables());
    const DxfReport report = writeDxfMesh(file, model, graph2, pool);
    file.close();
    applyWalkEffects(model, report.effects, prompts);
    DxfResult result = report.result;
    if (result == DxfResult::Written && file.fail()) result = DxfResult::CannotWrite;
    if (result != DxfResult::Written) {
        removeRegularFile(path);
        if (result == DxfResult::CannotWrite) prompts.message(kDxfCannotOpenMessage);
    }
    return result;
}

}  // namespace zrt
