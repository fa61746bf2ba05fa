#pragma once
// Drawing an implicit graph's kept mesh on the current context with OpenGL 1.1 vertex arrays: its
// triangles filled, or their edges in wire frame.

#include "plot/implicit_graph.h"

namespace zrt {

// Draws mesh, which must be made, in its colours or, given, in colours (three to a vertex, such
// as its shaded ones); the current colour is left undefined, as after any draw from a colour
// array.
void drawImplicitMesh(const KeptImplicitMesh& mesh, bool wireframe, const float* colours = nullptr);

}  // namespace zrt
