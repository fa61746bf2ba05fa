/*
 * Finds which edge points of a grid are one point of the surface. evaluateGridFrame computes the
 * outer rows and columns into a GridFrame, weldOf measures them and records seams and poles as
 * flags in a GridWeld, and the methods of GridWeld answer from those flags and the grid's size
 * alone. The frame can therefore go once weldOf has returned.
 */
#include "plot/weld.h"

#include <algorithm>
#include <cstdlib>

namespace zrt {

namespace {

// One coordinate is enough, as GridFrame::store makes all three not-a-number when one of them is
// not finite.
bool finite(const double* p) {
    return std::isfinite(p[0]);
}

double distance(const double* a, const double* b) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// One line of the frame: count points, the i-th at point(i).
template <typename Point>
struct Line {
    int64_t count;
    Point point;
};

template <typename Point>
Line<Point> lineOf(int64_t count, Point point) {
    return {count, point};
}

// The longest distance between the finite points of a line and their neighbours on the next.
template <typename A, typename B>
double cellSize(const Line<A>& line, const Line<B>& inner) {
    // Stays 0 when no pair is finite; a tolerance of 0 then accepts only points that coincide
    // exactly.
    double h = 0;
    for (int64_t i = 0; i < line.count; ++i) {
        const double* a = line.point(i);
        const double* b = inner.point(i);
        if (finite(a) && finite(b)) h = std::max(h, distance(a, b));
    }
    return h;
}

template <typename A, typename B>
bool isPole(const Line<A>& line, const Line<B>& inner) {
    const double tolerance = kWeldFraction * cellSize(line, inner);
    // Every point is finite, so that the corner that stands for the pole is.
    const double* first = line.point(0);
    for (int64_t i = 0; i < line.count; ++i) {
        const double* p = line.point(i);
        if (!finite(p) || !(distance(p, first) <= tolerance)) return false;
    }
    return line.count >= 2;
}

template <typename A, typename B, typename C, typename D>
bool closes(const Line<A>& first, const Line<B>& second, const Line<C>& beforeLast,
            const Line<D>& last) {
    const double tolerance =
        kWeldFraction * std::max(cellSize(first, second), cellSize(last, beforeLast));
    // Without this, two edge lines with no finite point at all would pass as a seam.
    bool anyFinite = false;
    for (int64_t i = 0; i < first.count; ++i) {
        const double* a = first.point(i);
        const double* b = last.point(i);
        if (!finite(a) && !finite(b)) continue;
        if (!finite(a) || !finite(b) || !(distance(a, b) <= tolerance)) return false;
        anyFinite = true;
    }
    return anyFinite;
}

}  // namespace

GridSize gridSizeOf(const MeshGrid& grid) {
    return {gridLineCount(grid.uDivisions), gridLineCount(grid.vDivisions)};
}

GridFrame::GridFrame(GridSize size) : m_size(size) {
    const auto allocate = [](int64_t points) {
        // The size is reckoned in double, so that a huge count cannot wrap around before it is
        // compared with the limit. At least one point is asked for because malloc may return null
        // for 0 bytes, which would look like a failure.
        const double bytes = 3.0 * sizeof(double) * static_cast<double>(std::max<int64_t>(points, 1));
        return Line(bytes < 1e15 ? static_cast<double*>(std::malloc(static_cast<std::size_t>(bytes)))
                                 : nullptr);
    };
    m_held = true;
    for (int line = 0; line < 4; ++line) {
        m_rows[line] = allocate(size.columns);
        m_columns[line] = allocate(size.rows);
        m_held = m_held && m_rows[line] && m_columns[line];
    }
}

int64_t GridFrame::rowOf(int line) const {
    const int64_t last = std::max<int64_t>(m_size.rows - 1, 0);
    // Small grids repeat lines: with 2 rows the four are 0, 1, 0, 1, and with a single row the
    // clamp makes them all 0.
    const int64_t rows[4] = {0, 1, last - 1, last};
    return std::clamp<int64_t>(rows[line], 0, last);
}

int64_t GridFrame::columnOf(int line) const {
    const int64_t last = std::max<int64_t>(m_size.columns - 1, 0);
    const int64_t columns[4] = {0, 1, last - 1, last};
    return std::clamp<int64_t>(columns[line], 0, last);
}

bool GridFrame::holds(int64_t j, int64_t k) const {
    if (j < 0 || k < 0 || j >= m_size.rows || k >= m_size.columns) return false;
    for (int line = 0; line < 4; ++line) {
        if (j == rowOf(line) || k == columnOf(line)) return true;
    }
    return false;
}

const double* GridFrame::at(int64_t j, int64_t k) const {
    for (int line = 0; line < 4; ++line) {
        // A row keeps its points by column and a column by row, hence k in one offset and j in the
        // other. Only the line is matched here, so the other index must already lie inside the
        // grid.
        if (j == rowOf(line)) return &m_rows[line][3 * k];
        if (k == columnOf(line)) return &m_columns[line][3 * j];
    }
    return nullptr;
}

GridFrame evaluateGridFrame(const CompiledGraph& programs, const MeshGrid& grid) {
    SurfaceEvaluator surface(programs, grid.fixed());
    return GridFrame::of(gridSizeOf(grid), [&](int64_t j, int64_t k, double* out) {
        MeshPoint point{};
        surface.evaluate(gridValue(grid.uMin, grid.uMax, grid.uDivisions, j),
                         gridValue(grid.vMin, grid.vMax, grid.vDivisions, k), point);
        out[0] = point.x;
        out[1] = point.y;
        out[2] = point.z;
    });
}

bool GridWeld::isClosed() const {
    // Poles count only in pairs: a sphere closes in one direction and has a pole at each end of
    // the other, while a cone with one tip stays open at its rim.
    return (rowsClose || (pole[kFirstRow] && pole[kLastRow])) &&
           (columnsClose || (pole[kFirstColumn] && pole[kLastColumn]));
}

bool GridWeld::onPole(int64_t j, int64_t k) const {
    return (pole[kFirstRow] && j == 0) || (pole[kLastRow] && j == size.rows - 1) ||
           (pole[kFirstColumn] && k == 0) || (pole[kLastColumn] && k == size.columns - 1);
}

GridPointIndex GridWeld::canonical(int64_t j, int64_t k) const {
    const int64_t lastRow = size.rows - 1;
    const int64_t lastColumn = size.columns - 1;
    GridPointIndex p{j, k};
    // A pole's corner may lie on a seam or on another pole; three steps reach every corner.
    for (int step = 0; step < 4; ++step) {
        // In a 5 by 5 grid with poles on the first row and the last column, (2, 4) goes to (0, 4)
        // in the first step and to (0, 0) in the second; the third changes nothing and ends the
        // loop.
        const GridPointIndex before = p;
        if (rowsClose && p.j == lastRow) p.j = 0;
        if (columnsClose && p.k == lastColumn) p.k = 0;
        if (pole[kFirstRow] && p.j == 0) p.k = 0;
        if (pole[kLastRow] && p.j == lastRow) p.k = 0;
        if (pole[kFirstColumn] && p.k == 0) p.j = 0;
        if (pole[kLastColumn] && p.k == lastColumn) p.j = 0;
        if (p == before) break;
    }
    return p;
}

// Expects c from canonical: a point on the last row or column of a seam is not traced back to its
// partner. partners needs room for three.
int GridWeld::seamPartners(GridPointIndex c, GridPointIndex* partners) const {
    const bool rowSeam = rowsClose && c.j == 0;
    const bool columnSeam = columnsClose && c.k == 0;
    int n = 0;
    if (rowSeam) partners[n++] = {size.rows - 1, c.k};
    if (columnSeam) partners[n++] = {c.j, size.columns - 1};
    // Where both directions close, the four corners are one point: in a 5 by 5 grid (0, 0) has the
    // partners (4, 0), (0, 4) and (4, 4).
    if (rowSeam && columnSeam) partners[n++] = {size.rows - 1, size.columns - 1};
    return n;
}

GridWeld weldOf(const GridFrame& frame) {
    GridWeld weld;
    const GridSize size = frame.size();
    weld.size = size;
    // The weld returned here has its size set and no flags, so canonical leaves each point as it
    // is. The tests below need a line next to each edge.
    if (!frame.isHeld() || size.rows < 2 || size.columns < 2) return weld;
    const int64_t lastRow = size.rows - 1;
    const int64_t lastColumn = size.columns - 1;
    // The lines hold frame by reference and are used only within this call. Only the edge lines
    // and their neighbours are asked for, which the frame holds, so at finds each point.
    const auto row = [&](int64_t j) {
        return lineOf(size.columns, [&frame, j](int64_t k) { return frame.at(j, k); });
    };
    const auto column = [&](int64_t k) {
        return lineOf(size.rows, [&frame, k](int64_t j) { return frame.at(j, k); });
    };
    // Two rows alone would make a surface of no area.
    weld.rowsClose = size.rows >= 3 && closes(row(0), row(1), row(lastRow - 1), row(lastRow));
    weld.columnsClose =
        size.columns >= 3 &&
        closes(column(0), column(1), column(lastColumn - 1), column(lastColumn));
    weld.pole[kFirstRow] = isPole(row(0), row(1));
    weld.pole[kLastRow] = isPole(row(lastRow), row(lastRow - 1));
    weld.pole[kFirstColumn] = isPole(column(0), column(1));
    weld.pole[kLastColumn] = isPole(column(lastColumn), column(lastColumn - 1));
    // The two rows of a seam are one row: a pole on either is a pole on both.
    if (weld.rowsClose) {
        // canonical takes the last row to row 0 before it looks at the poles, so a flag on the
        // last row alone would be missed and the pole's points would stay apart.
        weld.pole[kFirstRow] = weld.pole[kLastRow] = weld.pole[kFirstRow] || weld.pole[kLastRow];
    }
    if (weld.columnsClose) {
        weld.pole[kFirstColumn] = weld.pole[kLastColumn] =
            weld.pole[kFirstColumn] || weld.pole[kLastColumn];
    }
    return weld;
}

}  // namespace zrt
