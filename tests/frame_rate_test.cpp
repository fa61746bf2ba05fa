// Frame rates as people write them, kept exact as fractions.

#include "io/frame_rate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zrt;

namespace {

// Each text goes through frameRateFromText and must give the fraction beside it or no rate.
// Neighbouring rows pin the limits: 1000 passes but 2001/2, which is 1000.5, does not, and 1/600
// passes but 1/601 does not.
TEST(FrameRateTest, TextsAndTheirFractions) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<FrameRate> rate;
    };
    // Some decimals stand for a nearby fraction over 1001: 29.97 must give 30000/1001, about
    // 29.97003, and not 2997/100, while 12.5 is taken literally as 25/2.
    const Case cases[] = {
        {"30", FrameRate(30, 1)},
        {"1000", FrameRate(1000, 1)},
        {"29.97", FrameRate(30000, 1001)},
        {"23.976", FrameRate(24000, 1001)},
        {"59.94", FrameRate(60000, 1001)},
        {"30000/1001", FrameRate(30000, 1001)},
        {"60/2", FrameRate(30, 1)},
        {"12.5", FrameRate(25, 2)},
        {"30.0", FrameRate(30, 1)},
        {".5", FrameRate(1, 2)},
        {"0", std::nullopt},
        {"1001", std::nullopt},
        {"2001/2", std::nullopt},
        {"-30", std::nullopt},
        {"30/0", std::nullopt},
        {"30/", std::nullopt},
        {"/2", std::nullopt},
        {"29.", std::nullopt},
        {"1.2345678", std::nullopt},
        {"30fps", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // The product of a count near the end of 64 bits with the limit would overflow.
        {"1/9000000000000000000", std::nullopt},
        {"9000000000000000000/9000000000000000", FrameRate(1000, 1)},
        {"9000000000000000000/8999999999999999", std::nullopt},
        {"1/600", FrameRate(1, 600)},
        {"1/601", std::nullopt},
        {".001", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FrameRate> rate = frameRateFromText(c.text);
        // A mismatch ends the whole test here, so c.rate is known to hold a value wherever it is
        // dereferenced below.
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_EQ(*rate, *c.rate);
        }
    }
}

}  // namespace
