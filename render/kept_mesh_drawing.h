#pragma once
// Drawing a kept mesh on the current context with OpenGL 1.1 vertex arrays: the primitives that
// the drawing pass's receiver sends over a walk, row by row, from the same values.

#include "plot/kept_mesh.h"

namespace zrt {

// Draws mesh, which must be made, as quadrilateral strips or, in wire frame, as lines, in its
// points' colours or, given, in colours (three to a point, such as its shaded ones); the current
// colour is left undefined, as after any draw from a colour array.
void drawKeptMesh(const KeptMesh& mesh, const float* colours = nullptr);

}  // namespace zrt
