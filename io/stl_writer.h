#pragma once
// The mesh as a binary STL file: an 80-byte header, the number of triangles, and each triangle
// as its facet normal and its three corners in single precision.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "io/mesh_triangles.h"

namespace zrt {

// One block of an STL file's triangles, formatted apart from the file.
class StlBlock : public MeshSink {
  public:
    explicit StlBlock(bool text) : m_text(text) {}

    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex&) override {}
    void triangle(const MeshTriangle& triangle) override;
    void finish() override {}
    bool good() const override { return true; }
    bool holdsNormals() const override { return false; }

    void clear() {
        m_bytes.clear();
        m_triangles = 0;
    }
    const std::string& bytes() const { return m_bytes; }
    uint64_t triangleCount() const { return m_triangles; }

  private:
    bool m_text;
    std::string m_bytes;  // kept from block to block, so that it is allocated once
    uint64_t m_triangles = 0;
};

// The blocks of an STL file's triangles, made in slots of their own and written in order.
class StlBlocks : public TriangleBlocks {
  public:
    // text: the text form; else the binary form, whose count grows by the triangles taken.
    StlBlocks(std::ostream& out, bool text, uint64_t* count)
        : m_out(out), m_text(text), m_count(count) {}

    bool useSlots(int slots) override;
    MeshSink& startBlock(int slot, CellRows cells) override;
    bool takeBlock(int slot) override;

  private:
    std::ostream& m_out;
    const bool m_text;
    uint64_t* const m_count;
    std::vector<StlBlock> m_slots;
};

class StlWriter : public MeshSink {
  public:
    // Writes the header at once; out must be able to seek back to it, for the count.
    explicit StlWriter(std::ostream& out);

    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex&) override {}
    void triangle(const MeshTriangle& triangle) override;
    // Writes the number of triangles into the header and leaves out at the end of the file.
    void finish() override;
    bool good() const override { return static_cast<bool>(m_out); }
    bool holdsNormals() const override { return false; }
    TriangleBlocks* triangleBlocks() override { return &m_blocks; }

  private:
    std::ostream& m_out;
    std::ostream::pos_type m_start;
    uint64_t m_triangles = 0;
    StlBlocks m_blocks{m_out, false, &m_triangles};
};

// The mesh as an STL file in text: "solid zrt", then each triangle as "facet normal", "outer
// loop", three "vertex" lines, "endloop" and "endfacet", then "endsolid zrt". Numbers are the
// shortest text that reads back as the same single-precision value; lines end with LF.
class StlTextWriter : public MeshSink {
  public:
    // Writes the first line at once.
    explicit StlTextWriter(std::ostream& out);

    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex&) override {}
    void triangle(const MeshTriangle& triangle) override;
    void finish() override;
    bool good() const override { return static_cast<bool>(m_out); }
    bool holdsNormals() const override { return false; }
    TriangleBlocks* triangleBlocks() override { return &m_blocks; }

  private:
    std::ostream& m_out;
    StlBlocks m_blocks{m_out, true, nullptr};
};

// What the header's 80 bytes begin with; not "solid", which would announce the text form.
constexpr const char* kStlHeaderWords = "ZRT mesh, binary STL";

}  // namespace zrt
