/*
 * Hands a finished implicit mesh to a sink in two loops, first each vertex with its corner, then
 * the triangles. Both place positions through the same helper, so a facet normal comes from the
 * very coordinates its vertices were given. Either loop stops once the sink fails, which the
 * caller must ask the sink about.
 */
#include "io/implicit_triangles.h"

#include <cmath>

namespace zrt {

namespace {

void place(const float* p, const MeshPlacement& placement, float out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>((double(p[i]) - placement.centre[i]) / placement.extent[i]);
}

}  // namespace

void writeImplicitMesh(MeshSink& sink, const ImplicitMesh& mesh, const float* colours,
                       const MeshPlacement& placement, bool turnOver, int64_t firstVertex,
                       int64_t firstCorner) {
    const double side = turnOver ? -1 : 1;
    for (int64_t v = 0; v < mesh.vertexCount && sink.good(); ++v) {
        MeshFileVertex vertex{};
        place(mesh.position(v), placement, vertex.position);
        // Dividing the positions by the extent multiplies the normals by it.
        const float* n = mesh.normal(v);
        double normal[3], length = 0;
        for (int i = 0; i < 3; ++i) {
            // With extents (2, 1, 1) the normal (0.6, 0.8, 0) becomes (1.2, 0.8, 0) and, divided
            // by its length 1.44, about (0.83, 0.55, 0).
            normal[i] = side * n[i] * placement.extent[i];
            length += normal[i] * normal[i];
            vertex.colour[i] = colours ? colourByte(colours[3 * v + i]) : uint8_t{255};
        }
        length = std::sqrt(length);
        // A normal of length zero stays zero instead of becoming NaN.
        for (int i = 0; i < 3; ++i)
            vertex.normal[i] = static_cast<float>(length > 0 ? normal[i] / length : 0);
        sink.vertex(vertex);
        MeshCorner corner{};
        corner.vertex = firstVertex + v;
        for (int i = 0; i < 3; ++i) {
            corner.position[i] = vertex.position[i];
            corner.normal[i] = vertex.normal[i];
            corner.colour[i] = vertex.colour[i];
        }
        sink.corner(corner);
    }
    for (int64_t t = 0; t < mesh.triangleCount && sink.good(); ++t) {
        const uint32_t* v = mesh.triangle(t);
        // Turned over, 4, 7, 9 becomes 4, 9, 7: the winding reverses, and with it the facet
        // normal, in step with side.
        const uint32_t order[3] = {v[0], turnOver ? v[2] : v[1], turnOver ? v[1] : v[2]};
        float placed[3][3];
        MeshTriangle triangle{};
        for (int c = 0; c < 3; ++c) {
            place(mesh.position(order[c]), placement, placed[c]);
            triangle.index[c] = firstVertex + order[c];
            triangle.cornerIndex[c] = firstCorner + order[c];
            // Points into the local placed, so the sink must read it during the call.
            triangle.corner[c] = placed[c];
        }
        facetNormal(placed[0], placed[1], placed[2], triangle.normal);
        sink.triangle(triangle);
    }
}

}  // namespace zrt
