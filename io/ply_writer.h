#pragma once
// The mesh as a binary little-endian PLY file: vertices with position, normal (single
// precision) and 8-bit colour, then triangles as lists of three 32-bit vertex indices.

#include <cstdint>
#include <iostream>

#include "io/mesh_batch.h"
#include "io/numbered_blocks.h"
#include "io/mesh_triangles.h"

namespace zrt {

// The file must hold every vertex before the first triangle, while the walk finds them by
// turns; the triangles wait in faces, a stream of the writer's own (a scratch file beside the
// target), and join the vertices at the end. The header's counts are written with ten digits
// and filled in once known, so memory stays the same whatever the grid.
class PlyWriter : public MeshSink, private MeshFormatter {
  public:
    // Writes the header at once; out must be able to seek back to it. faces is empty and
    // readable from its start. The records are put together on pool (see io/mesh_batch.h).
    PlyWriter(std::ostream& out, std::iostream& faces, ThreadPool* pool = nullptr);

    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex& vertex) override;
    void triangle(const MeshTriangle& triangle) override;
    bool holdsFacetNormals() const override { return false; }
    NumberedBlocks* numberedBlocks() override { return &m_numbered; }
    // Copies the triangles after the vertices and writes both counts into the header.
    void finish() override;
    bool good() const override { return m_out && m_faces && m_batch.good(); }

  private:
    void format(std::span<const MeshCall> calls, FormattedBlock& block) const override;
    bool take(const FormattedBlock& block) override;
    std::size_t callBytes(int s) const override;

    std::ostream& m_out;
    std::iostream& m_faces;
    std::ostream::pos_type m_start;
    uint64_t m_vertices = 0;
    uint64_t m_triangles = 0;
    MeshBatch m_batch;
    NumberedBlocks m_numbered{*this};
};

}  // namespace zrt
