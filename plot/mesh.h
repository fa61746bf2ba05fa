#pragma once
// Turning one graph into the stream of coloured grid points that the drawing pass draws.

#include <cstddef>
#include <cstdint>

#include "expr/expression.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

struct MeshPoint {
    double x, y, z, red, green, blue;
};

// The surface of a slot: its X, Y and Z programs, which must have compiled, at one (u, v) at a
// time. Keeps references to the programs; never allocates.
class SurfaceEvaluator {
  public:
    explicit SurfaceEvaluator(const CurrentGraph& slot)
        : x_(*slot.program[kPartX]), y_(*slot.program[kPartY]), z_(*slot.program[kPartZ]) {}

    // Sets point's x, y and z to the surface at (u, v); its colour stays.
    void evaluate(double u, double v, MeshPoint& point) {
        vars_[1] = u;
        vars_[2] = v;
        point.x = evaluateExpression(x_, vars_);
        point.y = evaluateExpression(y_, vars_);
        point.z = evaluateExpression(z_, vars_);
    }

    // The variables of the last evaluate, for other programs of the same point.
    const ExprVars& vars() const { return vars_; }

  private:
    const ExprProgram& x_;
    const ExprProgram& y_;
    const ExprProgram& z_;
    ExprVars vars_{};
};

// The two grid rows of a walk: row j, column k lies at entry (j mod 2) * stride + k.
struct MeshRows {
    const MeshPoint* buffer = nullptr;
    int64_t stride = 0;  // vDivisions + 2
    // The point of row j, column k; only rows j and j - 1 of the walk are held.
    const MeshPoint& at(int64_t j, int64_t k) const { return buffer[(j % 2) * stride + k]; }
};

// What a walk hands its points to; it may read the rows of the walk while it runs.
class MeshReceiver {
  public:
    virtual ~MeshReceiver() = default;
    // Before the first point of each grid row.
    virtual void rowStart() = 0;
    // Point (j, k) is complete in rows, colour clamped; the points before it in the walk are too.
    virtual void pointFinished(int64_t j, int64_t k, const MeshRows& rows) = 0;
    // After the last point of each grid row.
    virtual void rowEnd() = 0;
};

enum class WalkResult { Completed, OutOfMemory };

// Compiles graph g's six texts (blue, green, red, Y, X, Z); true when every counted status is 0
// (the colours count only without automatic colouring).
bool compileGraph(PlotModel& model, int g);

// Normalises graph g's divisions, walks its grid and hands every point to receiver. When the
// row buffer cannot be had, sets both graphs' vDivisions to 10, tells the user through prompts
// and returns OutOfMemory without walking. The graph must have compiled.
WalkResult walkGraph(PlotModel& model, int g, MeshReceiver& receiver, Prompts& prompts);

// Bytes of the row buffer for v divisions, or 0 when that size cannot be represented.
std::size_t rowBufferBytes(double vDivisions);

// A row buffer from malloc for v divisions, to be released with free. When it cannot be had,
// sets both graphs' vDivisions to 10, tells the user through prompts and returns nullptr.
MeshPoint* allocateRowBuffer(PlotModel& model, double vDivisions, Prompts& prompts);

// A division count as a whole number: truncated toward zero, a non-number or infinity giving 0, and
// never a negative zero (what a count read through an integer would be).
double wholeCount(double value);

// Whether grid line index still lies within count divisions; slack absorbs rounding of the count.
inline bool withinCount(int64_t index, double count, double slack) {
    return static_cast<double>(index) <= count + slack;
}

// Parameter value of grid line index when [min, max] is divided into divisions intervals; min
// alone when there are no divisions.
double gridValue(double min, double max, double divisions, int64_t index);

constexpr const char* kMeshOutOfMemoryMessage = "Vの分割数が大きすぎ、メモリが不足しました";

}  // namespace zrt
