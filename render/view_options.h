#pragma once
// How the pictures are shown, beside what the settings file says: the window keeps these as
// its preferences and zrt-cli takes them from its switches. All off, the pictures are those the
// program has always drawn.

#include <cstdint>

namespace zrt {

// The samples a pixel takes when smooth edges are on and no count is given.
constexpr int kSmoothEdgeSamples = 4;
// The most samples a pixel may take; the drivers offer no more.
constexpr int kMostSamples = 16;

// What lies behind the surfaces: a colour, or nothing at all where the picture keeps alpha.
struct Background {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool transparent = false;

    // Whether lines and text over it must be dark to be read: a light colour, or nothing, which
    // a page or a slide shows white.
    bool isLight() const {
        return transparent || 0.299 * red + 0.587 * green + 0.114 * blue > 127.5;
    }
};

struct ViewOptions {
    // Faces shaded by a lamp at the eye (the wire frame and the box stay as they are).
    bool lighting = false;
    // Samples a pixel of the context takes; 0 for one, the plain pixels. The context is made
    // with them, so the drawing pass itself does not read this.
    int samples = 0;
    // Tick marks with their numbers and the axes' names on three edges of the box.
    bool axes = false;
    // Black, the picture as it has always been, unless chosen otherwise.
    Background background{};
};

}  // namespace zrt
