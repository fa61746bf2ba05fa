#pragma once
// A graph's mesh kept between drawing passes: each point of the grid once, with the indices that
// draw them in the order the drawing pass sends them over a walk, row by row, together with what
// the mesh was made from, so that a pass that changes only the camera draws it again without
// walking.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "plot/grid_normals.h"
#include "plot/head_light.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/weld.h"

namespace zrt {

class ThreadPool;

// The points the drawing pass sends once point (j, k) of a walk is finished, in order: a filled
// mesh's strip of row j alternates between rows j - 1 and j; a wire frame adds the segment along
// the row.
template <typename Send>
void sendMeshPoint(bool wireframe, int64_t j, int64_t k, const MeshRows& rows, Send&& send) {
    if (j >= 1) {
        send(rows.at(j - 1, k));
        send(rows.at(j, k));
    }
    if (wireframe && k >= 1) {
        send(rows.at(j, k - 1));
        send(rows.at(j, k));
    }
}

// A grid point in the single precision that OpenGL keeps glVertex3d's and glColor3d's values in.
struct MeshVertex {
    float x, y, z;
    float red, green, blue;
};

// point in the single precision a kept mesh holds it.
inline MeshVertex meshVertexOf(const MeshPoint& p) {
    return {static_cast<float>(p.x),   static_cast<float>(p.y),     static_cast<float>(p.z),
            static_cast<float>(p.red), static_cast<float>(p.green), static_cast<float>(p.blue)};
}

// The position that welded normals read for point (j, k) in a lit pass, kept or streamed
// alike, in single precision: a point of the grid's frame from frame (where a streamed pass holds
// none of the rows), any other from vertexAt(j, k). Whether it is finite.
template <typename VertexAt>
bool litPosition(const GridFrame& frame, const VertexAt& vertexAt, int64_t j, int64_t k,
                 double out[3]) {
    float p[3];
    if (frame.holds(j, k)) {
        const double* held = frame.at(j, k);
        for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(held[i]);
    } else {
        const MeshVertex& vertex = vertexAt(j, k);
        p[0] = vertex.x;
        p[1] = vertex.y;
        p[2] = vertex.z;
    }
    for (int i = 0; i < 3; ++i) out[i] = p[i];
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The welded normal of point (j, k) in a lit pass, in single precision (see litPosition).
template <typename VertexAt>
void litNormal(const GridWeld& weld, const PoleNormals& poles, const GridFrame& frame,
               const VertexAt& vertexAt, int64_t j, int64_t k, float out[3]) {
    const auto positions = [&](int64_t pj, int64_t pk, double p[3]) {
        return litPosition(frame, vertexAt, pj, pk, p);
    };
    double normal[3];
    weldedNormal(weld, poles, positions, j, k, normal);
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(normal[i]);
}

// The colour of vertex lit by light, by its normal.
inline void shadeVertex(const HeadLight& light, const MeshVertex& vertex, const float normal[3],
                        float out[3]) {
    const float position[3] = {vertex.x, vertex.y, vertex.z};
    const float colour[3] = {vertex.red, vertex.green, vertex.blue};
    light.shade(position, normal, colour, out);
}

// Whether the frame that lit passes weld grid by is small enough to be had: a grid of some
// hundred million rows or columns is refused as if its rows could not be had.
inline bool litFrameFits(const MeshGrid& grid) {
    const GridSize size = gridSizeOf(grid);
    return static_cast<double>(size.rows + size.columns) * 4 * 3 * sizeof(double) <=
           256.0 * 1024 * 1024;
}

// Row r of a kept mesh as OpenGL draws it: count elements, each an index into the points from
// point first on, so that every row shares one list of indices.
struct MeshRowElements {
    int64_t first;
    const uint32_t* indices;
    int32_t count;
};

// What a kept mesh may take when no smaller budget is given.
constexpr std::size_t kKeptMeshBudget = std::size_t{512} << 20;

// Bytes a kept mesh of grid takes, its indices included; 0 when the count cannot be represented
// (more points than an OpenGL draw call can name).
std::size_t keptMeshBytes(const MeshGrid& grid, bool wireframe);

// How making a mesh ended.
enum class MeshMaking {
    Made,
    // Nothing walked: it would take more than the budget, or its memory could not be had.
    TooLarge,
    // The walk could not have its row buffer.
    OutOfMemory,
    // The rows' listener stopped the walk; nothing is kept.
    Stopped,
};

class KeptMesh {
  public:
    KeptMesh() = default;
    KeptMesh(const KeptMesh&) = delete;
    KeptMesh& operator=(const KeptMesh&) = delete;

    // Whether the mesh was made from graph's texts and colouring over grid, as a wire frame or
    // filled: then a walk would send exactly its vertices.
    bool isMadeFor(const Graph& graph, const MeshGrid& grid, bool wireframe) const;
    // Whether making the mesh over grid would take the memory it holds now.
    bool isSizedFor(const MeshGrid& grid, bool wireframe) const;

    // Walks grid over graph with its programs, which must have compiled, on pool and keeps what the
    // drawing pass would send, in place of what the mesh held (in the same memory when the sizes
    // agree); at most budget bytes are taken. rows, when given, is told of each row kept and
    // may stop the walk.
    MeshMaking make(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                    bool wireframe, std::size_t budget, ThreadPool* pool,
                    RowListener* rows = nullptr);
    // Lets go of the vertices; the mesh is made for nothing.
    void release();

    // Keeps the welded normal of every point of a filled mesh for lit passes (see litNormal),
    // from the kept points and the frame of the programs, which must be those the mesh was made
    // from, with room for the shaded colours. False, keeping none, when they would take the mesh
    // past budget bytes or cannot be had.
    bool keepNormals(const CompiledGraph& programs, std::size_t budget, ThreadPool* pool);
    // Shades the colour of every point by light into shadedColours, three to a point, once the
    // normals are kept.
    void shade(const HeadLight& light, ThreadPool* pool);
    const float* shadedColours() const { return m_shaded.get(); }

    bool isMade() const { return m_made; }
    bool wireframe() const { return m_wireframe; }
    // The grid's points, row by row, each once.
    const MeshVertex* points() const { return m_points.get(); }
    int64_t pointCount() const { return m_rowCount * m_columns; }
    int64_t columns() const { return m_columns; }
    int64_t rowCount() const { return m_rowCount; }
    // The primitives of grid row r (a strip to the row before, or segments) in the order the
    // drawing pass sends their vertices.
    MeshRowElements row(int64_t r) const;
    // What the points, indices and kept normals take; 0 while nothing is made.
    std::size_t bytes() const { return m_bytes; }
    // How many times the mesh was made or let go: what is drawn from its points (an order of
    // its triangles) was drawn from the same points while this stays.
    uint64_t makings() const { return m_makings; }

  private:
    class Builder;

    // What the normals and shaded colours take.
    std::size_t litBytes() const;

    // The texts of the graph the mesh was made from.
    struct Texts {
        char surface[3][kSurfaceTextCapacity];
        char colour[3][kColourTextCapacity];
    };

    std::unique_ptr<MeshVertex[]> m_points;
    // A filled mesh's strip from row r - 1 to row r, or a wire frame's segments across to row
    // r - 1 and along row r, as indices from row r - 1; then a wire frame's segments along row 0.
    std::unique_ptr<uint32_t[]> m_indices;
    std::unique_ptr<float[]> m_normals;  // three to a point, or none
    std::unique_ptr<float[]> m_shaded;   // three to a point, beside the normals
    bool m_normalsKept = false;          // m_normals holds this mesh's
    int32_t m_rowElements = 0;
    int32_t m_firstRowElements = 0;
    // The walk's rows, kept so that making the mesh again takes no memory.
    WalkScratch m_scratch;
    Texts m_texts{};
    int64_t m_columns = 0;
    int64_t m_rowCount = 0;
    std::size_t m_bytes = 0;
    MeshGrid m_grid;
    bool m_autoColor = false;
    ColourMap m_colourMap;
    bool m_wireframe = false;
    bool m_made = false;
    uint64_t m_makings = 0;
};

}  // namespace zrt
