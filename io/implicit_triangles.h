#pragma once
// An implicit surface's mesh as the vertices and triangles that the mesh files hold: the mesh is
// welded already, so each of its vertices is one vertex of the file (and one corner, with no
// texture coordinates of its own), placed as the writers place a grid's points.

#include <cstdint>

#include "io/mesh_triangles.h"
#include "plot/implicit_surface.h"

namespace zrt {

// The colour of every vertex, three bytes to a vertex, or one colour for all.
struct ImplicitColours {
    const uint8_t* perVertex = nullptr;
    uint8_t all[3] = {255, 255, 255};
};

// Hands mesh to sink after firstVertex vertices (and as many corners) of earlier graphs: every
// vertex, then every triangle. Returns the vertices handed over.
int64_t writeImplicitMesh(MeshSink& sink, const ImplicitMesh& mesh, const MeshPlacement& placement,
                          const ImplicitColours& colours, int64_t firstVertex);

}  // namespace zrt
