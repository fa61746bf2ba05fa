// GIF's palettes: pictures of few colours kept exactly, shading of many colours kept close, and
// the mapping done without taking memory.

#include "io/gif_palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "tests/support/allocation_count.h"

using namespace zrt;

namespace {

// One index per pixel, row after row without gaps, and colours packed as alpha, red, green, blue
// from the top byte down.
struct Mapped {
    std::vector<uint8_t> indices;
    // quantize gets a bare pointer without a length, so the full table has to exist before the
    // call.
    std::vector<uint32_t> palette = std::vector<uint32_t>(GifPalette::kColours);
};

Mapped quantized(const std::vector<uint8_t>& pixels, int pixelBytes, int width, int height) {
    GifPalette palette(width);
    Mapped mapped;
    // The filler makes unwritten pixels visible: in a picture of four colours a leftover 0xEE
    // would count as a fifth index.
    mapped.indices.assign(static_cast<std::size_t>(width) * height, 0xEE);
    palette.quantize(pixels.data(), pixelBytes, width, height, mapped.indices.data(), width,
                     mapped.palette.data());
    return mapped;
}

// The mean difference of a channel between the picture and its mapped colours.
double meanError(const std::vector<uint8_t>& pixels, int pixelBytes, const Mapped& mapped) {
    long total = 0;
    for (std::size_t i = 0; i < mapped.indices.size(); ++i) {
        const uint32_t colour = mapped.palette[mapped.indices[i]];
        // Channel c lies at bit 16 - 8 * c of the packed colour: red at 16, green at 8, blue at 0.
        // The picture's own alpha is not compared.
        for (int c = 0; c < 3; ++c)
            total += std::abs(int(pixels[i * pixelBytes + c]) - int(colour >> (16 - 8 * c) & 0xFF));
    }
    return double(total) / double(3 * mapped.indices.size());
}

// The same over 4 x 4 blocks: what error diffusion keeps right where a single pixel cannot be.
double meanBlockError(const std::vector<uint8_t>& pixels, int pixelBytes, int width, int height,
                      const Mapped& mapped) {
    long total = 0, blocks = 0;
    // Only whole blocks count, so columns or rows left over at the edges are ignored. The picture
    // must be at least 4 x 4, or the division at the end has no blocks to divide by.
    for (int by = 0; by + 4 <= height; by += 4)
        for (int bx = 0; bx + 4 <= width; bx += 4, ++blocks)
            for (int c = 0; c < 3; ++c) {
                // Summing before taking the difference lets opposite errors cancel: 96 and 104 in
                // place of two pixels of 100 cost nothing.
                int want = 0, got = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        const std::size_t i = std::size_t(y) * width + x;
                        want += pixels[i * pixelBytes + c];
                        got += int(mapped.palette[mapped.indices[i]] >> (16 - 8 * c) & 0xFF);
                    }
                total += std::abs(want - got);
            }
    // Divided by the 16 pixels of a block as well, so the result is on the same scale as
    // meanError.
    return double(total) / double(3 * 16 * blocks);
}

// Four colours in quadrants of an RGBA picture, its alpha all different.
std::vector<uint8_t> quadrants(int width, int height) {
    const uint8_t colours[4][3] = {{240, 32, 32}, {32, 240, 32}, {32, 32, 240}, {0, 0, 0}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The right half adds 1 and the lower half adds 2. In a 10 x 6 picture, x = 7 and y =
            // 4 give 3, the black quadrant.
            const uint8_t* c = colours[(x >= width / 2) + 2 * (y >= height / 2)];
            pixels.insert(pixels.end(), {c[0], c[1], c[2], static_cast<uint8_t>(x * 13 + y)});
        }
    return pixels;
}

// Zero error also rules out dithering between the four colours, and exactly four used indices mean
// that the varying alpha did not split a colour into several entries. Since the entries from 4 on
// must be black, the other three colours have to lie in the first four.
TEST(GifPaletteTest, FewColoursAreKeptExactly) {
    const std::vector<uint8_t> pixels = quadrants(10, 6);
    const Mapped mapped = quantized(pixels, 4, 10, 6);
    EXPECT_EQ(meanError(pixels, 4, mapped), 0);
    const std::set<uint8_t> used(mapped.indices.begin(), mapped.indices.end());
    EXPECT_EQ(used.size(), 4u);
    for (uint8_t index : used) EXPECT_EQ(mapped.palette[index] >> 24, 0xFFu);
    // The entries no colour needs are opaque black.
    for (std::size_t i = 4; i < mapped.palette.size(); ++i)
        EXPECT_EQ(mapped.palette[i], 0xFF000000u);
}

TEST(GifPaletteTest, ShadingOfManyColoursStaysClose) {
    struct Case {
        const char* what;
        int width, height;
        double pixelBound, blockBound;
    };
    // The height also picks the picture: 4 rows give grey, exactly one row of blocks, and more
    // give the coloured ramps. The block bound is the tighter one because diffusion may move
    // single pixels further off.
    const Case cases[] = {
        {"a grey ramp", 256, 4, 3.0, 1.0},
        {"red and green ramps over blue", 96, 64, 6.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const auto red = static_cast<uint8_t>(255 * x / (c.width - 1));
                const auto green =
                    c.height > 4 ? static_cast<uint8_t>(255 * y / (c.height - 1)) : red;
                const auto blue = c.height > 4 ? static_cast<uint8_t>(128 + (x + y) % 64) : red;
                pixels.insert(pixels.end(), {red, green, blue});
            }
        const Mapped mapped = quantized(pixels, 3, c.width, c.height);
        EXPECT_LT(meanError(pixels, 3, mapped), c.pixelBound);
        EXPECT_LT(meanBlockError(pixels, 3, c.width, c.height, mapped), c.blockBound);
        // Counts the indices really used, since a mean error can stay low even when neighbouring
        // shades are merged.
        const std::set<uint8_t> used(mapped.indices.begin(), mapped.indices.end());
        EXPECT_GE(used.size(), 32u) << "the shading is cut into a few bands";
    }
}

// A palette made for one width maps a picture of another, wider or narrower, as one made for it.
TEST(GifPaletteTest, PicturesOfAnotherWidth) {
    // The same object handles a wider, a narrower and an odd width in turn, so anything left over
    // from the previous picture would make it differ from a fresh palette.
    GifPalette palette(32);
    for (const int width : {64, 16, 33}) {
        SCOPED_TRACE(width);
        const int height = 24;
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 255 / width),
                                             static_cast<uint8_t>(y * 10), 128});
        Mapped mapped;
        mapped.indices.assign(static_cast<std::size_t>(width) * height, 0xEE);
        palette.quantize(pixels.data(), 3, width, height, mapped.indices.data(), width,
                         mapped.palette.data());
        const Mapped fresh = quantized(pixels, 3, width, height);
        EXPECT_EQ(mapped.indices, fresh.indices);
        EXPECT_EQ(mapped.palette, fresh.palette);
    }
}

TEST(GifPaletteTest, MappingTakesNoMemory) {
    const std::vector<uint8_t> pixels = quadrants(64, 48);
    GifPalette palette(64);
    std::vector<uint8_t> indices(64 * 48);
    std::vector<uint32_t> colours(GifPalette::kColours);
    // Read only after every buffer and the palette exist, so the difference covers the quantize
    // call alone.
    const long before = allocationCount();
    palette.quantize(pixels.data(), 4, 64, 48, indices.data(), 64, colours.data());
    EXPECT_EQ(allocationCount(), before);
}

}  // namespace
