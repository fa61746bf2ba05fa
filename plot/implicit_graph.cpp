/*
 * Turns an implicit graph into a triangle mesh with a colour at each vertex, and keeps such a mesh
 * between drawings. meshImplicitGraph has the surface made within a point budget, then fills the
 * colours by one of four painters. KeptImplicitMesh stores the result beside the inputs it came
 * from: isMadeFor tells whether it still fits, make replaces it, and shade lights it into a second
 * buffer once it is made. meshImplicitGraphs does the same meshing for every graph to be written
 * and stops at the first refusal.
 */
#include "plot/implicit_graph.h"

#include <algorithm>
#include <cmath>

#include "expr/expr_block.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

float clamped(double value) {
    // The negated comparison is what catches NaN, which becomes 1; 1.5 becomes 1 as well, and -0.2
    // becomes 0.
    if (!(value <= 1)) value = 1;  // a non-number too
    return static_cast<float>(value < 0 ? 0 : value);
}

void paintWhite(float* colours, int64_t vertices) {
    std::fill(colours, colours + 3 * vertices, 1.0f);
}

// The colour programs at every vertex, a run of points at a time.
void colourByPrograms(const ImplicitMesh& mesh, const CompiledGraph& programs,
                      const ExprVars& fixed, float* colours) {
    ExprBlockEvaluator block;
    double x[kExprBlockPoints], y[kExprBlockPoints], z[kExprBlockPoints];
    double value[3][kExprBlockPoints];
    for (int64_t first = 0; first < mesh.vertexCount; first += kExprBlockPoints) {
        // The last run holds only what is left. The minimum is taken in 64 bits, before the cast,
        // so a large vertex count cannot overflow the int.
        const int n =
            static_cast<int>(std::min<int64_t>(kExprBlockPoints, mesh.vertexCount - first));
        for (int i = 0; i < n; ++i) {
            const float* p = mesh.position(first + i);
            x[i] = p[0];
            y[i] = p[1];
            z[i] = p[2];
        }
        for (int c = 0; c < 3; ++c)
            block.evaluateXyz(programs.program(kPartRed + c), x, y, z, n, value[c], fixed);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) colours[3 * (first + i) + c] = clamped(value[c][i]);
    }
}

// The absolute components of each vertex's unit normal, as a grid's cells are coloured by theirs.
void colourByOrientation(const ImplicitMesh& mesh, float* colours) {
    for (int64_t v = 0; v < mesh.vertexCount; ++v) {
        const float* n = mesh.normal(v);
        const double length =
            std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        // A normal of (0, 0, -2) gives (0, 0, 1), pure blue. A length near zero would make the
        // division meaningless, and a NaN length fails the comparison too, so both leave the
        // vertex white.
        for (int c = 0; c < 3; ++c)
            colours[3 * v + c] = length >= 1e-7 ? clamped(std::fabs(n[c]) / length) : 1.0f;
    }
}

// The map's colour at each vertex's quantity; u and v, which an implicit surface has not, and
// quantities that are not numbers leave it white.
void colourByMap(const ImplicitMesh& mesh, const ColourMap& map, const PlotModel& model,
                 float* colours) {
    // Relies on X, Y and Z standing together in that order in ColourQuantity: they give 0, 1 and
    // 2, the index into a position, while U, V and T fall outside.
    const int axis = static_cast<int>(map.quantity) - static_cast<int>(ColourQuantity::X);
    const bool spatial = axis >= 0 && axis < 3;
    double from = map.from, to = map.to;
    if (!map.ranged) {
        if (map.quantity == ColourQuantity::T) {
            from = model.t.from;
            to = model.t.to;
        } else if (spatial) {
            // The ends start reversed so that the first finite coordinate sets both. If there is
            // none, to - from stays infinite and the scale below becomes 0.
            from = HUGE_VAL;
            to = -HUGE_VAL;
            for (int64_t v = 0; v < mesh.vertexCount; ++v) {
                const double q = mesh.position(v)[axis];
                if (!std::isfinite(q)) continue;
                from = std::min(from, q);
                to = std::max(to, q);
            }
        }
    }
    // From 2 to 6 the scale is 0.25, so a quantity of 3 lies 0.25 along the map; from 6 to 2 it is
    // -0.25, which runs the map backwards. A range without length gets 0, putting every finite
    // quantity at the low end instead of dividing by zero.
    const double scale = to != from && std::isfinite(to - from) ? 1 / (to - from) : 0;
    for (int64_t v = 0; v < mesh.vertexCount; ++v) {
        // U and V match neither line below, so q stays NaN and the vertex turns white.
        double q = std::nan("");
        if (spatial) q = mesh.position(v)[axis];
        if (map.quantity == ColourQuantity::T) q = model.t.value;
        const double along = (q - from) * scale;
        float* out = colours + 3 * v;
        // Tested here because colourMapAt would give NaN the colour of the low end.
        if (std::isnan(along)) {
            out[0] = out[1] = out[2] = 1;
            continue;
        }
        const Rgb rgb = colourMapAt(map.name, along);
        out[0] = clamped(rgb.red);
        out[1] = clamped(rgb.green);
        out[2] = clamped(rgb.blue);
    }
}

}  // namespace

ImplicitBox implicitBoxOf(const Graph& graph, const ViewBox& view) {
    if (graph.implicitBox) return *graph.implicitBox;
    return {{view.xMin, view.yMin, view.zMin}, {view.xMax, view.yMax, view.zMax}};
}

double implicitCellsOf(const Graph& graph) {
    return graph.implicitCells.value_or(kImplicitCellsDefault);
}

// The number of lattice samples the graph would need, found without evaluating F; 0 when its cells
// or box are refused.
double implicitSamplesOf(const Graph& graph, const ViewBox& view) {
    ImplicitLattice lattice;
    if (implicitLatticeOf(implicitBoxOf(graph, view), implicitCellsOf(graph), lattice) !=
        ImplicitResult::Made)
        return 0;
    return lattice.samples();
}

ImplicitResult meshImplicitGraph(const Graph& graph, const PlotModel& model,
                                 const CompiledGraph& programs, bool colours, ThreadPool* pool,
                                 ColouredImplicitMesh& out, double pointsBefore) {
    const ExprVars fixed = drawingGrid(graph, model).fixed();
    // Built aside and moved into out only at the end, so a refusal leaves the caller's mesh as it
    // was.
    ColouredImplicitMesh made;
    // What pointsBefore has already used is taken off the budget, so graphs meshed together can
    // share one limit.
    const ImplicitResult result =
        meshImplicitSurface(programs.program(kPartImplicit), implicitBoxOf(graph, model.box),
                            implicitCellsOf(graph), fixed, made.mesh, pool,
                            gridPointBudget() - pointsBefore);
    if (result != ImplicitResult::Made) return result;
    const int64_t vertices = made.mesh.vertexCount;
    // The extra float keeps the size above zero for a mesh without vertices, since malloc(0) may
    // return null and would pass for a lack of memory.
    made.colours.reset(
        static_cast<float*>(std::malloc(std::size_t(3 * vertices + 1) * sizeof(float))));
    if (!made.colours) return ImplicitResult::OutOfMemory;
    float* const c = made.colours.get();
    // Without colours the colour programs are never run, so a surface can be made although its
    // colour texts did not compile. Otherwise a colour map goes before automatic colouring, and
    // the programs come last.
    if (!colours) {
        paintWhite(c, vertices);
    } else if (graph.colourMap.isSet()) {
        colourByMap(made.mesh, graph.colourMap, model, c);
    } else if (graph.autoColor) {
        colourByOrientation(made.mesh, c);
    } else {
        colourByPrograms(made.mesh, programs, fixed, c);
    }
    out = std::move(made);
    return ImplicitResult::Made;
}

// The range of t is compared because a colour map of T without its own range spans it. A change of
// view box matters here only through implicitBoxOf, so a graph with a box of its own is not remade
// for it.
bool KeptImplicitMesh::isMadeFor(const Graph& graph, const PlotModel& model) const {
    return m_made && graph == m_graph && implicitBoxOf(graph, model.box) == m_box &&
           drawingGrid(graph, model).fixed() == m_fixed && model.t.from == m_tFrom &&
           model.t.to == m_tTo;
}

ImplicitResult KeptImplicitMesh::make(const Graph& graph, const PlotModel& model,
                                      const CompiledGraph& programs, ThreadPool* pool,
                                      double pointsBefore) {
    // The old mesh goes before the new one is made, so the two are not held at once; after a
    // refusal nothing is kept and isMadeFor answers false.
    release();
    const ImplicitResult result =
        meshImplicitGraph(graph, model, programs, true, pool, m_mesh, pointsBefore);
    if (result != ImplicitResult::Made) return result;
    m_graph = graph;
    m_box = implicitBoxOf(graph, model.box);
    m_fixed = drawingGrid(graph, model).fixed();
    m_tFrom = model.t.from;
    m_tTo = model.t.to;
    m_made = true;
    return result;
}

void KeptImplicitMesh::release() {
    m_mesh = {};
    // The lit buffer is sized for this mesh and shade allocates only when there is none, so
    // keeping it would let a larger mesh write past its end.
    m_shaded.reset();
    m_made = false;
}

bool KeptImplicitMesh::shade(const HeadLight& light) {
    const ImplicitMesh& mesh = m_mesh.mesh;
    if (!m_shaded) {
        m_shaded.reset(static_cast<float*>(
            std::malloc(std::size_t(3 * mesh.vertexCount + 1) * sizeof(float))));
        if (!m_shaded) return false;
    }
    // Lighting starts from the unlit colours each time and writes elsewhere, so shading again for
    // a moved eye does not build on the last result.
    for (int64_t v = 0; v < mesh.vertexCount; ++v)
        light.shade(mesh.position(v), mesh.normal(v), m_mesh.colours.get() + 3 * v,
                    m_shaded.get() + 3 * v);
    return true;
}

std::string implicitRefusalMessage(std::size_t g, ImplicitResult result) {
    std::string text = "graph " + std::to_string(g + 1) + " implicit: ";
    switch (result) {
        case ImplicitResult::BadCells:
            return text + "the cells must be a whole number from " +
                   std::to_string(kImplicitCellsMin) + " to " + std::to_string(kImplicitCellsMax);
        case ImplicitResult::BadBox: return text + "the box has a side of no length";
        case ImplicitResult::TooLarge: return text + "too many cells for the memory";
        case ImplicitResult::OutOfMemory: return text + "out of memory";
        // Made is no refusal and yields only the prefix, so callers test for it first.
        case ImplicitResult::Made: break;
    }
    return text;
}

bool meshImplicitGraphs(const PlotModel& model, const CompiledPlot& compiled, ThreadPool* pool,
                        Prompts& prompts, std::vector<ColouredImplicitMesh>& out) {
    out.clear();
    // One entry for each graph keeps the indices equal to the model's; graphs passed over leave
    // theirs empty.
    out.resize(compiled.graphs.size());
    for (std::size_t g = 0; g < compiled.graphs.size(); ++g) {
        if (!compiled.writes(static_cast<int>(g)) || !compiled.graphs[g].implicit) continue;
        // Colours are asked for only if every text that counts compiled; a graph with a sound
        // surface but a faulty colour text comes out white.
        const ImplicitResult result =
            meshImplicitGraph(model.graphs[g], model, compiled.graphs[g],
                              compiled.draws(static_cast<int>(g)), pool, out[g]);
        if (result != ImplicitResult::Made) {
            prompts.message(implicitRefusalMessage(g, result).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace zrt
