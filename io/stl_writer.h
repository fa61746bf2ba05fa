#pragma once
// The mesh as a binary STL file: an 80-byte header, the number of triangles, and each triangle
// as its facet normal and its three corners in single precision.

#include <cstdint>
#include <ostream>

#include "io/mesh_triangles.h"

namespace zrt {

class StlWriter : public MeshSink {
  public:
    // Writes the header at once; out must be able to seek back to it, for the count.
    explicit StlWriter(std::ostream& out);

    void beginGraph(int) override {}
    void vertex(const MeshVertex&) override {}
    void triangle(const MeshTriangle& triangle) override;
    // Writes the number of triangles into the header and leaves out at the end of the file.
    void finish() override;
    bool good() const override { return static_cast<bool>(m_out); }

  private:
    std::ostream& m_out;
    std::ostream::pos_type m_start;
    uint64_t m_triangles = 0;
};

// The mesh as an STL file in text: "solid zrt", then each triangle as "facet normal", "outer
// loop", three "vertex" lines, "endloop" and "endfacet", then "endsolid zrt". Numbers are the
// shortest text that reads back as the same single-precision value; lines end with LF.
class StlTextWriter : public MeshSink {
  public:
    // Writes the first line at once.
    explicit StlTextWriter(std::ostream& out);

    void beginGraph(int) override {}
    void vertex(const MeshVertex&) override {}
    void triangle(const MeshTriangle& triangle) override;
    void finish() override;
    bool good() const override { return static_cast<bool>(m_out); }

  private:
    std::ostream& m_out;
};

// What the header's 80 bytes begin with; not "solid", which would announce the text form.
constexpr const char* kStlHeaderWords = "ZRT mesh, binary STL";

}  // namespace zrt
