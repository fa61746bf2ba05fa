#pragma once
// The logical palette for pixel formats that draw through a colour palette (8-bit displays):
// each index split into its red, green and blue bits, spread over 0..255.

#include <cstdint>
#include <vector>

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// The colour layout of a pixel format, as the window system describes it.
struct PixelFormatLayout {
    bool needsPalette = false;
    int colorBits = 0;
    int redBits = 0, redShift = 0;
    int greenBits = 0, greenShift = 0;
    int blueBits = 0, blueShift = 0;
};

// The 8-bit value of the component of palette index that has bits bits at shift; 0 for a
// component width other than 1, 2 or 3 bits.
uint8_t paletteComponent(unsigned index, int bits, int shift);

// The palette entries that format needs: none when it needs no palette, else 2^colorBits
// entries, with the system colours in place for the 3-3-2 layout.
std::vector<PaletteEntry> buildLogicalPalette(const PixelFormatLayout& format);
