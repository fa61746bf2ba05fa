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
    explicit DxfLines(std::ostream& out) : out_(out) {}

    void line(std::string_view text) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        out_.write("\r\n", 2);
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
    bool good() const { return static_cast<bool>(out_); }

  private:
    std::ostream& out_;
};

void pointSlotAtSurface(PlotModel& model, int g) {
    for (int part : {kPartX, kPartY, kPartZ}) {
        model.currentGraph.text[part] = model.text(g, part);
        model.currentGraph.program[part] = &model.program(g, part);
    }
}

// Compiles the slot's Y, Z and X texts; true when all three compiled.
bool compileSlotSurface(CurrentGraph& slot) {
    int statuses = 0;
    for (int part : {kPartY, kPartZ, kPartX}) {
        statuses += compileExpression(*slot.program[part], slot.text[part]);
    }
    return statuses == 0;
}

void writePolyline(DxfLines& dxf, const CurrentGraph& slot, const char* layer) {
    SurfaceEvaluator surface(slot);
    dxf.entity("POLYLINE", layer);
    for (int64_t l = 0; withinCount(l, slot.uDivisions, 0.01); ++l) {
        MeshPoint point;
        surface.evaluate(gridValue(slot.uMin, slot.uMax, slot.uDivisions, l), slot.vMin, point);
        dxf.entity("VERTEX", layer);
        dxf.corner(0, point);
        if (!dxf.good()) return;
    }
    dxf.line("0");
    dxf.line("SEQEND");
}

DxfResult writeFaces(DxfLines& dxf, PlotModel& model, Prompts& prompts, const char* layer) {
    const CurrentGraph& slot = model.currentGraph;
    const double U = slot.uDivisions;
    const double V = slot.vDivisions;
    MeshPoint* rows = allocateRowBuffer(model, V, prompts);
    if (rows == nullptr) return DxfResult::OutOfMemory;
    const int64_t stride = static_cast<int64_t>(V) + 2;
    auto entry = [rows, stride](int64_t j, int64_t i) -> MeshPoint& {
        return rows[(j % 2) * stride + i];
    };
    SurfaceEvaluator surface(slot);
    DxfResult result = DxfResult::Written;
    for (int64_t j = 0; withinCount(j, U, 0.001); ++j) {
        const double u = gridValue(slot.uMin, slot.uMax, U, j);
        for (int64_t i = 0; withinCount(i, V, 0.001); ++i) {
            surface.evaluate(u, gridValue(slot.vMin, slot.vMax, V, i), entry(j, i));
            if (j >= 1 && i >= 1) {
                dxf.entity("3DFACE", layer);
                dxf.corner(0, entry(j - 1, i - 1));
                dxf.corner(1, entry(j, i - 1));
                dxf.corner(2, entry(j, i));
                dxf.corner(3, entry(j - 1, i));
            }
        }
        if (!dxf.good()) {
            result = DxfResult::CannotWrite;
            break;
        }
    }
    std::free(rows);
    return result;
}

// The file after graph 1 has compiled.
DxfResult writeCompiled(std::ostream& out, PlotModel& model, Prompts& prompts) {
    DxfLines dxf(out);
    for (const char* line : {"0", "SECTION", "2", "ENTITIES", "999", "ZRT user"}) dxf.line(line);

    for (int g = 0; g < 2; ++g) {
        const char* layer = g == 0 ? "the3Dobj1" : "the3Dobj2";
        if (g == 1 && model.showGraph2 == 0) break;
        // Set right before each graph is written: a repaint while the file dialog was up may
        // have pointed the slot elsewhere.
        pointSlotAtSurface(model, g);
        if (g == 1 && !compileSlotSurface(model.currentGraph)) break;

        model.uDivisions[g] = wholeCount(model.uDivisions[g]);
        model.vDivisions[g] = wholeCount(model.vDivisions[g]);
        CurrentGraph& slot = model.currentGraph;
        slot.uMin = model.uMin[g];
        slot.uMax = model.uMax[g];
        slot.uDivisions = model.uDivisions[g];
        slot.vMin = model.vMin[g];
        slot.vMax = model.vMax[g];
        slot.vDivisions = model.vDivisions[g];

        if (slot.vDivisions < 1) {
            writePolyline(dxf, slot, layer);
        } else {
            const DxfResult faces = writeFaces(dxf, model, prompts, layer);
            if (faces != DxfResult::Written) return faces;
        }
        if (!dxf.good()) return DxfResult::CannotWrite;
    }

    for (const char* line : {"0", "ENDSEC", "0", "EOF", ""}) dxf.line(line);
    out.flush();
    return out ? DxfResult::Written : DxfResult::CannotWrite;
}

}  // namespace

bool dxfGraph1Compiles(PlotModel& model) {
    pointSlotAtSurface(model, 0);
    return compileSlotSurface(model.currentGraph);
}

bool dxfGraph1CompilesOrTell(PlotModel& model, Prompts& prompts) {
    if (dxfGraph1Compiles(model)) return true;
    prompts.message(kDxfExpressionErrorMessage);
    return false;
}

DxfResult writeDxf(std::ostream& out, PlotModel& model, Prompts& prompts) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return DxfResult::ExpressionError;
    return writeCompiled(out, model, prompts);
}

DxfResult writeDxfFile(const std::string& path, PlotModel& model, Prompts& prompts) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return DxfResult::ExpressionError;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        prompts.message(kDxfCannotOpenMessage);
        return DxfResult::CannotWrite;
    }
    DxfResult result = writeCompiled(file, model, prompts);
    file.close();
    if (result == DxfResult::Written && file.fail()) result = DxfResult::CannotWrite;
    if (result != DxfResult::Written) {
        removeRegularFile(path);
        if (result == DxfResult::CannotWrite) prompts.message(kDxfCannotOpenMessage);
    }
    return result;
}

}  // namespace zrt
