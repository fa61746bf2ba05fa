/*
 * Draws one picture of a plot model with OpenGL and hands it to a target to present. A pass first
 * lets go of stale meshes, then sets projection, camera and view box, draws the opaque graphs, the
 * box and the axes, and finally the see-through graphs. For a graph that is not implicit it tries
 * the kept mesh first and streams the points row by row when that mesh or its drawing order does
 * not fit the budget. The pass leaves two matrices pushed while it draws, so whichever path ends
 * it has to pop both. The kept meshes, the last usable rotation and the running flag live in the
 * renderer from one pass to the next.
 */
#include "render/scene.h"

// glBlendFuncSeparate, which libGL exports beside OpenGL 1.1.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "plot/head_light.h"
#include "plot/mesh.h"
#include "plot/vector3.h"
#include "render/grid_lines.h"
#include "render/implicit_drawing.h"
#include "render/kept_mesh_drawing.h"
#include "render/lit_strips.h"
#include "render/stream_flush.h"

namespace zrt {

namespace {

// Hands the points of a walk to OpenGL as quadrilateral strips or, in wire frame, as lines, at
// opacity.
class SceneReceiver : public MeshReceiver {
  public:
    SceneReceiver(bool wireframe, SceneTarget& target, double opacity = 1)
        : m_wireframe(wireframe), m_target(target), m_opacity(opacity) {}

    void rowStart() override { beginMeshRow(); }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        sendMeshPoint(m_wireframe, j, k, rows, [this](const MeshPoint& p) { send(p); });
        // Overwritten at each point, so the last point of a row leaves the row's width: k = 99
        // gives 100 columns.
        m_columns = k + 1;
    }
    void rowEnd() override {
        // The primitive is closed first, because OpenGL refuses most calls between glBegin and
        // glEnd, and neither the flush nor the target should run inside that pair.
        endMeshRow();
        m_flush.rowSent(m_columns);
        m_target.rowDrawn();
    }
    bool wantsMoreRows() const override { return !m_target.stopped(); }

  private:
    // GL_LINES takes its vertices in pairs, while GL_QUAD_STRIP adds a face for every two after
    // the first two. The mode therefore has to agree with the order in which sendMeshPoint, given
    // the same m_wireframe, sends the points.
    void beginMeshRow() { glBegin(m_wireframe ? GL_LINES : GL_QUAD_STRIP); }

    void endMeshRow() { glEnd(); }

    void send(const MeshPoint& p) const {
        if (m_opacity < 1) {
            glColor4d(p.red, p.green, p.blue, m_opacity);
        } else {
            // glColor3d sets alpha to 1, so an opaque graph writes full coverage into the picture.
            glColor3d(p.red, p.green, p.blue);
        }
        glVertex3d(p.x, p.y, p.z);
    }

    bool m_wireframe = false;
    SceneTarget& m_target;
    double m_opacity;
    StreamFlush m_flush;
    int64_t m_columns = 0;  // of the row being sent
};

// Whether a graph is drawn see-through, after the opaque ones.
bool seeThrough(const Graph& graph) {
    return graph.opacity < 1;
}

// A see-through graph blends over what is behind it and hides nothing: a triangle of it drawn
// later is nearer, and must not be cut away by one drawn earlier. Its alpha adds to the
// picture's as coverage does, so that a picture on a transparent background keeps it.
void beginSeeThrough() {
    glEnable(GL_BLEND);
    // At opacity 0.5 over a transparent background the alpha becomes 0.5, and a second such layer
    // makes it 0.5 + 0.5 * 0.5 = 0.75. Using the colour factors for alpha too would give 0.5 * 0.5
    // = 0.25 for the first layer.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

void endSeeThrough() {
    // glClear obeys the depth mask as well: left off, it would carry this frame's depths into the
    // next one.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The graphs that are shown but not drawn are named in the corner, so that their absence is not
// taken for surfaces hidden behind graph 1.
void endFrame(SceneTarget& target, const CompiledPlot& compiled,
              const SceneLabels* labels = nullptr) {
    // These undo the push in applyViewBox and the one in drawPass, in that order.
    glPopMatrix();
    glPopMatrix();
    glFinish();
    // Labels and note come after present, since the target paints them over the finished picture
    // and not through OpenGL.
    target.present();
    if (labels && !labels->empty()) target.drawLabels(*labels);
    const SceneNote note = graphFaultsNote(compiled);
    if (!note.empty()) target.drawNote(note, kGraphNoteX, kGraphNoteY);
}

// Touches no matrix, so it has to run before drawPass pushes any, and it does not go through
// endFrame.
void drawErrorPicture(SceneTarget& target, const CompiledPlot& compiled) {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    target.present();
    SceneNote note;
    note.expressionError = true;
    note.add(0, compiled.fault(0));
    target.drawNote(note, 100, 100);
}

// Shifts the middle of the view box to the origin and scales each of its ranges to one unit.
void applyViewBox(const ViewBox& m) {
    glPushMatrix();
    // OpenGL applies the last call to a point first, so a point is shifted and then scaled. For x
    // from 2 to 6, the point x = 6 becomes (6 - 4) / 4 = 0.5, and the box reaches from -0.5 to
    // 0.5. The absolute value keeps a reversed range from mirroring the plot. The two limits of a
    // range must differ, or the scale is infinite.
    glScaled(1.0 / std::fabs(m.xMax - m.xMin), 1.0 / std::fabs(m.yMax - m.yMin),
             1.0 / std::fabs(m.zMax - m.zMin));
    glTranslated(-(m.xMin + m.xMax) / 2, -(m.yMin + m.yMax) / 2, -(m.zMin + m.zMax) / 2);
}

// The twelve edges of the view box in the grey level ink: a strip over ten corners and the
// three edges it misses.
void drawViewBox(const ViewBox& m, double ink) {
    glColor3d(ink, ink, ink);
    // The strip goes round the xMin face, crosses to xMax along yMin, zMin, and goes round that
    // face: 4 + 1 + 4 edges. The three left over are the other edges that run along x.
    glBegin(GL_LINE_STRIP);
    glVertex3d(m.xMin, m.yMin, m.zMin);
    glVertex3d(m.xMin, m.yMin, m.zMax);
    glVertex3d(m.xMin, m.yMax, m.zMax);
    glVertex3d(m.xMin, m.yMax, m.zMin);
    glVertex3d(m.xMin, m.yMin, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMin);
    glEnd();
    glBegin(GL_LINES);
    glVertex3d(m.xMin, m.yMax, m.zMin);
    glVertex3d(m.xMax, m.yMax, m.zMin);
    glVertex3d(m.xMin, m.yMax, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMax);
    glVertex3d(m.xMin, m.yMin, m.zMax);
    glVertex3d(m.xMax, m.yMin, m.zMax);
    glEnd();
}

}  // namespace

// Builds three axes, s to the right, up, and d toward the eye, and turns them into a matrix. The
// result is copied out at the very end, so a failure at any step leaves the caller's rotation as
// it was.
bool buildViewRotation(const double eye[3], double rotation[16]) {
    const double ex = eye[0], ey = eye[1], ez = eye[2];
    double d[3] = {ex, ey, ez};
    normalize3(d);

    double up[3];
    // Both sloping cases choose the z part so that up is perpendicular to the eye direction and
    // points to positive z. For eye (3, 0, 4) up is (-3, 0, 2.25), whose product with the eye is
    // -9 + 9 = 0; normalized it is (-0.8, 0, 0.6).
    if (ez > 0.01) {
        up[0] = -ex;
        up[1] = -ey;
        up[2] = (ex * ex + ey * ey) / ez;
    } else if (ez >= -0.01) {
        // Near the horizon the division by ez would blow up, and the z axis itself is already
        // almost perpendicular to the eye direction.
        up[0] = 0;
        up[1] = 0;
        up[2] = 1;
    } else {
        up[0] = ex;
        up[1] = ey;
        up[2] = -(ex * ex + ey * ey) / ez;
    }
    normalize3(up);

    double s[3];
    cross3(up, d, s);

    const double a[9] = {s[0], s[1], s[2], up[0], up[1], up[2], d[0], d[1], d[2]};
    double inv[9];
    // On the z axis up comes out as zero, which leaves no basis to invert.
    if (!invert3x3(a, inv)) return false;

    // The inverse of an orthonormal basis is its transpose. Writing its rows where OpenGL expects
    // columns transposes it again, so s, up and d end up as the rows of the matrix that multiplies
    // a point.
    const double result[16] = {inv[0], inv[1], inv[2], 0, inv[3], inv[4], inv[5], 0,
                               inv[6], inv[7], inv[8], 0, 0,      0,      0,      1};
    for (double value : result) {
        // An eye that is not finite can get through the inversion as NaN; this keeps it out of the
        // matrix that drawPass remembers.
        if (!std::isfinite(value)) return false;
    }
    std::memcpy(rotation, result, sizeof result);
    return true;
}

double aspectOf(int width, int height) {
    // The casts keep the fraction: 800 by 600 gives 1.33, where integer division would give 1.
    return height == 0 ? 1.0 : static_cast<double>(width) / static_cast<double>(height);
}

void setUpProjection(const Camera& c) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(c.fovY, c.aspect, c.zNear, c.zFar);
    // Coming after gluPerspective, the scale acts on points before the perspective does. A scale
    // of 2 doubles the picture in x and y and leaves depth, and so the clipping planes, alone.
    glScalef(static_cast<float>(c.scale), static_cast<float>(c.scale), 1.0f);
    glMatrixMode(GL_MODELVIEW);
}

const char* graphPartName(int part) {
    static constexpr const char* kNames[kGraphTexts] = {"X",   "Y",     "Z",    "red",
                                                        "green", "blue", "implicit"};
    // part is used as an index unchecked. A negative one, which graphFaultsNote takes to mean no
    // fault, has to be sorted out before.
    return kNames[part];
}

std::string describePartFault(int part, const ExprDiagnostic& where) {
    return std::string(graphPartName(part)) + ", at " + std::to_string(where.position + 1) + ": " +
           describe(where.reason);
}

std::string describeGraphFault(int g, const GraphFault& fault) {
    return "graph " + std::to_string(g + 1) + " " + describePartFault(fault.part, fault.where);
}

std::string describeSceneNote(const SceneNote& note) {
    std::string text = note.expressionError ? kExpressionErrorText : "";
    for (const GraphNote& line : note.lines()) {
        // The break goes before a line and not after it, so a note without the error sentence does
        // not begin with an empty line and none ends with one.
        if (!text.empty()) text += '\n';
        text += describeGraphFault(line.graph, line.fault);
    }
    return text;
}

SceneNote graphFaultsNote(const CompiledPlot& compiled) {
    SceneNote note;
    // Starts after graph 1, because a fault there leads to the error picture, which names it
    // itself.
    for (std::size_t g = 1; g < compiled.graphs.size(); ++g) {
        const GraphFault fault = compiled.fault(static_cast<int>(g));
        if (fault.part >= 0) note.add(static_cast<int>(g), fault);
    }
    return note;
}

SceneReport SceneRenderer::drawPass(const PlotModel& model, const CompiledPlot& compiled,
                                    SceneTarget& target, const ViewOptions& options) {
    SceneReport report;
    // Comes before the test of graph 1, so that an error picture frees the meshes too, and before
    // any drawing, which relies on the entries made here.
    releaseStaleMeshes(model, compiled);
    if (!compiled.draws(0)) {
        drawErrorPicture(target, compiled);
        report.result = SceneResult::ExpressionError;
        return report;
    }

    setUpProjection(model.camera);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Background& background = options.background;
    glClearColor(background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f,
                 background.transparent ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The first of the two matrices that endFrame or a cancelled drawGraphs pops; applyViewBox
    // pushes the second.
    glPushMatrix();
    glLoadIdentity();

    const double* eye = model.camera.eye;
    double rotation[16];
    // When the eye gives no rotation, for instance straight above the origin, the picture keeps
    // the orientation of the last pass that had one. Before any such pass that is the identity,
    // which looks down the z axis.
    if (buildViewRotation(eye, rotation)) std::memcpy(m_lastRotation, rotation, sizeof rotation);
    glMultMatrixd(m_lastRotation);
    glTranslatef(-static_cast<float>(eye[0]), -static_cast<float>(eye[1]),
                 -static_cast<float>(eye[2]));

    applyViewBox(model.box);

    // On false, drawGraphs has already popped the matrices and set the result, so the report goes
    // back untouched.
    if (!drawGraphs(false, model, compiled, options, target, report)) return report;
    const double ink = background.isLight() ? 0 : 1;
    // Drawn between the two rounds, so that opaque graphs can hide the box by depth and
    // see-through ones blend over it.
    drawViewBox(model.box, ink);
    SceneLabels labels;
    if (options.axes) drawAxes(model.box, eye, labels, ink);
    if (!drawGraphs(true, model, compiled, options, target, report)) return report;
    // Needs the walked flags of both rounds, so it waits until the second is done.
    if (options.axes) m_barRanges.addBars(model, compiled, report.walked, &m_pool, labels.bars);
    endFrame(target, compiled, &labels);
    report.result = SceneResult::Drawn;
    return report;
}

// Runs twice in a pass, and a graph that compiled is taken in exactly one of the rounds. An
// implicit graph of opacity 0.4 counts as not blended and falls into the first.
bool SceneRenderer::drawGraphs(bool seeThroughGraphs, const PlotModel& model,
                               const CompiledPlot& compiled, const ViewOptions& options,
                               SceneTarget& target, SceneReport& report) {
    const bool lit = options.lighting && !model.wireframe;
    const bool gridLines = options.gridLines && !model.wireframe;
    const HeadLight light(model.box, model.camera.eye);
    for (std::size_t graph = 0; graph < model.graphs.size(); ++graph) {
        const int g = static_cast<int>(graph);
        // An implicit graph's triangles are drawn opaque, in the order they were meshed.
        const bool implicit = compiled.graphs[graph].implicit;
        const bool blended = seeThrough(model.graphs[graph]) && !implicit;
        if (!compiled.draws(g) || blended != seeThroughGraphs) continue;
        if (implicit) {
            // An implicit graph skips the rest of the loop: it reports no grid, gets no grid
            // lines, and failing to mesh it does not end the pass.
            drawImplicitGraph(g, model, compiled, lit ? &light : nullptr);
            continue;
        }
        const MeshGrid grid = drawingGrid(model, compiled, graph);
        report.effects.walking(graph, grid);
        target.graphStarting(g, grid);
        if (seeThroughGraphs) beginSeeThrough();
        // The faces stand back a little, so that the grid lines over them win the depth test.
        if (gridLines) enableGridLineOffset();
        WalkResult walk =
            lit ? drawLitGraph(g, model, compiled, grid, light, target, report.walked[graph])
                : drawGraph(g, model, compiled, grid, target, report.walked[graph]);
        if (gridLines) {
            // The offset is for the faces alone; if it stayed on, it could no longer set the lines
            // apart from them.
            disableGridLineOffset();
            // A kept mesh has the lines' points already; a streamed one is walked again.
            const KeptMesh& mesh = m_meshes[graph]->mesh;
            if (walk == WalkResult::Completed && mesh.isMadeFor(model.graphs[graph], grid, false))
                m_gridLines.draw(mesh);
            else if (walk == WalkResult::Completed)
                walk = drawGridLines(model.graphs[graph], compiled.graphs[graph], grid, &m_pool,
                                     target);
        }
        // Placed before the early returns below, so that neither leaves blending on or depth
        // writing off.
        if (seeThroughGraphs) endSeeThrough();
        if (walk == WalkResult::OutOfMemory) {
            report.effects.outOfMemory = true;
            // Running out of memory still presents what has been drawn so far, without the axis
            // labels.
            endFrame(target, compiled);
            report.result = SceneResult::OutOfMemory;
            return false;
        }
        // A pass stopped half way presents nothing: the target keeps the picture before.
        if (target.stopped()) {
            glPopMatrix();
            glPopMatrix();
            report.result = SceneResult::Cancelled;
            return false;
        }
    }
    return true;
}

// Afterwards m_meshes and m_implicitMeshes have an entry for each graph of the model and no
// pointer in m_meshes is null; budgetFor, keepMesh and drawKept use them without a test. When
// graph 1 does not draw, every mesh is released, as the error picture shows none.
void SceneRenderer::releaseStaleMeshes(const PlotModel& model, const CompiledPlot& compiled) {
    const std::size_t count = model.graphs.size();
    m_meshes.resize(count);
    for (std::size_t graph = 0; graph < count; ++graph) {
        std::unique_ptr<KeptGraph>& kept = m_meshes[graph];
        if (!kept) kept = std::make_unique<KeptGraph>();
        const int g = static_cast<int>(graph);
        const Graph& shape = model.graphs[graph];
        const MeshGrid grid = drawingGrid(shape, model);
        // A stale mesh of the size it will have is made again in its own memory, as at every
        // step of t: letting it go would cost fresh memory every frame.
        if (!compiled.draws(0) || !compiled.draws(g) ||
            (!kept->mesh.isMadeFor(shape, grid, model.wireframe) &&
             !kept->mesh.isSizedFor(grid, model.wireframe)))
            kept->mesh.release();
        // An order refers to the triangles of its mesh, so it goes when the mesh does, and also
        // once the graph turns opaque and needs no sorting.
        if (!kept->mesh.isMade() || !seeThrough(shape)) kept->order.release();
    }
    m_implicitMeshes.resize(count);
    for (std::size_t graph = 0; graph < count; ++graph)
        if (!compiled.draws(0) || !compiled.draws(static_cast<int>(graph)) ||
            !compiled.graphs[graph].implicit)
            m_implicitMeshes[graph].release();
}

void SceneRenderer::drawImplicitGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                                      const HeadLight* light) {
    KeptImplicitMesh& kept = m_implicitMeshes[g];
    const Graph& graph = model.graphs[g];
    if (!kept.isMadeFor(graph, model) &&
        kept.make(graph, model, compiled.graphs[g], &m_pool,
                  drawingGrid(model, compiled, g).pointsBefore) != ImplicitResult::Made)
        return;
    // Without a light, or when the shading fails, the null colours make the mesh draw unshaded
    // rather than not at all.
    const bool shaded = light != nullptr && kept.shade(*light);
    drawImplicitMesh(kept, model.wireframe != 0, shaded ? kept.shadedColours() : nullptr);
}

// Graph g's own mesh and order are left out of the sum, since what it makes now takes their place.
// The sizes are unsigned: with a budget of 100 and 120 taken by others, a plain subtraction would
// wrap to a huge number, so the answer is 0.
std::size_t SceneRenderer::budgetFor(int g) const {
    std::size_t others = 0;
    for (std::size_t graph = 0; graph < m_meshes.size(); ++graph) {
        if (graph != static_cast<std::size_t>(g))
            others += m_meshes[graph]->mesh.bytes() + m_meshes[graph]->order.bytes();
    }
    return m_meshBudget > others ? m_meshBudget - others : 0;
}

MeshMaking SceneRenderer::keepMesh(int g, const PlotModel& model, const CompiledPlot& compiled,
                                   const MeshGrid& grid, SceneTarget& target, bool& walked) {
    const Graph& graph = model.graphs[static_cast<std::size_t>(g)];
    KeptMesh& mesh = m_meshes[static_cast<std::size_t>(g)]->mesh;
    if (mesh.isMadeFor(graph, grid, model.wireframe)) return MeshMaking::Made;
    // Set before the mesh is made, so it stays true when the making is stopped or does not fit.
    walked = true;
    return mesh.make(graph, compiled.graphs[g], grid, model.wireframe, budgetFor(g), &m_pool,
                     &target);
}

bool SceneRenderer::drawKept(int g, const PlotModel& model, const float* colours) {
    KeptGraph& kept = *m_meshes[static_cast<std::size_t>(g)];
    const double opacity = model.graphs[static_cast<std::size_t>(g)].opacity;
    // The depth test sorts out opaque triangles in any order, so no order is needed or paid for.
    if (!seeThrough(model.graphs[static_cast<std::size_t>(g)])) {
        drawKeptMesh(kept.mesh, colours);
        return true;
    }
    // budgetFor does not count this graph's own mesh, so its bytes come off here. With 70 allowed,
    // a mesh of 50 leaves 20 for the order, and one of 80 leaves 0.
    const std::size_t budget = budgetFor(g);
    const std::size_t mesh = kept.mesh.bytes();
    if (!kept.order.sortFor(kept.mesh, model.box, model.camera.eye,
                            budget > mesh ? budget - mesh : 0))
        return false;
    drawSeeThroughMesh(kept.mesh, kept.order, colours, static_cast<float>(opacity));
    return true;
}

WalkResult SceneRenderer::drawGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                                    const MeshGrid& grid, SceneTarget& target, bool& walked) {
    const Graph& graph = model.graphs[static_cast<std::size_t>(g)];
    const MeshMaking making = keepMesh(g, model, compiled, grid, target, walked);
    if (making == MeshMaking::OutOfMemory) return WalkResult::OutOfMemory;
    // The pass ends at its target's word (see drawPass).
    if (making == MeshMaking::Stopped) return WalkResult::Completed;
    if (making == MeshMaking::Made && drawKept(g, model, nullptr)) return WalkResult::Completed;
    // Reached when the mesh was not kept or its order did not fit. In the second case keepMesh may
    // not have walked at all, so the flag is set here as well.
    walked = true;
    // A streamed see-through graph is blended in the order of the walk, since no kept triangles
    // are there to be sorted.
    SceneReceiver receiver(model.wireframe, target, seeThrough(graph) ? graph.opacity : 1);
    return walkGraph(graph, compiled.graphs[g], grid, receiver, MeshColours::Evaluated, &m_pool,
                     &target);
}

WalkResult SceneRenderer::drawLitGraph(int g, const PlotModel& model, const CompiledPlot& compiled,
                                       const MeshGrid& grid, const HeadLight& light,
                                       SceneTarget& target, bool& walked) {
    const Graph& graph = model.graphs[static_cast<std::size_t>(g)];
    const CompiledGraph& programs = compiled.graphs[g];
    KeptMesh& mesh = m_meshes[static_cast<std::size_t>(g)]->mesh;
    const MeshMaking making = keepMesh(g, model, compiled, grid, target, walked);
    if (making == MeshMaking::OutOfMemory) return WalkResult::OutOfMemory;
    // Completed does not claim a whole graph here: drawGraphs asks the target itself whether it
    // stopped the pass.
    if (making == MeshMaking::Stopped) return WalkResult::Completed;
    if (making == MeshMaking::Made && mesh.keepNormals(programs, budgetFor(g), &m_pool)) {
        // The light depends on the eye, so the shades are worked out at every pass, from normals
        // that can stay while the camera moves.
        mesh.shade(light, &m_pool);
        if (drawKept(g, model, mesh.shadedColours())) return WalkResult::Completed;
    }
    walked = true;
    LitStripReceiver receiver(light, programs, grid, &target,
                              seeThrough(graph) ? static_cast<float>(graph.opacity) : 1.0f);
    // Asked before the walk, so that a receiver that could not be set up is reported as lack of
    // memory and gets no rows.
    if (!receiver.ready()) return WalkResult::OutOfMemory;
    return walkGraph(graph, programs, grid, receiver, MeshColours::Evaluated, &m_pool, &target);
}

SceneReport SceneRenderer::drawScene(const PlotModel& model, const CompiledPlot& compiled,
                                     SceneTarget& target, const ViewOptions& options) {
    // An empty report reads Busy, the default result. The flag is a plain bool: it catches a paint
    // dispatched from inside a pass on the same thread, and does not guard against calls from
    // several threads.
    if (m_drawing) return {};
    m_drawing = true;
    SceneReport report = drawPass(model, compiled, target, options);
    m_drawing = false;
    return report;
}

SceneReport SceneRenderer::drawView(const PlotModel& model, const CompiledPlot& compiled,
                                    SceneTarget& target, const ViewOptions& options,
                                    bool dialogOpen) {
    // Returns without going through drawPass, so the kept meshes survive and are there to draw
    // from when the dialog closes. Depth is not cleared, as nothing is drawn here and the next
    // pass clears it.
    if (dialogOpen) {
        glClearColor(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        target.present();
        SceneReport report;
        report.result = SceneResult::DialogGrey;
        return report;
    }
    return drawScene(model, compiled, target, options);
}

}  // namespace zrt
