#pragma once
// How the pictures are shown, beside what the settings file says: the window keeps these as
// its preferences and zrt-cli takes them from its switches. All off, the pictures are those the
// program has always drawn.

#include "render/background.h"

namespace zrt {

// The samples a pixel takes when smooth edges are on and no count is given.
constexpr int kSmoothEdgeSamples = 4;
// The most samples a pixel may take; the drivers offer no more.
constexpr int kMostSamples = 16;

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
    // The wire frame drawn over the filled faces, each line a darker shade of its face.
    bool gridLines = false;
};

}  // namespace zrt
