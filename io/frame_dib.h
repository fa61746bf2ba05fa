#pragma once
// Packed device-independent bitmaps: a 40-byte BITMAPINFOHEADER, the colour table and the pixel
// rows, bottom row first, each row padded to four bytes; all numbers little-endian. The AVI
// recording stores its frames in this form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace zrt {

// How the picture handed to bitmapToDib lays out its pixels; rows run top row first.
enum class PixelLayout { Rgb888, Rgba8888 };

constexpr uint32_t kBitmapInfoHeaderSize = 40;

struct BitmapInfoHeader {
    uint32_t biSize = kBitmapInfoHeaderSize;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows run from bottom to top
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;  // BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The sizes of a packed DIB of width x height pixels at bitCount bits per pixel.
struct DibLayout {
    BitmapInfoHeader header;
    std::size_t rowBytes = 0;
    std::size_t colourTableBytes = 0;
    std::size_t blockBytes = 0;  // header, colour table and bits
};

// The layout of a width x height DIB at bitCount bits; none when a size is negative or the
// block cannot be represented (biSizeImage beyond 32 bits, the block beyond size_t).
std::optional<DibLayout> dibLayout(int width, int height, int bitCount);

// The block is calloc's, so that a block too large for memory is refused rather than thrown.
struct FreeBlock {
    void operator()(uint8_t* block) const { std::free(block); }
};

// A packed DIB in one zero-initialised block of its own.
using PackedDib = std::unique_ptr<uint8_t[], FreeBlock>;

// A packed DIB of the picture at bitCount bits per pixel (16, 24 or 32); null when the memory
// cannot be had, the size cannot be represented or the bit count is not one of those. pixels
// holds width x height pixels of the given layout, tightly packed, top row first.
PackedDib bitmapToDib(const uint8_t* pixels, PixelLayout pixelLayout, int width, int height,
                      int bitCount);

// The header at the start of a packed DIB.
BitmapInfoHeader dibHeader(const uint8_t* dib);

// Offset of the pixel bits in a packed DIB: biSize + 4 x biClrUsed.
std::size_t dibBitsOffset(const BitmapInfoHeader& header);

}  // namespace zrt
