#include "plot/implicit_surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "expr/expr_block.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

// A corner of a cell is numbered i + 2 j + 4 k by its offsets along x, y and z; a cell edge along
// axis d is 4 d + the offsets along the other two axes, the lower axis first.
constexpr int kCellEdges = 12;
constexpr int kCellFaces = 6;
// A cell's cut is at most twelve edges, one triangle each at most (about a vertex of its own).
constexpr int kMaxCellTriangles = 12;

struct EdgeEnds {
    int from, to;  // corners; to lies after from along the edge's axis
};

constexpr EdgeEnds edgeEnds(int edge) {
    const int axis = edge / 4;
    const int lower = axis == 0 ? 1 : 0;
    const int upper = axis == 2 ? 1 : 2;
    const int from = (edge & 1) << lower | (edge >> 1 & 1) << upper;
    return {from, from | 1 << axis};
}

constexpr int edgeBetween(int a, int b) {
    const int axis = std::countr_zero(static_cast<unsigned>(a ^ b));
    const int corner = a & b;
    const int lower = axis == 0 ? 1 : 0;
    const int upper = axis == 2 ? 1 : 2;
    return 4 * axis + (corner >> lower & 1) + 2 * (corner >> upper & 1);
}

// The corners of face 2 a + s (the side s of axis a) counter-clockwise seen from outside the cell.
struct FaceCorners {
    int corner[4];
};

constexpr FaceCorners faceCorners(int face) {
    const int axis = face / 2;
    const int side = face % 2;
    const int b = (axis + 1) % 3;
    const int c = (axis + 2) % 3;
    // Counter-clockwise about +a runs from b to c; about -a the other way.
    constexpr int forward[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    FaceCorners out{};
    for (int m = 0; m < 4; ++m) {
        const int* bc = forward[side == 1 ? m : (4 - m) % 4];
        out.corner[m] = side << axis | bc[0] << b | bc[1] << c;
    }
    return out;
}

// The triangles of one cell as triples of cell edges, or kCentre for the vertex in the middle of
// the loop of centreLoop's edges where there is one (centreLength not 0).
constexpr int kCentre = kCellEdges;
struct CellCut {
    uint8_t count = 0;
    uint8_t edges[3 * kMaxCellTriangles] = {};
    uint8_t centreLength = 0;
    uint8_t centreLoop[kCellEdges] = {};
};

// The two faces of the cell that edge lies on, a bit each.
constexpr int edgeFaces(int edge) {
    const int axis = edge / 4;
    const int lower = axis == 0 ? 1 : 0;
    const int upper = axis == 2 ? 1 : 2;
    return 1 << (2 * lower + (edge & 1)) | 1 << (2 * upper + (edge >> 1 & 1));
}

// Whether the side from loop vertex a to loop vertex b of a polygon may be a triangle's: a side of
// the polygon, or a diagonal that does not join two vertices of one face of the cell. Such a
// diagonal would lie in the face, where the cell beside it cuts the same two vertices apart or
// joins them too, and the edge would have four triangles.
bool mayJoin(const int* loop, int length, int a, int b) {
    return b == a + 1 || (a == 0 && b == length - 1) ||
           (edgeFaces(loop[a]) & edgeFaces(loop[b])) == 0;
}

// A triangulation of the polygon loop[0..length) with sides that mayJoin allows, found by
// dynamic programming over its sub-polygons: apex[a][b] is the third vertex of the triangle on
// side (a, b) of sub-polygon a..b, -1 where there is none.
struct LoopCut {
    int8_t apex[kCellEdges][kCellEdges];
    bool found;
};

LoopCut cutLoop(const int* loop, int length) {
    LoopCut cut{};
    for (auto& row : cut.apex) std::fill(row, row + kCellEdges, int8_t{-1});
    bool done[kCellEdges][kCellEdges] = {};
    for (int a = 0; a + 1 < length; ++a) done[a][a + 1] = true;
    for (int span = 2; span < length; ++span) {
        for (int a = 0; a + span < length; ++a) {
            const int b = a + span;
            if (!mayJoin(loop, length, a, b)) continue;
            for (int m = a + 1; m < b && !done[a][b]; ++m) {
                if (done[a][m] && done[m][b]) {
                    done[a][b] = true;
                    cut.apex[a][b] = static_cast<int8_t>(m);
                }
            }
        }
    }
    cut.found = done[0][length - 1];
    return cut;
}

void addTriangle(CellCut& cut, int a, int b, int c) {
    uint8_t* t = cut.edges + 3 * cut.count++;
    t[0] = static_cast<uint8_t>(a);
    t[1] = static_cast<uint8_t>(b);
    t[2] = static_cast<uint8_t>(c);
}

// The triangles of sub-polygon a..b of loop, in the loop's turn.
void addTriangles(CellCut& out, const LoopCut& cut, const int* loop, int a, int b) {
    if (b - a < 2) return;
    const int m = cut.apex[a][b];
    addTriangle(out, loop[a], loop[m], loop[b]);
    addTriangles(out, cut, loop, a, m);
    addTriangles(out, cut, loop, m, b);
}

// Whether face's corners alternate in sign for the corners outside in the bits of outside.
constexpr bool faceAlternates(int outside, int face) {
    const FaceCorners f = faceCorners(face);
    const auto out = [&](int m) { return (outside >> f.corner[m] & 1) != 0; };
    return out(0) == out(2) && out(1) == out(3) && out(0) != out(1);
}

// The cut of a cell whose corners outside are the bits of outside, its alternating faces cut so
// that their outside corners are joined where the bit of the face in joined is set. On every
// face a segment runs from the edge where the face's corners, counter-clockwise, go from outside
// to inside to an edge where they go back, so that outside lies to its left; the segments close
// into loops, each a polygon that faces outside, cut into a fan.
CellCut traceCell(int outside, int joined) {
    int next[kCellEdges];
    std::fill(next, next + kCellEdges, -1);
    for (int face = 0; face < kCellFaces; ++face) {
        const FaceCorners f = faceCorners(face);
        const auto out = [&](int m) { return (outside >> f.corner[m & 3] & 1) != 0; };
        const auto edge = [&](int m) {
            return edgeBetween(f.corner[m & 3], f.corner[(m + 1) & 3]);
        };
        const bool alternates = faceAlternates(outside, face);
        for (int m = 0; m < 4; ++m) {
            if (!out(m) || out(m + 1)) continue;
            int end = m + 3;  // the edge before m: corner m cut off alone
            if (alternates) {
                if (joined >> face & 1) end = m + 1;
            } else {
                while (out(end) || !out(end + 1)) --end;
            }
            next[edge(m)] = edge(end);
        }
    }
    CellCut cut;
    bool seen[kCellEdges] = {};
    for (int start = 0; start < kCellEdges; ++start) {
        if (next[start] < 0 || seen[start]) continue;
        int loop[kCellEdges];
        int length = 0;
        for (int e = start; !seen[e]; e = next[e]) {
            seen[e] = true;
            loop[length++] = e;
        }
        const LoopCut loopCut = cutLoop(loop, length);
        if (loopCut.found) {
            addTriangles(cut, loopCut, loop, 0, length - 1);
            continue;
        }
        // A loop that meets some face of the cell more than once between its sides has no such
        // triangulation: it is fanned out from a vertex of its own at its middle.
        cut.centreLength = static_cast<uint8_t>(length);
        for (int i = 0; i < length; ++i) {
            cut.centreLoop[i] = static_cast<uint8_t>(loop[i]);
            addTriangle(cut, kCentre, loop[i], loop[(i + 1) % length]);
        }
    }
    return cut;
}

// Every cell's cut by the corners outside and the decisions on its alternating faces (the bits
// of the other faces 0).
struct CellTable {
    CellCut cuts[256][64];
    uint8_t alternating[256];  // the faces that alternate, a bit each
};

const CellTable& cellTable() {
    static const std::unique_ptr<const CellTable> table = [] {
        auto made = std::make_unique<CellTable>();
        for (int outside = 0; outside < 256; ++outside) {
            int alternating = 0;
            for (int face = 0; face < kCellFaces; ++face)
                if (faceAlternates(outside, face)) alternating |= 1 << face;
            made->alternating[outside] = static_cast<uint8_t>(alternating);
            for (int joined = 0; joined < 64; ++joined)
                if ((joined & ~alternating) == 0)
                    made->cuts[outside][joined] = traceCell(outside, joined);
        }
        return made;
    }();
    return *table;
}

bool isOutside(double f) {
    return !(f < 0);
}

// The bits set among the three of cutEdges.
int cutCount(int edges) {
    return (edges & 1) + (edges >> 1 & 1) + (edges >> 2 & 1);
}

template <typename T>
FreeArray<T> allocateArray(double count) {
    const double bytes = count * sizeof(T);
    if (!(bytes >= 0) || bytes > double(SIZE_MAX / 2)) return nullptr;
    return FreeArray<T>(static_cast<T*>(std::malloc(std::max<std::size_t>(1, std::size_t(bytes)))));
}

// Runs body(begin, end, slot) over pieces of [0, count): on pool's threads, each piece in the slot
// of the thread it runs on, or all on the calling thread in slot 0.
template <typename Body>
void forEachPiece(ThreadPool* pool, int64_t count, Body&& body) {
    if (pool == nullptr || pool->threadCount() == 1) {
        body(int64_t{0}, count, 0);
        return;
    }
    auto piece = [&](int64_t begin, int64_t end) { body(begin, end, ThreadPool::currentSlot()); };
    pool->forEach(count, piece);
}

// The sampled lattice and what is worked out on it.
class Lattice {
  public:
    Lattice(const ImplicitBox& box, const ImplicitLattice& cells, const double* samples)
        : m_f(samples) {
        for (int a = 0; a < 3; ++a) {
            m_cells[a] = cells.cells[a];
            m_min[a] = box.min[a];
            m_span[a] = box.max[a] - box.min[a];
            m_step[a] = m_span[a] / double(m_cells[a]);
        }
        m_points[0] = m_cells[0] + 1;
        m_points[1] = m_cells[1] + 1;
        m_points[2] = m_cells[2] + 1;
        m_stride[0] = 1;
        m_stride[1] = m_points[0];
        m_stride[2] = m_points[0] * m_points[1];
    }

    int64_t points(int axis) const { return m_points[axis]; }
    int64_t cells(int axis) const { return m_cells[axis]; }
    int64_t stride(int axis) const { return m_stride[axis]; }
    int64_t index(int64_t i, int64_t j, int64_t k) const {
        return i + j * m_stride[1] + k * m_stride[2];
    }
    double coordinate(int axis, int64_t n) const {
        return m_min[axis] + m_span[axis] * double(n) / double(m_cells[axis]);
    }
    double f(int64_t p) const { return m_f[p]; }

    // Whether the lattice edge from point p along axis, which must lie inside the lattice, is cut.
    bool cut(int64_t p, int axis) const {
        return isOutside(m_f[p]) != isOutside(m_f[p + m_stride[axis]]);
    }
    // The cut edges from point (i, j, k) along x, y and z, a bit each.
    int cutEdges(int64_t i, int64_t j, int64_t k) const {
        const int64_t p = index(i, j, k);
        int bits = 0;
        if (i < m_cells[0] && cut(p, 0)) bits |= 1;
        if (j < m_cells[1] && cut(p, 1)) bits |= 2;
        if (k < m_cells[2] && cut(p, 2)) bits |= 4;
        return bits;
    }

    // F's gradient at point p, at lattice position n along each axis, by central differences
    // (one-sided on the box's faces).
    void gradient(int64_t p, const int64_t n[3], double out[3]) const {
        for (int a = 0; a < 3; ++a) {
            const int64_t before = n[a] > 0 ? 1 : 0;
            const int64_t after = n[a] < m_cells[a] ? 1 : 0;
            out[a] = (m_f[p + after * m_stride[a]] - m_f[p - before * m_stride[a]]) /
                     (double(before + after) * m_step[a]);
        }
    }

    // The vertex where the edge from point (i, j, k) along axis is cut: its position and the
    // unit normal from F's gradient toward where F grows (along the edge where the gradient
    // has no direction).
    void vertex(int64_t i, int64_t j, int64_t k, int axis, float position[3],
                float normal[3]) const {
        const int64_t from[3] = {i, j, k};
        int64_t to[3] = {i, j, k};
        ++to[axis];
        const int64_t p = index(i, j, k);
        const int64_t q = p + m_stride[axis];
        const double a = m_f[p];
        const double b = m_f[q];
        double t = a / (a - b);
        if (!(t >= 0 && t <= 1)) t = 0.5;
        for (int c = 0; c < 3; ++c) position[c] = static_cast<float>(coordinate(c, from[c]));
        position[axis] = static_cast<float>(m_min[axis] + m_span[axis] * (double(from[axis]) + t) /
                                                              double(m_cells[axis]));
        double ga[3], gb[3], g[3];
        gradient(p, from, ga);
        gradient(q, to, gb);
        double length = 0;
        for (int c = 0; c < 3; ++c) {
            g[c] = ga[c] + t * (gb[c] - ga[c]);
            length += g[c] * g[c];
        }
        length = std::sqrt(length);
        if (!(length > 0) || !std::isfinite(length)) {
            g[0] = g[1] = g[2] = 0;
            g[axis] = isOutside(a) ? -1 : 1;
            length = 1;
        }
        for (int c = 0; c < 3; ++c) normal[c] = static_cast<float>(g[c] / length);
    }

    // Whether the samples on the box's faces are all inside or all outside.
    bool facesAlike() const {
        const bool first = isOutside(m_f[0]);
        for (int64_t k = 0; k < m_points[2]; ++k) {
            const bool kFace = k == 0 || k == m_cells[2];
            for (int64_t j = 0; j < m_points[1]; ++j) {
                const bool jFace = kFace || j == 0 || j == m_cells[1];
                for (int64_t i = 0; i < m_points[0]; i += jFace ? 1 : m_cells[0])
                    if (isOutside(m_f[index(i, j, k)]) != first) return false;
            }
        }
        return true;
    }

    bool isCell(int64_t i, int64_t j, int64_t k) const {
        return i < m_cells[0] && j < m_cells[1] && k < m_cells[2];
    }

    // The vertex in the middle of the loop of cut, a cut of cell (i, j, k): the mean of the
    // loop's vertices and of their normals.
    void centre(int64_t i, int64_t j, int64_t k, const CellCut& cut, float position[3],
                float normal[3]) const {
        double sum[3] = {0, 0, 0}, normals[3] = {0, 0, 0};
        for (int n = 0; n < cut.centreLength; ++n) {
            const int e = cut.centreLoop[n];
            const int c = edgeEnds(e).from;
            float p[3], g[3];
            vertex(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2), e / 4, p, g);
            for (int a = 0; a < 3; ++a) {
                sum[a] += p[a];
                normals[a] += g[a];
            }
        }
        const double length =
            std::sqrt(normals[0] * normals[0] + normals[1] * normals[1] + normals[2] * normals[2]);
        for (int a = 0; a < 3; ++a) {
            position[a] = static_cast<float>(sum[a] / cut.centreLength);
            normal[a] = static_cast<float>(length > 0 ? normals[a] / length : 0);
        }
    }

    // The cut of cell (i, j, k) and the corners outside.
    const CellCut& cellCut(int64_t i, int64_t j, int64_t k, const CellTable& table) const {
        const int64_t p = index(i, j, k);
        double f[8];
        int outside = 0;
        for (int c = 0; c < 8; ++c) {
            f[c] = m_f[p + (c & 1) * m_stride[0] + (c >> 1 & 1) * m_stride[1] +
                       (c >> 2) * m_stride[2]];
            if (isOutside(f[c])) outside |= 1 << c;
        }
        int joined = 0;
        for (int alternating = table.alternating[outside]; alternating != 0;
             alternating &= alternating - 1) {
            const int face = std::countr_zero(static_cast<unsigned>(alternating));
            const FaceCorners fc = faceCorners(face);
            const bool firstOutside = (outside >> fc.corner[0] & 1) != 0;
            const double even = f[fc.corner[0]] * f[fc.corner[2]];
            const double odd = f[fc.corner[1]] * f[fc.corner[3]];
            // The asymptotic decider: the outside corners are joined where the bilinear
            // interpolant's saddle lies outside. Either cell of the face multiplies the same
            // pairs, so both decide alike.
            if (firstOutside ? even > odd : odd > even) joined |= 1 << face;
        }
        return table.cuts[outside][joined];
    }

  private:
    const double* m_f;
    int64_t m_cells[3], m_points[3], m_stride[3];
    double m_min[3], m_span[3], m_step[3];
};

}  // namespace

double ImplicitLattice::samples() const {
    return double(cells[0] + 1) * double(cells[1] + 1) * double(cells[2] + 1);
}

ImplicitResult implicitLatticeOf(const ImplicitBox& box, double cells, ImplicitLattice& lattice) {
    if (!(cells >= kImplicitCellsMin && cells <= kImplicitCellsMax) || cells != std::floor(cells))
        return ImplicitResult::BadCells;
    double longest = 0;
    for (int a = 0; a < 3; ++a) {
        const double span = box.max[a] - box.min[a];
        if (!std::isfinite(box.min[a]) || !std::isfinite(box.max[a]) || !std::isfinite(span) ||
            !(span > 0))
            return ImplicitResult::BadBox;
        longest = std::max(longest, span);
    }
    for (int a = 0; a < 3; ++a) {
        const double share = std::round(cells * (box.max[a] - box.min[a]) / longest);
        lattice.cells[a] = std::max<int64_t>(1, static_cast<int64_t>(share));
    }
    return ImplicitResult::Made;
}

ImplicitResult meshImplicitSurface(const ExprProgram& program, const ImplicitBox& box, double cells,
                                   const ExprVars& fixed, ImplicitMesh& mesh, ThreadPool* pool,
                                   double sampleBudget) {
    ImplicitLattice size;
    if (const ImplicitResult r = implicitLatticeOf(box, cells, size); r != ImplicitResult::Made)
        return r;
    if (size.samples() > sampleBudget) return ImplicitResult::TooLarge;
    const FreeArray<double> samples = allocateArray<double>(size.samples());
    const FreeArray<uint32_t> firstVertex = allocateArray<uint32_t>(size.samples());
    const Lattice lattice(box, size, samples.get());
    const int64_t planes = lattice.points(2);
    const FreeArray<int64_t> planeVertices = allocateArray<int64_t>(double(planes) + 1);
    const FreeArray<int64_t> planeTriangles = allocateArray<int64_t>(double(planes) + 1);
    const FreeArray<int64_t> planeCentres = allocateArray<int64_t>(double(planes) + 1);
    const FreeArray<double> xs = allocateArray<double>(double(lattice.points(0)));
    const int slots = pool ? pool->threadCount() : 1;
    const auto blocks = std::make_unique<ExprBlockEvaluator[]>(static_cast<std::size_t>(slots));
    if (!samples || !firstVertex || !planeVertices || !planeTriangles || !planeCentres || !xs)
        return ImplicitResult::OutOfMemory;
    for (int64_t i = 0; i < lattice.points(0); ++i) xs[i] = lattice.coordinate(0, i);
    const CellTable& table = cellTable();

    // F along every line in x, and then what each plane of points cuts and each plane of cells
    // makes.
    const auto sample = [&](int64_t begin, int64_t end, int slot) {
        for (int64_t line = begin; line < end; ++line) {
            const int64_t j = line % lattice.points(1);
            const int64_t k = line / lattice.points(1);
            blocks[slot].evaluateXRow(program, xs.get(), lattice.coordinate(1, j),
                                      lattice.coordinate(2, k), static_cast<int>(lattice.points(0)),
                                      samples.get() + lattice.index(0, j, k), fixed);
        }
    };
    forEachPiece(pool, lattice.points(1) * planes, sample);
    const auto count = [&](int64_t begin, int64_t end, int) {
        for (int64_t k = begin; k < end; ++k) {
            int64_t vertices = 0, triangles = 0, centres = 0;
            for (int64_t j = 0; j < lattice.points(1); ++j) {
                for (int64_t i = 0; i < lattice.points(0); ++i) {
                    vertices += cutCount(lattice.cutEdges(i, j, k));
                    if (lattice.isCell(i, j, k)) {
                        const CellCut& cut = lattice.cellCut(i, j, k, table);
                        triangles += cut.count;
                        centres += cut.centreLength != 0 ? 1 : 0;
                    }
                }
            }
            planeVertices[k] = vertices + centres;
            planeTriangles[k] = triangles;
            planeCentres[k] = centres;
        }
    };
    forEachPiece(pool, planes, count);
    // Each plane's vertices and triangles follow those of the planes before it.
    int64_t vertexCount = 0, triangleCount = 0;
    ImplicitMesh made;
    made.closed = lattice.facesAlike();
    for (int64_t k = 0; k < planes; ++k) {
        const int64_t vertices = planeVertices[k], triangles = planeTriangles[k];
        planeVertices[k] = vertexCount;
        planeTriangles[k] = triangleCount;
        vertexCount += vertices;
        triangleCount += triangles;
    }
    if (vertexCount >= int64_t{UINT32_MAX}) return ImplicitResult::TooLarge;
    made.vertexCount = vertexCount;
    made.triangleCount = triangleCount;
    made.positions = allocateArray<float>(3.0 * double(vertexCount));
    made.normals = allocateArray<float>(3.0 * double(vertexCount));
    made.triangles = allocateArray<uint32_t>(3.0 * double(triangleCount));
    if (!made.positions || !made.normals || !made.triangles) return ImplicitResult::OutOfMemory;

    const auto placeVertices = [&](int64_t begin, int64_t end, int) {
        for (int64_t k = begin; k < end; ++k) {
            int64_t next = planeVertices[k];
            for (int64_t j = 0; j < lattice.points(1); ++j) {
                for (int64_t i = 0; i < lattice.points(0); ++i) {
                    firstVertex[lattice.index(i, j, k)] = static_cast<uint32_t>(next);
                    const int edges = lattice.cutEdges(i, j, k);
                    for (int axis = 0; axis < 3; ++axis) {
                        if ((edges >> axis & 1) == 0) continue;
                        lattice.vertex(i, j, k, axis, made.positions.get() + 3 * next,
                                       made.normals.get() + 3 * next);
                        ++next;
                    }
                    if (planeCentres[k] == 0 || !lattice.isCell(i, j, k)) continue;
                    const CellCut& cut = lattice.cellCut(i, j, k, table);
                    if (cut.centreLength == 0) continue;
                    lattice.centre(i, j, k, cut, made.positions.get() + 3 * next,
                                   made.normals.get() + 3 * next);
                    ++next;
                }
            }
        }
    };
    forEachPiece(pool, planes, placeVertices);
    const auto placeTriangles = [&](int64_t begin, int64_t end, int) {
        uint32_t vertexOf[kCellEdges + 1];
        for (int64_t k = begin; k < std::min(end, lattice.cells(2)); ++k) {
            uint32_t* out = made.triangles.get() + 3 * planeTriangles[k];
            for (int64_t j = 0; j < lattice.cells(1); ++j) {
                for (int64_t i = 0; i < lattice.cells(0); ++i) {
                    const CellCut& cut = lattice.cellCut(i, j, k, table);
                    if (cut.count == 0) continue;
                    // The vertex of each edge the cut uses, found once: the edges cut from a
                    // point are numbered x, y, z after its first, and a cell's own vertex
                    // follows those of its first corner.
                    unsigned found = 0;
                    for (int n = 0; n < 3 * cut.count; ++n) {
                        const int e = cut.edges[n];
                        if ((found >> e & 1) == 0) {
                            found |= 1u << e;
                            const int c = e == kCentre ? 0 : edgeEnds(e).from;
                            const int64_t oi = i + (c & 1), oj = j + (c >> 1 & 1),
                                          ok = k + (c >> 2);
                            const int edges = lattice.cutEdges(oi, oj, ok);
                            const int earlier = e == kCentre ? edges : edges & ((1 << (e / 4)) - 1);
                            vertexOf[e] = firstVertex[lattice.index(oi, oj, ok)] +
                                          static_cast<uint32_t>(cutCount(earlier));
                        }
                        *out++ = vertexOf[e];
                    }
                }
            }
        }
    };
    forEachPiece(pool, planes, placeTriangles);
    mesh = std::move(made);
    return ImplicitResult::Made;
}

}  // namespace zrt
