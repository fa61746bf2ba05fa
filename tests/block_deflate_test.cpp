// The blocks of a stream compressed on several threads join into one deflate stream that
// inflates to the stream, whose checksum is that of the whole, whatever the number of threads.

#include "io/block_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <string>

#include "plot/thread_pool.h"

namespace zrt {
namespace {

// Text like a model's lines, varied enough that deflate has work to do.
std::string modelLikeText(std::size_t bytes) {
    std::string text;
    uint32_t state = 12345;
    while (text.size() < bytes) {
        state = state * 1664525u + 1013904223u;
        text += "    <vertex x=\"" + std::to_string(state % 100000) + "\" y=\"" +
                std::to_string((state >> 8) % 1000) + "\" z=\"1\"/>\n";
    }
    text.resize(bytes);
    return text;
}

// The raw deflate stream inflated, or "(broken)" when it is not one whole stream.
std::string inflated(const std::string& deflated, std::size_t expected) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return "(broken)";
    std::string out(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    return whole ? out : "(broken)";
}

TEST(BlockDeflate, JoinsItsBlocksIntoOneStreamOnEveryNumberOfThreads) {
    // Empty, one byte, and about the block size of 512 KiB and several of it.
    constexpr std::size_t kBlock = 512 * 1024;
    for (const std::size_t bytes :
         {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 7 * kBlock + 333}) {
        SCOPED_TRACE(bytes);
        const std::string text = modelLikeText(bytes);
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(bytes)));
        std::string alone;
        for (const int threads : {0, 1, 2, 8}) {
            SCOPED_TRACE(threads);
            ThreadPool pool(threads > 0 ? threads : 1);
            // What comes before the stream's position is not read.
            std::stringstream in("ahead" + text);
            in.seekg(5);
            std::stringstream out;
            const DeflatedStream d =
                deflateBlocks(in, bytes, out, threads > 0 ? &pool : nullptr);
            ASSERT_TRUE(d.written);
            EXPECT_EQ(d.bytes, out.str().size());
            EXPECT_EQ(d.crc, crc);
            EXPECT_TRUE(inflated(out.str(), bytes) == text);
            if (threads == 0) alone = out.str();
            EXPECT_TRUE(out.str() == alone);
        }
    }
}

TEST(BlockDeflate, FailsWhenItsStreamsDo) {
    const std::string text = modelLikeText(3 * 512 * 1024);
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        ThreadPool pool(threads);
        // A stream shorter than it was said to be.
        std::stringstream shortIn(text);
        std::stringstream out;
        EXPECT_FALSE(deflateBlocks(shortIn, text.size() + 1, out, &pool).written);
        // A target that takes nothing.
        std::stringstream in(text);
        std::stringstream failed;
        failed.setstate(std::ios::badbit);
        EXPECT_FALSE(deflateBlocks(in, text.size(), failed, &pool).written);
    }
}

}  // namespace
}  // namespace zrt
