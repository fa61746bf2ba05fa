// Packed DIBs of captured frames: sizes and header fields byte by byte, RGB555 pixel words and the
// bottom-up row order.

#include "io/frame_dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace zrt;

namespace {

// Builds the value byte by byte, so the result does not depend on the host's byte order or on
// alignment. The last byte is made unsigned before its shift because it would otherwise be an int,
// and 0x80 or more moved up by 24 bits does not fit one.
uint32_t le32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// The bytes promote to int for the shift, so the sum is cut back to 16 bits: 00 7C reads as
// 0x7C00.
uint16_t le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// Fills a tightly packed picture with one colour. With four bytes per pixel the last one keeps the
// filler 0x55, so alpha leaking into a DIB would change the compared words. An empty picture gives
// an empty vector.
std::vector<uint8_t> plainPicture(int width, int height, int pixelBytes, uint8_t r, uint8_t g,
                                  uint8_t b) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * pixelBytes, 0x55);
    for (std::size_t i = 0; i < pixels.size(); i += pixelBytes) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    return pixels;
}

// The expected numbers depend on each other: sizeImage is rowBytes times height, and blockBytes is
// the 40-byte header plus four bytes per colour plus sizeImage. A new row has to keep both
// relations.
struct LayoutCase {
    const char* what;
    int width, height, bitCount;
    // Rows are rounded up to a multiple of four bytes: 9 pixels at 16 bits need 18 bytes and take
    // 20, and 9 pixels at 1 bit need 2 and take 4.
    std::size_t rowBytes;
    uint32_t sizeImage;
    std::size_t blockBytes;
    uint32_t colours;
};

// An empty picture is valid and gives a block of the header alone, unlike the negative sizes
// refused further down.
const LayoutCase kLayouts[] = {
    {"8x2 at 16 bits", 8, 2, 16, 16, 32, 72, 0},
    {"9 wide pads its rows", 9, 2, 16, 20, 40, 80, 0},
    {"one pixel", 1, 1, 16, 4, 4, 44, 0},
    {"400x296 recording", 400, 296, 16, 800, 800 * 296, 40 + 800 * 296, 0},
    {"24 bits", 3, 2, 24, 12, 24, 64, 0},
    {"32 bits", 3, 2, 32, 12, 24, 64, 0},
    {"8 bits carry a colour table", 8, 2, 8, 8, 16, 40 + 1024 + 16, 256},
    {"1 bit", 9, 1, 1, 4, 4, 40 + 8 + 4, 2},
    {"empty picture", 0, 0, 16, 0, 0, 40, 0},
};

TEST(FrameDibTest, LayoutAndHeaderFields) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.what);
        const std::optional<DibLayout> layout = dibLayout(c.width, c.height, c.bitCount);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->rowBytes, c.rowBytes);
        EXPECT_EQ(layout->header.biSizeImage, c.sizeImage);
        EXPECT_EQ(layout->blockBytes, c.blockBytes);
        EXPECT_EQ(layout->header.biClrUsed, c.colours);
        EXPECT_EQ(layout->colourTableBytes, 4u * c.colours);
        // The palette depths are checked for their layout only, since bitmapToDib returns null for
        // 8 bits.
        if (c.bitCount < 16) continue;

        const auto pixels = plainPicture(c.width, c.height, 3, 1, 2, 3);
        const PackedDib block =
            bitmapToDib(pixels.data(), PixelLayout::Rgb888, c.width, c.height, c.bitCount);
        ASSERT_NE(block, nullptr);
        const uint8_t* dib = block.get();
        EXPECT_EQ(le32(dib + 0), 40u);
        EXPECT_EQ(le32(dib + 4), static_cast<uint32_t>(c.width));
        // A positive height is what declares the rows bottom-up, so the sign matters here as much
        // as the number.
        EXPECT_EQ(le32(dib + 8), static_cast<uint32_t>(c.height));
        EXPECT_EQ(le16(dib + 12), 1u);
        EXPECT_EQ(le16(dib + 14), static_cast<uint16_t>(c.bitCount));
        EXPECT_EQ(le32(dib + 16), 0u);
        EXPECT_EQ(le32(dib + 20), c.sizeImage);
        EXPECT_EQ(le32(dib + 24), 0u);
        EXPECT_EQ(le32(dib + 28), 0u);
        EXPECT_EQ(le32(dib + 32), 0u);
        EXPECT_EQ(le32(dib + 36), 0u);
        // Reads the header back from the finished block. At 16 bits and more no colour table
        // follows, so the pixels start right after the 40 bytes.
        const BitmapInfoHeader header = dibHeader(dib);
        EXPECT_EQ(header.biSizeImage, c.sizeImage);
        EXPECT_EQ(dibBitsOffset(header), 40u);
    }
}

TEST(FrameDibTest, RefusesWhatItCannotBuild) {
    struct Case {
        const char* what;
        int width, height, bitCount;
    };
    // 65536 x 65536 at two bytes is 2^33 bytes, too many for the 32-bit size field. In the widest
    // picture a single row of 0x7FFFFFFF pixels at four bytes already exceeds 32 bits.
    const Case cases[] = {
        {"negative width", -1, 2, 16},
        {"negative height", 2, -1, 16},
        {"image beyond 32 bits of size", 65536, 65536, 16},
        {"widest picture, any height", 0x7FFFFFFF, 2, 32},
        {"palette depths are not built", 8, 2, 8},
        {"unknown depth", 8, 2, 15},
    };
    // One pixel is all the memory there is, so a refusal has to come before the picture is read.
    const uint8_t pixel[4] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bitmapToDib(pixel, PixelLayout::Rgba8888, c.width, c.height, c.bitCount),
                  nullptr);
    }
    // These sizes fail in the layout itself, whereas 8 bits passes dibLayout and is turned down
    // only by bitmapToDib.
    EXPECT_FALSE(dibLayout(65536, 65536, 16));
    EXPECT_FALSE(dibLayout(4, 4, 0));
}

TEST(FrameDibTest, Rgb555Words) {
    struct Case {
        const char* what;
        uint8_t r, g, b;
        uint16_t word;
    };
    // Each channel loses its low three bits by truncation, not rounding: 200, 100 and 50 become
    // 25, 12 and 6.
    const Case cases[] = {
        {"white", 255, 255, 255, 0x7FFF},
        {"black", 0, 0, 0, 0x0000},
        {"red in bits 10 to 14", 255, 0, 0, 0x7C00},
        {"green in bits 5 to 9", 0, 255, 0, 0x03E0},
        {"blue in bits 0 to 4", 0, 0, 255, 0x001F},
        {"low three bits dropped", 7, 7, 7, 0x0000},
        {"one step each", 8, 16, 24, (1 << 10) | (2 << 5) | 3},
        {"mixed", 200, 100, 50, (25 << 10) | (12 << 5) | 6},
    };
    for (const Case& c : cases) {
        for (PixelLayout pixelLayout : {PixelLayout::Rgb888, PixelLayout::Rgba8888}) {
            SCOPED_TRACE(c.what);
            const int pixelBytes = pixelLayout == PixelLayout::Rgba8888 ? 4 : 3;
            // Two 16-bit pixels fill a row of exactly four bytes, so the four words follow each
            // other without padding and one running index reaches them.
            const auto pixels = plainPicture(2, 2, pixelBytes, c.r, c.g, c.b);
            const PackedDib dib = bitmapToDib(pixels.data(), pixelLayout, 2, 2, 16);
            ASSERT_NE(dib, nullptr);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(le16(dib.get() + 40 + 2 * i), c.word) << "pixel " << i;
        }
    }
}

TEST(FrameDibTest, RowsRunBottomUpAndPaddingStaysZero) {
    // Three pixels wide, so each 16-bit row has two bytes of padding; rows are told apart by red.
    const int width = 3, height = 3;
    // Red is 8 * (y + 1), which becomes y + 1 in five bits and is nonzero even in the top row.
    // Green becomes x, so swapped columns show up too.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(8 * (y + 1)), static_cast<uint8_t>(8 * x), 0, 255});
    const PackedDib dib = bitmapToDib(pixels.data(), PixelLayout::Rgba8888, width, height, 16);
    ASSERT_NE(dib, nullptr);
    const uint8_t* bits = dib.get() + 40;
    for (int row = 0; row < height; ++row) {
        // DIB row 0 holds picture row 2, so its column 1 is expected to be (3 << 10) | (1 << 5),
        // or 0x0C20.
        const int pictureRow = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(le16(bits + 8 * row + 2 * x), ((pictureRow + 1) << 10) | (x << 5))
                << "DIB row " << row << " column " << x;
        }
        // Three pixels take bytes 0 to 5 of the 8-byte row, which leaves this word as the padding.
        EXPECT_EQ(le16(bits + 8 * row + 6), 0u) << "padding of DIB row " << row;
    }
}

// The fourth byte is row padding at 24 bits and the pixel's spare byte at 32 bits. Both have to be
// zero, so one set of checks serves both depths.
TEST(FrameDibTest, TrueColourDepthsStoreBlueGreenRed) {
    const uint8_t pixel[3] = {10, 20, 30};
    for (int bitCount : {24, 32}) {
        SCOPED_TRACE(bitCount);
        const PackedDib dib = bitmapToDib(pixel, PixelLayout::Rgb888, 1, 1, bitCount);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib[40], 30);
        EXPECT_EQ(dib[41], 20);
        EXPECT_EQ(dib[42], 10);
        EXPECT_EQ(dib[43], 0);
    }
}

}  // namespace
