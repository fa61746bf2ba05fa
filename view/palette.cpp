/*
 * Turns a pixel format's bit layout into a colour table with one entry for each index.
 * buildLogicalPalette takes an index apart through paletteComponent, which widens fields of one to
 * three bits by table lookup, and then puts twelve system colours in place if the layout is
 * exactly 3-3-2.
 */
#include "view/palette.h"

namespace {

const uint8_t kOneBitScale[2] = {0, 255};
const uint8_t kTwoBitScale[4] = {0, 85, 170, 255};
// Even steps, rounded: entry 3 is 3 * 255 / 7 = 109.3, stored as 109.
const uint8_t kThreeBitScale[8] = {0, 36, 73, 109, 146, 182, 219, 255};

struct FixedEntry {
    unsigned index;
    PaletteEntry colour;
};

// The system colours that keep their usual places in a 3-3-2 palette.
const FixedEntry kSystemColours[12] = {
    {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},
    {64, {0, 0, 128, 0}},      {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},
    {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}}, {236, {166, 202, 240, 0}},
    {247, {255, 251, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}},
};

// Wider than any real colour index; a format claiming more bits is not a palette format.
constexpr int kMaxPaletteBits = 16;

}  // namespace

uint8_t paletteComponent(unsigned index, int bits, int shift) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++.
    if (shift < 0 || shift >= 32) return 0;
    const unsigned value = index >> shift;
    switch (bits) {
        case 1: return kOneBitScale[value & 0x1];
        case 2: return kTwoBitScale[value & 0x3];
        case 3: return kThreeBitScale[value & 0x7];
        default: return 0;
    }
}

std::vector<PaletteEntry> buildLogicalPalette(const PixelFormatLayout& format) {
    std::vector<PaletteEntry> entries;
    if (!format.needsPalette || format.colorBits < 0 || format.colorBits > kMaxPaletteBits) {
        return entries;
    }
    const unsigned n = 1u << format.colorBits;
    entries.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        entries[i].red = paletteComponent(i, format.redBits, format.redShift);
        entries[i].green = paletteComponent(i, format.greenBits, format.greenShift);
        entries[i].blue = paletteComponent(i, format.blueBits, format.blueShift);
    }
    const bool layout332 = format.colorBits == 8 && format.redBits == 3 && format.redShift == 0 &&
                           format.greenBits == 3 && format.greenShift == 3 &&
                           format.blueBits == 2 && format.blueShift == 6;
    // Index 173 leaves the loop as (182, 182, 170) and becomes (192, 192, 192) here.
    if (layout332) {
        for (const FixedEntry& fixed : kSystemColours) entries[fixed.index] = fixed.colour;
    }
    return entries;
}
