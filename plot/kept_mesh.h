#pragma once
// A graph's mesh kept between drawing passes: the vertices the drawing pass sends over a walk, in
// the order it sends them, cut into the rows that bound its primitives, together with what the
// mesh was made from, so that a pass that changes only the camera draws it again without walking.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plot/mesh.h"
#include "plot/plot_model.h"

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

// A sent point in the single precision that OpenGL keeps glVertex3d's and glColor3d's values in.
struct MeshVertex {
    float x, y, z;
    float red, green, blue;
};

// The vertices of one grid row: one quadrilateral strip, or the segments of a wire frame.
struct MeshRange {
    int32_t first;
    int32_t count;
};

// What a kept mesh may take when no smaller budget is given.
constexpr std::size_t kKeptMeshBudget = std::size_t{512} << 20;

// Bytes a kept mesh of grid takes, its rows included; 0 when the count cannot be represented
// (more vertices than an OpenGL draw call can name).
std::size_t keptMeshBytes(const MeshGrid& grid, bool wireframe);

// How making a mesh ended.
enum class MeshMaking {
    Made,
    // Nothing walked: it would take more than the budget, or its memory could not be had.
    TooLarge,
    // The walk could not have its row buffer.
    OutOfMemory,
};

class KeptMesh {
  public:
    KeptMesh() = default;
    KeptMesh(const KeptMesh&) = delete;
    KeptMesh& operator=(const KeptMesh&) = delete;

    // Whether the mesh was made from graph's texts and colouring over grid, as a wire frame or
    // filled: then a walk would send exactly its vertices.
    bool isMadeFor(const Graph& graph, const MeshGrid& grid, bool wireframe) const;

    // Walks grid over graph, whose programs must have compiled, on pool and keeps what the
    // drawing pass would send, in place of what the mesh held (in the same memory when the sizes
    // agree); at most budget bytes are taken. rows, when given, is told of each row kept.
    MeshMaking make(const Graph& graph, const MeshGrid& grid, bool wireframe, std::size_t budget,
                    ThreadPool* pool, RowListener* rows = nullptr);
    // Lets go of the vertices; the mesh is made for nothing.
    void release();

    bool isMade() const { return m_made; }
    bool wireframe() const { return m_wireframe; }
    const MeshVertex* vertices() const { return m_vertices.get(); }
    int64_t vertexCount() const { return m_vertexCount; }
    const MeshRange* rows() const { return m_rows.get(); }
    int64_t rowCount() const { return m_rowCount; }
    // What the vertices and rows take; 0 while nothing is made.
    std::size_t bytes() const { return m_bytes; }

  private:
    class Builder;

    // The texts of the graph the mesh was made from.
    struct Texts {
        char surface[3][kSurfaceTextCapacity];
        char colour[3][kColourTextCapacity];
    };

    std::unique_ptr<MeshVertex[]> m_vertices;
    std::unique_ptr<MeshRange[]> m_rows;
    // The walk's rows, kept so that making the mesh again takes no memory.
    WalkScratch m_scratch;
    Texts m_texts{};
    int64_t m_vertexCount = 0;
    int64_t m_rowCount = 0;
    std::size_t m_bytes = 0;
    MeshGrid m_grid;
    bool m_autoColor = false;
    bool m_wireframe = false;
    bool m_made = false;
};

}  // namespace zrt
