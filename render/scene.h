#pragma once
// The one drawing pass of the program, used by the window, the headless renderer and the
// frame capture alike. It issues OpenGL 1.1 calls on the context that is current.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "expr/expr_diagnostic.h"
#include "plot/compiled_plot.h"
#include "plot/head_light.h"
#include "plot/implicit_graph.h"
#include "plot/kept_mesh.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/see_through_order.h"
#include "plot/thread_pool.h"
#include "render/axes.h"
#include "render/grid_lines.h"
#include "render/view_options.h"

namespace zrt {

// A graph named in a note, with its fault.
struct GraphNote {
    int graph = 0;  // 0 for graph 1
    GraphFault fault;
};

// What the pass writes over a picture, as values: the error picture's sentence followed by graph
// 1's fault, or the notes naming the graphs after graph 1 that are shown and do not compile, a
// line each. Each target puts it into its own words; none reads words to find the values again.
struct SceneNote {
    bool expressionError = false;  // the error picture's sentence, kExpressionErrorText, first

    // A line more, naming graph g's fault; nothing once every graph is named.
    void add(int g, const GraphFault& fault) {
        if (m_count < m_lines.size()) m_lines[m_count++] = {g, fault};
    }
    std::span<const GraphNote> lines() const {
        return {m_lines.data(), m_count};
    }
    bool empty() const { return m_count == 0; }

  private:
    std::array<GraphNote, kGraphLimit> m_lines;
    std::size_t m_count = 0;
};

// The note as the pictures of zrt-cli and the recordings write it, lines apart by '\n':
// "式の入力の誤りがあります" and "graph 1 Z, at 4: unknown name".
std::string describeSceneNote(const SceneNote& note);

// The note a picture that shows graph 1 writes in its corner: a line for each graph after it
// that is shown and does not compile.
SceneNote graphFaultsNote(const CompiledPlot& compiled);

// What the pass draws on, beside the current GL context; told of each row the pass draws.
class SceneTarget : public RowListener {
  public:
    virtual ~SceneTarget() = default;
    // Ends a frame after glFinish: reads the pixels back, or nothing where Qt swaps the buffers.
    virtual void present() = 0;
    // Writes note in the target's words at (x, y) of the client area, black on white, over the
    // finished GL picture (see paintErrorText). A negative y counts from the bottom: the last
    // line's cell ends -y pixels above the client area's bottom edge.
    virtual void drawNote(const SceneNote& note, int x, int y) = 0;
    // Paints the axes' numbers and names over the finished GL picture (see paintSceneLabels).
    virtual void drawLabels(const SceneLabels& labels) = 0;
    // Before the pass draws graph g (0 for graph 1) over grid, so that a window can tell how
    // far a long pass has come.
    virtual void graphStarting(int /*g*/, const MeshGrid& /*grid*/) {}
};

// DialogGrey: drawView filled the plain grey of an open settings dialog and drew nothing else.
// Cancelled: the target stopped the pass half way (see RowListener::stopped); nothing was
// presented.
enum class SceneResult { Busy, ExpressionError, OutOfMemory, Drawn, DialogGrey, Cancelled };

// "X", "Y", "Z", "red", "green" or "blue" for a GraphPart, "implicit" for kPartImplicit.
const char* graphPartName(int part);

// "Z, at 4: unknown name": a field's fault as people count, the position from 1.
std::string describePartFault(int part, const ExprDiagnostic& where);

// "graph 1 Z, at 4: unknown name": the fault of graph g (0 for graph 1) as the pictures name it.
std::string describeGraphFault(int g, const GraphFault& fault);

// Where the note on the graphs that do not compile stands in a picture that shows graph 1: at
// the bottom-left corner, away from the middle where the view box is drawn (see drawNote).
constexpr int kGraphNoteX = 8;
constexpr int kGraphNoteY = -8;

// What a pass did and what it leaves to the model (see applyWalkEffects).
struct SceneReport {
    SceneResult result = SceneResult::Busy;
    WalkEffects effects;
    // The graphs the pass walked; one drawn from the mesh kept of it was not.
    std::array<bool, kGraphLimit> walked{};
};

// The drawing pass with what it keeps between passes: whether a pass is running (a message box
// shown inside one may dispatch another paint), the last camera rotation that could be built,
// the pool that evaluates the grids and the mesh of each graph. The window, the headless
// renderer and the frame capture each draw through one.
//
// A pass draws a graph from its kept mesh when the mesh was made from what the model holds now
// (texts, colouring, grid, wire frame), and otherwise makes it again first. The pass compares
// rather than being told of changes, so no command that shapes a graph can leave a stale mesh
// behind; a pass that changes only the camera, scale or size draws without walking. A mesh larger
// than the budget (what all the meshes may take together) is streamed to OpenGL as it is walked.
//
// The opaque graphs are drawn first, then the box, then the see-through ones (opacity below 1)
// over them, blended and without writing depth, each from the farthest of its triangles to the
// nearest (an order kept with its mesh while the eye stays).
class SceneRenderer {
  public:
    // threads evaluate the grids on a pool of the renderer's own, the GL thread among them;
    // meshBudget bytes may be kept.
    explicit SceneRenderer(int threads = machineThreadCount(),
                           std::size_t meshBudget = kKeptMeshBudget)
        : m_ownPool(std::make_unique<ThreadPool>(threads)),
          m_pool(*m_ownPool),
          m_meshBudget(meshBudget) {}
    // The grids are evaluated on pool, lent by the application, which must outlive the renderer.
    explicit SceneRenderer(ThreadPool& pool, std::size_t meshBudget = kKeptMeshBudget)
        : m_pool(pool), m_meshBudget(meshBudget) {}

    // The pass over model with its texts as compiled, the graphs that compiled drawn (without
    // graph 1, the error picture), shown as options say; Busy at once when a pass is already
    // running. The model is only read: the caller applies the report's effects.
    SceneReport drawScene(const PlotModel& model, const CompiledPlot& compiled, SceneTarget& target,
                          const ViewOptions& options = {});
    // The view's paint: plain grey while a settings dialog is open (dialogOpen), else the
    // drawing pass.
    SceneReport drawView(const PlotModel& model, const CompiledPlot& compiled, SceneTarget& target,
                         const ViewOptions& options, bool dialogOpen);

    // The mesh kept of graph g (0 for graph 1) by the last pass; graph g must have been in it.
    const KeptMesh& keptMesh(int g) const { return m_meshes[static_cast<std::size_t>(g)]->mesh; }
    // The order graph g's see-through mesh was last drawn in.
    const SeeThroughOrder& seeThroughOrder(int g) const {
        return m_meshes[static_cast<std::size_t>(g)]->order;
    }
    // The pool the grids are evaluated on, for the other pictures of the same view.
    ThreadPool& pool() { return m_pool; }

  private:
    SceneReport drawPass(const PlotModel& model, const CompiledPlot& compiled, SceneTarget& target,
                         const ViewOptions& options);
    // Lets go of the meshes that this pass will not draw as they are.
    void releaseStaleMeshes(const PlotModel& model, const CompiledPlot& compiled);
    // Draws the graphs that compiled and are see-through or not as seeThrough says, in their
    // order, into report; false when one ran out of memory.
    bool drawGraphs(bool seeThrough, const PlotModel& model, const CompiledPlot& compiled,
                    const ViewOptions& options, SceneTarget& target, SceneReport& report);
    // Draws graph g over grid, from its kept mesh when it can be had, else as it is walked; sets
    // walked when it walks.
    WalkResult drawGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                         const MeshGrid& grid, SceneTarget& target, bool& walked);
    // Draws graph g over grid shaded by light: from its kept mesh with the normals kept beside it
    // and the shades worked out again for this eye, or, when they do not fit, as it is walked.
    WalkResult drawLitGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                            const MeshGrid& grid, const HeadLight& light, SceneTarget& target,
                            bool& walked);
    // Draws graph g's kept mesh in colours (its points' own when null): as it is when the graph
    // is opaque, else in the order of its triangles for the eye. False when that order does not
    // fit beside the meshes.
    bool drawKept(int g, const PlotModel& model, const float* colours);

    // Draws graph g, an implicit one, from the mesh kept of it, made again when what it was
    // made from has changed, shaded by light when given; one that cannot be meshed is left out.
    void drawImplicitGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                           const HeadLight* light);

    // What graph g's mesh may take beside the others'.
    std::size_t budgetFor(int g) const;
    // Makes graph g's mesh over grid unless the one kept was made for it; sets walked when it
    // walks.
    MeshMaking keepMesh(int g, const PlotModel& model, const CompiledPlot& compiled,
                        const MeshGrid& grid, SceneTarget& target, bool& walked);

    std::unique_ptr<ThreadPool> m_ownPool;  // none when the pool is lent
    ThreadPool& m_pool;
    std::size_t m_meshBudget;
    // What is kept of a graph: its mesh, and for a see-through one the order it is drawn in.
    struct KeptGraph {
        KeptMesh mesh;
        SeeThroughOrder order;
    };
    // One for each graph of the last pass's model; a mesh holds no memory until it is made.
    std::vector<std::unique_ptr<KeptGraph>> m_meshes;
    std::vector<KeptImplicitMesh> m_implicitMeshes;  // by graph, once one is implicit
    KeptGridLines m_gridLines;
    ColourBarRanges m_barRanges;
    bool m_drawing = false;
    double m_lastRotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Width over height of a client area; 1.0 when the height is 0.
double aspectOf(int width, int height);

// Projection of the current context: perspective of fovY, aspect, zNear, zFar, then scale in x, y.
void setUpProjection(const Camera& camera);

// The camera rotation for eye (OpenGL column-major), which maps p to (s.p, up.p, d.p) with d the
// direction toward the eye and up the world z axis projected onto the plane of view. False,
// rotation untouched, when eye gives no such basis (on the z axis, at the origin, not finite).
bool buildViewRotation(const double eye[3], double rotation[16]);

constexpr const char* kExpressionErrorText = "式の入力の誤りがあります";

}  // namespace zrt
