#include "io/block_deflate.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "io/pipeline_stage.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"

namespace zrt {

namespace {

// Large enough that the window each block starts without costs little of the ratio, small
// enough that the blocks of every thread stay small.
constexpr uint64_t kBlockBytes = 512 * 1024;
// Blocks out at once: one for each thread, and two more read or written meanwhile.
constexpr int kSpareSlots = 2;

// One slot's stream state and buffers, kept from block to block.
class BlockDeflater {
  public:
    BlockDeflater() = default;
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;
    ~BlockDeflater() {
        if (m_ready) deflateEnd(&m_stream);
    }

    bool prepare() {
        // Raw deflate (negative window bits): a zip entry has no zlib header of its own.
        m_ready = deflateInit2(&m_stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!m_ready) return false;
        // deflateBound covers a finished stream; a flush to a byte adds at most a few bytes more.
        m_outRoom = deflateBound(&m_stream, kBlockBytes) + 16;
        m_in.reset(static_cast<char*>(std::malloc(kBlockBytes)));
        m_out.reset(static_cast<char*>(std::malloc(m_outRoom)));
        return m_in && m_out;
    }

    char* input() { return m_in.get(); }

    // Compresses the first bytes of the input; last finishes the stream.
    bool deflateInput(uint64_t bytes, bool last) {
        m_crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(m_in.get()), static_cast<uInt>(bytes)));
        if (deflateReset(&m_stream) != Z_OK) return false;
        m_stream.next_in = reinterpret_cast<Bytef*>(m_in.get());
        m_stream.avail_in = static_cast<uInt>(bytes);
        m_stream.next_out = reinterpret_cast<Bytef*>(m_out.get());
        m_stream.avail_out = static_cast<uInt>(m_outRoom);
        const int status = deflate(&m_stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        m_outBytes = m_outRoom - m_stream.avail_out;
        return m_stream.avail_in == 0 && m_stream.avail_out > 0 &&
               status == (last ? Z_STREAM_END : Z_OK);
    }

    const char* output() const { return m_out.get(); }
    uint64_t outputBytes() const { return m_outBytes; }
    uint32_t crc() const { return m_crc; }

  private:
    z_stream m_stream{};
    bool m_ready = false;
    std::unique_ptr<char[], FreeDeleter> m_in;
    std::unique_ptr<char[], FreeDeleter> m_out;
    uint64_t m_outRoom = 0;
    uint64_t m_outBytes = 0;
    uint32_t m_crc = 0;
};

// The blocks as a pipeline: read in order, compressed on any thread, written in order. Block b
// uses slot b mod slots, which oneTBB's count of tokens keeps free of the block a lap before.
class DeflatePipeline {
  public:
    DeflatePipeline(std::istream& in, uint64_t bytes, std::ostream& out, int slots)
        : m_in(in),
          m_out(out),
          m_bytes(bytes),
          m_blockCount(std::max<int64_t>(1, static_cast<int64_t>((bytes + kBlockBytes - 1) /
                                                                 kBlockBytes))),
          m_slotCount(slots) {}

    bool prepare() {
        m_slots = std::make_unique<Slot[]>(static_cast<std::size_t>(m_slotCount));
        for (int s = 0; s < m_slotCount; ++s) {
            if (!m_slots[static_cast<std::size_t>(s)].deflater.prepare()) return false;
        }
        return true;
    }

    // On a thread of the pool's arena, or alone on the calling thread.
    void runOnPool() {
        tbb::parallel_pipeline(
            static_cast<std::size_t>(m_slotCount),
            tbb::make_filter<void, int64_t>(tbb::filter_mode::serial_in_order,
                                            Stage<&DeflatePipeline::read>(this)) &
                tbb::make_filter<int64_t, int64_t>(tbb::filter_mode::parallel,
                                                   Stage<&DeflatePipeline::compress>(this)) &
                tbb::make_filter<int64_t, void>(tbb::filter_mode::serial_in_order,
                                                Stage<&DeflatePipeline::write>(this)));
        m_next.load(std::memory_order_acquire);
        m_written.load(std::memory_order_acquire);
    }
    void runAlone() {
        for (int64_t b = 0; b < m_blockCount && m_good; ++b) {
            if (!readBlock(b)) break;
            compress(b);
            write(b);
        }
    }

    DeflatedStream result() const {
        DeflatedStream stream;
        stream.written = m_good.load(std::memory_order_acquire) && static_cast<bool>(m_out);
        stream.bytes = m_outBytes;
        stream.crc = m_crc;
        return stream;
    }

  private:
    template <auto Method>
    using Stage = PipelineStage<DeflatePipeline, Method>;

    struct Slot {
        BlockDeflater deflater;
        uint64_t bytes = 0;
        std::atomic<bool> deflated{false};
    };

    Slot& slotOf(int64_t b) const { return m_slots[static_cast<std::size_t>(b % m_slotCount)]; }
    uint64_t blockBytes(int64_t b) const {
        return std::min(kBlockBytes, m_bytes - static_cast<uint64_t>(b) * kBlockBytes);
    }

    bool readBlock(int64_t b) {
        Slot& slot = slotOf(b);
        slot.bytes = blockBytes(b);
        if (slot.bytes > 0 &&
            !m_in.read(slot.deflater.input(), static_cast<std::streamsize>(slot.bytes))) {
            m_good.store(false, std::memory_order_release);
            return false;
        }
        return true;
    }

    int64_t read(tbb::flow_control& control) {
        const int64_t b = m_next.load(std::memory_order_acquire);
        m_written.load(std::memory_order_acquire);  // the block a lap before is out of the slot
        const bool done = b >= m_blockCount || !m_good.load(std::memory_order_acquire) ||
                          !readBlock(b);
        m_next.store(done ? b : b + 1, std::memory_order_release);
        if (done) control.stop();
        return b;
    }

    int64_t compress(int64_t b) {
        m_next.load(std::memory_order_acquire);  // the block read into the slot
        Slot& slot = slotOf(b);
        const bool deflated = slot.deflater.deflateInput(slot.bytes, b == m_blockCount - 1);
        slot.deflated.store(deflated, std::memory_order_release);
        return b;
    }

    void write(int64_t b) {
        Slot& slot = slotOf(b);
        const bool deflated = slot.deflated.load(std::memory_order_acquire);
        m_written.load(std::memory_order_acquire);
        if (m_good.load(std::memory_order_relaxed)) {
            const BlockDeflater& d = slot.deflater;
            if (!deflated || !m_out.write(d.output(), static_cast<std::streamsize>(d.outputBytes())))
                m_good.store(false, std::memory_order_release);
            m_crc = static_cast<uint32_t>(
                crc32_combine(m_crc, d.crc(), static_cast<z_off_t>(slot.bytes)));
            m_outBytes += d.outputBytes();
        }
        m_written.store(b + 1, std::memory_order_release);
    }

    std::istream& m_in;
    std::ostream& m_out;
    const uint64_t m_bytes;
    const int64_t m_blockCount;
    const int m_slotCount;
    std::unique_ptr<Slot[]> m_slots;
    uint64_t m_outBytes = 0;
    uint32_t m_crc = 0;
    std::atomic<int64_t> m_next{0};     // the next block to read
    std::atomic<int64_t> m_written{0};  // blocks written
    std::atomic<bool> m_good{true};
};

}  // namespace

DeflatedStream deflateBlocks(std::istream& in, uint64_t bytes, std::ostream& out,
                             ThreadPool* pool) {
    const bool threaded = pool != nullptr && pool->threadCount() > 1;
    DeflatePipeline pipeline(in, bytes, out, threaded ? pool->threadCount() + kSpareSlots : 1);
    if (!pipeline.prepare()) return {};
    if (threaded) {
        auto work = [&] { pipeline.runOnPool(); };
        pool->run(work);
    } else {
        pipeline.runAlone();
    }
    return pipeline.result();
}

}  // namespace zrt
