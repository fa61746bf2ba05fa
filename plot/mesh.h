#pragma once
// Turning one graph into the stream of coloured grid points that the drawing pass draws and the
// DXF writer writes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "expr/expression.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "plot/point_extent.h"
#include "plot/prompts.h"

namespace zrt {

struct MeshPoint {
    double x, y, z, red, green, blue;
};

// The surface of a graph: its X, Y and Z programs, which must have compiled, at one (u, v) at a
// time and the values of t and the named parameters in fixed. Keeps references to the
// programs; never allocates.
class SurfaceEvaluator {
  public:
    SurfaceEvaluator(const CompiledGraph& programs, const ExprVars& fixed)
        : m_x(programs.program(kPartX)),
          m_y(programs.program(kPartY)),
          m_z(programs.program(kPartZ)),
          m_vars(fixed) {}

    // Sets point's x, y and z to the surface at (u, v); its colour stays.
    void evaluate(double u, double v, MeshPoint& point) {
        m_vars[1] = u;
        m_vars[2] = v;
        point.x = evaluateExpression(m_x, m_vars);
        point.y = evaluateExpression(m_y, m_vars);
        point.z = evaluateExpression(m_z, m_vars);
    }

  private:
    const ExprProgram& m_x;
    const ExprProgram& m_y;
    const ExprProgram& m_z;
    ExprVars m_vars;
};

// The grid rows a walk holds: row j, column k lies at entry (j mod rowsHeld) * stride + k.
struct MeshRows {
    const MeshPoint* buffer = nullptr;
    int64_t stride = 0;  // vDivisions + 2
    int64_t rowsHeld = 2;
    // The point of row j, column k; only rows j and j - 1 of the walk are sure to be held.
    const MeshPoint& at(int64_t j, int64_t k) const { return buffer[(j % rowsHeld) * stride + k]; }
};

// Told after each grid row that a pass has drawn or kept, on the thread of the pass, so that a
// window can show that a long pass still runs, and asked whether the pass is to stop.
class RowListener {
  public:
    virtual ~RowListener() = default;
    virtual void rowDrawn() {}
    // Whether the pass is to end where it is, its picture no longer wanted: the walks that tell
    // of their rows end at the next row. Asked on any thread of a walk.
    virtual bool stopped() const { return false; }
};

// What a walk hands its points to; it may read the rows of the walk while it runs.
class MeshReceiver {
  public:
    virtual ~MeshReceiver() = default;
    // Before the first point of each grid row.
    virtual void rowStart() = 0;
    // Point (j, k) is complete in rows, colour clamped; the points before it in the walk are too.
    virtual void pointFinished(int64_t j, int64_t k, const MeshRows& rows) = 0;
    // After the last point of each grid row.
    virtual void rowEnd() = 0;
    // Asked after each row: false ends the walk there (a writer whose sink has failed).
    virtual bool wantsMoreRows() const { return true; }
};

// What a walk hands finished rows to where their order does not matter, such as a kept mesh that
// knows where each point goes: the calls may come on any thread of the walk's pool, several at
// once, in any order.
class MeshRowSink {
  public:
    virtual ~MeshRowSink() = default;
    // Every point of row j and of row j - 1 is complete in rows, colours clamped.
    virtual void rowFinished(int64_t j, const MeshRows& rows) = 0;
};

// What a walk in order hands its rows to where the work on them may be shared out and only its
// results must come in order, such as a writer that formats rows on every thread and writes them
// as they come: runs of rows are worked on in any order, several at once, each in a slot of the
// sink's own, and then taken in order on the calling thread.
class MeshRunSink {
  public:
    virtual ~MeshRunSink() = default;
    // Before the walk: the slots that the runs will use, numbered from 0, and the points of each
    // row; false when the sink cannot have them (the walk then ends at once, as out of memory).
    virtual bool useSlots(int slots, int64_t columns) = 0;
    // Rows first to end - 1 are complete in rows, with the row before first, colours clamped; on
    // any thread of the walk, no two runs at once in one slot.
    virtual void workRows(int64_t first, int64_t end, const MeshRows& rows, int slot) = 0;
    // On the calling thread, in the order of the rows, once workRows of the same run has
    // returned; false ends the walk there.
    virtual bool takeRows(int64_t first, int64_t end, const MeshRows& rows, int slot) = 0;
};

// The grid a walk visits: a graph's ranges with the division counts the walk uses, at the
// parameter's value t (which programs compiled without t never read).
struct MeshGrid {
    double uMin = 0, uMax = 0, uDivisions = 0;
    double vMin = 0, vMax = 0, vDivisions = 0;
    double t = 0;
    // The range of t that a colour map by t without a range of its own spans.
    double tFrom = 0, tTo = 1;
    // The values of the named parameters, each at its place of an evaluation's table; the other
    // places are not read.
    ExprVars named{};
    // The points of the grids walked before this one by the same pass, which share
    // gridPointBudget() with it: a pass keeps the meshes of all the graphs it draws.
    double pointsBefore = 0;

    // What is the same at every point of the walk: t and the named parameters.
    ExprVars fixed() const {
        ExprVars values = named;
        values[kExprVarT] = t;
        return values;
    }
};

// The grid the drawing pass walks: counts as whole numbers, negative ones as none.
MeshGrid drawingGrid(const Graph& graph, double t = 0);
// The same at the parameters of model: t with its range, and the named parameters that the
// graph's texts name (the others left 0, which its programs never read).
MeshGrid drawingGrid(const Graph& graph, const PlotModel& model);
// The drawing grid of graph g of model as a pass over the graphs that compiled says a picture
// draws walks it: at the model's parameters, after the points of those before it.
MeshGrid drawingGrid(const PlotModel& model, const CompiledPlot& compiled, std::size_t g);
// The grid the DXF writer walks: counts as whole numbers, truncated toward zero.
MeshGrid wholeGrid(const Graph& graph, double t = 0);
MeshGrid wholeGrid(const Graph& graph, const PlotModel& model);

// Whether a walk evaluates colours (by the colour programs, the orientation or the colour map),
// or leaves them. A colour map by x, y or z without a range of its own spans the least to the
// greatest finite value over the graph, which a walk that evaluates colours finds first in a
// walk of its own.
enum class MeshColours { Evaluated, Left };

enum class WalkResult { Completed, OutOfMemory };

class ThreadPool;

// The range a colour map spans: its own, or the quantity's over the grid or the graph's extent.
struct MapRange {
    double from = 0, to = 1;
    bool known = true;  // false for an extent that could not be walked or has no finite point
};

// The range graph's colour map spans on grid: its own, the grid's for u and v, t's for t and, for
// x, y and z, the extent of the graph's finite points, walked on pool (whose surface programs
// must have compiled); rows, when given, is told of that walk's rows and may stop it.
MapRange colourMapRange(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                        ThreadPool* pool, RowListener* rows = nullptr);

// Whether graph's colour map spans the extent of its points, which a walk that evaluates colours
// finds first in a walk of its own.
bool mapsOverExtent(const Graph& graph);

// Division counts from 2^31 on are refused as if their rows could not be had: a walk over so many
// rows would hold the window for hours, and a 32-bit count would not hold them.
constexpr double kDivisionLimit = 2147483648.0;

// The bytes a grid point takes where a plot keeps its mesh: the point, its normal, its shade and
// its share of the indices.
constexpr double kGridPointBytes = 64;

// The grid points that the walks of a plot may visit, all graphs together: as many as the
// machine's memory holds at kGridPointBytes each. A grid beyond it, with the points walked
// before it (MeshGrid::pointsBefore), could never be kept and would hold a walk for hours or
// take the memory, so it is refused before anything is allocated.
double gridPointBudget();

// The points a walk of grid visits.
double gridPoints(const MeshGrid& grid);
// Whether grid's points, with those walked before it, are more than gridPointBudget().
bool beyondBudget(const MeshGrid& grid);

// Walks grid over graph with its programs, of which those the walk evaluates must have compiled,
// and hands every point to receiver; OutOfMemory, without walking, when the row buffer cannot be
// had, a count of grid is kDivisionLimit or more, or its points and those before it are more
// than gridPointBudget(). Reads the graph only.
// With a pool of several threads, its threads evaluate the rows ahead while the calling thread
// hands out the finished rows in order; the points and the calls to receiver are the same
// whatever the pool. The receiver is told of the walk's own rows; rows, when given, of those of
// the walk that finds the colour map's extent first (see mapsOverExtent), which it may stop.
WalkResult walkGraph(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                     MeshReceiver& receiver, MeshColours colours = MeshColours::Evaluated,
                     ThreadPool* pool = nullptr, RowListener* rows = nullptr);

// Takes into extent the finite points of graph, whose surface must have compiled, over grid;
// rows, when given, is told of each row and may stop the walk.
WalkResult walkExtent(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                      PointExtent& extent, ThreadPool* pool = nullptr,
                      RowListener* rows = nullptr);

// Walks grid over graph as walkGraph does, handing its rows to sink in runs: with a pool of
// several threads, the runs are worked on by its threads as they are evaluated.
WalkResult walkGraphRuns(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         MeshRunSink& sink, MeshColours colours, ThreadPool* pool);

// Walks over parts of one grid, each on the calling thread and several at once on different
// threads: rows first to end - 1 handed to a receiver as walkGraph hands them out, the rows
// before first that they read walked too, unseen. The colour map's range, which a walk of the
// whole grid finds first, is found once, on pool, when the walks are set up.
class GridPartWalks {
  public:
    GridPartWalks(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                  MeshColours colours, ThreadPool* pool);

    // Whether the grid can be walked at all (see walkGraph).
    bool isWalkable() const { return m_walkable; }
    // buffer holds rowBufferBytes(grid.vDivisions) bytes, for this walk alone.
    void walk(int64_t first, int64_t end, MeshReceiver& receiver, MeshPoint* buffer) const;

  private:
    const Graph& m_graph;
    const CompiledGraph& m_programs;
    const MeshGrid m_grid;
    const MeshColours m_colours;
    double m_rangeFrom = 0, m_rangeTo = 1;
    bool m_walkable;
};

struct WalkScratch;

// Walks grid over graph as walkGraph does, handing every row to sink once it and the row before
// it are finished; listener, when given, is told of each row in order, on the
// calling thread, once it has been handed over whole, and ends the walk once it says stopped. The
// rows are held in scratch when given, so that walking a grid no larger again takes no memory.
WalkResult walkGraphRows(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         MeshRowSink& sink, MeshColours colours, ThreadPool* pool,
                         RowListener* listener = nullptr, WalkScratch* scratch = nullptr);

// The grid lines a walk visits for divisions: the indices n from 0 with withinCount(n,
// divisions, 0.001).
int64_t gridLineCount(double divisions);

// What walks over the graphs leave to the model: the counts each walked graph was walked with
// are kept, and after a lack of memory every graph falls back to 10 v divisions, or to 10 u
// divisions when the last graph walked was refused for its u count alone.
struct WalkEffects {
    // By graph: the grid it was walked over; none for a graph not walked (and past the end for
    // the graphs after the last walked).
    std::vector<std::optional<MeshGrid>> grids;
    // The graph walked last, which is the one refused after a lack of memory: the drawing pass
    // walks the see-through graphs after the others.
    std::size_t last = 0;
    bool outOfMemory = false;

    // Records that graph g is walked over grid.
    void walking(std::size_t g, const MeshGrid& grid) {
        if (grids.size() <= g) grids.resize(g + 1);
        grids[g] = grid;
        last = g;
    }
    bool walked(std::size_t g) const { return g < grids.size() && grids[g].has_value(); }
};

// Applies effects to model: the walked graphs keep their counts; after a lack of memory every
// v division count becomes 10 (every u count, and the v counts only when refused too, after a u
// count of kDivisionLimit or more; all four after a grid beyond gridPointBudget()) and the user is
// told through prompts which count was too large: kMeshOutOfMemoryMessage for v,
// kMeshUOutOfMemoryMessage for u, kMeshUvOutOfMemoryMessage for both.
void applyWalkEffects(PlotModel& model, const WalkEffects& effects, Prompts& prompts);

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using RowBuffer = std::unique_ptr<MeshPoint[], FreeDeleter>;

// The rows a walk holds, kept for the next walk by whoever walks the same graph again and again;
// not for two walks at once.
struct WalkScratch {
    RowBuffer buffer;
    std::size_t bytes = 0;
};

// Bytes of the row buffer for v divisions, or 0 when that size cannot be represented.
std::size_t rowBufferBytes(double vDivisions);

// A row buffer for v divisions; null when it cannot be had.
RowBuffer allocateRowBuffer(double vDivisions);

// A division count as a whole number: truncated toward zero, a non-number or infinity giving 0, and
// never a negative zero (what a count read through an integer would be).
double wholeCount(double value);

// Whether grid line index still lies within count divisions; slack absorbs rounding of the count.
inline bool withinCount(int64_t index, double count, double slack) {
    return static_cast<double>(index) <= count + slack;
}

// Parameter value of grid line index when [min, max] is divided into divisions intervals; min
// alone when there are no divisions.
double gridValue(double min, double max, double divisions, int64_t index);

constexpr const char* kMeshOutOfMemoryMessage = "Vの分割数が大きすぎ、メモリが不足しました";
// The same for a walk refused for its u count alone, and for both counts.
constexpr const char* kMeshUOutOfMemoryMessage = "Uの分割数が大きすぎ、メモリが不足しました";
constexpr const char* kMeshUvOutOfMemoryMessage = "UとVの分割数が大きすぎ、メモリが不足しました";

}  // namespace zrt
