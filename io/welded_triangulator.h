#pragma once
// The receiver that turns one graph's walk into a welded mesh: the points of a seam or a pole are
// one vertex (see plot/weld.h), triangles that weld into less than three points are left out, and
// every vertex has the normal of all the cells about it (see plot/grid_normals.h). Given a
// thickness, an open sheet becomes a solid: the surface moved by half the thickness along its
// normals to both sides, the far side turned over, and every edge that has one triangle stitched
// to its twin by two more, so that every edge is shared by two triangles, facing outward.
//
// A vertex goes to the sink just before the first triangle that uses it, with its corner (a grid
// point with its texture coordinates and colour) after it; a solid's vertices and corners come in
// pairs, the near side's first, and for a sink that holds normals each piece of its rim wall
// brings four vertices and then four corners of its own, which have the wall's normal. Three rows of points and three of cells are held, plus the grid's
// frame and, when the rows close, row 0: memory grows with the columns alone.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "io/mesh_triangles.h"
#include "plot/grid_normals.h"
#include "plot/mesh.h"
#include "plot/weld.h"

namespace zrt {

// How one graph is welded and what it is welded from; the frame is read during the walk.
struct WeldedGrid {
    GridFrame frame;
    GridWeld weld;
    PoleNormals poles;
    bool held = true;  // false when the frame's memory could not be had
};

// The weld over grid of a graph's programs, whose surface must have compiled, by the rule of
// plot/weld.h, or none when weld is false.
WeldedGrid weldedGridOf(const CompiledGraph& programs, const MeshGrid& grid, bool weld);

// The memory a triangulator works in: three rows of points and of cells and the edges it keeps,
// which whoever triangulates many blocks of one grid keeps from one triangulator to the next.
class WeldedScratch {
  public:
    // Room for at least so many bytes of points and of cells; false when it cannot be had.
    bool hold(std::size_t pointBytes, std::size_t cellBytes);
    void* points() const { return m_points.get(); }
    void* cells() const { return m_cells.get(); }

  private:
    using Block = std::unique_ptr<unsigned char[], FreeDeleter>;
    Block m_points;
    Block m_cells;
    std::size_t m_pointBytes = 0;
    std::size_t m_cellBytes = 0;
};

class WeldedTriangulator : public MeshReceiver {
  public:
    // thickness 0 writes the surface itself; a closed surface is always written as it is.
    // turnOver reverses every triangle and normal (a closed surface whose grid faces inward).
    // firstVertex and firstCorner count what earlier graphs wrote. Given some cell rows alone,
    // it is walked from grid row cells.first - 1 (or 0) on, up to row cells.end + 1 (or the
    // last); the row before is read for its positions, the rows after for the normals. It works
    // in scratch when given, else in memory of its own.
    WeldedTriangulator(MeshSink& sink, const MeshPlacement& placement, bool colours,
                       const WeldedGrid& grid, double thickness, bool turnOver,
                       int64_t firstVertex, int64_t firstCorner, CellRows cells = {},
                       WeldedScratch* scratch = nullptr);
    ~WeldedTriangulator() override;

    // Whether the rows could be had; a triangulator without them must not be walked.
    bool isReady() const { return m_points != nullptr; }

    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override;
    void rowEnd() override;
    bool wantsMoreRows() const override { return m_sink.good(); }

    // After the walk: hands out the last rows' triangles.
    void finishGraph();
    int64_t vertexCount() const { return m_nextVertex; }
    int64_t cornerCount() const { return m_nextCorner; }

  private:
    struct Point;
    struct Cell;

    Point& ringAt(int64_t j, int64_t k) const;
    // Row 0 as the last row welds onto it, from the frame, for a walk that starts after it.
    void placeRowZero();
    // Where the welded point that canonical point c stands for is kept.
    Point& keptAt(GridPointIndex c) const;
    // Cell row r, or the one across the seam; null beyond an edge that does not close.
    const Cell* cellRow(int64_t r) const;
    bool positionOf(int64_t j, int64_t k, double out[3]) const;
    // Whether point's normal is worked out before it is placed.
    bool wantsNormal(const Point& point) const;
    void place(Point& point, const double normal[3]) const;
    void finishRow(int64_t j);
    void findCells(int64_t r, Cell* cells) const;
    void writeCells(int64_t r);
    bool hasTwin(int64_t r, int64_t c, GridPointIndex from, GridPointIndex to) const;
    struct RimEnd;

    int64_t vertexOf(GridPointIndex c, const Point& user);
    int64_t cornerOf(GridPointIndex g);
    void textureOf(GridPointIndex g, float out[2]) const;
    // The triangle of points p, each on its near side or (far) its far side.
    void writeTriangle(const Point* const p[3], const int64_t corner[3], const bool far[3]);
    // The wall that joins the rim edge from e to f of a near-side triangle to its far side.
    void writeWall(const RimEnd& e, const RimEnd& f);

    MeshSink& m_sink;
    const MeshPlacement m_placement;
    const bool m_colours;
    const WeldedGrid& m_grid;
    const GridWeld& m_weld;
    const bool m_solid;
    // Whether the points' normals are worked out: for a sink that writes them, and for a solid,
    // whose sides are moved along them; a sink without them is handed 0, 0, 0 (the poles' are
    // worked out once, before the walk, either way).
    const bool m_normals;
    const double m_halfThickness;
    const bool m_turnOver;
    const int64_t m_rows;
    const int64_t m_columns;
    const int64_t m_cellColumns;
    const CellRows m_cellRows;
    const int64_t m_firstRow;  // the first row walked
    WeldedScratch m_ownScratch;
    // Three rows of the walk, row 0 when the rows close, and the poles by corner.
    Point* m_points = nullptr;
    // Three cell rows, the last one (before cell row 0 across a seam), and cell row 0.
    Cell* m_cells = nullptr;
    int64_t m_row;  // the row after the last walked
    int64_t m_nextVertex;
    int64_t m_nextCorner;
};

}  // namespace zrt
