#pragma once
// The mesh as a 3MF file: a zip archive holding "[Content_Types].xml", the relationships in
// "_rels/.rels" and the model in "3D/3dmodel.model", in millimetres. Each graph is one object
// ("graph1", "graph2", ...) with its vertices, its triangles and a colour group of one colour per
// vertex, which the triangles name corner by corner; the build places each object once. The
// colours of a graph that is not opaque carry its opacity as their alpha ("#RRGGBBAA").

#include <cstdint>
#include <iostream>
#include <vector>

#include "io/block_deflate.h"
#include "io/mesh_batch.h"
#include "io/numbered_blocks.h"
#include "io/mesh_triangles.h"

namespace zrt {

class ThreadPool;

// The streams the model is put together in while the walk finds vertices and triangles by turns
// (scratch files beside the target): every stream is empty and readable from its start.
struct ThreeMfScratch {
    std::iostream& vertices;
    std::iostream& colours;
    std::iostream& triangles;
    std::iostream& deflated;  // the model compressed, read from the pieces of the others
};

class ThreeMfWriter : public MeshSink, private MeshFormatter {
  public:
    // out must be able to seek; nothing is written to it before finish. The model is put
    // together (see io/mesh_batch.h) and compressed on pool when there is one.
    ThreeMfWriter(std::ostream& out, const ThreeMfScratch& scratch, ThreadPool* pool = nullptr);

    void beginGraph(int g, double opacity) override;
    void vertex(const MeshFileVertex& vertex) override;
    void triangle(const MeshTriangle& triangle) override;
    bool holdsFacetNormals() const override { return false; }
    NumberedBlocks* numberedBlocks() override { return &m_numbered; }
    bool holdsNormals() const override { return false; }
    // Puts the model together and writes the archive, its model compressed.
    void finish() override;
    bool good() const override;

  private:
    // Where each graph's pieces lie in the scratch streams.
    struct Graph {
        int number;
        bool seeThrough;  // its colours carry an alpha
        uint8_t alpha;
        int64_t firstVertex;
        uint64_t vertexStart = 0, vertexBytes = 0;
        uint64_t colourStart = 0, colourBytes = 0;
        uint64_t triangleStart = 0, triangleBytes = 0;
        uint64_t triangles = 0;
    };

    void format(std::span<const MeshCall> calls, FormattedBlock& block) const override;
    bool take(const FormattedBlock& block) override;
    std::size_t callBytes(int s) const override;

    struct ModelPiece;
    class ModelPieces;
    void layOutModel(std::vector<ModelPiece>& pieces) const;
    bool deflateModel();
    bool writeArchive();

    std::ostream& m_out;
    ThreeMfScratch m_scratch;
    std::vector<Graph> m_graphs;
    int64_t m_vertices = 0;
    uint64_t m_modelBytes = 0;
    ThreadPool* const m_pool;
    DeflatedStream m_deflated;
    MeshBatch m_batch;
    NumberedBlocks m_numbered{*this};
};

}  // namespace zrt
