/*
 * Checks the arithmetic that divides a parameter's range into steps and sweep frames, finds the
 * step nearest a value, and plays the steps back and forth. ParameterPlay takes the parameter at
 * start() and again at each advance(), so the range may change during play. Results that must hit
 * an end of the range are compared exactly.
 */
#include "plot/plot_parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace zrt;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The value starts at from, so play begins at step 0 unless a test sets another value.
PlotParameter range(double from, double to, double steps) {
    return {true, from, to, steps, from};
}

TEST(PlotParameter, StepCounts) {
    // A step count is a double cut down to a whole number: 7.9 gives 7 and 0.99 gives 0. Negative,
    // NaN and infinite counts give 0, while a huge finite one is held at the limit.
    struct Case {
        double steps;
        int64_t count;
    } cases[] = {
        {10, 10},  {1, 1},     {7.9, 7},    {0.99, 0}, {0, 0},
        {-3, 0},   {kNaN, 0},  {kInf, 0},   {-kInf, 0},
        {1e12, kParameterStepLimit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parameterStepCount(range(0, 1, c.steps)), c.count) << c.steps;
    }
}

TEST(PlotParameter, StepValuesRunFromTheStartToTheEndExactly) {
    const PlotParameter t = range(-0.3, 0.7, 10);
    EXPECT_EQ(parameterStepValue(t, 0), -0.3);
    EXPECT_DOUBLE_EQ(parameterStepValue(t, 5), 0.2);
    EXPECT_EQ(parameterStepValue(t, 10), 0.7);
    EXPECT_EQ(parameterStepValue(range(2, -2, 4), 1), 1);
    // Without steps there is only the start.
    EXPECT_EQ(parameterStepValue(range(2, 5, 0), 0), 2);
}

// Ends of opposite signs whose span is no number still give steps within the range.
TEST(PlotParameter, StepsOfARangeWiderThanANumberStayWithinIt) {
    const PlotParameter t = range(1e308, -1e308, 4);
    // The span of -2e308 overflows a double, yet a quarter of the way must still give 5e307.
    EXPECT_EQ(parameterStepValue(t, 0), 1e308);
    EXPECT_EQ(parameterStepValue(t, 1), 5e307);
    EXPECT_EQ(parameterStepValue(t, 2), 0);
    EXPECT_EQ(parameterStepValue(t, 4), -1e308);
    EXPECT_EQ(parameterSweepValue(t, 1, 3), 0);
    EXPECT_EQ(parameterSweepValue(t, 2, 3), -1e308);
}

TEST(PlotParameter, NearestStepOfAValue) {
    // 0.54 lies at 5.4 steps and goes to 5; on the falling range, -0.5 is three steps of 0.5 below
    // 1. Values outside go to the nearer end, and NaN, an empty or infinite range, or no steps
    // give 0.
    struct Case {
        PlotParameter t;
        double value;
        int64_t step;
    } cases[] = {
        {range(0, 1, 10), 0.5, 5},    {range(0, 1, 10), 0.54, 5}, {range(0, 1, 10), 0.56, 6},
        {range(0, 1, 10), -4, 0},     {range(0, 1, 10), 9, 10},   {range(0, 1, 10), kNaN, 0},
        {range(1, -1, 4), -0.5, 3},   {range(3, 3, 8), 3, 0},     {range(0, 1, 0), 1, 0},
        {range(0, kInf, 8), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parameterStepNear(c.t, c.value), c.step)
            << c.t.from << ".." << c.t.to << "/" << c.t.steps << " at " << c.value;
    }
}

TEST(PlotParameter, SweepFramesRunFromTheStartToTheEnd) {
    const PlotParameter t = range(0, 1, 3);
    std::vector<double> values;
    // Frames ignore the parameter's own three steps: five frames leave four gaps of 0.25.
    for (int i = 0; i < 5; ++i) values.push_back(parameterSweepValue(t, i, 5));
    EXPECT_EQ(values, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(parameterSweepValue(t, 0, 1), 0);
    EXPECT_EQ(parameterSweepValue(range(0.1, 0.3, 3), 2, 3), 0.3);
}

// The starting value is not recorded, only what each advance returns. The parameter is const here,
// so the position is kept in play.
std::vector<double> played(const PlotParameter& t, int steps) {
    ParameterPlay play;
    play.start(t);
    std::vector<double> values;
    for (int i = 0; i < steps; ++i) values.push_back(play.advance(t));
    return values;
}

TEST(PlotParameter, PlayRunsToTheEndAndBack) {
    PlotParameter t = range(0, 2, 4);
    EXPECT_EQ(played(t, 10), (std::vector<double>{0.5, 1, 1.5, 2, 1.5, 1, 0.5, 0, 0.5, 1}));
    // 1.4 is 2.8 steps of 0.5, so play starts at step 3 and first returns step 4, which is 2.
    t.value = 1.4;  // starts from the nearest step
    EXPECT_EQ(played(t, 4), (std::vector<double>{2, 1.5, 1, 0.5}));
    t.value = 2;  // at the end it turns at once
    EXPECT_EQ(played(t, 3), (std::vector<double>{1.5, 1, 0.5}));
    EXPECT_EQ(played(range(5, 6, 1), 4), (std::vector<double>{6, 5, 6, 5}));
    EXPECT_EQ(played(range(5, 6, 0), 2), (std::vector<double>{5, 5}));
}

TEST(PlotParameter, PlayTurnsAtARangeMadeShorterWhilePlaying) {
    PlotParameter t = range(0, 10, 10);
    ParameterPlay play;
    play.start(t);
    // Play now stands at 8, beyond the new end of 5. The next advance counts from that end and
    // turns, giving 4 and then 3.
    for (int i = 0; i < 8; ++i) play.advance(t);
    t.steps = 5;
    t.to = 5;
    EXPECT_EQ(play.advance(t), 4);
    EXPECT_EQ(play.advance(t), 3);
}

}  // namespace
