#pragma once
// A welded mesh made in blocks of rows on several threads for a sink that numbers its vertices
// and corners (OBJ, PLY, glTF, 3MF): each block is triangulated on any thread into a slot that
// keeps the calls, numbered within the block, and the blocks are then handed to the file in the
// order of the rows, each number made the file's from the counts of the blocks before it. The
// points a block shares with those before it (its first row, a pole, row 0 across a seam that
// closes) the one-thread walk hands out once, at their first use: a block hands them out at its
// own first use, and the call is dropped where an earlier block handed the point out already. The
// file gets the calls of one thread, in their order.

#include <cstdint>
#include <vector>

#include "io/mesh_batch.h"
#include "io/mesh_triangles.h"
#include "plot/weld.h"

namespace zrt {

class NumberedBlocks : public TriangleBlocks {
  public:
    // The calls go on to file, which must outlive the blocks; the triangles it is handed carry
    // their indices alone (no corners' positions, no facet normal).
    explicit NumberedBlocks(MeshSink& file) : m_file(file) {}

    // Before a graph's blocks: the size of its grid and the vertices and corners that earlier
    // graphs handed out.
    void startGraph(GridSize size, int64_t firstVertex, int64_t firstCorner);
    // The vertices and corners handed out so far, earlier graphs' included.
    int64_t vertexCount() const { return m_vertexNumbers.count; }
    int64_t cornerCount() const { return m_cornerNumbers.count; }

    bool useSlots(int slots) override;
    MeshSink& startBlock(int slot, CellRows cells) override;
    bool takeBlock(int slot) override;

  private:
    // One slot's block as it was handed out, in the sink's form of the file.
    class Recorder : public MeshSink {
      public:
        explicit Recorder(const MeshSink& file) : m_file(&file) {}

        void beginGraph(int, double) override {}
        void vertex(const MeshFileVertex& vertex) override;
        void corner(const MeshCorner& corner) override;
        bool wantsCorners() const override { return m_file->wantsCorners(); }
        bool holdsNormals() const override { return m_file->holdsNormals(); }
        bool holdsFacetNormals() const override { return false; }
        void triangle(const MeshTriangle& triangle) override;
        void finish() override {}
        bool good() const override { return true; }

        const MeshSink* m_file;
        CellRows cells;
        std::vector<MeshCall> calls;  // kept from block to block, so that it is allocated once
    };

    // Where the file's number of the point of a block's call is kept for the blocks after it: a
    // vertex of row 0 or of the last row (poles and closing seams), or of the row the block
    // shares with the next (when recording) or the one before (when looking up); null for a
    // point that no other block names.
    int64_t* vertexSlot(int64_t point, bool recording, const CellRows& cells);
    int64_t* cornerSlot(int64_t point, bool recording, const CellRows& cells);

    // The numbers of one kind of call, vertices or corners.
    struct Numbering {
        int64_t count = 0;             // handed out so far, earlier graphs' included
        std::vector<int64_t> numbers;  // the file's, by the block's own numbers
        int64_t lastPoint = -1;        // of the call before
        bool lastHad = false;          // it was handed out by an earlier block

        void start() {
            numbers.clear();
            lastPoint = -1;
            lastHad = false;
        }
        int64_t of(int64_t own) const { return numbers[static_cast<std::size_t>(own)]; }
    };
    static bool number(int64_t point, int64_t* had, int64_t* kept, Numbering& numbering);

    MeshSink& m_file;
    std::vector<Recorder> m_slots;
    GridSize m_size;
    // By column: the file's number of each vertex of row 0 and of the last row, and of each
    // vertex and corner of the row before a block and of its last row; -1 for none yet.
    std::vector<int64_t> m_rowZero, m_lastRow;
    std::vector<int64_t> m_vertexBefore, m_vertexAfter, m_cornerBefore, m_cornerAfter;
    Numbering m_vertexNumbers, m_cornerNumbers;
};

}  // namespace zrt
