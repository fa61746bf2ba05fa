#pragma once
// A stream compressed as one raw deflate stream (as a zip entry holds it) on the threads of a
// pool: the stream is cut into blocks of a fixed size, each compressed by itself on any thread
// (a fresh deflate stream that ends on a byte, the last one finished), and the blocks, joined in
// order, make one deflate stream, whose checksum is that of the blocks combined. The bytes
// depend on the block size alone, not on the number of threads; the memory grows with the
// threads, not with the stream.

#include <cstdint>
#include <iostream>

namespace zrt {

class ThreadPool;

struct DeflatedStream {
    bool written = false;  // false when a stream failed or zlib's memory could not be had
    uint64_t bytes = 0;    // compressed
    uint32_t crc = 0;      // the CRC-32 of what was read
};

// Compresses bytes of in, read from its position, onto out at deflate's fastest level, on pool
// when there is one.
DeflatedStream deflateBlocks(std::istream& in, uint64_t bytes, std::ostream& out,
                             ThreadPool* pool);

}  // namespace zrt
