/*
 * Builds a packed DIB from a picture and reads a DIB's header back. bitmapToDib takes checked
 * sizes from dibLayout, allocates one zeroed block, writes the header byte by byte and converts
 * the rows in reverse order. dibHeader reads the same offsets that writeHeader fills, so the two
 * must change together; dibBitsOffset then finds the pixels from the header it is given.
 */
#include "io/frame_dib.h"

#include <cstdlib>
#include <limits>

namespace zrt {

namespace {

void put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Shifting out single bytes gives little-endian order on any host and needs no alignment of at.
void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t get16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t get32(const uint8_t* at) {
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more shifted by
    // 24 would reach the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

void writeHeader(uint8_t* at, const BitmapInfoHeader& h) {
    put32(at + 0, h.biSize);
    put32(at + 4, static_cast<uint32_t>(h.biWidth));
    put32(at + 8, static_cast<uint32_t>(h.biHeight));
    put16(at + 12, h.biPlanes);
    put16(at + 14, h.biBitCount);
    put32(at + 16, h.biCompression);
    put32(at + 20, h.biSizeImage);
    put32(at + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
    put32(at + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
    put32(at + 32, h.biClrUsed);
    put32(at + 36, h.biClrImportant);
}

// One DIB row from one picture row; the row's padding stays as calloc left it.
void convertRow(const uint8_t* source, int pixelBytes, int width, int bitCount, uint8_t* target) {
    for (int x = 0; x < width; ++x, source += pixelBytes) {
        const uint8_t r = source[0], g = source[1], b = source[2];
        switch (bitCount) {
            case 16:
                // Five bits a channel, red highest and the top bit clear: 255, 128, 0 becomes 31,
                // 16, 0 and is stored as 0x7E00.
                put16(target, static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
                target += 2;
                break;
            case 24:
                target[0] = b;
                target[1] = g;
                target[2] = r;
                target += 3;
                break;
            // 32 bits: the fourth byte is skipped and stays zero, so a source's alpha is not
            // carried over.
            default:
                target[0] = b;
                target[1] = g;
                target[2] = r;
                target += 4;
                break;
        }
    }
}

}  // namespace

std::optional<DibLayout> dibLayout(int width, int height, int bitCount) {
    if (width < 0 || height < 0 || bitCount < 1 || bitCount > 32) return std::nullopt;
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes. In 64 bits even the largest int width and height at 32 bits do not
    // overflow the product below.
    const uint64_t rowBytes = (static_cast<uint64_t>(bitCount) * width + 31) / 32 * 4;
    const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(height);
    if (imageBytes > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    // Up to 8 bits a pixel is an index, so the table has an entry of 4 bytes for each value: 256
    // entries, 1024 bytes, at 8 bits.
    const uint64_t colours = bitCount <= 8 ? uint64_t{1} << bitCount : 0;
    const uint64_t blockBytes = kBitmapInfoHeaderSize + 4 * colours + imageBytes;
    if (blockBytes > std::numeric_limits<std::size_t>::max()) return std::nullopt;

    DibLayout layout;
    BitmapInfoHeader& h = layout.header;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<uint16_t>(bitCount);
    h.biSizeImage = static_cast<uint32_t>(imageBytes);
    h.biClrUsed = static_cast<uint32_t>(colours);
    layout.rowBytes = static_cast<std::size_t>(rowBytes);
    layout.colourTableBytes = static_cast<std::size_t>(4 * colours);
    layout.blockBytes = static_cast<std::size_t>(blockBytes);
    return layout;
}

PackedDib bitmapToDib(const uint8_t* pixels, PixelLayout pixelLayout, int width, int height,
                      int bitCount) {
    if (bitCount != 16 && bitCount != 24 && bitCount != 32) return nullptr;
    const std::optional<DibLayout> layout = dibLayout(width, height, bitCount);
    if (!layout) return nullptr;
    // The block is never smaller than the 40-byte header, even for an empty picture, so null here
    // means that memory ran out.
    PackedDib dib(static_cast<uint8_t*>(std::calloc(1, layout->blockBytes)));
    if (!dib) return nullptr;
    writeHeader(dib.get(), layout->header);

    const int pixelBytes = pixelLayout == PixelLayout::Rgba8888 ? 4 : 3;
    const std::size_t sourceRowBytes = static_cast<std::size_t>(width) * pixelBytes;
    uint8_t* bits = dib.get() + kBitmapInfoHeaderSize + layout->colourTableBytes;
    for (int y = 0; y < height; ++y) {
        // DIB row 0 is the picture's bottom row: with height 3, y = 0 reads source row 2 and y = 2
        // reads row 0.
        const uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - y) * sourceRowBytes;
        convertRow(source, pixelBytes, width, bitCount,
                   bits + static_cast<std::size_t>(y) * layout->rowBytes);
    }
    return dib;
}

// The caller must pass at least 40 readable bytes; the fields are returned as found, with no
// check.
BitmapInfoHeader dibHeader(const uint8_t* dib) {
    BitmapInfoHeader h;
    h.biSize = get32(dib + 0);
    h.biWidth = static_cast<int32_t>(get32(dib + 4));
    h.biHeight = static_cast<int32_t>(get32(dib + 8));
    h.biPlanes = get16(dib + 12);
    h.biBitCount = get16(dib + 14);
    h.biCompression = get32(dib + 16);
    h.biSizeImage = get32(dib + 20);
    h.biXPelsPerMeter = static_cast<int32_t>(get32(dib + 24));
    h.biYPelsPerMeter = static_cast<int32_t>(get32(dib + 28));
    h.biClrUsed = get32(dib + 32);
    h.biClrImportant = get32(dib + 36);
    return h;
}

std::size_t dibBitsOffset(const BitmapInfoHeader& header) {
    return header.biSize + std::size_t{4} * header.biClrUsed;
}

}  // namespace zrt
