#pragma once
// A graph's grid as the triangles and vertices that the mesh files (STL, OBJ, PLY) hold: each
// cell of the grid gives two triangles, shared grid points become one vertex each, and every
// format is handed the same values.

#include <cstdint>
#include <limits>
#include <memory>

#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

// One written grid point. Positions and normals are single precision in every format, so that
// the three files carry the same mesh.
struct MeshFileVertex {
    float position[3];
    // The normalised sum of the cross products of the point's triangles, each oriented as
    // dP/du x dP/dv (at a pole, of the triangles of all its grid points in the row); 0, 0, 0
    // when none of them has an area.
    float normal[3];
    // The drawn colour, clamped to [0, 1], times 255 and rounded to the nearest whole number.
    uint8_t colour[3];
    // The grid point a welded vertex stands for, j times the columns plus k (its canonical point),
    // by which blocks of rows name the vertices they share; -1 for one of no grid point.
    int64_t point = -1;
};

// One grid point of a welded mesh as a corner of its triangles: the welded vertex it belongs to,
// with the texture coordinates and the colour of the grid point itself. Points that weld share
// the vertex but not the corner (a seam's sides differ in u or v).
struct MeshCorner {
    int64_t vertex;       // of the vertices handed to the sink so far
    float position[3];    // the vertex's
    float normal[3];      // the vertex's
    float texture[2];     // u and v over their ranges, from 0 to 1
    uint8_t colour[3];
    int64_t point = -1;   // the grid point, j times the columns plus k; -1 for none
};

struct MeshTriangle {
    // Of the vertices handed to the sink so far, counted from 0 over the whole file.
    int64_t index[3];
    // The corners' positions, in the order of the grid's orientation.
    const float* corner[3];
    // The unit normal of the corners, or 0, 0, 0 when they lie on a line (or the sink keeps
    // none, see MeshSink::holdsFacetNormals).
    float normal[3];
    // Of the corners handed to the sink so far; the vertex indices again when none are.
    int64_t cornerIndex[3];
};

class NumberedBlocks;
class TriangleBlocks;

// Where the triangles of the graphs go: a file format's writer.
class MeshSink {
  public:
    virtual ~MeshSink() = default;
    // Before the vertices and triangles of graph g, counted from 0, whose opacity is from 0
    // (wholly see-through) to 1 (opaque).
    virtual void beginGraph(int g, double opacity) = 0;
    // The next vertex; it comes before every triangle that uses it.
    virtual void vertex(const MeshFileVertex& vertex) = 0;
    // The next corner of a welded mesh; it comes after its vertex and before every triangle
    // that uses it. An unwelded mesh has none.
    virtual void corner(const MeshCorner&) {}
    // Whether the format holds corners of its own: then the mesh is always made by welding's
    // triangulation, welded or not.
    virtual bool wantsCorners() const { return false; }
    // Whether the format keeps a normal with each vertex: only then are the vertices' normals
    // worked out (much of the cost of a welded mesh; else they are 0, 0, 0), and a solid's rim
    // walls have vertices of their own with the walls' normal, where a format without normals
    // (STL, 3MF) keeps every edge between two triangles of the same two vertices.
    virtual bool holdsNormals() const { return true; }
    // Whether the format keeps each triangle's own normal (STL's facets): only then is it worked
    // out, else a triangle's normal is 0, 0, 0.
    virtual bool holdsFacetNormals() const { return true; }
    virtual void triangle(const MeshTriangle& triangle) = 0;
    // After the last graph: completes the file.
    virtual void finish() = 0;
    // Whether everything so far reached the file; a sink that has failed takes nothing more.
    virtual bool good() const = 0;
    // Where a sink that reads nothing but the triangles, in order, lets them be made in blocks
    // on several threads; null for a sink that numbers vertices or corners.
    virtual TriangleBlocks* triangleBlocks() { return nullptr; }
    // Where a sink that numbers vertices and corners lets a welded mesh be made in blocks on
    // several threads, their numbers worked out in order (see io/numbered_blocks.h); null for a
    // sink that takes the calls on one thread alone.
    virtual NumberedBlocks* numberedBlocks() { return nullptr; }
};

// The cell rows a triangulator writes: those from first to end - 1, cell row r lying between grid
// rows r and r + 1. A triangulator of some of them is walked from the row its kind names.
struct CellRows {
    int64_t first = 0;
    int64_t end = std::numeric_limits<int64_t>::max();
};

// The blocks of a sink that reads triangles alone: each block of rows is triangulated on any
// thread into a sink of its own slot (its vertices and corners, numbered within the block, are
// not the file's), and the blocks are then taken into the file in the order of the rows.
class TriangleBlocks {
  public:
    virtual ~TriangleBlocks() = default;
    // Before the walk: slots numbered from 0; false when their memory cannot be had.
    virtual bool useSlots(int slots) = 0;
    // The sink of slot s, emptied of the block it held, for the block of cells; on any thread,
    // one at a time per slot.
    virtual MeshSink& startBlock(int slot, CellRows cells) = 0;
    // The block in slot s into the file, after every block before it; false once the file has
    // failed.
    virtual bool takeBlock(int slot) = 0;
};

// How surface points become written positions: moved by centre, then divided by extent.
struct MeshPlacement {
    double centre[3] = {0, 0, 0};
    double extent[3] = {1, 1, 1};
};

// The surfaces' own coordinates.
constexpr MeshPlacement kSurfacePlacement{};
// The coordinates as drawn: the view box becomes the cube from -0.5 to 0.5 on every axis.
MeshPlacement viewBoxPlacement(const ViewBox& box);

// A drawn colour component in [0, 1] as a byte: times 255, rounded to the nearest.
uint8_t colourByte(double value);
// The unit normal of the triangle a b c, (b - a) x (c - a) in double precision; 0, 0, 0 when the
// corners lie on a line.
void facetNormal(const float* a, const float* b, const float* c, float out[3]);

// What the triangulation keeps of one grid point while its rows are in reach.
struct GridCorner {
    float position[3];
    uint8_t colour[3];
    bool finite;
    bool used;          // by a triangle that is written
    uint8_t triangles;  // bits of the written triangles of the cell that this point closes
    double normal[3];   // the sum of the cross products of the written triangles about it
    int64_t index;
};

struct CornerRows {
    std::unique_ptr<GridCorner[], FreeDeleter> corners;
    int64_t columns = 0;
};

// The three rows of corners for a grid of that many columns; empty when they cannot be had.
CornerRows allocateCornerRows(int64_t columns);

// The receiver that turns one graph's walk into vertices and triangles. The cell that point
// (j, k) closes, with corners A = (j-1, k-1), B = (j, k-1), C = (j, k), D = (j-1, k), gives the
// triangles A B C and A C D; a triangle with a corner that is not finite or two corners at
// the same position is left out, and so is a grid point that no written triangle uses. The
// points of a row go to the sink once the row after it is walked, since their normals need it;
// neighbours in a row at the same position and of the same colour (a pole) are one vertex.
class MeshTriangulator : public MeshReceiver {
  public:
    // rows has room for the walk's columns; firstIndex is the number of vertices written
    // before. With colours false the points are white. Given some cell rows alone, it is walked
    // over grid rows cells.first to cells.end, both included; the vertices of its first row
    // then lack the normals of the cells before it.
    MeshTriangulator(MeshSink& sink, const MeshPlacement& placement, bool colours,
                     const CornerRows& rows, int64_t firstIndex, CellRows cells = {});

    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override;
    void rowEnd() override;
    bool wantsMoreRows() const override { return m_sink.good(); }

    // After the walk: hands out the last row and its triangles.
    void finishGraph();
    // The vertices written before and by this graph.
    int64_t vertexCount() const { return m_nextIndex; }

  private:
    GridCorner& at(int64_t j, int64_t k) { return m_rows[(j % 3) * m_columns + k]; }
    void addTriangles(int64_t j);
    // The column after the points of row j from first on that lie at first's position.
    int64_t samePositionEnd(int64_t j, int64_t first);
    // Points of row j side by side at one position (a pole) are one point of the surface: they
    // share the normal of all their triangles, and those of one colour are one vertex.
    void writeVertices(int64_t j);
    void writeTriangles(int64_t j);

    MeshSink& m_sink;
    const MeshPlacement m_placement;
    const bool m_colours;
    const bool m_normals;  // for a sink that holds them; else the sums stay 0, 0, 0
    const bool m_facetNormals;
    GridCorner* const m_rows;
    const int64_t m_columns;
    const CellRows m_cells;
    int64_t m_row;        // the row being walked
    int64_t m_width = 0;  // the points of a row
    int64_t m_nextIndex;
};

}  // namespace zrt
