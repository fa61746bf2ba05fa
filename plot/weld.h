#pragma once
// Which points of a graph's grid are one point of its surface. A grid's last row comes back onto
// its first where u goes once round (a torus, a sphere's longitude), its last column onto its first
// where v does, and a whole edge of the grid collapses to one point at a pole; the evaluated
// points meet there only nearly (sin 2π is not 0, and 6.28319 is not 2π), so they are welded by a
// tolerance.
//
// The weld rule: an edge line of the grid (row 0, the last row, column 0 or the last column) is
// measured against its cell size h, the longest distance between a point of the line and its
// neighbour on the line next to it inside the grid. The last row lies on the first when every pair
// of points with the same column is within h / 100 of each other (h the larger of the two rows'),
// or both are not finite, with at least one finite pair; the same for columns. A line is a pole
// when all its points are finite and lie within h / 100 of its first. A seam's points weld in pairs, a pole's into one; nothing else of the grid is welded.
// A grid that the divisions cut at 6.28319 instead of 2π misses by 4.7e-6 of the radius, which
// is below h / 100 for any count up to some twelve thousand divisions.
//
// Only the frame of the grid is looked at: its two outer rows and columns on each side. So the
// weld is known before a walk, from a few rows and columns, and a walk can go row by row.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

// The fraction of the cell size within which the points of a seam or a pole are one point.
constexpr double kWeldFraction = 1.0 / 100;

// The grid lines of a walk: rows (the u lines, j from 0) and columns (the v lines, k from 0).
struct GridSize {
    int64_t rows = 0;
    int64_t columns = 0;
};

// The grid lines that a walk over grid visits.
GridSize gridSizeOf(const MeshGrid& grid);

// The points of a grid's frame: rows 0, 1, rows - 2 and rows - 1, and the same columns.
// A point that is not finite is held as not-a-number in every coordinate.
class GridFrame {
  public:
    GridFrame() = default;

    // position(j, k, out) sets out to point (j, k) of the grid, for each point of the frame.
    template <typename Position>
    static GridFrame of(GridSize size, Position&& position) {
        GridFrame frame(size);
        if (!frame.isHeld()) return frame;
        for (int line = 0; line < 4; ++line) {
            for (int64_t k = 0; k < size.columns; ++k)
                frame.store(position, frame.rowOf(line), k, frame.m_rows[line], k);
            for (int64_t j = 0; j < size.rows; ++j)
                frame.store(position, j, frame.columnOf(line), frame.m_columns[line], j);
        }
        return frame;
    }

    GridSize size() const { return m_size; }
    // Whether the memory for the frame could be had; a frame without it holds nothing.
    bool isHeld() const { return m_held; }
    // Whether point (j, k) lies on the frame.
    bool holds(int64_t j, int64_t k) const;
    // Point (j, k), which lies on the frame: three coordinates, not-a-numbers when not finite.
    const double* at(int64_t j, int64_t k) const;

  private:
    explicit GridFrame(GridSize size);
    int64_t rowOf(int line) const;
    int64_t columnOf(int line) const;

    using Line = std::unique_ptr<double[], FreeDeleter>;

    template <typename Position>
    static void store(Position& position, int64_t j, int64_t k, const Line& line, int64_t at);

    GridSize m_size;
    bool m_held = false;
    // Lines 0..3: the first, second, second-last and last row (or column).
    Line m_rows[4];
    Line m_columns[4];
};

template <typename Position>
void GridFrame::store(Position& position, int64_t j, int64_t k, const Line& line, int64_t at) {
    double point[3];
    position(j, k, point);
    const bool finite = std::isfinite(point[0]) && std::isfinite(point[1]) &&
                        std::isfinite(point[2]);
    for (int i = 0; i < 3; ++i)
        line[3 * at + i] =
            finite ? point[i] : std::numeric_limits<double>::quiet_NaN();
}

// The frame of a walk over grid of a graph's programs, whose surface must have compiled,
// evaluated point by point as the walk evaluates them.
GridFrame evaluateGridFrame(const CompiledGraph& programs, const MeshGrid& grid);

// The edges of a grid, as GridWeld::pole indexes them.
enum GridEdge { kFirstRow, kLastRow, kFirstColumn, kLastColumn };

struct GridPointIndex {
    int64_t j = 0;
    int64_t k = 0;
    bool operator==(const GridPointIndex&) const = default;
};

// How the edges of one grid are welded.
struct GridWeld {
    GridSize size;
    bool rowsClose = false;     // the last row lies on row 0
    bool columnsClose = false;  // the last column lies on column 0
    bool pole[4] = {false, false, false, false};  // by GridEdge

    // Whether the welded grid has no edge left open: each pair of sides closes or is a pole.
    bool isClosed() const;
    // Whether point (j, k) lies on a pole.
    bool onPole(int64_t j, int64_t k) const;
    // The grid point that stands for the welded point (j, k) belongs to: row 0 for the last row
    // of closing rows, column 0 for the last column of closing columns, and a corner of the grid
    // for a pole. Points that weld have the same one.
    GridPointIndex canonical(int64_t j, int64_t k) const;
    // The grid points that weld with the canonical point c of a seam besides c (up to three);
    // returns their number. Not for points on a pole, which weld with a whole line.
    int seamPartners(GridPointIndex c, GridPointIndex* partners) const;
};

// No welding: the grid as it is.
inline GridWeld unweldedGrid(GridSize size) {
    GridWeld weld;
    weld.size = size;
    return weld;
}

// The weld of a grid by the rule above.
GridWeld weldOf(const GridFrame& frame);

}  // namespace zrt
