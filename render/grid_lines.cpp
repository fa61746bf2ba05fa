#include "render/grid_lines.h"

#include <GL/gl.h>

#include "plot/kept_mesh.h"
#include "render/kept_mesh_drawing.h"

namespace zrt {

namespace {

// Sends the walk's wire frame as the plain pass sends it, the colours shaded.
class GridLineReceiver : public MeshReceiver {
  public:
    explicit GridLineReceiver(RowListener& rows) : m_rows(rows) {}

    void rowStart() override { glBegin(GL_LINES); }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        sendMeshPoint(true, j, k, rows, send);
    }
    void rowEnd() override {
        glEnd();
        m_rows.rowDrawn();
    }
    bool wantsMoreRows() const override { return !m_rows.stopped(); }

  private:
    static void send(const MeshPoint& p) {
        glColor3d(p.red * kGridLineShade, p.green * kGridLineShade, p.blue * kGridLineShade);
        glVertex3d(p.x, p.y, p.z);
    }

    RowListener& m_rows;
};

}  // namespace

void enableGridLineOffset() {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first 1 scales with a face's depth slope, the second adds the smallest resolvable depth
    // step.
    glPolygonOffset(1, 1);
}

void disableGridLineOffset() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

WalkResult drawGridLines(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         ThreadPool* pool, RowListener& rows) {
    GridLineReceiver receiver(rows);
    return walkGraph(graph, programs, grid, receiver, MeshColours::Evaluated, pool, &rows);
}

// As sendMeshPoint sends them for a wire frame: point k of a row after the first brings the
// segment across to the row before and the one along the row to point k - 1; the indices of a
// row count from the first point of the row before it.
void KeptGridLines::indexRows(int64_t columns) {
    if (columns == m_columns) return;
    m_columns = columns;
    m_rowIndices.clear();
    m_firstRowIndices.clear();
    const auto column = static_cast<uint32_t>(columns);
    for (uint32_t k = 0; k < column; ++k) {
        m_rowIndices.insert(m_rowIndices.end(), {k, column + k});
        if (k == 0) continue;
        m_rowIndices.insert(m_rowIndices.end(), {column + k - 1, column + k});
        m_firstRowIndices.insert(m_firstRowIndices.end(), {k - 1, k});
    }
}

void KeptGridLines::draw(const KeptMesh& mesh) {
    const int64_t points = mesh.pointCount();
    indexRows(mesh.columns());
    m_colours.resize(static_cast<std::size_t>(3 * points));
    const MeshVertex* vertex = mesh.points();
    for (int64_t i = 0; i < points; ++i) {
        const auto at = static_cast<std::size_t>(3 * i);
        m_colours[at] = static_cast<float>(vertex[i].red * kGridLineShade);
        m_colours[at + 1] = static_cast<float>(vertex[i].green * kGridLineShade);
        m_colours[at + 2] = static_cast<float>(vertex[i].blue * kGridLineShade);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int64_t r = 0; r < mesh.rowCount(); ++r) {
        const std::vector<uint32_t>& indices = r == 0 ? m_firstRowIndices : m_rowIndices;
        if (indices.empty()) continue;
        const int64_t first = r == 0 ? 0 : (r - 1) * mesh.columns();
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &vertex[first].x);
        glColorPointer(3, GL_FLOAT, 0, m_colours.data() + 3 * first);
        glDrawElements(GL_LINES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       indices.data());
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace zrt
