#pragma once
// The grid lines over a filled surface: its wire frame, each line a darker shade of the colours
// of the faces it bounds, drawn over the faces without fighting them for the depth test.

#include <cstdint>
#include <vector>

#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

class KeptMesh;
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

// The grid lines of kept meshes, drawn from their points without a walk: the segments that
// drawGridLines sends, in its order, row by row from one list of indices, in the shade of the
// kept colours. It keeps its colours and indices from frame to frame, so that a frame of a mesh
// no larger takes no memory.
class KeptGridLines {
  public:
    // Draws the lines of mesh, which must be made and filled, with the model view current.
    void draw(const KeptMesh& mesh);

  private:
    void indexRows(int64_t columns);

    std::vector<float> m_colours;        // three to a point, shaded
    std::vector<uint32_t> m_rowIndices;  // a row's segments across to the row before and along it
    std::vector<uint32_t> m_firstRowIndices;  // row 0's segments along it
    int64_t m_columns = -1;                   // that the indices are for
};

}  // namespace zrt
