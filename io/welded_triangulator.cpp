/*
 * Turns a grid surface, fed row by row, into welded vertices, corners and triangles sent to a
 * sink, optionally thickened into a solid with walls along its rims. pointFinished fills a row,
 * rowEnd then works on the rows and cells before it, and finishGraph deals with the last row, so
 * rows must come in order. Only three rows of points and three of cells are held in rings indexed
 * modulo 3, beside kept copies for a closing seam and for the poles. Positions outside the ring
 * are read from a frame evaluated beforehand.
 */
#include "io/welded_triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plot/vector3.h"

namespace zrt {

// Vertex numbers are kept on the welded point, so the grid points welded together share one.
// Corner numbers are read only through the ring, where a grid point has its own. On a solid the
// far side's number is one more than the near side's.
struct WeldedTriangulator::Point {
    double position[3];  // the surface's own coordinates
    bool finite;
    uint8_t colour[3];
    // Once the row after it is in: the written normal, and the position moved by half the
    // thickness along it to the near and the far side (both the position itself without one).
    float normal[3];
    float nearSide[3];
    float farSide[3];
    int64_t vertex;  // the near side's, once written; -1 before
    int64_t corner;  // likewise
};

// One end of a rim edge: its welded point, its grid point and that grid point's corner.
struct WeldedTriangulator::RimEnd {
    const Point* point;
    GridPointIndex grid;
    int64_t corner;
};

// The two triangles of a grid cell after welding. The corners are canonical grid points in the
// triangle's own order, so hasTwin can compare directed edges by index alone.
struct WeldedTriangulator::Cell {
    bool written[2];
    GridPointIndex welded[2][3];
};

namespace {

constexpr int64_t kNone = -1;

// Gives the four possible canonical poles the slots 0 to 3: row 0 takes 0 and 1, another row 2 and
// 3, and a column other than 0 adds one.
int poleSlot(GridPointIndex c) {
    return (c.j == 0 ? 0 : 2) + (c.k == 0 ? 0 : 1);
}

}  // namespace

// Blocks only grow, and their old contents are not carried over. A failed allocation records a
// size of 0, so the next call tries again. Since a later call may replace a block, two
// triangulators must not use one scratch at the same time.
bool WeldedScratch::hold(std::size_t pointBytes, std::size_t cellBytes) {
    if (pointBytes > m_pointBytes) {
        m_points.reset(static_cast<unsigned char*>(std::malloc(pointBytes)));
        m_pointBytes = m_points ? pointBytes : 0;
    }
    if (cellBytes > m_cellBytes) {
        m_cells.reset(static_cast<unsigned char*>(std::malloc(cellBytes)));
        m_cellBytes = m_cells ? cellBytes : 0;
    }
    return m_points && m_cells;
}

// The order matters: the weld is found from the evaluated frame, and the pole normals need both.
// Without welding no frame is evaluated.
WeldedGrid weldedGridOf(const CompiledGraph& programs, const MeshGrid& grid, bool weld) {
    WeldedGrid welded;
    if (!weld) {
        welded.weld = unweldedGrid(gridSizeOf(grid));
        return welded;
    }
    welded.frame = evaluateGridFrame(programs, grid);
    welded.held = welded.frame.isHeld();
    welded.weld = weldOf(welded.frame);
    welded.poles = PoleNormals(welded.weld, welded.frame);
    return welded;
}

WeldedTriangulator::WeldedTriangulator(MeshSink& sink, const MeshPlacement& placement,
                                       bool colours, const WeldedGrid& grid, double thickness,
                                       bool turnOver, int64_t firstVertex, int64_t firstCorner,
                                       CellRows cells, WeldedScratch* scratch)
    : m_sink(sink),
      m_placement(placement),
      m_colours(colours),
      m_grid(grid),
      m_weld(grid.weld),
      m_solid(thickness > 0 && !grid.weld.isClosed()),
      m_normals(m_solid || sink.holdsNormals()),
      m_halfThickness(m_solid ? thickness / 2 : 0),
      m_turnOver(turnOver),
      m_rows(grid.weld.size.rows),
      m_columns(grid.weld.size.columns),
      m_cellColumns(m_columns > 1 ? m_columns - 1 : 0),
      m_cellRows(cells),
      m_firstRow(std::max<int64_t>(cells.first - 1, 0)),
      m_row(m_firstRow),
      m_nextVertex(firstVertex),
      m_nextCorner(firstCorner) {
    // On an early return here or below there are no blocks to work in; finishGraph takes a null
    // m_points as nothing to finish.
    if (m_rows < 1 || m_columns < 1) return;
    // Plain blocks, filled before they are read, so that a lack of memory is a value.
    WeldedScratch& memory = scratch != nullptr ? *scratch : m_ownScratch;
    // With 5 columns this is 24 points: 0 to 14 are the ring, 15 to 19 the kept row 0, and 20 to
    // 23 the poles. The cells are three ring rows, then the row across the seam, then cell row 0.
    // The extra cell keeps the request above zero bytes for a single column, which would otherwise
    // look like a lack of memory.
    if (!memory.hold(sizeof(Point) * static_cast<std::size_t>(4 * m_columns + 4),
                     sizeof(Cell) * static_cast<std::size_t>(5 * m_cellColumns + 1)))
        return;
    m_points = static_cast<Point*>(memory.points());
    m_cells = static_cast<Cell*>(memory.cells());
    // Poles are placed before any row arrives, as their positions and normals come from the frame.
    // Their colour waits for vertexOf.
    for (int64_t j : {int64_t{0}, m_rows - 1}) {
        for (int64_t k : {int64_t{0}, m_columns - 1}) {
            const GridPointIndex c = m_weld.canonical(j, k);
            if (!m_weld.onPole(c.j, c.k)) continue;
            Point& pole = keptAt(c);
            const double* at = m_grid.frame.at(c.j, c.k);
            for (int i = 0; i < 3; ++i) pole.position[i] = at[i];
            pole.finite = true;
            pole.vertex = kNone;
            double normal[3];
            m_grid.poles.normalOf(m_weld, c, normal);
            place(pole, normal);
        }
    }
    // The cells across the seam from cell row 0, from the frame.
    if (m_weld.rowsClose && cells.first == 0)
        findCells(m_rows - 2, m_cells + 3 * m_cellColumns);
    // A walk that starts after row 0 and reaches the last row finds row 0, and cell row 0, in
    // the frame too.
    if (m_weld.rowsClose && m_firstRow > 0 && cells.end >= m_rows - 1) {
        // Both calls read the frame alone: m_row still equals m_firstRow, so positionOf finds no
        // row in the ring yet.
        placeRowZero();
        findCells(0, m_cells + 4 * m_cellColumns);
    }
}

// Fills the kept row 0 for a walk that never receives that row. The vertices take white, as no
// colours are read from the frame; the corners still take theirs from the last row's own points.
// The numbers start unset, so this walk numbers and sends these vertices itself.
void WeldedTriangulator::placeRowZero() {
    const auto positions = [this](int64_t row, int64_t k, double out[3]) {
        return positionOf(row, k, out);
    };
    for (int64_t k = 0; k < m_columns; ++k) {
        Point& p = m_points[static_cast<std::size_t>(3 * m_columns + k)];
        p.finite = positionOf(0, k, p.position);
        for (uint8_t& c : p.colour) c = 255;
        p.vertex = kNone;
        p.corner = kNone;
        double normal[3] = {0, 0, 0};
        if (wantsNormal(p)) weldedNormal(m_weld, m_grid.poles, positions, 0, k, normal);
        place(p, normal);
    }
}

WeldedTriangulator::~WeldedTriangulator() = default;

WeldedTriangulator::Point& WeldedTriangulator::ringAt(int64_t j, int64_t k) const {
    return m_points[static_cast<std::size_t>((j % 3) * m_columns + k)];
}

// Finds where a canonical point lives. Row 0 of a closed grid has a slot outside the ring because
// the last row, welded to it, still needs it long after row 3 has overwritten its place in the
// ring.
WeldedTriangulator::Point& WeldedTriangulator::keptAt(GridPointIndex c) const {
    if (m_weld.onPole(c.j, c.k)) return m_points[static_cast<std::size_t>(4 * m_columns + poleSlot(c))];
    if (m_weld.rowsClose && c.j == 0) return m_points[static_cast<std::size_t>(3 * m_columns + c.k)];
    return ringAt(c.j, c.k);
}

// Cell rows run from 0 to m_rows - 2. One step beyond either end leads across the seam to a kept
// row, or to nullptr on an open grid, where the edge is then a rim.
const WeldedTriangulator::Cell* WeldedTriangulator::cellRow(int64_t r) const {
    if (r < 0) return m_weld.rowsClose ? m_cells + 3 * m_cellColumns : nullptr;
    if (r > m_rows - 2) return m_weld.rowsClose ? m_cells + 4 * m_cellColumns : nullptr;
    return m_cells + (r % 3) * m_cellColumns;
}

// With m_row at 6 the ring holds rows 3, 4 and 5; any other row comes from the frame. The test
// against m_firstRow keeps a walk that has just begun from reading ring rows it has not filled.
bool WeldedTriangulator::positionOf(int64_t j, int64_t k, double out[3]) const {
    if (j >= m_row - 3 && j < m_row && j >= m_firstRow) {
        const Point& p = ringAt(j, k);
        for (int i = 0; i < 3; ++i) out[i] = p.position[i];
        return p.finite;
    }
    return FramePositions{m_grid.frame}(j, k, out);
}

bool WeldedTriangulator::wantsNormal(const Point& point) const {
    if (!point.finite) return false;
    if (m_normals) return true;
    // A side is the position moved by the normal times half the thickness, 0 on a sheet, which
    // gives a coordinate of -0 the sign of the normal's: such a point keeps it.
    for (int i = 0; i < 3; ++i) {
        // The sign matters because -0 plus +0 is +0, while -0 plus -0 stays -0. Skipping the
        // normal here could therefore change the coordinate written.
        const double placed = (point.position[i] - m_placement.centre[i]) / m_placement.extent[i];
        if (placed == 0 && std::signbit(placed)) return true;
    }
    return false;
}

void WeldedTriangulator::place(Point& point, const double normal[3]) const {
    double n[3];
    double placed[3];
    for (int i = 0; i < 3; ++i) {
        placed[i] = (point.position[i] - m_placement.centre[i]) / m_placement.extent[i];
        // Dividing the coordinates by the extents multiplies the normal by them.
        n[i] = normal[i] * m_placement.extent[i] * (m_turnOver ? -1 : 1);
    }
    unitOrZero(n, n);
    for (int i = 0; i < 3; ++i) {
        point.normal[i] = static_cast<float>(n[i]);
        // The thickness counts in placed units, after the division by the extents. With a
        // thickness of 0.1, a placed z of 0.2 and the normal (0, 0, 1), the near side lies at 0.25
        // and the far side at 0.15.
        point.nearSide[i] = static_cast<float>(placed[i] + n[i] * m_halfThickness);
        point.farSide[i] = static_cast<float>(placed[i] - n[i] * m_halfThickness);
    }
}

void WeldedTriangulator::pointFinished(int64_t j, int64_t k, const MeshRows& rows) {
    const MeshPoint& from = rows.at(j, k);
    // Overwrites row j - 3, which is done with: row 6 replaces row 3, whose last use, in cell row
    // 3, came at the end of row 5. Clearing the numbers below keeps those of the old row from
    // being taken for this one's.
    Point& p = ringAt(j, k);
    p.position[0] = from.x;
    p.position[1] = from.y;
    p.position[2] = from.z;
    p.finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z);
    p.colour[0] = m_colours ? colourByte(from.red) : 255;
    p.colour[1] = m_colours ? colourByte(from.green) : 255;
    p.colour[2] = m_colours ? colourByte(from.blue) : 255;
    p.vertex = kNone;
    p.corner = kNone;
}

// Each step waits for the rows it depends on. At the end of row 5, row 4 gets its normals, which
// may need rows 3 and 5; cell row 4 is found; and cell row 3 is written, since its neighbours 2
// and 4 are now known for the search for twins.
void WeldedTriangulator::rowEnd() {
    const int64_t j = m_row++;
    if (j <= m_firstRow) return;
    // The row before cell row first is there for its positions alone.
    if (j - 1 >= m_cellRows.first) finishRow(j - 1);
    Cell* cells = m_cells + ((j - 1) % 3) * m_cellColumns;
    findCells(j - 1, cells);
    // Cell row 3 will overwrite cell row 0 in the ring, but the last cell row needs it as its
    // neighbour across the seam.
    if (j == 1 && m_weld.rowsClose) {
        for (int64_t c = 0; c < m_cellColumns; ++c) m_cells[4 * m_cellColumns + c] = cells[c];
    }
    if (j - 2 >= m_cellRows.first && j - 2 < m_cellRows.end) writeCells(j - 2);
}

void WeldedTriangulator::finishGraph() {
    // A walk that a failed sink ended early has no last row to finish, nor has one that stops
    // before the grid's last row.
    if (!m_points || m_row <= m_firstRow || m_row != m_rows || !m_sink.good()) return;
    // The last row has no row after it to set off this work in rowEnd, so it is done here;
    // neighbours across a seam come from the frame.
    finishRow(m_row - 1);
    if (m_row - 2 >= m_cellRows.first && m_row - 2 < m_cellRows.end) writeCells(m_row - 2);
}

void WeldedTriangulator::finishRow(int64_t j) {
    const auto positions = [this](int64_t row, int64_t k, double out[3]) {
        return positionOf(row, k, out);
    };
    for (int64_t k = 0; k < m_columns; ++k) {
        Point& p = ringAt(j, k);
        double normal[3] = {0, 0, 0};
        if (wantsNormal(p)) weldedNormal(m_weld, m_grid.poles, positions, j, k, normal);
        place(p, normal);
        // Copied before any cell is written, while the vertex is still unset. From then on keptAt
        // leads to the copy, which alone carries the vertex number.
        if (j == 0 && m_weld.rowsClose) m_points[static_cast<std::size_t>(3 * m_columns + k)] = p;
    }
}

void WeldedTriangulator::findCells(int64_t r, Cell* cells) const {
    const auto positions = [this](int64_t row, int64_t k, double out[3]) {
        return positionOf(row, k, out);
    };
    for (int64_t c = 0; c < m_cellColumns; ++c) {
        for (int which = 0; which < 2; ++which) {
            GridPointIndex t[3];
            cellTriangle(r, c, which, t);
            double cross[3];
            cells[c].written[which] =
                weldedTriangle(m_weld, positions, t, cells[c].welded[which], cross);
        }
    }
}

// Neighbouring triangles wound the same way run along a shared edge in opposite directions, so the
// twin of from-to is an edge to-from. The search covers the cell itself, for its diagonal, and the
// eight around it.
bool WeldedTriangulator::hasTwin(int64_t r, int64_t c, GridPointIndex from,
                                 GridPointIndex to) const {
    for (int64_t dr = -1; dr <= 1; ++dr) {
        const Cell* row = cellRow(r + dr);
        if (row == nullptr) continue;
        for (int64_t dc = -1; dc <= 1; ++dc) {
            int64_t column = c + dc;
            // Wraps round the column seam: with 4 cell columns, column -1 becomes 3 and column 4
            // becomes 0.
            if (m_weld.columnsClose) column = (column + m_cellColumns) % m_cellColumns;
            if (column < 0 || column >= m_cellColumns) continue;
            const Cell& cell = row[column];
            for (int which = 0; which < 2; ++which) {
                if (!cell.written[which]) continue;
                const GridPointIndex* w = cell.welded[which];
                for (int e = 0; e < 3; ++e) {
                    if (w[e] == to && w[(e + 1) % 3] == from) return true;
                }
            }
        }
    }
    return false;
}

// Numbers a welded point on its first use and sends it at once, so numbers follow the order in
// which the sink receives vertices. A solid takes two numbers, near side first; writeTriangle
// counts on that pairing.
int64_t WeldedTriangulator::vertexOf(GridPointIndex c, const Point& user) {
    Point& w = keptAt(c);
    if (w.vertex != kNone) return w.vertex;
    // A pole's grid points differ in colour; the vertex takes that of the first to use it.
    if (m_weld.onPole(c.j, c.k)) {
        for (int i = 0; i < 3; ++i) w.colour[i] = user.colour[i];
    }
    w.vertex = m_nextVertex;
    m_nextVertex += m_solid ? 2 : 1;
    MeshFileVertex vertex;
    vertex.point = c.j * m_columns + c.k;
    for (int i = 0; i < 3; ++i) {
        vertex.position[i] = w.nearSide[i];
        vertex.normal[i] = w.normal[i];
        vertex.colour[i] = w.colour[i];
    }
    m_sink.vertex(vertex);
    if (m_solid) {
        for (int i = 0; i < 3; ++i) {
            vertex.position[i] = w.farSide[i];
            vertex.normal[i] = -w.normal[i];
        }
        m_sink.vertex(vertex);
    }
    return w.vertex;
}

// Corners belong to grid points, not to welded ones. With 5 columns closing on themselves, grid
// points 10 and 14 in row 2 share a vertex but get separate corners, each with its own colour and
// texture coordinates.
int64_t WeldedTriangulator::cornerOf(GridPointIndex g) {
    Point& p = ringAt(g.j, g.k);
    if (p.corner != kNone) return p.corner;
    const GridPointIndex c = m_weld.canonical(g.j, g.k);
    // Must come before w.vertex is read, as it is what sets the number.
    vertexOf(c, p);
    const Point& w = keptAt(c);
    p.corner = m_nextCorner;
    m_nextCorner += m_solid ? 2 : 1;
    MeshCorner corner;
    corner.vertex = w.vertex;
    corner.point = g.j * m_columns + g.k;
    textureOf(g, corner.texture);
    for (int i = 0; i < 3; ++i) {
        corner.position[i] = w.nearSide[i];
        corner.normal[i] = w.normal[i];
        corner.colour[i] = p.colour[i];
    }
    m_sink.corner(corner);
    if (m_solid) {
        corner.vertex = w.vertex + 1;
        for (int i = 0; i < 3; ++i) {
            corner.position[i] = w.farSide[i];
            corner.normal[i] = -w.normal[i];
        }
        m_sink.corner(corner);
    }
    return p.corner;
}

// Maps the grid onto 0 to 1 in both directions: row 2 of 5 gives 0.5 and row 4 gives 1. A single
// row or column gives 0 rather than a division by zero.
void WeldedTriangulator::textureOf(GridPointIndex g, float out[2]) const {
    out[0] = m_rows > 1 ? static_cast<float>(double(g.j) / double(m_rows - 1)) : 0.0f;
    out[1] = m_columns > 1 ? static_cast<float>(double(g.k) / double(m_columns - 1)) : 0.0f;
}

void WeldedTriangulator::writeTriangle(const Point* const p[3], const int64_t corner[3],
                                       const bool far[3]) {
    MeshTriangle triangle{};
    for (int i = 0; i < 3; ++i) {
        // Turned over, the second and third corners change places.
        const int to = m_turnOver && i > 0 ? 3 - i : i;
        triangle.index[to] = p[i]->vertex + (far[i] ? 1 : 0);
        triangle.cornerIndex[to] = corner[i] + (far[i] ? 1 : 0);
        triangle.corner[to] = far[i] ? p[i]->farSide : p[i]->nearSide;
    }
    if (m_sink.holdsFacetNormals())
        facetNormal(triangle.corner[0], triangle.corner[1], triangle.corner[2], triangle.normal);
    m_sink.triangle(triangle);
}

void WeldedTriangulator::writeCells(int64_t r) {
    const Cell* cells = cellRow(r);
    for (int64_t c = 0; c < m_cellColumns; ++c) {
        for (int which = 0; which < 2; ++which) {
            if (!cells[c].written[which]) continue;
            const GridPointIndex* w = cells[c].welded[which];
            GridPointIndex t[3];
            cellTriangle(r, c, which, t);
            int64_t corner[3];
            const Point* p[3];
            for (int i = 0; i < 3; ++i) {
                // Numbers the welded point as well, so the vertex that writeTriangle reads through
                // p is set, and the sink has the vertices and corners before the triangle that
                // names them.
                corner[i] = cornerOf(t[i]);
                p[i] = &keptAt(w[i]);
            }
            constexpr bool kNear[3] = {false, false, false};
            writeTriangle(p, corner, kNear);
            if (!m_solid) continue;
            // The far side, turned over.
            const Point* const turned[3] = {p[0], p[2], p[1]};
            const int64_t turnedCorner[3] = {corner[0], corner[2], corner[1]};
            constexpr bool kFar[3] = {true, true, true};
            writeTriangle(turned, turnedCorner, kFar);
            // An edge without a twin is a rim: a wall joins it to its far side.
            for (int e = 0; e < 3; ++e) {
                const int f = (e + 1) % 3;
                if (hasTwin(r, c, w[e], w[f])) continue;
                writeWall({p[e], t[e], corner[e]}, {p[f], t[f], corner[f]});
            }
        }
    }
}

// Runs from f to e on the near side, against the surface triangle's e to f, and from e' to f' on
// the far side, against the turned triangle there, so the solid's faces stay consistently wound.
void WeldedTriangulator::writeWall(const RimEnd& e, const RimEnd& f) {
    if (!m_sink.holdsNormals()) {
        const Point* const first[3] = {f.point, e.point, e.point};
        const int64_t firstCorner[3] = {f.corner, e.corner, e.corner};
        constexpr bool kFirstSides[3] = {false, false, true};
        writeTriangle(first, firstCorner, kFirstSides);
        const Point* const second[3] = {f.point, e.point, f.point};
        const int64_t secondCorner[3] = {f.corner, e.corner, f.corner};
        constexpr bool kSecondSides[3] = {false, true, true};
        writeTriangle(second, secondCorner, kSecondSides);
        return;
    }
    // The quad f e e' f' (primes on the far side) as the triangles f e e' and f e' f', as above,
    // but on vertices of its own: the surface's normals at the rim lie along the wall, not
    // across it. Its normal is the sum of the two triangles' cross products, as a vertex's on
    // the surface is; a solid is never turned over, being open.
    const float* const quad[4] = {f.point->nearSide, e.point->nearSide, e.point->farSide,
                                  f.point->farSide};
    const RimEnd* const end[4] = {&f, &e, &e, &f};
    // For e at (0, 0) and f at (1, 0), with near z 0.05 and far z -0.05, both cross products are
    // (0, -0.1, 0). The unit normal is (0, -1, 0), pointing away from a surface that lies towards
    // positive y.
    double normal[3] = {0, 0, 0};
    for (int t = 1; t <= 2; ++t) {
        double a[3], b[3], cross[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = double(quad[t][i]) - quad[0][i];
            b[i] = double(quad[t + 1][i]) - quad[0][i];
        }
        cross3(a, b, cross);
        for (int i = 0; i < 3; ++i) normal[i] += cross[i];
    }
    unitOrZero(normal, normal);
    // The four numbers are taken together before anything is sent, so q below matches the place in
    // the quad. These vertices are not recorded in any Point, so no other triangle shares them.
    const int64_t firstVertex = m_nextVertex;
    const int64_t firstCorner = m_nextCorner;
    m_nextVertex += 4;
    m_nextCorner += 4;
    for (int q = 0; q < 4; ++q) {
        MeshFileVertex vertex;
        for (int i = 0; i < 3; ++i) {
            vertex.position[i] = quad[q][i];
            vertex.normal[i] = static_cast<float>(normal[i]);
            vertex.colour[i] = end[q]->point->colour[i];
        }
        m_sink.vertex(vertex);
    }
    for (int q = 0; q < 4; ++q) {
        MeshCorner corner;
        corner.vertex = firstVertex + q;
        textureOf(end[q]->grid, corner.texture);
        // The corner's colour is the grid point's own, while the vertex above takes the welded
        // point's; the two can differ at a seam or a pole.
        const Point& own = ringAt(end[q]->grid.j, end[q]->grid.k);
        for (int i = 0; i < 3; ++i) {
            corner.position[i] = quad[q][i];
            corner.normal[i] = static_cast<float>(normal[i]);
            corner.colour[i] = own.colour[i];
        }
        m_sink.corner(corner);
    }
    // A fan from f: the corners 0 1 2, then 0 2 3.
    for (int t = 1; t <= 2; ++t) {
        const int order[3] = {0, t, t + 1};
        MeshTriangle triangle{};
        for (int i = 0; i < 3; ++i) {
            triangle.index[i] = firstVertex + order[i];
            triangle.cornerIndex[i] = firstCorner + order[i];
            triangle.corner[i] = quad[order[i]];
        }
        if (m_sink.holdsFacetNormals())
            facetNormal(triangle.corner[0], triangle.corner[1], triangle.corner[2],
                        triangle.normal);
        m_sink.triangle(triangle);
    }
}

}  // namespace zrt
