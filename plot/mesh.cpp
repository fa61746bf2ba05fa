#include "plot/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "expr/expr_block.h"
#include "expr/expression.h"
#include "plot/vector3.h"

namespace zrt {

static_assert(sizeof(MeshPoint) == 48, "the row buffer is sized for 48-byte points");

namespace {

// No process gets a block larger than its address space; a request beyond it is refused before
// malloc, so the answer does not hang on how the system overcommits.
constexpr double kRowBufferLimit =
    std::min(140737488355328.0,  // 2^47, the user address space of a 48-bit machine
             static_cast<double>(std::numeric_limits<std::size_t>::max() / 2));

double normalisedDivisions(double value) {
    const double whole = wholeCount(value);
    return whole < -0.01 ? 0.0 : whole;
}

double clampColour(double value) {
    if (!(value <= 1)) value = 1;  // a non-number too
    if (value < 0) value = 0;
    return value;
}

class GridWalk {
  public:
    GridWalk(const Graph& graph, const MeshGrid& grid, MeshPoint* buffer, int64_t stride)
        : m_grid(grid),
          m_automatic(graph.autoColor),
          m_surface(graph),
          m_x(graph.xProgram),
          m_y(graph.yProgram),
          m_z(graph.zProgram),
          m_red(graph.redProgram),
          m_green(graph.greenProgram),
          m_blue(graph.blueProgram),
          m_buffer(buffer),
          m_stride(stride) {}

    void run(MeshReceiver& receiver, MeshColours colours) {
        const MeshGrid& g = m_grid;
        const double U = g.uDivisions;
        const double V = g.vDivisions;
        const bool evaluated = colours == MeshColours::Evaluated;
        const bool automatic = evaluated && m_automatic;
        const bool undivided = U <= 0.01 || V <= 0.01;
        const bool programmed = evaluated && !automatic;
        const MeshRows rows{m_buffer, m_stride};
        for (int64_t j = 0; withinCount(j, U, 0.001); ++j) {
            const double u = gridValue(g.uMin, g.uMax, U, j);
            // Row 0 has no previous row; its neighbour across rows is row 1, which takes the
            // other half until row 1's own turn.
            if (j == 0 && automatic && !undivided) {
                const double u1 = gridValue(g.uMin, g.uMax, U, 1);
                for (int64_t k0 = 0; const int n = evaluateRun(u1, k0, false); k0 += n) {
                    for (int i = 0; i < n; ++i) takeSurface(i, entry(1, k0 + i));
                }
            }
            receiver.rowStart();
            // The points of a run are evaluated together but written into the row one by one,
            // so that the receiver finds the row as a point-by-point walk would leave it.
            for (int64_t k0 = 0; const int n = evaluateRun(u, k0, programmed); k0 += n) {
                for (int i = 0; i < n; ++i) {
                    const int64_t k = k0 + i;
                    MeshPoint& point = entry(j, k);
                    takeSurface(i, point);
                    if (evaluated) {
                        if (!automatic) {
                            point.red = m_run.red[i];
                            point.green = m_run.green[i];
                            point.blue = m_run.blue[i];
                        } else if (undivided) {
                            white(point);
                        } else {
                            colourFromOrientation(j, k, u, point);
                        }
                        point.red = clampColour(point.red);
                        point.green = clampColour(point.green);
                        point.blue = clampColour(point.blue);
                    }
                    receiver.pointFinished(j, k, rows);
                }
            }
            receiver.rowEnd();
            if (!receiver.wantsMoreRows()) return;
        }
    }

  private:
    MeshPoint& entry(int64_t j, int64_t k) { return m_buffer[(j % 2) * m_stride + k]; }

    // Evaluates the surface, and with colours the colour programs, at the points of row u from
    // column k0 on, at most kExprBlockPoints of them; returns how many, 0 past the row's end.
    int evaluateRun(double u, int64_t k0, bool colours) {
        const MeshGrid& g = m_grid;
        int n = 0;
        while (n < kExprBlockPoints && withinCount(k0 + n, g.vDivisions, 0.001)) {
            m_run.v[n] = gridValue(g.vMin, g.vMax, g.vDivisions, k0 + n);
            ++n;
        }
        if (n == 0) return 0;
        m_block.evaluateRow(m_x, u, m_run.v, n, m_run.x);
        m_block.evaluateRow(m_y, u, m_run.v, n, m_run.y);
        m_block.evaluateRow(m_z, u, m_run.v, n, m_run.z);
        if (colours) {
            m_block.evaluateRow(m_red, u, m_run.v, n, m_run.red);
            m_block.evaluateRow(m_green, u, m_run.v, n, m_run.green);
            m_block.evaluateRow(m_blue, u, m_run.v, n, m_run.blue);
        }
        return n;
    }

    void takeSurface(int i, MeshPoint& point) const {
        point.x = m_run.x[i];
        point.y = m_run.y[i];
        point.z = m_run.z[i];
    }

    static void white(MeshPoint& point) { point.red = point.green = point.blue = 1; }

    // The absolute components of the unit normal of the cell spanned by the point, its
    // neighbour across rows and its neighbour along the row.
    void colourFromOrientation(int64_t j, int64_t k, double u, MeshPoint& point) {
        const MeshPoint& across = entry(j + 1, k);  // row j - 1, or row 1 evaluated ahead
        MeshPoint along;
        if (k >= 1) {
            along = entry(j, k - 1);
        } else {
            m_surface.evaluate(u, gridValue(m_grid.vMin, m_grid.vMax, m_grid.vDivisions, 1), along);
        }
        const double toAcross[3] = {across.x - point.x, across.y - point.y, across.z - point.z};
        const double toAlong[3] = {along.x - point.x, along.y - point.y, along.z - point.z};
        double normal[3];
        cross3(toAcross, toAlong, normal);
        const double length = length3(normal);
        if (!(std::fabs(length) >= 1e-7)) {  // a degenerate cell, or a non-number
            white(point);
            return;
        }
        point.red = std::fabs(normal[0]) / length;
        point.green = std::fabs(normal[1]) / length;
        point.blue = std::fabs(normal[2]) / length;
    }

    // The values of the run of points that evaluateRun last evaluated.
    struct Run {
        double v[kExprBlockPoints];
        double x[kExprBlockPoints], y[kExprBlockPoints], z[kExprBlockPoints];
        double red[kExprBlockPoints], green[kExprBlockPoints], blue[kExprBlockPoints];
    };

    const MeshGrid m_grid;
    const bool m_automatic;
    SurfaceEvaluator m_surface;
    const ExprProgram& m_x;
    const ExprProgram& m_y;
    const ExprProgram& m_z;
    const ExprProgram& m_red;
    const ExprProgram& m_green;
    const ExprProgram& m_blue;
    MeshPoint* m_buffer;
    int64_t m_stride;
    ExprBlockEvaluator m_block;
    Run m_run;
};

}  // namespace

double wholeCount(double value) {
    // An infinite count would never end a walk; like a non-number it counts as no divisions.
    if (!std::isfinite(value)) return 0;
    return std::trunc(value) + 0.0;  // adding zero turns -0 into 0
}

double gridValue(double min, double max, double divisions, int64_t index) {
    if (!(divisions > 0.01)) return min;
    return ((max - min) / divisions) * static_cast<double>(index) + min;
}

std::size_t rowBufferBytes(double vDivisions) {
    if (!(vDivisions >= 0)) return 0;
    const double bytes = (vDivisions + 2) * 96 + 320;
    if (!(bytes <= kRowBufferLimit)) return 0;
    return static_cast<std::size_t>(bytes);
}

RowBuffer allocateRowBuffer(double vDivisions) {
    const std::size_t bytes = rowBufferBytes(vDivisions);
    return RowBuffer(static_cast<MeshPoint*>(bytes != 0 ? std::malloc(bytes) : nullptr));
}

MeshGrid drawingGrid(const Graph& graph) {
    return {graph.uMin, graph.uMax, normalisedDivisions(graph.uDivisions),
            graph.vMin, graph.vMax, normalisedDivisions(graph.vDivisions)};
}

MeshGrid wholeGrid(const Graph& graph) {
    return {graph.uMin, graph.uMax, wholeCount(graph.uDivisions),
            graph.vMin, graph.vMax, wholeCount(graph.vDivisions)};
}

bool compileGraph(Graph& graph) {
    int statuses = 0;
    int colourStatuses = 0;
    for (int part : {kPartBlue, kPartGreen, kPartRed})
        colourStatuses += compileExpression(graph.program(part), graph.text(part));
    for (int part : {kPartY, kPartX, kPartZ})
        statuses += compileExpression(graph.program(part), graph.text(part));
    if (!graph.autoColor) statuses += colourStatuses;
    return statuses == 0;
}

bool compileSurface(Graph& graph) {
    int statuses = 0;
    for (int part : {kPartY, kPartZ, kPartX})
        statuses += compileExpression(graph.program(part), graph.text(part));
    return statuses == 0;
}

WalkResult walkGraph(const Graph& graph, const MeshGrid& grid, MeshReceiver& receiver,
                     MeshColours colours) {
    const RowBuffer buffer = allocateRowBuffer(grid.vDivisions);
    if (!buffer) return WalkResult::OutOfMemory;
    GridWalk(graph, grid, buffer.get(), static_cast<int64_t>(grid.vDivisions) + 2)
        .run(receiver, colours);
    return WalkResult::Completed;
}

void applyWalkEffects(PlotModel& model, const WalkEffects& effects, Prompts& prompts) {
    for (int g = 0; g < 2; ++g) {
        if (!effects.walked[g]) continue;
        model.graphs[g].uDivisions = effects.grids[g].uDivisions;
        model.graphs[g].vDivisions = effects.grids[g].vDivisions;
    }
    if (!effects.outOfMemory) return;
    for (Graph& graph : model.graphs) graph.vDivisions = 10;
    prompts.message(kMeshOutOfMemoryMessage);
}

}  // namespace zrt
