/*
 * Checks scanNumber against a shared table of texts for its result, value and consumed length, and
 * then against a view that ends in the middle of a number.
 */
#include "io/scan_number.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/number_texts.h"

using namespace zrt;

namespace {

// Preset in the outputs, so that a failed scan that still writes to them is noticed.
constexpr double kKept = -12345.25;
constexpr std::size_t kKeptLength = 99;

TEST(ScanNumber, ReadsAsPercentLgInput) {
    for (const test::NumberText& c : test::numberTexts()) {
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        double value = kKept;
        std::size_t length = kKeptLength;
        ASSERT_EQ(scanNumber(c.text, value, length), c.found);
        if (c.found) {
            EXPECT_TRUE(test::sameNumber(value, c.value)) << value;
            EXPECT_EQ(length, c.length);
        } else {
            EXPECT_EQ(value, kKept);
            EXPECT_EQ(length, kKeptLength);
        }
    }
}

TEST(ScanNumber, StopsAtTheEndOfTheView) {
    // A 4 follows the cut in memory; the view's length must end the scan.
    const std::string_view text = "123456";
    double value = 0;
    std::size_t length = 0;
    ASSERT_TRUE(scanNumber(text.substr(0, 3), value, length));
    EXPECT_EQ(value, 123);
    EXPECT_EQ(length, 3u);
}

}  // namespace
