#pragma once
// What a recording draws its frames on: a host that draws a plot off screen.

#include <cstdint>

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

// One frame as drawn: whether there is a picture, and what the drawing leaves to the model,
// which the model's owner applies.
struct DrawnFrame {
    bool drawn = false;
    WalkEffects effects;
};

// Where the recording gets its pictures: the host draws the plot off screen.
class FrameCanvas {
  public:
    virtual ~FrameCanvas() = default;
    // Draws model with its texts as compiled off screen at the canvas's size in device pixels
    // and copies its top-left width x height pixels into pixels: RGBA, 4 bytes a pixel, top row
    // first, rows tightly packed. Not drawn when no picture could be made.
    virtual DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot& compiled, int width,
                                 int height, uint8_t* pixels) = 0;
};

}  // namespace zrt
