#pragma once
// The axes of the view box: tick marks at round numbers on three edges that face the eye, drawn
// by the pass, and their numbers and the axes' names, painted over the finished picture.

#include <array>
#include <cstdint>
#include <span>

#include "plot/plot_model.h"
#include "render/colour_bar.h"

class QPainter;

namespace zrt {

// A text over the picture, upright whatever the camera.
struct SceneLabel {
    double x = 0, y = 0;    // where it is put: pixels of the viewport, from its top-left corner
    double dx = 0, dy = 1;  // the unit direction in the picture in which it stands off from there
    int axis = 0;           // 0, 1 or 2 for x, y or z
    bool name = false;      // the axis's name, which stands beyond the axis's numbers
    char text[24] = {};
};

// The labels of one picture, with its colour bars, in a store of fixed size so that the pass
// allocates nothing.
class SceneLabels {
  public:
    static constexpr int kCapacity = 64;

    // A label more; nothing once the store is full.
    void add(const SceneLabel& label) {
        if (m_count < kCapacity) m_labels[static_cast<std::size_t>(m_count++)] = label;
    }
    std::span<const SceneLabel> all() const {
        return {m_labels.data(), static_cast<std::size_t>(m_count)};
    }
    bool empty() const { return m_count == 0 && bars.empty(); }

    ColourBars bars;

    // The grey level they are painted in: white over a dark background, dark over a light one.
    std::uint8_t ink = 255;

  private:
    std::array<SceneLabel, kCapacity> m_labels;
    int m_count = 0;
};

// A tick mark, from its edge outward, in the box's values.
struct AxisTick {
    double from[3] = {};
    double to[3] = {};
};

// The axes of one picture: their tick marks and the labels that go with them.
struct AxisMarks {
    std::array<AxisTick, SceneLabels::kCapacity> ticks;
    int tickCount = 0;
    SceneLabels labels;

    std::span<const AxisTick> allTicks() const {
        return {ticks.data(), static_cast<std::size_t>(tickCount)};
    }
};

class ViewProjection;

// Draws the tick marks in the grey level ink (0 to 1) of the box, with the model view of the
// fitted box and the projection and viewport current, and puts the labels that go with them,
// in the same ink, into labels.
void drawAxes(const ViewBox& box, const double eye[3], SceneLabels& labels, double ink = 1);

// The tick marks and labels that drawAxes draws, placed by projection instead of OpenGL.
void markAxes(const ViewBox& box, const double eye[3], const ViewProjection& projection,
              AxisMarks& marks);

// Paints labels in the painter's font and the labels' ink, each at its place scaled by scale
// (logical pixels of a viewport counted in device pixels), and their colour bars at the right
// edge of the painter's window.
void paintSceneLabels(QPainter& painter, const SceneLabels& labels, double scale = 1.0);

}  // namespace zrt
