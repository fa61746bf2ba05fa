#include "plot/see_through_order.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace zrt {

namespace {

bool sameBox(const ViewBox& a, const ViewBox& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sorts count keys by their upper 32 bits from the largest down, the order of equal ones kept,
// through scratch: four passes of a byte each, each a count and a move.
void sortFarthestFirst(uint64_t* keys, uint64_t* scratch, int64_t count) {
    uint64_t* from = keys;
    uint64_t* to = scratch;
    for (int shift = 32; shift < 64; shift += 8) {
        int64_t starts[257] = {};
        for (int64_t i = 0; i < count; ++i) ++starts[255 - ((from[i] >> shift) & 0xff) + 1];
        for (int b = 0; b < 256; ++b) starts[b + 1] += starts[b];
        for (int64_t i = 0; i < count; ++i) to[starts[255 - ((from[i] >> shift) & 0xff)]++] = from[i];
        std::swap(from, to);
    }
    // Four passes leave the keys where they began.
}

}  // namespace

bool SeeThroughOrder::isSortedFor(const KeptMesh& mesh, const ViewBox& box,
                                  const double eye[3]) const {
    return m_sorted && m_mesh == &mesh && m_making == mesh.makings() && sameBox(box, m_box) &&
           std::memcmp(eye, m_eye, sizeof m_eye) == 0;
}

void SeeThroughOrder::release() {
    m_triangles.reset();
    m_keys.reset();
    m_scratch.reset();
    m_colours.reset();
    m_capacity = 0;
    m_count = 0;
    m_bytes = 0;
    m_sorted = false;
}

bool SeeThroughOrder::sortFor(const KeptMesh& mesh, const ViewBox& box, const double eye[3],
                              std::size_t budget) {
    if (isSortedFor(mesh, box, eye)) return true;
    m_sorted = false;
    const int64_t rows = mesh.rowCount(), columns = mesh.columns();
    // A wire frame's lines are drawn in the mesh's order: it keeps only the colours.
    const int64_t capacity =
        rows > 1 && columns > 1 && !mesh.wireframe() ? 2 * (rows - 1) * (columns - 1) : 0;
    const auto triangles = static_cast<std::size_t>(capacity);
    const auto points = static_cast<std::size_t>(mesh.pointCount());
    const std::size_t bytes = triangles * (3 * sizeof(uint32_t) + 2 * sizeof(uint64_t)) +
                              points * 4 * sizeof(float);
    if (!mesh.isMade() || bytes > budget) {
        release();
        return false;
    }
    if (capacity != m_capacity || !m_colours) {
        release();
        m_triangles.reset(new (std::nothrow) uint32_t[3 * triangles + 1]);
        m_keys.reset(new (std::nothrow) uint64_t[triangles + 1]);
        m_scratch.reset(new (std::nothrow) uint64_t[triangles + 1]);
        m_colours.reset(new (std::nothrow) float[4 * points + 1]);
        if (!m_triangles || !m_keys || !m_scratch || !m_colours) {
            release();
            return false;
        }
        m_capacity = capacity;
        m_bytes = bytes;
    }

    // The eye among the mesh's points: the fitted cube's point eye taken back into the box.
    const double middle[3] = {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2,
                              (box.zMin + box.zMax) / 2};
    const double size[3] = {std::fabs(box.xMax - box.xMin), std::fabs(box.yMax - box.yMin),
                            std::fabs(box.zMax - box.zMin)};
    const MeshVertex* p = mesh.points();
    // Triangle n is half n % 2 of cell n / 2, the cells row by row.
    const auto cornersOf = [columns](uint64_t n, uint32_t out[3]) {
        const auto cell = static_cast<int64_t>(n / 2);
        const int64_t r = cell / (columns - 1) + 1, k = cell % (columns - 1) + 1;
        const auto a = static_cast<uint32_t>((r - 1) * columns + k - 1);
        const auto c = static_cast<uint32_t>(r * columns + k);
        out[0] = a;
        out[1] = n % 2 == 0 ? static_cast<uint32_t>(r * columns + k - 1) : c;
        out[2] = n % 2 == 0 ? c : static_cast<uint32_t>((r - 1) * columns + k);
    };
    int64_t count = 0;
    for (uint64_t n = 0; n < static_cast<uint64_t>(capacity); ++n) {
        uint32_t t[3];
        cornersOf(n, t);
        // The distance from the eye to the triangle's middle, in the fitted cube.
        double distance = 0;
        for (int axis = 0; axis < 3; ++axis) {
            double mean = 0;
            for (const uint32_t corner : t) mean += (&p[corner].x)[axis];
            const double seen = (mean / 3 - middle[axis]) / size[axis] - eye[axis];
            distance += seen * seen;
        }
        if (!std::isfinite(distance)) continue;
        // Distances are positive, so their bits sort as the numbers do.
        const auto bits = std::bit_cast<uint32_t>(static_cast<float>(distance));
        m_keys[static_cast<std::size_t>(count++)] = (uint64_t{bits} << 32) | n;
    }
    sortFarthestFirst(m_keys.get(), m_scratch.get(), count);
    for (int64_t i = 0; i < count; ++i)
        cornersOf(m_keys[static_cast<std::size_t>(i)] & 0xffffffffu,
                  &m_triangles[static_cast<std::size_t>(3 * i)]);
    m_count = count;
    m_mesh = &mesh;
    m_making = mesh.makings();
    m_box = box;
    std::memcpy(m_eye, eye, sizeof m_eye);
    m_sorted = true;
    ++m_sorts;
    return true;
}

const float* SeeThroughOrder::colour(const KeptMesh& mesh, const float* colours, float opacity) {
    const MeshVertex* p = mesh.points();
    const int64_t points = mesh.pointCount();
    for (int64_t i = 0; i < points; ++i) {
        const float* from = colours ? colours + 3 * i : &p[i].red;
        float* to = &m_colours[static_cast<std::size_t>(4 * i)];
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = opacity;
    }
    return m_colours.get();
}

}  // namespace zrt
