#pragma once
// What lies behind the surfaces of a picture: black as always, another colour, or nothing at all
// where the picture keeps alpha; named as zrt-cli's --background and the window's preference
// name it.

#include <cstdint>
#include <string>
#include <string_view>

namespace zrt {

struct Background {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool transparent = false;

    // Whether lines and text over it must be dark to be read: a light colour, or nothing, which
    // a page or a slide shows white.
    bool isLight() const {
        return transparent || 0.299 * red + 0.587 * green + 0.114 * blue > 127.5;
    }
    // What a picture without alpha takes: white for nothing, else the colour itself.
    Background opaque() const {
        return transparent ? Background{255, 255, 255, false} : *this;
    }
    bool operator==(const Background&) const = default;
};

// "black", "white", "transparent" or "#rrggbb" (in either case); false, background untouched,
// for anything else.
bool parseBackground(std::string_view text, Background& background);
// The name parseBackground reads back: black, white and transparent by name, others "#rrggbb".
std::string backgroundName(const Background& background);

constexpr const char* kBackgroundNames = "black|white|transparent|#rrggbb";

}  // namespace zrt
