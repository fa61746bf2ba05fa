/*
 * Gathers the colour ranges of the drawn graphs, lays their bars out in pixels and paints them
 * with a QPainter. ColourBarRanges::addBars fills a ColourBars, layoutColourBars turns it into a
 * BarLayout of strips, titles and written numbers, and paintColourBars draws from the two. Only
 * the ranges are kept from one pass to the next. A layout with a count of 0 means no bars, and the
 * painting then does nothing.
 */
#include "render/colour_bar.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/axis_ticks.h"
#include "plot/mesh.h"
#include "render/axes.h"

namespace zrt {

namespace {

// In pixels: from the picture's edges, and between two bars.
constexpr double kBarMargin = 8;
// Numbers closer than this many lines apart run into each other.
constexpr double kNumberSpacing = 1.1;

// The round numbers of from to to along a strip of the given height, every so many of them left
// out until the rest stand far enough apart; a range without width has its one value.
int chooseNumbers(const ColourBar& bar, double top, double height, double lineHeight,
                  std::array<BarNumber, kMostBarNumbers>& numbers) {
    // Negative when the range runs downward. The sign carries through to y, so from stays at the
    // bottom: for 10 to 0, the value 10 gives (10 - 10) / -10 = 0, the strip's lower end.
    const double span = bar.to - bar.from;
    // Without this case the divisions by span below would be by zero. The one value stands at the
    // strip's bottom.
    if (span == 0) {
        numbers[0].value = bar.from;
        numbers[0].y = top + height;
        std::snprintf(numbers[0].text, sizeof numbers[0].text, "%.6g", bar.from);
        return 1;
    }
    const AxisTicks ticks = roundTicks(bar.from, bar.to);
    if (ticks.count == 0) return 0;
    // Pixels between neighbouring ticks. With a height of 200, a range of 0 to 10 and a step of
    // 0.5 they are 10 apart; lines of 15 need 16.5, so every becomes 2 and the numbers stand 20
    // apart.
    const double apart = height * ticks.step / std::fabs(span);
    // Every every-th number of the steps stays, zero among them when it is one.
    int every = 1;
    while (every < ticks.count && apart * every < kNumberSpacing * lineHeight) ++every;
    int count = 0;
    // The second condition keeps count inside the fixed array; ticks beyond the eighth number kept
    // are dropped.
    for (int i = 0; i < ticks.count && count < kMostBarNumbers; ++i) {
        // Tests the tick's own index, not i, so that the choice does not depend on where the range
        // begins: from a firstIndex of -3 with every at 2, the indices -2, 0 and 2 stay.
        if ((ticks.firstIndex + i) % every != 0) continue;
        BarNumber& number = numbers[static_cast<std::size_t>(count++)];
        number.value = ticks.value(i);
        // y grows downward, hence the 1 minus. With top 100, height 200 and a range of 0 to 10,
        // the value 2.5 stands at 100 + 200 * 0.75 = 250.
        number.y = top + height * (1 - (number.value - bar.from) / span);
        // The step handed over is the distance between the numbers that stay, not between the
        // ticks.
        formatTick(number.value, ticks.step * every, number.text, sizeof number.text);
    }
    return count;
}

}  // namespace

// Takes two passes, as a bar's x depends on the widths of the bars to its right: the first sets
// heights, numbers and titles, the second goes from the last bar to the first and sets x.
BarLayout layoutColourBars(const ColourBars& bars, double width, double height,
                           const BarTextSize& size, double left) {
    BarLayout layout;
    // For a height of 400 and lines of 15 the strip is 200 high and top is 100, well over the 30.5
    // needed above it. A height of 100 gives a strip of 60 and a top of 20, so there are no bars.
    const double stripHeight = std::max(height / 2, 4 * size.lineHeight);
    const double top = (height - stripHeight) / 2;
    // The title's line and half a number's stand above the strip, half a number's below.
    if (top < size.lineHeight * 1.5 + kBarMargin) return layout;
    for (const ColourBar& bar : bars.all()) {
        if (!std::isfinite(bar.from) || !std::isfinite(bar.to)) continue;
        BarPlace& place = layout.places[static_cast<std::size_t>(layout.count)];
        place = BarPlace{};
        place.top = top;
        place.height = stripHeight;
        place.width = kBarWidth;
        // The title's line ends half a line above the strip, just where the topmost number,
        // centred on the strip's edge, may begin.
        place.titleY = top - size.lineHeight;
        place.numberCount = chooseNumbers(bar, top, stripHeight, size.lineHeight, place.numbers);
        const char letter = colourQuantityLetter(bar.quantity);
        if (bars.all().size() > 1)
            std::snprintf(place.title, sizeof place.title, "%d: %c", bar.graph + 1, letter);
        else
            std::snprintf(place.title, sizeof place.title, "%c", letter);
        ++layout.count;
    }
    // From the right edge leftward: each bar's numbers, then its ticks and strip.
    double right = width - kBarMargin;
    for (int i = layout.count - 1; i >= 0; --i) {
        BarPlace& place = layout.places[static_cast<std::size_t>(i)];
        // The title counts towards the width too. Widths are estimated from the number of
        // characters: five of them at 7 pixels take 35.
        std::size_t longest = std::strlen(place.title);
        for (const BarNumber& number : place.allNumbers())
            longest = std::max(longest, std::strlen(number.text));
        const double numbersWidth = static_cast<double>(longest) * size.digitWidth;
        // In a picture 800 wide with 35 pixels of numbers, right is 792, the numbers begin at 757,
        // the strip at 738, and the next bar to the left ends at 730.
        place.numbersX = right - numbersWidth;
        place.left = place.numbersX - kBarNumberGap - kBarTickLength - kBarWidth;
        right = place.left - kBarMargin;
    }
    // Bars that would take more than half the picture's width leave the surface no room.
    if (right < width / 2 || layout.count == 0) {
        layout.count = 0;
        return layout;
    }
    // Moved left to where they were asked for, as far as the picture's middle.
    const double shift =
        std::isfinite(left) ? std::clamp(layout.places[0].left - left, 0.0, right - width / 2) : 0;
    // One shift for all the bars keeps their distances. With the strip at 738 of 800, asking for
    // 600 shifts by 138; asking for 100 shifts by no more than 330, to 408, a margin right of the
    // middle. The return above ensures that the clamp's upper bound is not negative.
    for (int i = 0; i < layout.count; ++i) {
        BarPlace& place = layout.places[static_cast<std::size_t>(i)];
        place.left -= shift;
        place.numbersX -= shift;
    }
    // Two digits' width leaves room for a title wider than its strip: "1: z" is about 28 pixels,
    // centred on 12, and so sticks out by 8 of the 14.
    layout.areaLeft = layout.places[0].left - size.digitWidth * 2;
    layout.areaRight = width - shift;
    layout.areaTop = layout.places[0].titleY - size.lineHeight / 2;
    layout.areaBottom = top + stripHeight + size.lineHeight / 2;
    return layout;
}

// The layout counts from the picture's corner, so the window's left and top are added to each
// position. Pen and brush changes end with the restore; the early return comes before the save,
// which keeps the two paired.
void paintColourBars(QPainter& painter, const ColourBars& bars, const BarLayout& layout,
                     std::uint8_t ink) {
    if (bars.empty() || layout.count == 0) return;
    const QFontMetricsF metrics(painter.font());
    const QRectF window = painter.window();
    painter.save();
    const QColor inkColour(ink, ink, ink);
    for (std::size_t b = 0; b < static_cast<std::size_t>(layout.count); ++b) {
        const BarPlace& place = layout.places[b];
        const ColourMapName map = bars.all()[b].map;
        const QRectF strip(place.left + window.left(), place.top + window.top(), place.width,
                           place.height);
        // Runs from bottom to top, so that position 0, the map's low end, lies at the bottom.
        QLinearGradient gradient(strip.bottomLeft(), strip.topLeft());
        for (int i = 0; i < kBarMapEntries; ++i) {
            // The middle of entry i: 0.5 / 256 for the first and 255.5 / 256 for the last.
            const double at = (i + 0.5) / kBarMapEntries;
            const Rgb colour = colourMapAt(map, at);
            gradient.setColorAt(at, QColor::fromRgbF(static_cast<float>(colour.red),
                                                     static_cast<float>(colour.green),
                                                     static_cast<float>(colour.blue)));
        }
        // The outermost stops lie half an entry inside the strip, so its two ends repeat the
        // nearest colour.
        gradient.setColorAt(0, gradient.stops().front().second);
        gradient.setColorAt(1, gradient.stops().back().second);
        painter.fillRect(strip, QBrush(gradient));
        painter.setPen(QPen(inkColour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(strip);
        const double tickFrom = strip.right();
        const double lineHeight = metrics.height();
        for (const BarNumber& number : place.allNumbers()) {
            const double y = number.y + window.top();
            painter.drawLine(QPointF(tickFrom, y), QPointF(tickFrom + kBarTickLength, y));
            const QRectF cell(place.numbersX + window.left(), y - lineHeight / 2, window.width(),
                              lineHeight);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             readableNumber(number.text, metrics));
        }
        // As wide as the window and centred on the strip, so that a title wider than the strip
        // still fits its cell.
        const QRectF titleCell(strip.center().x() - window.width() / 2,
                               place.titleY + window.top() - lineHeight / 2, window.width(),
                               lineHeight);
        painter.drawText(titleCell, Qt::AlignCenter | Qt::TextSingleLine,
                         QString::fromUtf8(place.title));
    }
    painter.restore();
}

void ColourBarRanges::addBars(const PlotModel& model, const CompiledPlot& compiled,
                              std::span<const bool> walked, ThreadPool* pool, ColourBars& bars) {
    // Entries are matched to graphs by index. New ones start as not known, which makes the loop
    // work out their range.
    m_kept.resize(model.graphs.size());
    for (std::size_t graph = 0; graph < model.graphs.size(); ++graph) {
        const int g = static_cast<int>(graph);
        const Graph& shape = model.graphs[graph];
        Kept& kept = m_kept[graph];
        const ColourMap& map = shape.colourMap;
        if (!compiled.draws(g) || !map.isSet()) continue;
        // Only an extent takes a walk; the other ranges are had for nothing.
        const bool extent =
            !map.ranged && (map.quantity == ColourQuantity::X ||
                            map.quantity == ColourQuantity::Y || map.quantity == ColourQuantity::Z);
        // The kept range serves only for an extent whose graph was not walked again and whose map
        // is unchanged. A graph beyond the end of walked counts as walked.
        if (!extent || graph >= walked.size() || walked[graph] || !kept.known ||
            !(kept.map == map)) {
            const MapRange range =
                colourMapRange(shape, compiled.graphs[graph], drawingGrid(shape, model), pool);
            kept = {range.known, map, range.from, range.to};
        }
        // A graph whose range is not known gets no bar, and the range is tried again at the next
        // pass.
        if (kept.known) bars.add({map.name, map.quantity, kept.from, kept.to, g});
    }
}

}  // namespace zrt
