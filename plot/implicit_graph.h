#pragma once
// An implicit graph of a plot as a coloured mesh: F sampled over the graph's box (the view box
// when it has none) at the plot's t and named parameters, and each vertex coloured as the picture
// colours the graph: by its colour texts in x, y and z, by its orientation, or by its map.

#include <string>
#include <vector>

#include "plot/compiled_plot.h"
#include "plot/head_light.h"
#include "plot/implicit_surface.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

class ThreadPool;

// Where graph, an implicit one, is sampled.
ImplicitBox implicitBoxOf(const Graph& graph, const ViewBox& view);
// The cells along the longest side of its box.
double implicitCellsOf(const Graph& graph);
// The samples of its lattice, which count against the grid points' budget; 0 for a lattice that
// is refused.
double implicitSamplesOf(const Graph& graph, const ViewBox& view);

struct ColouredImplicitMesh {
    ImplicitMesh mesh;
    FreeArray<float> colours;  // three to a vertex, each from 0 to 1
};

// The mesh of graph, an implicit graph of model whose F compiled into programs, coloured when
// colours is set (its colour texts must then have compiled where they colour it) and white
// otherwise. Replaces out only when Made. Its samples and pointsBefore, those that the graphs
// before it take, must be within gridPointBudget().
ImplicitResult meshImplicitGraph(const Graph& graph, const PlotModel& model,
                                 const CompiledGraph& programs, bool colours, ThreadPool* pool,
                                 ColouredImplicitMesh& out, double pointsBefore = 0);

// An implicit graph's mesh kept between drawing passes, with what it was made from, so that a
// pass that changes only the camera draws it again without sampling F, and the colours shaded
// for a lit pass.
class KeptImplicitMesh {
  public:
    // Whether the mesh was made from graph of model as they stand now (its texts, box, cells
    // and colouring, the view box where it samples that, t and the named parameters).
    bool isMadeFor(const Graph& graph, const PlotModel& model) const;
    // Makes the mesh of graph of model anew (see meshImplicitGraph); the old one is let go
    // whatever the result.
    ImplicitResult make(const Graph& graph, const PlotModel& model, const CompiledGraph& programs,
                        ThreadPool* pool, double pointsBefore = 0);
    void release();

    // Shades every vertex's colour by light into shadedColours; false when they cannot be had.
    bool shade(const HeadLight& light);

    bool isMade() const { return m_made; }
    const ImplicitMesh& mesh() const { return m_mesh.mesh; }
    const float* colours() const { return m_mesh.colours.get(); }
    const float* shadedColours() const { return m_shaded.get(); }

  private:
    ColouredImplicitMesh m_mesh;
    FreeArray<float> m_shaded;
    bool m_made = false;
    Graph m_graph;
    ImplicitBox m_box;
    ExprVars m_fixed{};
    double m_tFrom = 0, m_tTo = 1;
};

// What the user is told when graph g, an implicit one, cannot be meshed for result.
std::string implicitRefusalMessage(std::size_t g, ImplicitResult result);

// The meshes of the implicit graphs that the writers write (see CompiledPlot::writes), by graph,
// each coloured as drawn when it draws and white otherwise; the other graphs' stay empty. False,
// after telling the first refusal through prompts, when one cannot be meshed.
bool meshImplicitGraphs(const PlotModel& model, const CompiledPlot& compiled, ThreadPool* pool,
                        Prompts& prompts, std::vector<ColouredImplicitMesh>& out);

}  // namespace zrt
