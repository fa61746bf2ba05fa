/*
 * Turns the text of a background setting into a Background and back. What backgroundName writes,
 * parseBackground reads as an equal value, except that a transparent background loses its colour
 * components, which come back as 0.
 */
#include "render/background.h"

#include <cctype>
#include <cstdio>

namespace zrt {

namespace {

// Only a is folded to lower case, so b must be given in lower case already.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

bool parseBackground(std::string_view text, Background& background) {
    if (sameLetters(text, "black")) {
        background = Background{};
    } else if (sameLetters(text, "white")) {
        background = Background{255, 255, 255, false};
    } else if (sameLetters(text, "transparent")) {
        background = Background{0, 0, 0, true};
    } else {
        // The length is tested before any character is read; the short form "#fff" is refused
        // here.
        if (text.size() != 7 || text[0] != '#') return false;
        int digits[6];
        for (int i = 0; i < 6; ++i) {
            digits[i] = hexDigit(text[static_cast<std::size_t>(i) + 1]);
            if (digits[i] < 0) return false;
        }
        // Two digits make a byte, high one first: "#ff8000" gives 15 * 16 + 15 = 255, then 128 and
        // 0.
        background = Background{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                                static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
                                static_cast<std::uint8_t>(digits[4] * 16 + digits[5]), false};
    }
    return true;
}

std::string backgroundName(const Background& background) {
    if (background.transparent) return "transparent";
    if (background == Background{}) return "black";
    if (background == Background{255, 255, 255, false}) return "white";
    // Seven characters and the terminating zero fill it exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", background.red, background.green,
                  background.blue);
    return text;
}

}  // namespace zrt
