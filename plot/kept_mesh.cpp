#include "plot/kept_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace zrt {

namespace {

// The rows and vertices of a kept mesh; rows is -1 when they cannot be represented.
struct MeshCounts {
    int64_t rows = -1;
    int64_t vertices = 0;
};

// A draw call names its vertices with a 32-bit signed count.
constexpr double kMaxVertices = std::numeric_limits<int32_t>::max();

// The grid lines a walk visits for divisions; -1 for more than a draw call could name.
int64_t gridLines(double divisions) {
    if (!(divisions < kMaxVertices)) return -1;
    return gridLineCount(divisions);
}

MeshCounts countMesh(const MeshGrid& grid, bool wireframe) {
    const int64_t rows = gridLines(grid.uDivisions);
    const int64_t columns = gridLines(grid.vDivisions);
    if (rows < 0 || columns < 0) return {};
    // Every row after the first joins its points to the row before; a wire frame also joins the
    // neighbours along every row.
    const double across =
        static_cast<double>(std::max<int64_t>(rows - 1, 0)) * 2.0 * static_cast<double>(columns);
    const double along = wireframe ? static_cast<double>(rows) * 2.0 *
                                         static_cast<double>(std::max<int64_t>(columns - 1, 0))
                                   : 0.0;
    if (!(across + along <= kMaxVertices)) return {};
    return {rows, static_cast<int64_t>(across + along)};
}

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Whether two grids give the same parameter values, bit for bit: a range from -0 walks other
// values than one from +0 where a text divides by u.
bool sameGrid(const MeshGrid& a, const MeshGrid& b) {
    return sameBits(a.uMin, b.uMin) && sameBits(a.uMax, b.uMax) &&
           sameBits(a.uDivisions, b.uDivisions) && sameBits(a.vMin, b.vMin) &&
           sameBits(a.vMax, b.vMax) && sameBits(a.vDivisions, b.vDivisions) && sameBits(a.t, b.t);
}

}  // namespace

std::size_t keptMeshBytes(const MeshGrid& grid, bool wireframe) {
    const MeshCounts counts = countMesh(grid, wireframe);
    if (counts.rows < 0) return 0;
    return static_cast<std::size_t>(counts.vertices) * sizeof(MeshVertex) +
           static_cast<std::size_t>(counts.rows) * sizeof(MeshRange);
}

// Keeps what the drawing pass's receiver would send, into vertices counted beforehand: each row
// goes where the pass would have sent it, so the rows may come in any order.
class KeptMesh::Builder : public MeshRowSink {
  public:
    Builder(MeshVertex* vertices, int64_t columns, bool wireframe)
        : m_vertices(vertices),
          m_columns(columns),
          m_wireframe(wireframe),
          m_alongRow(wireframe ? 2 * std::max<int64_t>(columns - 1, 0) : 0) {}

    void rowFinished(int64_t j, const MeshRows& rows) override {
        MeshVertex* out = m_vertices + first(j);
        for (int64_t k = 0; k < m_columns; ++k)
            sendMeshPoint(m_wireframe, j, k, rows, [&out](const MeshPoint& p) {
                *out++ = {static_cast<float>(p.x),     static_cast<float>(p.y),
                          static_cast<float>(p.z),     static_cast<float>(p.red),
                          static_cast<float>(p.green), static_cast<float>(p.blue)};
            });
    }

    // Where row j starts and how many vertices it has.
    MeshRange row(int64_t j) const {
        return {static_cast<int32_t>(first(j)), static_cast<int32_t>(first(j + 1) - first(j))};
    }

  private:
    // The vertices sent before row j: row 0 sends the segments along it alone, every later row
    // two points across for each point as well.
    int64_t first(int64_t j) const {
        return j == 0 ? 0 : m_alongRow + (j - 1) * (2 * m_columns + m_alongRow);
    }

    MeshVertex* const m_vertices;
    const int64_t m_columns;
    const bool m_wireframe;
    const int64_t m_alongRow;  // vertices of the segments along a row of a wire frame
};

bool KeptMesh::isMadeFor(const Graph& graph, const MeshGrid& grid, bool wireframe) const {
    if (!m_made || wireframe != m_wireframe || (graph.autoColor != 0) != m_autoColor ||
        !sameGrid(grid, m_grid))
        return false;
    for (int part = kPartX; part <= kPartZ; ++part) {
        if (std::strncmp(m_texts.surface[part - kPartX], graph.text(part), kSurfaceTextCapacity))
            return false;
    }
    for (int part = kPartRed; part <= kPartBlue; ++part) {
        if (std::strncmp(m_texts.colour[part - kPartRed], graph.text(part), kColourTextCapacity))
            return false;
    }
    return true;
}

MeshMaking KeptMesh::make(const Graph& graph, const MeshGrid& grid, bool wireframe,
                          std::size_t budget, ThreadPool* pool, RowListener* rows) {
    const std::size_t bytes = keptMeshBytes(grid, wireframe);
    const MeshCounts counts = countMesh(grid, wireframe);
    // A mesh of the size of the one held is made in its blocks: fresh ones would cost a page
    // fault and a cleared page for every 4 KiB of them, as much as the walk itself.
    const bool sameSize = m_made && counts.vertices == m_vertexCount && counts.rows == m_rowCount;
    if (!sameSize || bytes > budget) release();
    m_made = false;
    if (bytes == 0 || bytes > budget) return MeshMaking::TooLarge;
    if (!m_vertices) {
        m_vertices.reset(new (std::nothrow) MeshVertex[static_cast<std::size_t>(counts.vertices)]);
        m_rows.reset(new (std::nothrow) MeshRange[static_cast<std::size_t>(counts.rows)]);
        if (!m_vertices || !m_rows) {
            release();
            return MeshMaking::TooLarge;
        }
    }
    // The walk visits the rows and columns that countMesh counted: both count them with
    // gridLineCount.
    Builder builder(m_vertices.get(), gridLines(grid.vDivisions), wireframe);
    if (walkGraphRows(graph, grid, builder, MeshColours::Evaluated, pool, rows, &m_scratch) ==
        WalkResult::OutOfMemory) {
        release();
        return MeshMaking::OutOfMemory;
    }
    for (int64_t j = 0; j < counts.rows; ++j) m_rows[static_cast<std::size_t>(j)] = builder.row(j);
    for (int part = kPartX; part <= kPartZ; ++part)
        std::memcpy(m_texts.surface[part - kPartX], graph.text(part), kSurfaceTextCapacity);
    for (int part = kPartRed; part <= kPartBlue; ++part)
        std::memcpy(m_texts.colour[part - kPartRed], graph.text(part), kColourTextCapacity);
    m_vertexCount = counts.vertices;
    m_rowCount = counts.rows;
    m_bytes = bytes;
    m_grid = grid;
    m_autoColor = graph.autoColor != 0;
    m_wireframe = wireframe;
    m_made = true;
    return MeshMaking::Made;
}

void KeptMesh::release() {
    m_vertices.reset();
    m_rows.reset();
    m_scratch = WalkScratch{};
    m_vertexCount = 0;
    m_rowCount = 0;
    m_bytes = 0;
    m_made = false;
}

}  // namespace zrt
