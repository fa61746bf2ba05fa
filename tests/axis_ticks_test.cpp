// Round ticks for the ranges of the view box, and how their values are written.

#include "plot/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zrt;

namespace {

// Formats each tick with the step of its whole set, so the texts of one range share their number
// of decimals, as in 0.0, 0.2 and 1.0.
std::vector<std::string> written(const AxisTicks& ticks) {
    std::vector<std::string> texts;
    for (int i = 0; i < ticks.count; ++i) {
        char text[24];
        formatTick(ticks.value(i), ticks.step, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

TEST(RoundTicks, RangesGiveTheirRoundNumbers) {
    struct Case {
        double a, b;
        std::vector<std::string> ticks;
    };
    // The ends of a range are marked only where they fall on a multiple of the step: -5 to 5 in
    // steps of 2 runs from -4 to 4.
    const Case cases[] = {
        {-1, 1, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {-3.2, 3.2, {"-3", "-2", "-1", "0", "1", "2", "3"}},
        {0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {1, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // either way round
        {0, 10, {"0", "2", "4", "6", "8", "10"}},
        {-5, 5, {"-4", "-2", "0", "2", "4"}},
        {0, 100, {"0", "20", "40", "60", "80", "100"}},
        {-0.03, 0.07, {"-0.02", "0.00", "0.02", "0.04", "0.06"}},
        {1000, 1500, {"1000", "1100", "1200", "1300", "1400", "1500"}},
        {-250, 0, {"-250", "-200", "-150", "-100", "-50", "0"}},
        {0.001,
         0.0013,
         {"0.00100", "0.00105", "0.00110", "0.00115", "0.00120", "0.00125", "0.00130"}},
        {2e6,
         9e6,
         {"2000000", "3000000", "4000000", "5000000", "6000000", "7000000", "8000000", "9000000"}},
        // No step of 1, 2 or 5 gives 4 to 8 here: 2 gives 9, 5 gives 3, and the tie goes to 9.
        {6, 22, {"6", "8", "10", "12", "14", "16", "18", "20", "22"}},
    };
    for (const Case& c : cases) {
        const AxisTicks ticks = roundTicks(c.a, c.b);
        EXPECT_EQ(written(ticks), c.ticks) << c.a << " to " << c.b;
        // Divides the step by its power of ten, leaving 1, 2 or 5: for 0.05 the logarithm is about
        // -1.3, its floor -2, and 0.05 / 0.01 = 5. The tolerance absorbs the rounding of pow and
        // the division.
        const double mantissa = ticks.step / std::pow(10.0, std::floor(std::log10(ticks.step)));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << ticks.step;
    }
}

// Every tick of the range and none outside it; 4 to 8 of them, or one more or fewer where no
// step of 1, 2 or 5 gives that many (as for 6 to 22 above).
TEST(RoundTicks, EveryTickOfTheRangeIsMarked) {
    // Starts that are mostly not round, with widths from hundredths to tens of thousands, put the
    // ends of the range at many places between two ticks.
    for (double low = -7.3; low < 7; low += 0.37) {
        for (double width : {0.013, 0.7, 1.0, 2.9, 13.0, 96.0, 4e4}) {
            const AxisTicks ticks = roundTicks(low, low + width);
            ASSERT_GT(ticks.count, 0) << low << " +" << width;
            EXPECT_GE(ticks.value(0), low - width * 1e-9);
            EXPECT_LE(ticks.value(ticks.count - 1), low + width + width * 1e-9);
            // One step before the first tick must lie outside the range, and likewise one after
            // the last, so none is left out. For -7.3 to -6.3 the step 0.2 gives -7.2 to -6.4,
            // with -7.4 and -6.2 outside.
            EXPECT_LT(ticks.value(0) - ticks.step, low);
            EXPECT_GT(ticks.value(ticks.count - 1) + ticks.step, low + width);
            EXPECT_GE(ticks.count, kFewestTicks - 1);
            EXPECT_LE(ticks.count, kMostTicks + 1);
        }
    }
}

TEST(RoundTicks, RangesWithoutWidthOrNumberHaveNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite ends can fail too: 1e300 + 1 rounds back to 1e300, which leaves no width, and the
    // width from -1e308 to 1e308 overflows to infinity.
    for (const auto& [a, b] : {std::pair{1.0, 1.0},
                               {0.0, nan},
                               {nan, 1.0},
                               {0.0, inf},
                               {-inf, inf},
                               {1e300, 1e300 + 1},
                               {-1e308, 1e308}}) {
        EXPECT_EQ(roundTicks(a, b).count, 0) << a << " to " << b;
    }
}

TEST(FormatTick, WritesAsManyDecimalsAsTheStepNeeds) {
    struct Case {
        double value, step;
        const char* text;
    };
    // Values that are zero but for rounding are written as zero without a minus sign, so -1e-17 at
    // step 0.1 gives 0.0. Very large and very small steps switch to exponent form.
    const Case cases[] = {
        {0.30000000000000004, 0.1, "0.3"},
        {-0.5, 0.5, "-0.5"},
        {1e-17, 0.1, "0.0"},
        {-1e-17, 0.1, "0.0"},
        {-1e-17, 1, "0"},
        {1e-20, 1e-7, "0"},
        {250, 50, "250"},
        {0.05, 0.05, "0.05"},
        {3e12, 1e12, "3e+12"},
        {2.5e-7, 5e-8, "2.5e-07"},
    };
    for (const Case& c : cases) {
        char text[24];
        formatTick(c.value, c.step, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    // Four bytes hold three characters and the terminating zero, so the text is cut to fit the
    // buffer and still ends properly.
    char small[4];
    formatTick(123456, 1, small, sizeof small);
    EXPECT_STREQ(small, "123");
}

}  // namespace
