/*
 * Turns the walk of a grid into numbered vertices and triangles while holding only three rows of
 * it. Each finished point is placed and stored; the end of a row joins it to the row before, which
 * adds the cross products to the corners and marks those in use. The row before then has all its
 * triangles, so its vertices are numbered and handed to the sink, followed by the triangles that
 * end on it. finishGraph has to follow the walk, as the last row is still waiting then.
 */
#include "io/mesh_triangles.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "plot/vector3.h"

namespace zrt {

namespace {

// Bits of GridCorner::triangles, kept on corner C of the cell: addTriangles sets them and
// writeTriangles reads them a row later.
constexpr uint8_t kFirstTriangle = 1;   // A B C
constexpr uint8_t kSecondTriangle = 2;  // A C D

bool samePosition(const GridCorner& a, const GridCorner& b) {
    return a.position[0] == b.position[0] && a.position[1] == b.position[1] &&
           a.position[2] == b.position[2];
}

bool sameColour(const GridCorner& a, const GridCorner& b) {
    return a.colour[0] == b.colour[0] && a.colour[1] == b.colour[1] && a.colour[2] == b.colour[2];
}

// Corners at one position are refused because writeVertices may merge them, so a written triangle
// has three different indices. Three distinct corners on a line still pass; their cross product
// merely adds nothing to the normals.
bool writable(const GridCorner& a, const GridCorner& b, const GridCorner& c) {
    return a.finite && b.finite && c.finite && !samePosition(a, b) && !samePosition(b, c) &&
           !samePosition(a, c);
}

// (b - a) x (c - a) in double precision.
void crossOf(const float* a, const float* b, const float* c, double* out) {
    // One operand is widened before each subtraction, so the difference is not rounded to single
    // precision.
    const double ab[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double ac[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    cross3(ab, ac, out);
}

// v divided by its length, or 0, 0, 0 when it has none (or none that a double holds).
void unitOf(const double* v, float* out) {
    const double length = length3(v);
    const bool usable = length > 0 && std::isfinite(length);
    for (int i = 0; i < 3; ++i) out[i] = usable ? static_cast<float>(v[i] / length) : 0.0f;
}

void addTo(GridCorner& corner, const double* cross) {
    corner.used = true;
    for (int i = 0; i < 3; ++i) corner.normal[i] += cross[i];
}

}  // namespace

// Adding 0.5 before the cast cuts off the fraction rounds to nearest: 0.5 gives 128 and 1 gives
// 255. The value must lie in [0, 1], as a result outside a byte's range makes the cast undefined.
uint8_t colourByte(double value) {
    return static_cast<uint8_t>(value * 255.0 + 0.5);
}

void facetNormal(const float* a, const float* b, const float* c, float out[3]) {
    double cross[3];
    crossOf(a, b, c, cross);
    unitOf(cross, out);
}

// The extents are absolute, so a reversed range does not mirror the mesh: x from 4 to -2 has
// centre 1 and extent 6, and 4 still lands at 0.5.
MeshPlacement viewBoxPlacement(const ViewBox& box) {
    return {{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2},
            {std::fabs(box.xMax - box.xMin), std::fabs(box.yMax - box.yMin),
             std::fabs(box.zMax - box.zMin)}};
}

CornerRows allocateCornerRows(int64_t columns) {
    CornerRows rows;
    // The size is worked out in double, where a huge column count cannot wrap round to a small
    // allocation. On failure columns stays 0 and the pointer null.
    const double bytes = 3.0 * static_cast<double>(columns) * sizeof(GridCorner);
    if (columns <= 0 || !(bytes < static_cast<double>(std::numeric_limits<std::size_t>::max() / 2)))
        return rows;
    rows.corners.reset(static_cast<GridCorner*>(std::malloc(static_cast<std::size_t>(bytes))));
    if (rows.corners) rows.columns = columns;
    return rows;
}

// The rows are borrowed through a plain pointer and the sink by reference, so both must outlive
// the triangulator.
MeshTriangulator::MeshTriangulator(MeshSink& sink, const MeshPlacement& placement, bool colours,
                                   const CornerRows& rows, int64_t firstIndex, CellRows cells)
    : m_sink(sink),
      m_placement(placement),
      m_colours(colours),
      m_normals(sink.holdsNormals()),
      m_facetNormals(sink.holdsFacetNormals()),
      m_rows(rows.corners.get()),
      m_columns(rows.columns),
      m_cells(cells),
      m_row(cells.first),
      m_nextIndex(firstIndex) {}

void MeshTriangulator::pointFinished(int64_t j, int64_t k, const MeshRows& rows) {
    const MeshPoint& point = rows.at(j, k);
    // The slot may still hold the point of row j - 3, or raw memory from malloc, so every field
    // but index is set here; writeVertices sets that one.
    GridCorner& corner = at(j, k);
    const double surface[3] = {point.x, point.y, point.z};
    corner.finite = true;
    for (int i = 0; i < 3; ++i) {
        corner.position[i] =
            static_cast<float>((surface[i] - m_placement.centre[i]) / m_placement.extent[i]);
        // Tested after the narrowing, since a coordinate that is finite in double can be too large
        // for a float.
        corner.finite = corner.finite && std::isfinite(corner.position[i]);
        corner.normal[i] = 0;
    }
    if (m_colours) {
        corner.colour[0] = colourByte(point.red);
        corner.colour[1] = colourByte(point.green);
        corner.colour[2] = colourByte(point.blue);
    } else {
        corner.colour[0] = corner.colour[1] = corner.colour[2] = 255;
    }
    corner.used = false;
    corner.triangles = 0;
    // The last point of the row leaves the full width here, so the points of a row must come in
    // rising k.
    m_width = k + 1;
}

// With cells.first 0, the end of row 0 does nothing, row 1 hands out the vertices of row 0, and
// row 2 hands out the vertices of row 1 and then the triangles between rows 0 and 1. These wait
// because they need the indices of both rows, which is why three rows are kept.
void MeshTriangulator::rowEnd() {
    const int64_t j = m_row++;
    if (j <= m_cells.first) return;
    addTriangles(j);
    // Row j - 1 has now met every triangle about it.
    writeVertices(j - 1);
    if (j - 2 >= m_cells.first) writeTriangles(j - 1);
}

void MeshTriangulator::finishGraph() {
    if (m_row <= m_cells.first) return;
    writeVertices(m_row - 1);
    if (m_row - 2 >= m_cells.first) writeTriangles(m_row - 1);
}

void MeshTriangulator::addTriangles(int64_t j) {
    for (int64_t k = 1; k < m_width; ++k) {
        GridCorner& a = at(j - 1, k - 1);
        GridCorner& b = at(j, k - 1);
        GridCorner& c = at(j, k);
        GridCorner& d = at(j - 1, k);
        // Stays zero for a sink without normals; addTo then only marks the corners as used.
        double cross[3] = {0, 0, 0};
        if (writable(a, b, c)) {
            c.triangles |= kFirstTriangle;
            if (m_normals) crossOf(a.position, b.position, c.position, cross);
            addTo(a, cross);
            addTo(b, cross);
            addTo(c, cross);
        }
        // Judged apart from the first triangle, so a cell whose B is not finite can still give A C
        // D.
        if (writable(a, c, d)) {
            c.triangles |= kSecondTriangle;
            if (m_normals) crossOf(a.position, c.position, d.position, cross);
            addTo(a, cross);
            addTo(c, cross);
            addTo(d, cross);
        }
    }
}

int64_t MeshTriangulator::samePositionEnd(int64_t j, int64_t first) {
    const GridCorner& start = at(j, first);
    int64_t end = first + 1;
    // A point that is not finite is a run of its own and never merges.
    if (!start.finite) return end;
    while (end < m_width && at(j, end).finite && samePosition(at(j, end), start)) ++end;
    return end;
}

// Works in two levels: a run at one position shares one normal, and within it each stretch of one
// colour is one vertex. Four pole points coloured red, red, blue, blue give two vertices with the
// same normal. Only neighbours are compared, so the two ends of a closed row stay separate.
void MeshTriangulator::writeVertices(int64_t j) {
    for (int64_t first = 0; first < m_width;) {
        const int64_t end = samePositionEnd(j, first);
        double sum[3] = {0, 0, 0};
        for (int64_t k = first; k < end; ++k) {
            for (int i = 0; i < 3; ++i) sum[i] += at(j, k).normal[i];
        }
        MeshFileVertex vertex;
        unitOf(sum, vertex.normal);
        for (int64_t from = first; from < end;) {
            int64_t to = from + 1;
            while (to < end && sameColour(at(j, to), at(j, from))) ++to;
            bool used = false;
            // One used point is enough for the whole stretch to get an index. An unused stretch
            // takes no number, and no triangle will ask for its index.
            for (int64_t k = from; k < to; ++k) used = used || at(j, k).used;
            if (used) {
                const int64_t index = m_nextIndex++;
                // Their triangles name the vertex's position, 0 and -0 alike.
                for (int64_t k = from; k < to; ++k) {
                    at(j, k).index = index;
                    for (int i = 0; i < 3; ++i) at(j, k).position[i] = at(j, from).position[i];
                }
                for (int i = 0; i < 3; ++i) {
                    vertex.position[i] = at(j, from).position[i];
                    vertex.colour[i] = at(j, from).colour[i];
                }
                m_sink.vertex(vertex);
            }
            from = to;
        }
        first = end;
    }
}

void MeshTriangulator::writeTriangles(int64_t j) {
    for (int64_t k = 1; k < m_width; ++k) {
        const GridCorner& c = at(j, k);
        if (c.triangles == 0) continue;
        const GridCorner& a = at(j - 1, k - 1);
        const GridCorner& b = at(j, k - 1);
        const GridCorner& d = at(j - 1, k);
        for (const uint8_t which : {kFirstTriangle, kSecondTriangle}) {
            if ((c.triangles & which) == 0) continue;
            const GridCorner& second = which == kFirstTriangle ? b : c;
            const GridCorner& third = which == kFirstTriangle ? c : d;
            // The corner pointers lead into the rolling rows, which later points overwrite, so a
            // sink that needs the positions afterwards must copy them. The vertex indices are
            // repeated as corner indices because this class hands out no corners.
            MeshTriangle triangle{{a.index, second.index, third.index},
                                  {a.position, second.position, third.position},
                                  {},
                                  {a.index, second.index, third.index}};
            if (m_facetNormals)
                facetNormal(a.position, second.position, third.position, triangle.normal);
            m_sink.triangle(triangle);
        }
    }
}

}  // namespace zrt
