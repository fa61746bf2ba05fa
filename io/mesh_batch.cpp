/*
 * Buffers a mesh's calls and turns them into file bytes in rounds. Calls fill one block after
 * another; when a call finds the last one full, or the owner flushes, the blocks are formatted and
 * then taken in filling order. The owner must flush after its last call, or the calls still kept
 * never reach the file.
 */
#include "io/mesh_batch.h"

#include <algorithm>
#include <limits>

#include "plot/thread_pool.h"

namespace zrt {

namespace {

// A block holds this many calls: some hundred kilobytes of them and of their text, enough that
// handing a block to a thread costs little beside formatting it.
constexpr std::size_t kBlockCalls = 2048;
// Blocks held for each thread, so that every thread finds work while the others finish theirs.
constexpr int kBlocksPerThread = 4;

}  // namespace

void FormattedBlock::clear() {
    for (std::string& b : bytes) b.clear();
    vertices = triangles = 0;
    // Bounds start inverted, so the first position replaces both, and a block without positions
    // changes nothing when merged by min and max.
    for (int i = 0; i < 3; ++i) {
        min[i] = std::numeric_limits<float>::infinity();
        max[i] = -std::numeric_limits<float>::infinity();
    }
}

// A pool of one thread counts as none and gets one block; 8 threads get 32. The initialisers rely
// on the declaration order m_pool, m_calls, m_formatted.
MeshBatch::MeshBatch(MeshFormatter& formatter, ThreadPool* pool)
    : m_formatter(formatter),
      m_pool(pool != nullptr && pool->threadCount() > 1 ? pool : nullptr),
      m_calls(m_pool != nullptr ? static_cast<std::size_t>(kBlocksPerThread * m_pool->threadCount())
                                : 1),
      m_formatted(m_calls.size()) {}

void MeshBatch::add(const MeshCall& call) {
    if (!m_good) return;
    std::vector<MeshCall>* calls = &m_calls[m_block];
    if (calls->size() == kBlockCalls) {
        if (m_block + 1 == m_calls.size()) {
            if (!flush()) return;
        } else {
            ++m_block;
        }
        calls = &m_calls[m_block];
    }
    if (calls->capacity() == 0) calls->reserve(kBlockCalls);
    calls->push_back(call);
}

void MeshBatch::vertex(const MeshFileVertex& vertex) {
    MeshCall call{MeshCall::Kind::Vertex, {}};
    call.vertex = vertex;
    add(call);
}

void MeshBatch::corner(const MeshCorner& corner) {
    MeshCall call{MeshCall::Kind::Corner, {}};
    call.corner = corner;
    add(call);
}

void MeshBatch::triangle(const MeshTriangle& triangle) {
    MeshCall call{MeshCall::Kind::Triangle, {}};
    // The corner pointers are not kept, as what they point to may be gone by the time the block is
    // formatted.
    for (int i = 0; i < 3; ++i) {
        call.triangle.index[i] = triangle.index[i];
        call.triangle.cornerIndex[i] = triangle.cornerIndex[i];
    }
    add(call);
}

bool MeshBatch::flush() {
    // With m_block at 3 and calls in it there are 4 blocks to format; with nothing added there are
    // 0.
    const std::size_t blocks = m_calls[m_block].empty() ? m_block : m_block + 1;
    auto format = [this](int64_t begin, int64_t end) {
        for (int64_t b = begin; b < end; ++b) {
            const auto i = static_cast<std::size_t>(b);
            FormattedBlock& block = m_formatted[i];
            block.clear();
            for (int s = 0; s < 3; ++s)
                block.bytes[s].reserve(kBlockCalls * m_formatter.callBytes(s));
            m_formatter.format(m_calls[i], block);
        }
    };
    if (m_good && blocks > 0) {
        if (m_pool != nullptr) {
            m_pool->forEach(static_cast<int64_t>(blocks), format);
        } else {
            format(0, static_cast<int64_t>(blocks));
        }
        // The first failed take ends the loop, and m_good never becomes true again, so later calls
        // are dropped.
        for (std::size_t b = 0; b < blocks && m_good; ++b) m_good = m_formatter.take(m_formatted[b]);
    }
    for (std::size_t b = 0; b < blocks; ++b) m_calls[b].clear();
    m_block = 0;
    return m_good;
}

}  // namespace zrt
