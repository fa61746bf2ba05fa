#include "plot/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "expr/expression.h"
#include "plot/vector3.h"

namespace zrt {

static_assert(sizeof(MeshPoint) == 48, "the row buffer is sized for 48-byte points");

namespace {

// No process gets a block larger than its address space; a request beyond it is refused before
// malloc, so the answer does not hang on how the system overcommits.
constexpr double kRowBufferLimit =
    std::min(140737488355328.0,  // 2^47, the user address space of a 48-bit machine
             static_cast<double>(std::numeric_limits<std::size_t>::max() / 2));

double normalisedDivisions(double value) {
    const double whole = wholeCount(value);
    return whole < -0.01 ? 0.0 : whole;
}

double clampColour(double value) {
    if (!(value <= 1)) value = 1;  // a non-number too
    if (value < 0) value = 0;
    return value;
}

class GridWalk {
  public:
    GridWalk(const CurrentGraph& slot, MeshPoint* buffer, int64_t stride)
        : slot_(slot),
          surface_(slot),
          red_(*slot.program[kPartRed]),
          green_(*slot.program[kPartGreen]),
          blue_(*slot.program[kPartBlue]),
          buffer_(buffer),
          stride_(stride) {}

    void run(MeshReceiver& receiver) {
        const double U = slot_.uDivisions;
        const double V = slot_.vDivisions;
        const bool automatic = slot_.autoColor != 0;
        const bool undivided = U <= 0.01 || V <= 0.01;
        const MeshRows rows{buffer_, stride_};
        for (int64_t j = 0; withinCount(j, U, 0.001); ++j) {
            const double u = gridValue(slot_.uMin, slot_.uMax, U, j);
            // Row 0 has no previous row; its neighbour across rows is row 1, which takes the
            // other half until row 1's own turn.
            if (j == 0 && automatic && !undivided) {
                const double u1 = gridValue(slot_.uMin, slot_.uMax, U, 1);
                for (int64_t k = 0; withinCount(k, V, 0.001); ++k)
                    surface_.evaluate(u1, gridValue(slot_.vMin, slot_.vMax, V, k), entry(1, k));
            }
            receiver.rowStart();
            for (int64_t k = 0; withinCount(k, V, 0.001); ++k) {
                const double v = gridValue(slot_.vMin, slot_.vMax, V, k);
                MeshPoint& point = entry(j, k);
                surface_.evaluate(u, v, point);
                if (!automatic)
                    colourFromPrograms(point);
                else if (undivided)
                    white(point);
                else
                    colourFromOrientation(j, k, u, point);
                point.red = clampColour(point.red);
                point.green = clampColour(point.green);
                point.blue = clampColour(point.blue);
                receiver.pointFinished(j, k, rows);
            }
            receiver.rowEnd();
        }
    }

  private:
    MeshPoint& entry(int64_t j, int64_t k) { return buffer_[(j % 2) * stride_ + k]; }

    // Reads the (u, v) that the point's own position left, so it runs right after that.
    void colourFromPrograms(MeshPoint& point) {
        const ExprVars& vars = surface_.vars();
        point.red = evaluateExpression(red_, vars);
        point.green = evaluateExpression(green_, vars);
        point.blue = evaluateExpression(blue_, vars);
    }

    static void white(MeshPoint& point) { point.red = point.green = point.blue = 1; }

    // The absolute components of the unit normal of the cell spanned by the point, its
    // neighbour across rows and its neighbour along the row.
    void colourFromOrientation(int64_t j, int64_t k, double u, MeshPoint& point) {
        const MeshPoint& across = entry(j + 1, k);  // row j - 1, or row 1 evaluated ahead
        MeshPoint along;
        if (k >= 1) {
            along = entry(j, k - 1);
        } else {
            surface_.evaluate(u, gridValue(slot_.vMin, slot_.vMax, slot_.vDivisions, 1), along);
        }
        const double toAcross[3] = {across.x - point.x, across.y - point.y, across.z - point.z};
        const double toAlong[3] = {along.x - point.x, along.y - point.y, along.z - point.z};
        double normal[3];
        cross3(toAcross, toAlong, normal);
        const double length = length3(normal);
        if (!(std::fabs(length) >= 1e-7)) {  // a degenerate cell, or a non-number
            white(point);
            return;
        }
        point.red = std::fabs(normal[0]) / length;
        point.green = std::fabs(normal[1]) / length;
        point.blue = std::fabs(normal[2]) / length;
    }

    const CurrentGraph& slot_;
    SurfaceEvaluator surface_;
    const ExprProgram& red_;
    const ExprProgram& green_;
    const ExprProgram& blue_;
    MeshPoint* buffer_;
    int64_t stride_;
};

}  // namespace

double wholeCount(double value) {
    // An infinite count would never end a walk; like a non-number it counts as no divisions.
    if (!std::isfinite(value)) return 0;
    return std::trunc(value) + 0.0;  // adding zero turns -0 into 0
}

double gridValue(double min, double max, double divisions, int64_t index) {
    if (!(divisions > 0.01)) return min;
    return ((max - min) / divisions) * static_cast<double>(index) + min;
}

std::size_t rowBufferBytes(double vDivisions) {
    if (!(vDivisions >= 0)) return 0;
    const double bytes = (vDivisions + 2) * 96 + 320;
    if (!(bytes <= kRowBufferLimit)) return 0;
    return static_cast<std::size_t>(bytes);
}

MeshPoint* allocateRowBuffer(PlotModel& model, double vDivisions, Prompts& prompts) {
    const std::size_t bytes = rowBufferBytes(vDivisions);
    auto* buffer = static_cast<MeshPoint*>(bytes != 0 ? std::malloc(bytes) : nullptr);
    if (buffer == nullptr) {
        model.vDivisions[0] = 10;
        model.vDivisions[1] = 10;
        prompts.message(kMeshOutOfMemoryMessage);
    }
    return buffer;
}

bool compileGraph(PlotModel& model, int g) {
    int statuses = 0;
    int colourStatuses = 0;
    for (int part : {kPartBlue, kPartGreen, kPartRed}) {
        colourStatuses += compileExpression(model.program(g, part), model.text(g, part));
    }
    for (int part : {kPartY, kPartX, kPartZ}) {
        statuses += compileExpression(model.program(g, part), model.text(g, part));
    }
    if (model.autoColor[g] == 0) statuses += colourStatuses;
    return statuses == 0;
}

WalkResult walkGraph(PlotModel& model, int g, MeshReceiver& receiver, Prompts& prompts) {
    model.uDivisions[g] = normalisedDivisions(model.uDivisions[g]);
    model.vDivisions[g] = normalisedDivisions(model.vDivisions[g]);
    model.loadCurrentGraph(g);
    const CurrentGraph& slot = model.currentGraph;

    MeshPoint* buffer = allocateRowBuffer(model, slot.vDivisions, prompts);
    if (buffer == nullptr) return WalkResult::OutOfMemory;
    GridWalk(slot, buffer, static_cast<int64_t>(slot.vDivisions) + 2).run(receiver);
    std::free(buffer);
    return WalkResult::Completed;
}

}  // namespace zrt
