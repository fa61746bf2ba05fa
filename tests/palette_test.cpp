/*
 * Checks the colours worked out for palette-based pixel formats, from one channel of one index up
 * to the whole table. The first test pins how a channel's bits are scaled; the others build tables
 * from layouts and compare chosen entries. A layout that needs no palette gives an empty table,
 * and fixed colours replace scaled ones in the 3-3-2 layout but not in the two others tried.
 */
#include "view/palette.h"

#include <gtest/gtest.h>

namespace {

struct ComponentCase {
    unsigned index;
    int bits, shift;
    uint8_t value;
};

TEST(PaletteComponent, SpreadsTheIndexBitsOverTheScale) {
    // The field is shifted down, masked to its width and stretched to 0 to 255: index 6 with 3
    // bits and shift 1 gives 3, and 3 * 255 / 7 is 109. Widths 0, 4 and 8 give 0.
    const ComponentCase cases[] = {
        {0, 1, 0, 0},   {1, 1, 0, 255}, {2, 1, 0, 0},      {2, 1, 1, 255},    {0, 2, 0, 0},
        {1, 2, 0, 85},  {2, 2, 0, 170}, {3, 2, 0, 255},    {0xC0, 2, 6, 255}, {0x80, 2, 6, 170},
        {5, 3, 0, 182}, {7, 3, 0, 255}, {0x38, 3, 3, 255}, {0x08, 3, 3, 36},  {0x3F, 3, 0, 255},
        {6, 3, 1, 109}, {255, 0, 0, 0}, {255, 4, 0, 0},    {255, 8, 0, 0},
    };
    for (const ComponentCase& c : cases) {
        EXPECT_EQ(paletteComponent(c.index, c.bits, c.shift), c.value)
            << "index " << c.index << " bits " << c.bits << " shift " << c.shift;
    }
}

const PixelFormatLayout k332{true, 8, 3, 0, 3, 3, 2, 6};

TEST(LogicalPalette, TrueColourFormatsNeedNone) {
    PixelFormatLayout trueColour{false, 24, 8, 16, 8, 8, 8, 0};
    EXPECT_TRUE(buildLogicalPalette(trueColour).empty());
    PixelFormatLayout no332 = k332;
    no332.needsPalette = false;
    EXPECT_TRUE(buildLogicalPalette(no332).empty());
}

TEST(LogicalPalette, ThreeThreeTwoHoldsTheSystemColours) {
    const auto entries = buildLogicalPalette(k332);
    ASSERT_EQ(entries.size(), 256u);
    struct Fixed {
        unsigned index;
        PaletteEntry colour;
    };
    const Fixed fixed[] = {
        {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},
        {64, {0, 0, 128, 0}},      {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},
        {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}}, {236, {166, 202, 240, 0}},
        {247, {255, 251, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}},
    };
    for (const Fixed& f : fixed) EXPECT_EQ(entries[f.index], f.colour) << "index " << f.index;
    // Entries that are not system colours come from the component scales.
    EXPECT_EQ(entries[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(entries[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(entries[0x07], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(entries[0x38], (PaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(entries[0xC0], (PaletteEntry{0, 0, 255, 0}));
    // 0x52 holds red 2, green 2 and blue 1. 2 * 255 / 7 is 72.86 and gives 73, so the scale
    // rounds; blue is 255 / 3 = 85.
    EXPECT_EQ(entries[0x52], (PaletteEntry{73, 73, 85, 0}));
}

TEST(LogicalPalette, OtherLayoutsKeepThePlainScales) {
    // Same depth, blue and red exchanged: no entry is replaced.
    const PixelFormatLayout swapped{true, 8, 2, 6, 3, 3, 3, 0};
    const auto entries = buildLogicalPalette(swapped);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[3], (PaletteEntry{0, 0, 109, 0}));
    // 173 holds red 2, green 5 and blue 5 here, hence 170, 182, 182; under k332 the same index is
    // fixed at 192, 192, 192.
    EXPECT_EQ(entries[173], (PaletteEntry{170, 182, 182, 0}));
    const PixelFormatLayout four{true, 4, 1, 0, 2, 1, 1, 3};
    const auto small = buildLogicalPalette(four);
    ASSERT_EQ(small.size(), 16u);
    EXPECT_EQ(small[0xF], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(small[0x2], (PaletteEntry{0, 85, 0, 0}));
}

}  // namespace
