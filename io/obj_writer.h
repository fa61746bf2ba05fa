#pragma once
// The mesh as a Wavefront OBJ file: one object per graph ("o graph1", "o graph2", ...), each
// vertex as "v x y z r g b" (its colour by the common extension, in [0, 1]) followed by "vn" with
// its normal, and each triangle as "f a//a b//b c//c". With texture coordinates, each corner of a
// welded mesh adds "vt u v" (u and v over their ranges, from 0 to 1) and the triangles are
// "f a/s/a b/t/b c/u/c". Lines end with LF; numbers are the shortest text that reads back as the
// same single-precision value, in the C locale's form.

#include <cstdint>
#include <ostream>

#include "io/mesh_triangles.h"

namespace zrt {

class ObjWriter : public MeshSink {
  public:
    // Writes the comment line that opens the file at once.
    explicit ObjWriter(std::ostream& out, bool textureCoordinates = false);

    void beginGraph(int g) override;
    void vertex(const MeshFileVertex& vertex) override;
    void corner(const MeshCorner& corner) override;
    bool wantsCorners() const override { return m_textured; }
    void triangle(const MeshTriangle& triangle) override;
    void finish() override { m_out.flush(); }
    bool good() const override { return static_cast<bool>(m_out); }

  private:
    std::ostream& m_out;
    const bool m_textured;
};

}  // namespace zrt
