#pragma once
// The grid lines over a filled surface: its wire frame, each line a darker shade of the colours
// of the faces it bounds, drawn over the faces without fighting them for the depth test.

#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

class ThreadPool;

// How much of a face's colour its grid lines keep.
constexpr double kGridLineShade = 0.55;

// Pushes the faces drawn from now on back by a little of the depth, as far as a line at the same
// place needs to stay in front of them; and ends that.
void enableGridLineOffset();
void disableGridLineOffset();

// Walks grid over graph with its programs, which must have compiled, on pool and draws its wire
// frame in the shade of its colours with the model view current; rows is told of each row drawn.
WalkResult drawGridLines(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         ThreadPool* pool, RowListener& rows);

}  // namespace zrt
