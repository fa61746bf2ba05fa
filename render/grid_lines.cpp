#include "render/grid_lines.h"

#include <GL/gl.h>

#include "plot/kept_mesh.h"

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
    glPolygonOffset(1, 1);
}

void disableGridLineOffset() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

WalkResult drawGridLines(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         ThreadPool* pool, RowListener& rows) {
    GridLineReceiver receiver(rows);
    return walkGraph(graph, programs, grid, receiver, MeshColours::Evaluated, pool);
}

}  // namespace zrt
