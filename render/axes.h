#pragma once
// The axes of the view box: tick marks at round numbers on three edges that face the eye, drawn
// by the pass, and their numbers and the axes' names, painted over the finished picture.

#include <QFont>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "plot/plot_model.h"
#include "render/colour_bar.h"

class QFontMetricsF;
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

    // The right-most x of the box's corners in the picture, as x and y are; not a number when
    // unknown, and then the colour bars stand at the picture's right edge.
    double boxRight = std::numeric_limits<double>::quiet_NaN();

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

// The text size of the labels of a picture drawn for a file: kLabelPixels at 480 pixels high and
// in proportion to the height, but never below kSmallestLabelPixels, under which digits no longer
// read. The window's labels take the desktop's font instead.
constexpr double kLabelPixels = 14;
constexpr int kSmallestLabelPixels = 9;
QFont pictureLabelFont(QFont font, int height);

// The minus sign, which numbers are written with where the font has it.
constexpr char32_t kMinusSign = 0x2212;
// A number's text as the picture shows it: its hyphens made minus signs where the font has one.
QString readableNumber(const char* text, const QFontMetricsF& metrics);

// The colour bars stand this many digits' widths right of the box and its labels.
constexpr double kBarGapDigits = 2;

// A label where the picture shows it: its cell in the painter's window and its text.
struct PlacedLabel {
    QRectF cell;
    QString text;
    int axis = 0;
    bool name = false;
    int index = 0;  // of the label in SceneLabels::all()
};

// The labels a picture shows and its colour bars, laid out for text of metrics.
struct LabelLayout {
    std::array<PlacedLabel, SceneLabels::kCapacity> placed;
    int count = 0;
    BarLayout bars;

    std::span<const PlacedLabel> all() const {
        return {placed.data(), static_cast<std::size_t>(count)};
    }
};

// Lays the labels out in picture as paintSceneLabels paints them (see there). No two labels of
// different axes come within a digit's width up or down and a digit and a half across; a
// label of the same axis keeps half a line across.
LabelLayout layoutSceneLabels(const SceneLabels& labels, const QFontMetricsF& metrics,
                              const QRectF& picture, double scale = 1.0);

// Paints labels in the painter's font and the labels' ink, each at its place scaled by scale
// (logical pixels of a viewport counted in device pixels), and their colour bars a gap right of
// the box and its labels, or as near it as the painter's window leaves room for them.
void paintSceneLabels(QPainter& painter, const SceneLabels& labels, double scale = 1.0);

}  // namespace zrt
