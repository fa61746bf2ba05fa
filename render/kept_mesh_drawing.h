#pragma once
// Drawing a kept mesh on the current context with OpenGL 1.1 vertex arrays: the primitives that
// the drawing pass's receiver sends over a walk, row by row, from the same values.

#include "plot/kept_mesh.h"
#include "plot/see_through_order.h"

namespace zrt {

// Draws mesh, which must be made, as quadrilateral strips or, in wire frame, as lines, in its
// points' colours or, given, in colours (three to a point, such as its shaded ones); the current
// colour is left undefined, as after any draw from a colour array. colours hold components
// numbers a point: 3, or 4 with alpha.
void drawKeptMesh(const KeptMesh& mesh, const float* colours = nullptr, int components = 3);

// Draws mesh see-through at opacity in colours as drawKeptMesh does: a filled mesh's triangles
// in order, which must be sorted for it, a wire frame's lines as they are. Blending and the
// depth mask are the caller's.
void drawSeeThroughMesh(const KeptMesh& mesh, SeeThroughOrder& order, const float* colours,
                        float opacity);

}  // namespace zrt
