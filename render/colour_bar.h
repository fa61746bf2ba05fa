#pragma once
// The colour bars beside a picture whose graphs are coloured by a map: a strip of the map from
// its low end at the bottom to its high end at the top, round numbers of the quantity beside it
// and the quantity's name above. Each graph with a map has its own bar, in the graphs' order from
// the left.

#include <QRectF>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "plot/colour_maps.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"

class QPainter;

namespace zrt {

// What one bar shows: the map, the quantity and the values at the map's two ends (from at the
// low end, either way round).
struct ColourBar {
    ColourMapName map = ColourMapName::None;
    ColourQuantity quantity = ColourQuantity::Z;
    double from = 0, to = 1;
    int graph = 0;  // 0 for graph 1, named above the bar when there are several
};

// The bars of one picture, without allocating.
class ColourBars {
  public:
    static constexpr int kCapacity = static_cast<int>(kGraphLimit);

    // A bar more; nothing once the store is full or for a map of None.
    void add(const ColourBar& bar) {
        if (m_count < kCapacity && bar.map != ColourMapName::None)
            m_bars[static_cast<std::size_t>(m_count++)] = bar;
    }
    std::span<const ColourBar> all() const {
        return {m_bars.data(), static_cast<std::size_t>(m_count)};
    }
    bool empty() const { return m_count == 0; }

  private:
    std::array<ColourBar, kCapacity> m_bars;
    int m_count = 0;
};

// The sizes of the painter's text that a layout is made for, in its pixels.
struct BarTextSize {
    double digitWidth = 7;  // the advance of "0", which a number's other characters are taken for
    double lineHeight = 15;
};

// A number beside a bar: its value, written, and the height in the picture it stands at.
struct BarNumber {
    double y = 0;
    double value = 0;
    char text[24] = {};
};

constexpr int kMostBarNumbers = 8;

// Where one bar goes in the picture, in pixels from its top-left corner.
struct BarPlace {
    double left = 0, top = 0, width = 0, height = 0;  // the strip of the map
    double numbersX = 0;  // where the numbers begin, beyond the tick marks right of the strip
    double titleY = 0;    // the middle of the title's line, above the strip
    char title[16] = {};  // "z", or "1: z", "2: u" and on for several bars
    std::array<BarNumber, kMostBarNumbers> numbers;
    int numberCount = 0;

    std::span<const BarNumber> allNumbers() const {
        return {numbers.data(), static_cast<std::size_t>(numberCount)};
    }
};

struct BarLayout {
    std::array<BarPlace, ColourBars::kCapacity> places;
    int count = 0;
    // What the bars, their numbers and titles cover, which the axes' numbers keep out of.
    double areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;

    std::span<const BarPlace> all() const {
        return {places.data(), static_cast<std::size_t>(count)};
    }
};

// The entries of the maps' tables, each a stop of the strip's gradient.
constexpr int kBarMapEntries = 256;

// In pixels: the strip's width, the tick marks' length and the gap from them to the numbers.
constexpr double kBarWidth = 12;
constexpr double kBarTickLength = 4;
constexpr double kBarNumberGap = 3;

// Where the bars go in a picture of width x height: side by side from left, the x where the
// first strip begins, or nearer the right edge where they would not fit between it and the edge
// (a margin in), but never left of the picture's middle; at the right edge when left is not a
// number. Half the picture's height and in its middle, with round numbers of each bar's range in
// steps far enough apart for text of size to stand one above another. No bars for a picture too
// small for a strip of four lines of text, or for a range that is not a number.
BarLayout layoutColourBars(const ColourBars& bars, double width, double height,
                           const BarTextSize& size,
                           double left = std::numeric_limits<double>::quiet_NaN());

// Paints bars where layout puts them in the painter's window, in the painter's font, the strips
// as gradients of their maps and the tick marks, outlines and text in the grey level ink.
void paintColourBars(QPainter& painter, const ColourBars& bars, const BarLayout& layout,
                     std::uint8_t ink);

class ThreadPool;

// The ranges of the drawing pass's bars, kept between passes: the extent a map by x, y or z spans
// is walked again only for a graph that the pass walked again, so that turning the camera does
// not walk the surface twice.
class ColourBarRanges {
  public:
    // Adds to bars the bar of each graph drawn (compiled.draws) that is coloured by a map;
    // walked[g] says the pass made graph g's points again.
    void addBars(const PlotModel& model, const CompiledPlot& compiled,
                 std::span<const bool> walked, ThreadPool* pool, ColourBars& bars);

  private:
    struct Kept {
        bool known = false;
        ColourMap map;
        double from = 0, to = 1;
    };
    std::vector<Kept> m_kept;  // one for each graph of the last pass's model
};

}  // namespace zrt
