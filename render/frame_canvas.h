#pragma once
// What a recording draws its frames on: a host that draws the model off screen.

#include <cstdint>

namespace zrt {

// Where the recording gets its pictures: the host draws the model off screen.
class FrameCanvas {
  public:
    virtual ~FrameCanvas() = default;
    // Draws the model's current picture off screen at the view's client size in device pixels
    // and copies its top-left width x height pixels into pixels: RGBA, 4 bytes a pixel, top row
    // first, rows tightly packed. False when no picture could be made.
    virtual bool drawFrame(int width, int height, uint8_t* pixels) = 0;
};

}  // namespace zrt
