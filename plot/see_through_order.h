#pragma once
// The order a see-through graph's kept mesh is drawn in: its triangles from the farthest from the
// eye to the nearest, so that each one blends over those behind it, and its colours with the
// graph's opacity beside them. The order is kept while neither the mesh nor the eye moves, so
// that a pass that changes nothing of them sorts nothing.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plot/kept_mesh.h"
#include "plot/plot_model.h"

namespace zrt {

class SeeThroughOrder {
  public:
    SeeThroughOrder() = default;
    SeeThroughOrder(const SeeThroughOrder&) = delete;
    SeeThroughOrder& operator=(const SeeThroughOrder&) = delete;

    // Sorts the triangles of mesh, which must be made, for an eye at eye in the values
    // of box fitted into the unit cube (where the drawing pass's camera stands), unless they were
    // sorted for this mesh and eye already. A cell of the grid is the triangles A B C and A C D of
    // its corners A (row r - 1, column k - 1), B (r, k - 1), C (r, k) and D (r - 1, k), as OpenGL
    // cuts a quadrilateral of a strip; a triangle with a corner that is not a number is left out.
    // A wire frame has no triangles, only the colours. False, keeping no order, when it would
    // take more than budget bytes or cannot be had.
    bool sortFor(const KeptMesh& mesh, const ViewBox& box, const double eye[3],
                 std::size_t budget);
    // Whether the order is that of mesh as it stands, seen from eye in box.
    bool isSortedFor(const KeptMesh& mesh, const ViewBox& box, const double eye[3]) const;
    // Lets go of the order's memory.
    void release();

    // Three indices into the mesh's points for each triangle, the farthest first.
    const uint32_t* triangles() const { return m_triangles.get(); }
    int64_t triangleCount() const { return m_count; }

    // The colours of the mesh's points, four to a point: colours (three to a point, such as its
    // shaded ones) or, when null, the points' own, with opacity. The order must be sorted.
    const float* colour(const KeptMesh& mesh, const float* colours, float opacity);

    // What the order and its colours take; 0 while nothing is sorted.
    std::size_t bytes() const { return m_bytes; }
    // The sorts made since the order was made, which a pass that moves nothing does not add to.
    int64_t sorts() const { return m_sorts; }

  private:
    std::unique_ptr<uint32_t[]> m_triangles;
    // The triangles' distances and numbers, and the same again for the sort to move them to.
    std::unique_ptr<uint64_t[]> m_keys;
    std::unique_ptr<uint64_t[]> m_scratch;
    std::unique_ptr<float[]> m_colours;
    int64_t m_capacity = 0;  // triangles the store holds
    int64_t m_count = 0;
    std::size_t m_bytes = 0;
    // What the order was sorted for: the mesh as it was made, and the eye in the box.
    const KeptMesh* m_mesh = nullptr;
    uint64_t m_making = 0;
    ViewBox m_box;
    double m_eye[3] = {0, 0, 0};
    bool m_sorted = false;
    int64_t m_sorts = 0;
};

}  // namespace zrt
