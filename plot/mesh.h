#pragma once
// Turning one graph into the stream of coloured grid points that the drawing pass draws.

#include <cstddef>
#include <cstdint>

#include "plot/plot_model.h"
#include "plot/prompts.h"

struct MeshPoint {
    double x, y, z, red, green, blue;
};

// The two grid rows of a walk: row j, column k lies at entry (j mod 2) * stride + k.
struct MeshRows {
    const MeshPoint* buffer = nullptr;
    int64_t stride = 0;  // vDivisions + 2
    const MeshPoint& at(int64_t j, int64_t k) const { return buffer[(j % 2) * stride + k]; }
};

// What a walk hands its points to; it may read the rows of the walk while it runs.
class MeshReceiver {
  public:
    virtual ~MeshReceiver() = default;
    virtual void rowStart() = 0;
    virtual void pointFinished(int64_t j, int64_t k, const MeshRows& rows) = 0;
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
