#pragma once
// The named colour maps a graph may be coloured by, and what a graph's map is: the map, the
// quantity it shows and, when given, the range of that quantity it spans.

#include <optional>
#include <string_view>

namespace zrt {

enum class ColourMapName { None, Viridis, Plasma, Inferno, Magma, Cividis, Coolwarm, Turbo, Grey };

// What a map colours by: a coordinate of the point, a parameter of the grid, or t.
enum class ColourQuantity { X, Y, Z, U, V, T };

struct ColourMap {
    ColourMapName name = ColourMapName::None;
    ColourQuantity quantity = ColourQuantity::Z;
    bool ranged = false;  // from and to are given; otherwise the quantity's own extent
    double from = 0, to = 1;
    // The letter of a named parameter whose value stands for from (to); 0 where the number does.
    char fromName = 0, toName = 0;

    bool isSet() const { return name != ColourMapName::None; }
    bool operator==(const ColourMap&) const = default;
};

struct Rgb {
    double red = 0, green = 0, blue = 0;
};

// The map's colour at value, 0 its low end and 1 its high end; values beyond are held at the
// ends and a non-number takes the low end. The entry is chosen as the published tables are read:
// 256 equal steps, the last one closed. Black for None.
Rgb colourMapAt(ColourMapName name, double value);

// The name as the settings file spells it, and back; nullopt for a name no map has.
std::string_view colourMapText(ColourMapName name);
std::optional<ColourMapName> colourMapNamed(std::string_view text);
char colourQuantityLetter(ColourQuantity quantity);
std::optional<ColourQuantity> colourQuantityNamed(std::string_view text);

}  // namespace zrt
