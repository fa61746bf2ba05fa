/*
 * Copies bytes to an output stream in bounded chunks, from a range of another stream or from
 * memory, returning false once a stream fails.
 */
#include "io/stream_copy.h"

#include <algorithm>

namespace zrt {

bool copyStreamBytes(std::iostream& from, uint64_t offset, uint64_t bytes, std::ostream& to) {
    from.flush();
    from.seekg(static_cast<std::streamoff>(offset));
    char block[16384];
    for (uint64_t left = bytes; left > 0;) {
        const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, sizeof block));
        // A source that ends early fails the read, and its partial block is not written.
        if (!from.read(block, n) || !to.write(block, n)) return false;
        left -= static_cast<uint64_t>(n);
    }
    return static_cast<bool>(from) && static_cast<bool>(to);
}

bool writeInPieces(std::ostream& out, const char* data, std::size_t bytes) {
    constexpr std::size_t kPiece = std::size_t{256} << 10;
    // 600 KiB go out as 256, 256 and 88; a failed piece ends the loop.
    for (std::size_t at = 0; at < bytes && out; at += kPiece)
        out.write(data + at, static_cast<std::streamsize>(std::min(kPiece, bytes - at)));
    return static_cast<bool>(out);
}

}  // namespace zrt
