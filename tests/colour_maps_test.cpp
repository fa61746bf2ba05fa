/*
 * Checks colour lookup by position along a map, and the conversions between names and enum values.
 * Each map is sampled at its ends, its middle and outside the range from 0 to 1, and compared with
 * reference colours kept in one table. The grey map, whose entries are plain fractions of 255,
 * then shows where one entry gives way to the next. The last test covers names that must be
 * refused and the letters of the quantities.
 */
#include "plot/colour_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrt;

namespace {

// One row drives both the colour checks and the conversion between name and text, so a further map
// needs just another row.
struct PublishedColours {
    ColourMapName name;
    const char* text;
    Rgb low, middle, high;  // entries 0, 128 and 255 of the published table
};

// The published tables' ends and middles, as their authors list them.
const PublishedColours kPublished[] = {
    {ColourMapName::Viridis, "viridis", {0.267004, 0.004874, 0.329415},
     {0.127568, 0.566949, 0.550556}, {0.993248, 0.906157, 0.143936}},
    {ColourMapName::Plasma, "plasma", {0.050383, 0.029803, 0.527975},
     {0.798216, 0.280197, 0.469538}, {0.940015, 0.975158, 0.131326}},
    {ColourMapName::Inferno, "inferno", {0.001462, 0.000466, 0.013866},
     {0.735683, 0.215906, 0.330245}, {0.988362, 0.998364, 0.644924}},
    {ColourMapName::Magma, "magma", {0.001462, 0.000466, 0.013866},
     {0.716387, 0.214982, 0.475290}, {0.987053, 0.991438, 0.749504}},
    {ColourMapName::Cividis, "cividis", {0.000000, 0.135112, 0.304751},
     {0.488697, 0.485318, 0.471008}, {0.995737, 0.909344, 0.217772}},
    {ColourMapName::Coolwarm, "coolwarm", {0.229806, 0.298718, 0.753683},
     {0.867428, 0.864377, 0.862602}, {0.705673, 0.015556, 0.150233}},
    {ColourMapName::Turbo, "turbo", {0.18995, 0.07176, 0.23217}, {0.64362, 0.98999, 0.23356},
     {0.4796, 0.01583, 0.01055}},
    {ColourMapName::Grey, "grey", {0, 0, 0}, {128 / 255.0, 128 / 255.0, 128 / 255.0}, {1, 1, 1}},
};

// The tolerance matches the six decimals of the reference values. The where text tells which
// position failed, since the caller's trace names just the map.
void expectColour(const Rgb& got, const Rgb& want, const char* where) {
    EXPECT_NEAR(got.red, want.red, 1e-6) << where;
    EXPECT_NEAR(got.green, want.green, 1e-6) << where;
    EXPECT_NEAR(got.blue, want.blue, 1e-6) << where;
}

TEST(ColourMaps, PublishedEndsAndMiddle) {
    for (const PublishedColours& map : kPublished) {
        SCOPED_TRACE(map.text);
        expectColour(colourMapAt(map.name, 0), map.low, "low end");
        // With 256 entries, 0.5 falls exactly on entry 128. For grey that is 128 / 255, about
        // 0.502, and not one half.
        expectColour(colourMapAt(map.name, 0.5), map.middle, "middle");
        expectColour(colourMapAt(map.name, 1), map.high, "high end");
        // Beyond the ends the ends hold; a non-number is the low end.
        expectColour(colourMapAt(map.name, -3), map.low, "below");
        expectColour(colourMapAt(map.name, 7), map.high, "above");
        expectColour(colourMapAt(map.name, std::numeric_limits<double>::quiet_NaN()), map.low,
                     "non-number");
        // Checks both directions, so a name written out as text can be read back as the same map.
        EXPECT_EQ(colourMapText(map.name), map.text);
        EXPECT_EQ(colourMapNamed(map.text), map.name);
    }
}

TEST(ColourMaps, StepsAreTheTablesEntries) {
    // Just below a step boundary is still the entry before it.
    const Rgb before = colourMapAt(ColourMapName::Grey, 127.999 / 256);
    // 128 / 256 is exact in binary, so this position sits on the boundary itself and must already
    // give entry 128, while 127.999 / 256 still gives 127.
    const Rgb at = colourMapAt(ColourMapName::Grey, 128.0 / 256);
    EXPECT_NEAR(before.red, 127 / 255.0, 1e-6);
    EXPECT_NEAR(at.red, 128 / 255.0, 1e-6);
}

TEST(ColourMaps, NamesAndQuantities) {
    // Lookup is by exact spelling: a capital letter, the other spelling of grey and an empty text
    // all give no map.
    EXPECT_EQ(colourMapNamed("Viridis"), std::nullopt);
    EXPECT_EQ(colourMapNamed("gray"), std::nullopt);
    EXPECT_EQ(colourMapNamed(""), std::nullopt);
    // The order of the letters must follow the enum's values, as the loop casts the index straight
    // to a ColourQuantity.
    const char letters[] = "xyzuvt";
    for (int i = 0; i < 6; ++i) {
        const auto quantity = static_cast<ColourQuantity>(i);
        EXPECT_EQ(colourQuantityLetter(quantity), letters[i]);
        // The view is one character long because the letter is followed by the rest of the array,
        // not by a terminator.
        EXPECT_EQ(colourQuantityNamed(std::string_view(&letters[i], 1)), quantity);
    }
    EXPECT_EQ(colourQuantityNamed("w"), std::nullopt);
    // A valid first letter is not enough; the whole text has to be the one letter.
    EXPECT_EQ(colourQuantityNamed("zz"), std::nullopt);
}

}  // namespace
