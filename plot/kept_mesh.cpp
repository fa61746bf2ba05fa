#include "plot/kept_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "plot/thread_pool.h"

namespace zrt {

namespace {

// The rows, columns and elements of a kept mesh; rows is -1 when they cannot be represented.
struct MeshCounts {
    int64_t rows = -1;
    int64_t columns = 0;
    int64_t rowElements = 0;       // of each row after the first
    int64_t firstRowElements = 0;  // of row 0
};

// A draw call names its elements with a 32-bit signed count, and the points stay within what a
// 32-bit index reaches.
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
    if (!(static_cast<double>(rows) * static_cast<double>(columns) <= kMaxVertices)) return {};
    // Every row after the first joins its points to the row before; a wire frame also joins the
    // neighbours along every row.
    const int64_t along = wireframe ? 2 * std::max<int64_t>(columns - 1, 0) : 0;
    if (!(2.0 * static_cast<double>(columns) + static_cast<double>(along) <= kMaxVertices))
        return {};
    return {rows, columns, 2 * columns + along, along};
}

std::size_t bytesOf(const MeshCounts& counts) {
    return static_cast<std::size_t>(counts.rows * counts.columns) * sizeof(MeshVertex) +
           static_cast<std::size_t>(counts.rowElements + counts.firstRowElements) *
               sizeof(uint32_t);
}

// The indices every row shares, as the drawing pass sends the points of row j: for each column
// k, a filled mesh's point k of row j - 1 and of row j; a wire frame's segment across and then,
// from the second column, its segment along row j. Row 0's segments along it follow.
void fillIndices(uint32_t* out, int64_t columns, bool wireframe) {
    const auto c = static_cast<uint32_t>(columns);
    for (uint32_t k = 0; k < c; ++k) {
        *out++ = k;
        *out++ = c + k;
        if (wireframe && k >= 1) {
            *out++ = c + k - 1;
            *out++ = c + k;
        }
    }
    for (uint32_t k = 1; wireframe && k < c; ++k) {
        *out++ = k - 1;
        *out++ = k;
    }
}

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Whether two grids give the same parameter values, bit for bit: a range from -0 walks other
// values than one from +0 where a text divides by u.
bool sameGrid(const MeshGrid& a, const MeshGrid& b) {
    return sameBits(a.uMin, b.uMin) && sameBits(a.uMax, b.uMax) &&
           sameBits(a.uDivisions, b.uDivisions) && sameBits(a.vMin, b.vMin) &&
           sameBits(a.vMax, b.vMax) && sameBits(a.vDivisions, b.vDivisions) && sameBits(a.t, b.t) &&
           sameBits(a.tFrom, b.tFrom) && sameBits(a.tTo, b.tTo) &&
           std::equal(a.named.begin(), a.named.end(), b.named.begin(), sameBits);
}

}  // namespace

std::size_t keptMeshBytes(const MeshGrid& grid, bool wireframe) {
    const MeshCounts counts = countMesh(grid, wireframe);
    return counts.rows < 0 ? 0 : bytesOf(counts);
}

// Keeps the points of each row a walk finishes where they go: the rows may come in any order.
class KeptMesh::Builder : public MeshRowSink {
  public:
    Builder(MeshVertex* points, int64_t columns) : m_points(points), m_columns(columns) {}

    void rowFinished(int64_t j, const MeshRows& rows) override {
        MeshVertex* out = m_points + j * m_columns;
        for (int64_t k = 0; k < m_columns; ++k) *out++ = meshVertexOf(rows.at(j, k));
    }

  private:
    MeshVertex* const m_points;
    const int64_t m_columns;
};

MeshRowElements KeptMesh::row(int64_t r) const {
    if (r == 0) return {0, m_indices.get() + m_rowElements, m_firstRowElements};
    return {(r - 1) * m_columns, m_indices.get(), m_rowElements};
}

bool KeptMesh::isMadeFor(const Graph& graph, const MeshGrid& grid, bool wireframe) const {
    if (!m_made || wireframe != m_wireframe || (graph.autoColor != 0) != m_autoColor ||
        !(graph.colourMap == m_colourMap) ||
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

bool KeptMesh::isSizedFor(const MeshGrid& grid, bool wireframe) const {
    const MeshCounts counts = countMesh(grid, wireframe);
    return m_made && counts.rows == m_rowCount && counts.columns == m_columns &&
           wireframe == m_wireframe;
}

MeshMaking KeptMesh::make(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                          bool wireframe, std::size_t budget, ThreadPool* pool, RowListener* rows) {
    const MeshCounts counts = countMesh(grid, wireframe);
    const std::size_t bytes = counts.rows < 0 ? 0 : bytesOf(counts);
    // A mesh of the size of the one held is made in its blocks: fresh ones would cost a page
    // fault and a cleared page for every 4 KiB of them, as much as the walk itself.
    const bool sameSize = isSizedFor(grid, wireframe);
    if (!sameSize || bytes > budget) release();
    m_made = false;
    ++m_makings;
    m_normalsKept = false;
    if (bytes == 0 || bytes > budget) return MeshMaking::TooLarge;
    if (!m_points) {
        const auto elements =
            static_cast<std::size_t>(counts.rowElements + counts.firstRowElements);
        m_points.reset(new (std::nothrow)
                           MeshVertex[static_cast<std::size_t>(counts.rows * counts.columns)]);
        m_indices.reset(new (std::nothrow) uint32_t[std::max<std::size_t>(elements, 1)]);
        if (!m_points || !m_indices) {
            release();
            return MeshMaking::TooLarge;
        }
        fillIndices(m_indices.get(), counts.columns, wireframe);
    }
    // The walk visits the rows and columns that countMesh counted: both count them with
    // gridLineCount.
    Builder builder(m_points.get(), counts.columns);
    if (walkGraphRows(graph, programs, grid, builder, MeshColours::Evaluated, pool, rows,
                      &m_scratch) == WalkResult::OutOfMemory) {
        release();
        return MeshMaking::OutOfMemory;
    }
    // A stopped walk may have left rows out anywhere.
    if (rows && rows->stopped()) {
        release();
        return MeshMaking::Stopped;
    }
    for (int part = kPartX; part <= kPartZ; ++part)
        std::memcpy(m_texts.surface[part - kPartX], graph.text(part), kSurfaceTextCapacity);
    for (int part = kPartRed; part <= kPartBlue; ++part)
        std::memcpy(m_texts.colour[part - kPartRed], graph.text(part), kColourTextCapacity);
    m_columns = counts.columns;
    m_rowCount = counts.rows;
    m_rowElements = static_cast<int32_t>(counts.rowElements);
    m_firstRowElements = static_cast<int32_t>(counts.firstRowElements);
    m_bytes = bytes + (m_normals ? litBytes() : 0);
    m_grid = grid;
    m_autoColor = graph.autoColor;
    m_colourMap = graph.colourMap;
    m_wireframe = wireframe;
    m_made = true;
    return MeshMaking::Made;
}

void KeptMesh::release() {
    m_points.reset();
    m_indices.reset();
    m_normals.reset();
    m_shaded.reset();
    m_normalsKept = false;
    m_scratch = WalkScratch{};
    m_columns = 0;
    m_rowCount = 0;
    m_rowElements = 0;
    m_firstRowElements = 0;
    m_bytes = 0;
    m_made = false;
    ++m_makings;
}

std::size_t KeptMesh::litBytes() const {
    return static_cast<std::size_t>(pointCount()) * 6 * sizeof(float);
}

namespace {

template <typename Body>
void forEachRow(ThreadPool* pool, int64_t rows, Body&& body) {
    if (pool) {
        pool->forEach(rows, body);
    } else {
        body(0, rows);
    }
}

}  // namespace

bool KeptMesh::keepNormals(const CompiledGraph& programs, std::size_t budget, ThreadPool* pool) {
    if (!m_made || m_wireframe) return false;
    if (m_normalsKept) return true;
    if (!litFrameFits(m_grid)) return false;
    if (!m_normals) {
        if (m_bytes + litBytes() > budget) return false;
        const auto numbers = static_cast<std::size_t>(3 * pointCount());
        m_normals.reset(new (std::nothrow) float[numbers]);
        m_shaded.reset(new (std::nothrow) float[numbers]);
        if (!m_normals || !m_shaded) {
            m_normals.reset();
            m_shaded.reset();
            return false;
        }
        m_bytes += litBytes();
    }
    const GridFrame frame = evaluateGridFrame(programs, m_grid);
    const GridWeld weld = weldOf(frame);
    const PoleNormals poles(weld, frame);
    const auto vertexAt = [this](int64_t j, int64_t k) -> const MeshVertex& {
        return m_points[static_cast<std::size_t>(j * m_columns + k)];
    };
    forEachRow(pool, m_rowCount, [&](int64_t begin, int64_t end) {
        for (int64_t j = begin; j < end; ++j) {
            for (int64_t k = 0; k < m_columns; ++k)
                litNormal(weld, poles, frame, vertexAt, j, k,
                          &m_normals[static_cast<std::size_t>(3 * (j * m_columns + k))]);
        }
    });
    m_normalsKept = true;
    return true;
}

void KeptMesh::shade(const HeadLight& light, ThreadPool* pool) {
    forEachRow(pool, m_rowCount, [&](int64_t begin, int64_t end) {
        for (int64_t p = begin * m_columns; p < end * m_columns; ++p) {
            const auto at = static_cast<std::size_t>(p);
            shadeVertex(light, m_points[at], &m_normals[3 * at], &m_shaded[3 * at]);
        }
    });
}

}  // namespace zrt
