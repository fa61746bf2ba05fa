/*
 * Translates colour maps and quantities between their enum values, their text and, for a map, its
 * colours. The three map functions scan one table, kMaps, from the front, so a new map needs only
 * its row there besides its enum value and colours. None has no row, and falls through to each
 * function's empty result. Quantities use a string instead, where a letter's position is the enum
 * value.
 */
#include "plot/colour_maps.h"

#include <array>
#include <cmath>

#include "plot/colour_map_tables.h"

namespace zrt {

namespace {

struct NamedMap {
    ColourMapName name;
    std::string_view text;
    const ColourTable* table;
};

constexpr std::array<NamedMap, 8> kMaps = {{
    {ColourMapName::Viridis, "viridis", &kViridisTable},
    {ColourMapName::Plasma, "plasma", &kPlasmaTable},
    {ColourMapName::Inferno, "inferno", &kInfernoTable},
    {ColourMapName::Magma, "magma", &kMagmaTable},
    {ColourMapName::Cividis, "cividis", &kCividisTable},
    {ColourMapName::Coolwarm, "coolwarm", &kCoolwarmTable},
    {ColourMapName::Turbo, "turbo", &kTurboTable},
    {ColourMapName::Grey, "grey", &kGreyTable},
}};

// Kept in the order of ColourQuantity, whose values index it: Z is 2, and so is the position of z.
constexpr std::string_view kQuantityLetters = "xyzuvt";

}  // namespace

Rgb colourMapAt(ColourMapName name, double value) {
    for (const NamedMap& map : kMaps) {
        if (map.name != name) continue;
        const double step = value * 256;
        // Both bounds are tested before the cast, because converting a NaN or a double too large
        // for int is undefined. A value of 0.5 gives entry 128; 1 gives step 256, held at 255.
        const int index = step >= 255 ? 255 : step >= 0 ? static_cast<int>(step) : 0;
        const std::array<float, 3>& entry = (*map.table)[index];
        return {entry[0], entry[1], entry[2]};
    }
    return {};
}

std::string_view colourMapText(ColourMapName name) {
    for (const NamedMap& map : kMaps) {
        if (map.name == name) return map.text;
    }
    return {};
}

std::optional<ColourMapName> colourMapNamed(std::string_view text) {
    for (const NamedMap& map : kMaps) {
        if (map.text == text) return map.name;
    }
    return std::nullopt;
}

char colourQuantityLetter(ColourQuantity quantity) {
    return kQuantityLetters[static_cast<int>(quantity)];
}

std::optional<ColourQuantity> colourQuantityNamed(std::string_view text) {
    // Only the first letter is looked up below, so without this "xy" would pass as x.
    if (text.size() != 1) return std::nullopt;
    const std::size_t at = kQuantityLetters.find(text[0]);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<ColourQuantity>(at);
}

}  // namespace zrt
