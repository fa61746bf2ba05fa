#pragma once
// The surface where F(x, y, z) = 0 inside a box: F sampled at the corners of a lattice of cells,
// then each cell that F changes sign in cut by marching cubes. A face whose corners alternate in
// sign is decided by the asymptotic decider, which looks at the face's four values alone, so the
// two cells that share it cut it alike and the mesh has no cracks. Each cut lattice edge is one
// vertex, shared by every cell about it: the mesh is welded, every triangle faces where F grows,
// and it is closed wherever the surface does not leave the box. A point where F is not a number
// counts as outside (where F grows).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "expr/expr_program.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

class ThreadPool;

// The cells of a lattice along x, y and z.
struct ImplicitLattice {
    int64_t cells[3] = {0, 0, 0};

    // The sample points: one more than the cells along each axis.
    double samples() const;
};

enum class ImplicitResult {
    Made,
    BadBox,       // a side that is not finite or of no length
    BadCells,     // a count of cells outside kImplicitCellsMin..kImplicitCellsMax
    TooLarge,     // more samples than the budget, or more vertices than 32-bit indices name
    OutOfMemory,  // the samples or the mesh could not be had
};

// The lattice of box with cells along its longest side and the other sides in proportion (at
// least one cell each); BadBox or BadCells when there is none.
ImplicitResult implicitLatticeOf(const ImplicitBox& box, double cells, ImplicitLattice& lattice);

template <typename T>
using FreeArray = std::unique_ptr<T[], FreeDeleter>;

// The mesh of an implicit surface: vertices as positions and unit normals (three floats each),
// triangles as three vertex indices each, counter-clockwise seen from where F grows.
struct ImplicitMesh {
    FreeArray<float> positions;
    FreeArray<float> normals;
    FreeArray<uint32_t> triangles;
    int64_t vertexCount = 0;
    int64_t triangleCount = 0;
    // No sample on the box's faces is inside, or every one is: the surface does not leave the
    // box, and the mesh is closed.
    bool closed = false;

    const float* position(int64_t vertex) const { return positions.get() + 3 * vertex; }
    const float* normal(int64_t vertex) const { return normals.get() + 3 * vertex; }
    const uint32_t* triangle(int64_t t) const { return triangles.get() + 3 * t; }
};

// The mesh of the surface where f, compiled with the variables x, y and z, is 0 within box, over
// the lattice of cells along its longest side, with t and the named parameters of fixed; f is
// sampled on pool's threads when given. Replaces what mesh held only when Made. The same mesh
// whatever the pool. More samples than sampleBudget are TooLarge: each takes its share of the
// mesh besides its own bytes, as a grid point does.
ImplicitResult meshImplicitSurface(const ExprProgram& f, const ImplicitBox& box, double cells,
                                   const ExprVars& fixed, ImplicitMesh& mesh,
                                   ThreadPool* pool = nullptr,
                                   double sampleBudget = gridPointBudget());

}  // namespace zrt
