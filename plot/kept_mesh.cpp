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

// The grid lines a walk visits for divisions: the indices n with withinCount(n, divisions,
// 0.001); -1 for more than a draw call could name.
int64_t gridLines(double divisions) {
    if (!(divisions < kMaxVertices)) return -1;
    int64_t lines = std::max<int64_t>(0, static_cast<int64_t>(std::floor(divisions + 0.001)) + 1);
    while (lines > 0 && !withinCount(lines - 1, divisions, 0.001)) --lines;
    while (withinCount(lines, divisions, 0.001)) ++lines;
    return lines;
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
           sameBits(a.vMax, b.vMax) && sameBits(a.vDivisions, b.vDivisions);
}

}  // namespace

std::size_t keptMeshBytes(const MeshGrid& grid, bool wireframe) {
    const MeshCounts counts = countMesh(grid, wireframe);
    if (counts.rows < 0) return 0;
    return static_cast<std::size_t>(counts.vertices) * sizeof(MeshVertex) +
           static_cast<std::size_t>(counts.rows) * sizeof(MeshRange);
}

// Keeps what the drawing pass's receiver would send, into vertices and rows counted beforehand.
class KeptMesh::Builder : public MeshReceiver {
  public:
    Builder(MeshVertex* vertices, MeshRange* rows, const MeshCounts& capacity, bool wireframe,
            RowListener* listener)
        : m_vertices(vertices),
          m_rows(rows),
          m_capacity(capacity),
          m_wireframe(wireframe),
          m_listener(listener) {}

    void rowStart() override { m_rowFirst = m_vertexCount; }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        sendMeshPoint(m_wireframe, j, k, rows, [this](const MeshPoint& p) { keep(p); });
    }
    void rowEnd() override {
        if (m_rowCount == m_capacity.rows) {
            m_overrun = true;
            return;
        }
        m_rows[m_rowCount++] = {static_cast<int32_t>(m_rowFirst),
                                static_cast<int32_t>(m_vertexCount - m_rowFirst)};
        if (m_listener) m_listener->rowDrawn();
    }
    // A walk that hands out more than its grid counts is not kept.
    bool wantsMoreRows() const override { return !m_overrun; }

    // Whether the walk filled exactly what was counted.
    bool filled() const {
        return !m_overrun && m_rowCount == m_capacity.rows && m_vertexCount == m_capacity.vertices;
    }

  private:
    void keep(const MeshPoint& p) {
        if (m_vertexCount == m_capacity.vertices) {
            m_overrun = true;
            return;
        }
        m_vertices[m_vertexCount++] = {static_cast<float>(p.x),     static_cast<float>(p.y),
                                       static_cast<float>(p.z),     static_cast<float>(p.red),
                                       static_cast<float>(p.green), static_cast<float>(p.blue)};
    }

    MeshVertex* const m_vertices;
    MeshRange* const m_rows;
    const MeshCounts m_capacity;
    const bool m_wireframe;
    RowListener* const m_listener;
    int64_t m_vertexCount = 0;
    int64_t m_rowCount = 0;
    int64_t m_rowFirst = 0;
    bool m_overrun = false;
};

bool KeptMesh::isMadeFor(const Graph& graph, const MeshGrid& grid, bool wireframe) const {
    if (!m_made || wireframe != m_wireframe || graph.autoColor != m_autoColor ||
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
    release();
    const std::size_t bytes = keptMeshBytes(grid, wireframe);
    if (bytes == 0 || bytes > budget) return MeshMaking::TooLarge;
    const MeshCounts counts = countMesh(grid, wireframe);
    m_vertices.reset(new (std::nothrow) MeshVertex[static_cast<std::size_t>(counts.vertices)]);
    m_rows.reset(new (std::nothrow) MeshRange[static_cast<std::size_t>(counts.rows)]);
    if (!m_vertices || !m_rows) {
        release();
        return MeshMaking::TooLarge;
    }
    Builder builder(m_vertices.get(), m_rows.get(), counts, wireframe, rows);
    if (walkGraph(graph, grid, builder, MeshColours::Evaluated, pool) == WalkResult::OutOfMemory) {
        release();
        return MeshMaking::OutOfMemory;
    }
    if (!builder.filled()) {
        release();
        return MeshMaking::TooLarge;
    }
    for (int part = kPartX; part <= kPartZ; ++part)
        std::memcpy(m_texts.surface[part - kPartX], graph.text(part), kSurfaceTextCapacity);
    for (int part = kPartRed; part <= kPartBlue; ++part)
        std::memcpy(m_texts.colour[part - kPartRed], graph.text(part), kColourTextCapacity);
    m_vertexCount = counts.vertices;
    m_rowCount = counts.rows;
    m_bytes = bytes;
    m_grid = grid;
    m_autoColor = graph.autoColor;
    m_wireframe = wireframe;
    m_made = true;
    return MeshMaking::Made;
}

void KeptMesh::release() {
    m_vertices.reset();
    m_rows.reset();
    m_vertexCount = 0;
    m_rowCount = 0;
    m_bytes = 0;
    m_made = false;
}

}  // namespace zrt
