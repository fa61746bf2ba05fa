#pragma once
// An implicit surface's mesh as the vertices and triangles that the mesh files hold: the mesh is
// welded already, so each of its vertices is one vertex of the file (and one corner, without
// texture coordinates, which an implicit surface has none of), placed as the writers place a
// grid's points.

#include <cstdint>

#include "io/mesh_triangles.h"
#include "plot/implicit_surface.h"

namespace zrt {

// Hands mesh to sink after firstVertex vertices and firstCorner corners of earlier graphs: every
// vertex, each followed by its corner as a welded mesh's are, then every triangle. colours holds three
// components from 0 to 1 for each vertex, or is null for white. turnOver reverses every triangle
// and normal (a closed surface whose F grows inward).
void writeImplicitMesh(MeshSink& sink, const ImplicitMesh& mesh, const float* colours,
                       const MeshPlacement& placement, bool turnOver, int64_t firstVertex,
                       int64_t firstCorner);

}  // namespace zrt
