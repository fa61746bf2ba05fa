#include "render/implicit_drawing.h"

#include <GL/gl.h>

#include <algorithm>

namespace zrt {

void drawImplicitMesh(const KeptImplicitMesh& kept, bool wireframe, const float* colours) {
    const ImplicitMesh& mesh = kept.mesh();
    if (mesh.triangleCount == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.get());
    glColorPointer(3, GL_FLOAT, 0, colours ? colours : kept.colours());
    // A wire frame is the triangles' edges: each drawn as the outline of its triangle.
    if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // An index count beyond what one call takes is drawn in pieces of whole triangles.
    constexpr int64_t kTrianglesAtOnce = int64_t{1} << 28;
    for (int64_t first = 0; first < mesh.triangleCount; first += kTrianglesAtOnce) {
        const int64_t count = std::min(kTrianglesAtOnce, mesh.triangleCount - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * count), GL_UNSIGNED_INT,
                       mesh.triangle(first));
    }
    if (wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace zrt
