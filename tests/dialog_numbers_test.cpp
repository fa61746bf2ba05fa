/*
 * Checks how the dialogs' number fields turn text into a number and a number back into text.
 * readNumberField reports whether it found a number and leaves its target alone when it did not,
 * so the tests start from a recognisable target. The two formatting functions are checked against
 * fixed texts, and some of their output goes back through the reader to show what a round trip
 * keeps.
 */
#include "ui/dialog_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/number_texts.h"

using namespace zrt;

namespace {

constexpr double kKept = -12345.25;  // what the target held before the field was read

// A field reads a number as the settings file does: the same table as the file's reader.
TEST(ReadNumberField, ReadsAsTheSettingsFileReads) {
    for (const test::NumberText& c : test::numberTexts()) {
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        double target = kKept;
        EXPECT_EQ(readNumberField(c.text, target), c.found);
        EXPECT_TRUE(test::sameNumber(target, c.found ? c.value : kKept)) << target;
    }
}

// The view ends after "123" while more digits follow in the same buffer, so a reader that ran on
// to the terminating null would give 123456.
TEST(ReadNumberField, StopsAtTheEndOfTheGivenText) {
    const std::string field = "123456";
    double target = kKept;
    EXPECT_TRUE(readNumberField(std::string_view(field).substr(0, 3), target));
    EXPECT_EQ(target, 123);
}

struct FormatCase {
    double value;
    const char* text;
};

TEST(FormatNumber, PrintsSixSignificantDigits) {
    const FormatCase cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333"},
        {2.0 / 3, "0.666667"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {999999.5, "1e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e100, "1e+100"},
        {-4.123456789, "-4.12346"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

// The digits beyond the sixth are lost for good: reading "-4.12346" gives the double of that
// literal, not the value that was printed.
TEST(FormatNumber, ReadsBackAsTheRoundedValue) {
    double target = 0;
    ASSERT_TRUE(readNumberField(formatNumber(-4.123456789), target));
    EXPECT_EQ(target, -4.12346);
}

// Large values are written without an exponent, so 3e9 + 0.75 gives "3000000000", also beyond the
// range of a 32-bit int. Truncating -0.5 gives a negative zero, which must still show as "0"
// without a sign.
TEST(FormatDivisions, ShowsTheCountTruncatedTowardZero) {
    const FormatCase cases[] = {
        {10, "10"},
        {12.7, "12"},
        {7.5, "7"},
        {-3.9, "-3"},
        {-0.5, "0"},
        {0, "0"},
        {2147483647, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483648.0, "2147483648"},
        {3e9 + 0.75, "3000000000"},
        {-5e10, "-50000000000"},
        {1e20, "100000000000000000000"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatDivisions(c.value), c.text) << c.value;
}

TEST(FormatDivisions, WritesTheLargestDoubleInFullAndNotANumberAsNan) {
    const double largest = std::numeric_limits<double>::max();
    const std::string text = formatDivisions(largest);
    // The largest double is about 1.8e308, which takes 309 digits before the decimal point.
    EXPECT_EQ(text.size(), 309u);
    double back = 0;
    ASSERT_TRUE(readNumberField(text, back));
    EXPECT_EQ(back, largest);
    EXPECT_EQ(formatDivisions(std::nan("")), "nan");
}

}  // namespace
