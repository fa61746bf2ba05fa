#pragma once
// What a mesh writer is handed, kept in blocks and put into its file's form on the threads of a
// pool: the walk's thread only keeps each vertex, corner and triangle (their indices are the
// file's already), and once every block is full the blocks are formatted at once, each on any
// thread, and taken into the file in order on the calling thread. The bytes are those that one
// thread formatting every call in turn would give, whatever the number of threads; the memory
// grows with the threads, not with the mesh.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/mesh_triangles.h"

namespace zrt {

class ThreadPool;

// One call a writer was handed, as much of it as a file keeps.
struct MeshCall {
    enum class Kind : uint8_t { Vertex, Corner, Triangle };
    struct Triangle {
        int64_t index[3];
        int64_t cornerIndex[3];
    };

    Kind kind;
    union {
        MeshFileVertex vertex;
        MeshCorner corner;
        Triangle triangle;
    };
};

// What a block of calls becomes: the bytes of each of the (at most three) streams a format
// writes, and what the calls held that the file's header gives.
struct FormattedBlock {
    std::string bytes[3];  // kept from block to block, so that they are allocated once
    uint64_t vertices = 0;
    uint64_t triangles = 0;
    float min[3];  // of the positions the formatter keeps bounds of
    float max[3];

    void clear();
};

// A file format's part of the work: the calls into bytes, and the bytes into the file.
class MeshFormatter {
  public:
    virtual ~MeshFormatter() = default;
    // Puts calls into block, which is empty; on any thread, for several blocks at once.
    virtual void format(std::span<const MeshCall> calls, FormattedBlock& block) const = 0;
    // The most bytes one call puts into stream s (0 to 2) of a block: their room is made once,
    // so that a longer mesh takes no more allocations.
    virtual std::size_t callBytes(int s) const = 0;
    // The block into the file, after every block before it, on the thread that flushes; false
    // once the file has failed.
    virtual bool take(const FormattedBlock& block) = 0;
};

class MeshBatch {
  public:
    // Formats on pool when there is one, else on the calling thread, block by block.
    MeshBatch(MeshFormatter& formatter, ThreadPool* pool);

    void vertex(const MeshFileVertex& vertex);
    void corner(const MeshCorner& corner);
    void triangle(const MeshTriangle& triangle);
    // Formats and takes every call kept; false once the file has failed (and from then on).
    bool flush();
    bool good() const { return m_good; }

  private:
    void add(const MeshCall& call);

    MeshFormatter& m_formatter;
    ThreadPool* const m_pool;
    std::vector<std::vector<MeshCall>> m_calls;  // by block
    std::vector<FormattedBlock> m_formatted;     // by block
    std::size_t m_block = 0;                     // the block being filled
    bool m_good = true;
};

}  // namespace zrt
