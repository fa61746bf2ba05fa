#include "io/dxf_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression.h"
#include "io/replace_file.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

// Line by line in the DXF text form, onto the end of a text: CR LF after every line, numbers as
// "%lf" gives them in the C locale, whatever locale the process runs in.
class DxfText {
  public:
    explicit DxfText(std::string& text) : m_text(text) {}

    void line(std::string_view text) {
        m_text.append(text);
        m_text.append("\r\n", 2);
    }

    void number(double value) {
        // Room for the 309 digits of the largest double before the point, the six after it and
        // CR LF.
        char digits[400];
        char* end = std::to_chars(digits, digits + sizeof digits - 2, value,
                                  std::chars_format::fixed, 6)
                        .ptr;
        *end++ = '\r';
        *end++ = '\n';
        m_text.append(digits, static_cast<std::size_t>(end - digits));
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

  private:
    std::string& m_text;
};

// Writes lines to out in the DXF text form.
void writeLines(std::ostream& out, std::initializer_list<std::string_view> lines) {
    std::string text;
    DxfText dxf(text);
    for (const std::string_view line : lines) dxf.line(line);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool isFinite(const MeshPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// A graph's mesh as 3-D faces, each over the cell that point (j, k) closes; a graph without v
// divisions as one polyline along u at vMin. Each run of rows is put into text on the thread
// that evaluated it, and the texts go to the stream in order, one call for many thousand
// numbers.
class DxfMeshRuns : public MeshRunSink {
  public:
    DxfMeshRuns(std::ostream& out, const char* layer, bool polyline)
        : m_out(out), m_layer(layer), m_polyline(polyline) {}

    bool useSlots(int slots, int64_t columns) override {
        m_texts.assign(static_cast<std::size_t>(slots), std::string());
        m_columns = columns;
        return true;
    }

    void workRows(int64_t first, int64_t end, const MeshRows& rows, int slot) override {
        std::string& text = m_texts[static_cast<std::size_t>(slot)];
        text.clear();
        DxfText dxf(text);
        for (int64_t j = first; j < end; ++j) {
            for (int64_t k = 0; k < m_columns; ++k) point(dxf, j, k, rows);
        }
    }

    // A stream that has failed takes nothing more, so the walk stops evaluating for it.
    bool takeRows(int64_t, int64_t, const MeshRows&, int slot) override {
        const std::string& text = m_texts[static_cast<std::size_t>(slot)];
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(m_out);
    }

  private:
    void point(DxfText& dxf, int64_t j, int64_t k, const MeshRows& rows) const {
        if (m_polyline) {
            dxf.entity("VERTEX", m_layer);
            dxf.corner(0, rows.at(j, k));
            return;
        }
        if (j < 1 || k < 1) return;
        const MeshPoint* const corners[4] = {&rows.at(j - 1, k - 1), &rows.at(j, k - 1),
                                             &rows.at(j, k), &rows.at(j - 1, k)};
        // A reader takes no face with a corner where the surface is not defined.
        for (const MeshPoint* corner : corners) {
            if (!isFinite(*corner)) return;
        }
        dxf.entity("3DFACE", m_layer);
        for (int c = 0; c < 4; ++c) dxf.corner(c, *corners[c]);
    }

    std::ostream& m_out;
    const char* m_layer;
    bool m_polyline;
    int64_t m_columns = 0;
    std::vector<std::string> m_texts;  // one for each slot of the walk
};

// The file after graph 1 (and graph 2 when it is written) has compiled.
DxfResult writeCompiled(std::ostream& out, const PlotModel& model, bool graph2,
                        WalkEffects& effects, ThreadPool* pool) {
    writeLines(out, {"0", "SECTION", "2", "ENTITIES", "999", "ZRT user"});

    for (int g = 0; g < 2; ++g) {
        if (g == 1 && !graph2) break;
        const char* layer = g == 0 ? "the3Dobj1" : "the3Dobj2";
        MeshGrid grid = wholeGrid(model.graphs[g], model.t);
        effects.walking(g, grid);
        const bool polyline = grid.vDivisions < 1;
        if (polyline) {
            // A polyline visits vMin alone, whatever the count below one was.
            grid.vDivisions = 0;
            writeLines(out, {"0", "POLYLINE", "8", layer});
        }
        DxfMeshRuns runs(out, layer, polyline);
        if (walkGraphRuns(model.graphs[g], grid, runs, MeshColours::Left, pool) ==
            WalkResult::OutOfMemory) {
            effects.outOfMemory = true;
            return DxfResult::OutOfMemory;
        }
        if (!out) return DxfResult::CannotWrite;
        if (polyline) writeLines(out, {"0", "SEQEND"});
    }

    writeLines(out, {"0", "ENDSEC", "0", "EOF", ""});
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
