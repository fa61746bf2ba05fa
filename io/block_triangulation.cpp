#include "io/block_triangulation.h"

#include <oneapi/tbb/parallel_pipeline.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "io/pipeline_stage.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

// A block holds about this many points: enough that the rows about it, walked and triangulated
// again, cost little; few enough that the blocks of every thread stay small.
constexpr int64_t kBlockPoints = 32768;
constexpr int64_t kMinBlockRows = 4;
// Blocks out at once: one for each thread, and two more made while the file takes another.
constexpr int kSpareSlots = 2;

// The blocks as a pipeline: handed out in order, walked and triangulated on any thread, taken
// into the file in order. A block uses slot b mod slots: a block can only start once the one a
// lap before it has been taken, since every slot is then busy.
class BlockPipeline {
  public:
    BlockPipeline(TriangleBlocks& blocks, const BlockTriangulation& how, const GridPartWalks& walks,
                  GridSize size, double vDivisions, int threads)
        : m_blocks(blocks),
          m_how(how),
          m_walks(walks),
          m_rows(size.rows),
          m_columns(size.columns),
          m_vDivisions(vDivisions),
          m_halo(how.weld != nullptr ? 1 : 0),
          m_blockRows(std::max(kMinBlockRows, kBlockPoints / std::max<int64_t>(m_columns, 1))),
          m_blockCount((m_rows - 1 + m_blockRows - 1) / m_blockRows),
          m_slotCount(threads + kSpareSlots) {}

    // The memory of the slots; false when it cannot be had.
    bool allocate() {
        m_slots = std::make_unique<Slot[]>(static_cast<std::size_t>(m_slotCount));
        for (int s = 0; s < m_slotCount; ++s) {
            Slot& slot = m_slots[static_cast<std::size_t>(s)];
            slot.rows = allocateRowBuffer(m_vDivisions);
            if (!slot.rows) return false;
            if (m_how.weld == nullptr) {
                slot.corners = allocateCornerRows(m_columns);
                if (!slot.corners.corners) return false;
            }
        }
        return m_blocks.useSlots(m_slotCount);
    }

    // On a thread of the pool's arena.
    void run() {
        tbb::parallel_pipeline(
            static_cast<std::size_t>(m_slotCount),
            tbb::make_filter<void, int64_t>(tbb::filter_mode::serial_in_order,
                                            Stage<&BlockPipeline::nextBlock>(this)) &
                tbb::make_filter<int64_t, int64_t>(tbb::filter_mode::parallel,
                                                   Stage<&BlockPipeline::triangulate>(this)) &
                tbb::make_filter<int64_t, void>(tbb::filter_mode::serial_in_order,
                                                Stage<&BlockPipeline::take>(this)));
        // What the stages did reaches this thread through the atomics, as on the way out.
        m_next.load(std::memory_order_acquire);
        m_taken.load(std::memory_order_acquire);
    }

    bool outOfMemory() const { return m_outOfMemory.load(std::memory_order_relaxed); }

  private:
    template <auto Method>
    using Stage = PipelineStage<BlockPipeline, Method>;

    struct Slot {
        RowBuffer rows;      // the two rows of its walk
        CornerRows corners;  // for a grid as it is
        WeldedScratch welded;  // for a welded one
        std::atomic<int64_t> made{-1};  // the last block made in it
    };

    int64_t cellsFirst(int64_t b) const { return b * m_blockRows; }
    int64_t cellsEnd(int64_t b) const { return std::min((b + 1) * m_blockRows, m_rows - 1); }
    // The rows a block's triangulator is walked over, as io/welded_triangulator.h and
    // io/mesh_triangles.h name them.
    int64_t walkFirst(int64_t b) const { return std::max<int64_t>(cellsFirst(b) - m_halo, 0); }
    int64_t walkEnd(int64_t b) const { return std::min(cellsEnd(b) + m_halo, m_rows - 1) + 1; }
    Slot& slotOf(int64_t b) const { return m_slots[static_cast<std::size_t>(b % m_slotCount)]; }

    int64_t nextBlock(tbb::flow_control& control) {
        const int64_t b = m_next.load(std::memory_order_acquire);
        const bool done =
            b >= m_blockCount || !m_good.load(std::memory_order_acquire) || outOfMemory();
        // Stored either way, so that the last call, which stops, is seen by the calling thread.
        m_next.store(done ? b : b + 1, std::memory_order_release);
        if (done) control.stop();
        return b;
    }

    int64_t triangulate(int64_t b) {
        m_taken.load(std::memory_order_acquire);  // the block a lap before is out of the slot
        Slot& slot = slotOf(b);
        const CellRows cells{cellsFirst(b), cellsEnd(b)};
        MeshSink& sink = m_blocks.startBlock(static_cast<int>(b % m_slotCount), cells);
        if (m_how.weld == nullptr) {
            MeshTriangulator triangulator(sink, m_how.placement, m_how.colours, slot.corners, 0,
                                          cells);
            m_walks.walk(walkFirst(b), walkEnd(b), triangulator, slot.rows.get());
            triangulator.finishGraph();
        } else {
            WeldedTriangulator triangulator(sink, m_how.placement, m_how.colours, *m_how.weld,
                                            m_how.thickness, m_how.turnOver, 0, 0, cells,
                                            &slot.welded);
            if (triangulator.isReady()) {
                m_walks.walk(walkFirst(b), walkEnd(b), triangulator, slot.rows.get());
                triangulator.finishGraph();
            } else {
                m_outOfMemory.store(true, std::memory_order_relaxed);
            }
        }
        slot.made.store(b, std::memory_order_release);
        return b;
    }

    void take(int64_t b) {
        slotOf(b).made.load(std::memory_order_acquire);
        m_taken.load(std::memory_order_acquire);
        if (m_good.load(std::memory_order_relaxed) && !outOfMemory() &&
            !m_blocks.takeBlock(static_cast<int>(b % m_slotCount)))
            m_good.store(false, std::memory_order_release);
        m_taken.store(b + 1, std::memory_order_release);
    }

    TriangleBlocks& m_blocks;
    const BlockTriangulation& m_how;
    const GridPartWalks& m_walks;
    const int64_t m_rows;
    const int64_t m_columns;
    const double m_vDivisions;
    const int64_t m_halo;  // rows walked on each side of a block's cell rows
    const int64_t m_blockRows;
    const int64_t m_blockCount;
    const int m_slotCount;
    std::unique_ptr<Slot[]> m_slots;
    std::atomic<int64_t> m_next{0};   // the next block to hand out
    std::atomic<int64_t> m_taken{0};  // blocks taken into the file
    std::atomic<bool> m_good{true};   // the file takes more
    std::atomic<bool> m_outOfMemory{false};
};

}  // namespace

WalkResult triangulateInBlocks(TriangleBlocks& blocks, const Graph& graph,
                               const CompiledGraph& programs, const MeshGrid& grid,
                               const BlockTriangulation& how, ThreadPool& pool) {
    const GridPartWalks walks(graph, programs, grid,
                              how.colours ? MeshColours::Evaluated : MeshColours::Left, &pool);
    if (!walks.isWalkable()) return WalkResult::OutOfMemory;
    const GridSize size = gridSizeOf(grid);
    if (size.rows < 2 || size.columns < 1) return WalkResult::Completed;
    BlockPipeline pipeline(blocks, how, walks, size, grid.vDivisions, pool.threadCount());
    if (!pipeline.allocate()) return WalkResult::OutOfMemory;
    auto work = [&] { pipeline.run(); };
    pool.run(work);
    return pipeline.outOfMemory() ? WalkResult::OutOfMemory : WalkResult::Completed;
}

}  // namespace zrt
