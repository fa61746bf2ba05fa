#include "render/kept_mesh_drawing.h"

#include <GL/gl.h>

namespace zrt {

void drawKeptMesh(const KeptMesh& mesh) {
    const MeshVertex* vertices = mesh.vertices();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &vertices->x);
    glColorPointer(3, GL_FLOAT, sizeof(MeshVertex), &vertices->red);
    const GLenum mode = mesh.wireframe() ? GL_LINES : GL_QUAD_STRIP;
    const MeshRange* rows = mesh.rows();
    for (int64_t j = 0; j < mesh.rowCount(); ++j) {
        if (rows[j].count > 0) glDrawArrays(mode, rows[j].first, rows[j].count);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace zrt
