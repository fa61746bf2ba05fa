#pragma once
// The mesh as a Wavefront OBJ file: one object per graph ("o graph1", "o graph2", ...), each
// vertex as "v x y z r g b" (its colour by the common extension, in [0, 1]) followed by "vn" with
// its normal, and each triangle as "f a//a b//b c//c". With texture coordinates, each corner of a
// welded mesh adds "vt u v" (u and v over their ranges, from 0 to 1) and the triangles are
// "f a/s/a b/t/b c/u/c". Lines end with LF; numbers are the shortest text that reads back as the
// same single-precision value, in the C locale's form.

#include <cstdint>
#include <ostream>

#include "io/mesh_batch.h"
#include "io/numbered_blocks.h"
#include "io/mesh_triangles.h"

namespace zrt {

// The lines are put together on the pool's threads (see io/mesh_batch.h).
class ObjWriter : public MeshSink, private MeshFormatter {
  public:
    // Writes the comment line that opens the file at once.
    explicit ObjWriter(std::ostream& out, bool textureCoordinates = false,
                       ThreadPool* pool = nullptr);

    void beginGraph(int g, double) override;
    void vertex(const MeshFileVertex& vertex) override;
    void corner(const MeshCorner& corner) override;
    bool wantsCorners() const override { return m_textured; }
    void triangle(const MeshTriangle& triangle) override;
    bool holdsFacetNormals() const override { return false; }
    NumberedBlocks* numberedBlocks() override { return &m_numbered; }
    void finish() override;
    bool good() const override { return m_out && m_batch.good(); }

  private:
    void format(std::span<const MeshCall> calls, FormattedBlock& block) const override;
    bool take(const FormattedBlock& block) override;
    std::size_t callBytes(int s) const override;

    std::ostream& m_out;
    const bool m_textured;
    MeshBatch m_batch;
    NumberedBlocks m_numbered{*this};
};

}  // namespace zrt
