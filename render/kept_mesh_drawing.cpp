/*
 * Sends kept meshes to OpenGL straight from client memory. drawKeptMesh goes row by row, moving
 * the array pointers to each row's first point, while drawSeeThroughMesh sets them once for the
 * whole mesh and draws the triangles in the order's sequence. Wire frames need no sorted
 * triangles, so they go back through drawKeptMesh with four colour numbers a point.
 */
#include "render/kept_mesh_drawing.h"

#include <GL/gl.h>

#include <algorithm>

namespace zrt {

void drawKeptMesh(const KeptMesh& mesh, const float* colours, int components) {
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
            // Given colours are packed without gaps: with 4 components, a row whose first point is
            // 100 starts at number 400.
            glColorPointer(components, GL_FLOAT, 0, colours + components * row.first);
        } else {
            glColorPointer(3, GL_FLOAT, sizeof(MeshVertex), &first->red);
        }
        glDrawElements(mode, row.count, GL_UNSIGNED_INT, row.indices);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawSeeThroughMesh(const KeptMesh& mesh, SeeThroughOrder& order, const float* colours,
                        float opacity) {
    const float* rgba = order.colour(mesh, colours, opacity);
    if (mesh.wireframe()) {
        drawKeptMesh(mesh, rgba, 4);
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &mesh.points()->x);
    glColorPointer(4, GL_FLOAT, 0, rgba);
    // A draw call counts its indices in a signed 32-bit number.
    constexpr int64_t kMostIndices = int64_t{3} << 28;
    // Counted in 64 bits, then cut into pieces of at most 805306368 indices, which fits a GLsizei
    // and is a multiple of 3, so no triangle is split.
    const int64_t indices = 3 * order.triangleCount();
    for (int64_t first = 0; first < indices; first += kMostIndices)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(std::min(kMostIndices, indices - first)),
                       GL_UNSIGNED_INT, order.triangles() + first);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace zrt
