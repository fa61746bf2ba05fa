/*
 * Draws the mesh row by row from client-side arrays, moving both array pointers to a row's first
 * point before its indices are drawn.
 */
#include "render/kept_mesh_drawing.h"

#include <GL/gl.h>

namespace zrt {

void drawKeptMesh(const KeptMesh& mesh, const float* colours) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const GLenum mode = mesh.wireframe() ? GL_LINES : GL_QUAD_STRIP;
    for (int64_t r = 0; r < mesh.rowCount(); ++r) {
        const MeshRowElements row = mesh.row(r);
        if (row.count == 0) continue;
        // Each row's indices count from its own first point, so every row shares one list.
        const MeshVertex* first = mesh.points() + row.first;
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &first->x);
        if (colours) {
            // These colours are packed for the whole mesh, three floats a point: a row whose first
            // point is 50 starts at float 150.
            glColorPointer(3, GL_FLOAT, 0, colours + 3 * row.first);
        } else {
            glColorPointer(3, GL_FLOAT, sizeof(MeshVertex), &first->red);
        }
        glDrawElements(mode, row.count, GL_UNSIGNED_INT, row.indices);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace zrt
