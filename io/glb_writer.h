#pragma once
// The mesh as binary glTF 2.0 (.glb): one mesh with one triangle primitive per graph, each in a
// node of the one scene; every corner of the welded mesh is a glTF vertex with POSITION, NORMAL,
// TEXCOORD_0 (u and v over their ranges) and COLOR_0 (8-bit, normalised), interleaved in one
// buffer view per graph, and the triangles as 32-bit indices in another. Points that weld share
// position and normal and are split where their texture coordinates differ.

#include <cstdint>
#include <iostream>
#include <vector>

#include "io/mesh_triangles.h"

namespace zrt {

// The JSON header must give the counts, the offsets and the bounds before the binary data, while
// the walk finds the corners and triangles by turns; both wait in streams of the writer's own
// (scratch files beside the target) and are copied behind the header at the end.
class GlbWriter : public MeshSink {
  public:
    // out must be able to seek; corners and indices are empty and readable from their start.
    GlbWriter(std::ostream& out, std::iostream& corners, std::iostream& indices);

    void beginGraph(int g) override;
    void vertex(const MeshVertex&) override {}
    void corner(const MeshCorner& corner) override;
    bool wantsCorners() const override { return true; }
    void triangle(const MeshTriangle& triangle) override;
    // Writes the header, then the corners and the indices.
    void finish() override;
    bool good() const override { return m_out && m_corners && m_indices; }

  private:
    struct Graph {
        int number;  // 1 or 2
        uint64_t firstCorner = 0;
        uint64_t corners = 0;
        uint64_t indices = 0;
        float min[3];
        float max[3];
    };

    std::ostream& m_out;
    std::iostream& m_corners;
    std::iostream& m_indices;
    std::vector<Graph> m_graphs;
    uint64_t m_cornerCount = 0;
};

}  // namespace zrt
