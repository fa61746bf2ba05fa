#include "io/implicit_triangles.h"

#include <cmath>

namespace zrt {

int64_t writeImplicitMesh(MeshSink& sink, const ImplicitMesh& mesh, const MeshPlacement& placement,
                          const ImplicitColours& colours, int64_t firstVertex) {
    const bool corners = sink.wantsCorners();
    for (int64_t v = 0; v < mesh.vertexCount && sink.good(); ++v) {
        MeshFileVertex vertex{};
        const float* p = mesh.position(v);
        const float* n = mesh.normal(v);
        const uint8_t* colour = colours.perVertex ? colours.perVertex + 3 * v : colours.all;
        // Dividing the positions by the extent multiplies the normals by it.
        double normal[3], length = 0;
        for (int i = 0; i < 3; ++i) {
            vertex.position[i] =
                static_cast<float>((double(p[i]) - placement.centre[i]) / placement.extent[i]);
            normal[i] = double(n[i]) * placement.extent[i];
            length += normal[i] * normal[i];
            vertex.colour[i] = colour[i];
        }
        length = std::sqrt(length);
        for (int i = 0; i < 3; ++i)
            vertex.normal[i] = static_cast<float>(length > 0 ? normal[i] / length : 0);
        sink.vertex(vertex);
        if (!corners) continue;
        MeshCorner corner{};
        corner.vertex = firstVertex + v;
        for (int i = 0; i < 3; ++i) {
            corner.position[i] = vertex.position[i];
            corner.normal[i] = vertex.normal[i];
            corner.colour[i] = vertex.colour[i];
        }
        sink.corner(corner);
    }
    // The placed positions again, for the triangles' corners: each is the vertex's own.
    for (int64_t t = 0; t < mesh.triangleCount && sink.good(); ++t) {
        const uint32_t* v = mesh.triangle(t);
        float placed[3][3];
        MeshTriangle triangle{};
        for (int c = 0; c < 3; ++c) {
            const float* p = mesh.position(v[c]);
            for (int i = 0; i < 3; ++i)
                placed[c][i] =
                    static_cast<float>((double(p[i]) - placement.centre[i]) / placement.extent[i]);
            triangle.index[c] = firstVertex + v[c];
            triangle.cornerIndex[c] = firstVertex + v[c];
            triangle.corner[c] = placed[c];
        }
        facetNormal(placed[0], placed[1], placed[2], triangle.normal);
        sink.triangle(triangle);
    }
    return mesh.vertexCount;
}

}  // namespace zrt
