// Where the colour bars go beside a picture and which round numbers of their ranges they show.

#include "render/colour_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace zrt;

namespace {

// One fixed text size keeps the expected pixels exact: a text's width is taken as its character
// count times 7, and numbers on a strip need at least 15 between them.
constexpr BarTextSize kText{7, 15};

// Adds the bars in the order of the list; the expected titles and the left-to-right checks below
// count on that order.
ColourBars barsOf(std::initializer_list<ColourBar> list) {
    ColourBars bars;
    for (const ColourBar& bar : list) bars.add(bar);
    return bars;
}

// Copies each text into a std::string, so that comparing with a case's list compares characters
// and shows readable values on a mismatch.
std::vector<std::string> textsOf(const BarPlace& place) {
    std::vector<std::string> texts;
    for (const BarNumber& number : place.allNumbers()) texts.push_back(number.text);
    return texts;
}

// Each case lays out a single bar in a picture 640 wide, compares the texts as a whole, then
// recomputes every number's height on the strip from its value.
TEST(ColourBarLayout, RangesGiveRoundNumbersWhereTheirValuesFallOnTheStrip) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double from, to;
        double height;  // of the picture
        // Listed by rising value even when the range is reversed; an empty list means that no bar
        // is expected at all.
        std::vector<std::string> numbers;
    };
    // The strip is half as high as the picture. At height 130 it is 65, so steps of 0.2 over 0 to
    // 1 would be 13 apart, less than the 15 a line needs; steps of 0.4 are 26 apart and fit.
    const Case cases[] = {
        {"a range about zero", -1, 1, 480, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {"reversed: from stays at the low end", 1, -3, 480, {"-3", "-2", "-1", "0", "1"}},
        {"a range that is not round", -0.37, 2.61, 480, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
        {"a short strip keeps every other step", 0, 1, 130, {"0.0", "0.4", "0.8"}},
        {"large values", 1000, 1500, 480, {"1000", "1100", "1200", "1300", "1400", "1500"}},
        {"no width: its one value", 0.25, 0.25, 480, {"0.25"}},
        {"not a number: no bar", nan, 1, 480, {}},
        {"a picture too low for the strip: no bar", -1, 1, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BarLayout layout =
            layoutColourBars(barsOf({{ColourMapName::Viridis, ColourQuantity::Z, c.from, c.to}}),
                             640, c.height, kText);
        if (c.numbers.empty()) {
            EXPECT_EQ(layout.count, 0);
            continue;
        }
        // Stops the test before places[0] is read when there is no bar.
        ASSERT_EQ(layout.count, 1);
        const BarPlace& place = layout.places[0];
        EXPECT_EQ(textsOf(place), c.numbers);
        EXPECT_STREQ(place.title, "z");
        for (const BarNumber& number : place.allNumbers()) {
            // from at the bottom of the strip, to at its top, and the values in between.
            const double along = c.to == c.from ? 0 : (number.value - c.from) / (c.to - c.from);
            // y grows downwards, hence 1 - along: the high end of the range has the smallest y.
            EXPECT_NEAR(number.y, place.top + place.height * (1 - along), 1e-9) << number.text;
            EXPECT_GE(number.y, place.top - 1e-9);
            EXPECT_LE(number.y, place.top + place.height + 1e-9);
        }
        for (std::size_t i = 1; i < place.allNumbers().size(); ++i) {
            // The absolute distance is needed because y falls from one number to the next in a
            // rising range and grows in a reversed one.
            EXPECT_GE(std::fabs(place.numbers[i].y - place.numbers[i - 1].y), kText.lineHeight)
                << "numbers one above another";
        }
    }
}

TEST(ColourBarLayout, BarsStandAtTheRightEdgeInTheMiddleOfThePicture) {
    struct Case {
        const char* what;
        ColourBars bars;
        double width, height;
        std::vector<std::string> titles;
    };
    // The last value is the graph's index from 0, while titles count from 1: index 11 is shown as
    // "12: z". The prefix appears only when more than one bar is laid out.
    const ColourBar z{ColourMapName::Viridis, ColourQuantity::Z, -1, 1, 0};
    const ColourBar u{ColourMapName::Coolwarm, ColourQuantity::U, 0, 6.28, 1};
    const ColourBar none{ColourMapName::None, ColourQuantity::X, 0, 1, 0};
    const Case cases[] = {
        {"one bar", barsOf({z}), 640, 480, {"z"}},
        {"one bar of graph 2", barsOf({u}), 640, 480, {"u"}},
        {"two bars name their graphs", barsOf({z, u}), 640, 480, {"1: z", "2: u"}},
        {"bars of graphs after the second",
         barsOf({z, {ColourMapName::Coolwarm, ColourQuantity::U, 0, 6.28, 2},
                 {ColourMapName::Viridis, ColourQuantity::Z, -1, 1, 11}}),
         640, 480, {"1: z", "3: u", "12: z"}},
        {"a graph without a map has no bar", barsOf({none, u}), 320, 240, {"u"}},
        {"a picture too narrow for them", barsOf({z, u}), 150, 480, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BarLayout layout = layoutColourBars(c.bars, c.width, c.height, kText);
        ASSERT_EQ(layout.count, static_cast<int>(c.titles.size()));
        // Carries the right end of one bar's texts into the next round, so each bar must begin
        // beyond the texts of the one before it.
        double rightOfLast = 0;
        for (int i = 0; i < layout.count; ++i) {
            const BarPlace& place = layout.places[static_cast<std::size_t>(i)];
            EXPECT_EQ(std::string(place.title), c.titles[static_cast<std::size_t>(i)]);
            EXPECT_EQ(place.width, kBarWidth);
            // Half the picture's height and centred: in a picture 480 high the strip is 240 high
            // and begins at 120.
            EXPECT_NEAR(place.height, c.height / 2, 1e-9);
            EXPECT_NEAR(place.top + place.height / 2, c.height / 2, 1e-9);
            EXPECT_GT(place.left, rightOfLast) << "graph 1's bar before graph 2's";
            EXPECT_NEAR(place.numbersX, place.left + kBarWidth + kBarTickLength + kBarNumberGap,
                        1e-9);
            // The widest of its numbers and title ends within the margin of the right edge.
            std::size_t longest = std::strlen(place.title);
            for (const BarNumber& number : place.allNumbers())
                longest = std::max(longest, std::strlen(number.text));
            // For the single z bar the longest text is "-1.0", 4 * 7 = 28 wide, so its numbers
            // begin at 604 and end at 632 in a picture 640 wide.
            rightOfLast = place.numbersX + static_cast<double>(longest) * kText.digitWidth;
            EXPECT_LT(rightOfLast, c.width);
            EXPECT_GT(place.titleY, 0);
            EXPECT_LT(place.titleY, place.top);
            // The area the axes' numbers keep out of holds the bar and its texts.
            EXPECT_LE(layout.areaLeft, place.left);
            EXPECT_LE(layout.areaTop, place.titleY - kText.lineHeight / 2);
            EXPECT_GE(layout.areaBottom, place.top + place.height + kText.lineHeight / 2);
            EXPECT_GE(layout.areaRight, rightOfLast);
        }
        // Without bars rightOfLast is still 0 and there is no edge to compare. Otherwise the last
        // bar's widest text must end exactly 8 before the picture's right edge.
        if (layout.count > 0) {
            EXPECT_NEAR(rightOfLast, c.width - 8, 1e-9);
        }
    }
}

// Asked to begin at left (a gap right of the box), the bars stand there, or as near it as the
// picture leaves room for them beside its right edge, but never left of the picture's middle.
TEST(ColourBarLayout, BarsBeginWhereTheyAreAskedWithinThePicture) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ColourBar z{ColourMapName::Viridis, ColourQuantity::Z, -1, 1, 0};
    const ColourBar u{ColourMapName::Coolwarm, ColourQuantity::U, 0, 6.28, 1};
    // Laid out without a left, this is the reference for the edge position and for the distance
    // between the two bars.
    const BarLayout atTheEdge = layoutColourBars(barsOf({z, u}), 640, 480, kText);
    ASSERT_EQ(atTheEdge.count, 2);
    const double edgeLeft = atTheEdge.places[0].left;
    struct Case {
        const char* what;
        double left;
        double want;  // where the first strip begins
    };
    // With a width of 640 the middle is 320, so asking for 100 gives 328. A left of NaN must act
    // just as if the argument were omitted.
    const Case cases[] = {
        {"beside the box", 400, 400},
        {"too near the edge: at the edge", 620, edgeLeft},
        {"left of the middle: a margin right of it", 100, 320 + 8},
        {"not asked: at the edge", nan, edgeLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BarLayout layout = layoutColourBars(barsOf({z, u}), 640, 480, kText, c.left);
        ASSERT_EQ(layout.count, 2);
        EXPECT_NEAR(layout.places[0].left, c.want, 1e-9);
        // The two bars keep their places beside each other, and the area they cover moves along.
        EXPECT_NEAR(layout.places[1].left - layout.places[0].left,
                    atTheEdge.places[1].left - atTheEdge.places[0].left, 1e-9);
        EXPECT_NEAR(layout.places[1].numbersX - layout.places[1].left,
                    kBarWidth + kBarTickLength + kBarNumberGap, 1e-9);
        EXPECT_LE(layout.areaLeft, layout.places[0].left);
        // The area may begin at most 3 * 7 = 21 left of the first strip, so for a left of 400 it
        // begins between 379 and 400. An area left behind at the edge position would fail the
        // check above.
        EXPECT_GE(layout.areaLeft, c.want - 3 * kText.digitWidth);
        EXPECT_LE(layout.areaRight, 640);
    }
}

}  // namespace
