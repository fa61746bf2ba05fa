#pragma once
// The mesh as binary glTF 2.0 (.glb): one mesh with one triangle primitive per graph, each in a
// node of the one scene. glTF's frame has Y up: a point (x, y, z) of ZRT, whose z is up, is
// written as (x, z, -y), and so is its normal, so that the surface stands in a glTF viewer as ZRT
// draws it. Every vertex of the welded mesh is a glTF vertex with POSITION, NORMAL and COLOR_0
// (16-bit, normalised, in linear light: the drawn colour with its sRGB encoding undone);
// with texture coordinates every corner is one instead, with TEXCOORD_0 (u and v over their
// ranges) besides, points that weld sharing position and normal but split where their texture
// coordinates differ. The vertices are interleaved in one buffer view per graph and the
// triangles are 32-bit indices in another. A graph that is not opaque has a material of its own
// whose alpha is its opacity, blended (alphaMode BLEND) and double-sided.

#include <cstdint>
#include <iostream>
#include <vector>

#include "io/mesh_batch.h"
#include "io/numbered_blocks.h"
#include "io/mesh_triangles.h"

namespace zrt {

// The JSON header must give the counts, the offsets and the bounds before the binary data, while
// the walk finds the corners and triangles by turns; both wait in streams of the writer's own
// (scratch files beside the target) and are copied behind the header at the end.
class GlbWriter : public MeshSink, private MeshFormatter {
  public:
    // out must be able to seek; vertices and indices are empty and readable from their start.
    // The records are put together on pool (see io/mesh_batch.h).
    GlbWriter(std::ostream& out, std::iostream& vertices, std::iostream& indices,
              bool textureCoordinates = false, ThreadPool* pool = nullptr);

    void beginGraph(int g, double opacity) override;
    void vertex(const MeshFileVertex& vertex) override;
    void corner(const MeshCorner& corner) override;
    bool wantsCorners() const override { return m_textured; }
    void triangle(const MeshTriangle& triangle) override;
    bool holdsFacetNormals() const override { return false; }
    NumberedBlocks* numberedBlocks() override { return &m_numbered; }
    // Writes the header, then the vertices and the indices.
    void finish() override;
    bool good() const override { return m_out && m_vertices && m_indices && m_batch.good(); }

  private:
    struct Graph {
        int number;  // counted from 1
        uint64_t firstVertex = 0;
        uint64_t vertices = 0;
        uint64_t indices = 0;
        float min[3];
        float max[3];
        double opacity;
    };

    // One glTF vertex into block's vertices.
    void put(const float position[3], const float normal[3], const float* texture,
             const uint8_t colour[3], FormattedBlock& block) const;
    void format(std::span<const MeshCall> calls, FormattedBlock& block) const override;
    bool take(const FormattedBlock& block) override;
    std::size_t callBytes(int s) const override;

    std::ostream& m_out;
    std::iostream& m_vertices;
    std::iostream& m_indices;
    const bool m_textured;
    const std::size_t m_vertexBytes;
    std::vector<Graph> m_graphs;
    uint64_t m_vertexCount = 0;
    MeshBatch m_batch;
    NumberedBlocks m_numbered{*this};
};

}  // namespace zrt
