/*
 * Checks the 3-vector and 3x3-matrix helpers against known results. Cross products and lengths of
 * small whole numbers are compared exactly; normalised vectors and inverses, which involve
 * division, get a tolerance. invert3x3 reports success through its return value, and its two tests
 * approach the determinant limit from both sides.
 */
#include "plot/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrt;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Cross3, Table) {
    struct Case {
        double a[3], b[3], expected[3];
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{2, 4, 6}, {1, 2, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        double out[3];
        cross3(c.a, c.b, out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i], c.expected[i])
                << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << ") x (" << c.b[0] << ","
                << c.b[1] << "," << c.b[2] << ") component " << i;
        }
    }
}

TEST(Length3, Table) {
    struct Case {
        double a[3], expected;
    };
    const Case cases[] = {{{3, 4, 0}, 5}, {{1, 2, 2}, 3}, {{0, -3, -4}, 5}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) EXPECT_EQ(length3(c.a), c.expected) << c.a[0] << c.a[1] << c.a[2];
}

TEST(Normalize3, ScalesToUnitLength) {
    double a[3] = {3, 0, -4};
    normalize3(a);
    // 3/5 has no exact double, so these checks allow a few units in the last place.
    EXPECT_DOUBLE_EQ(a[0], 0.6);
    EXPECT_DOUBLE_EQ(a[1], 0);
    EXPECT_DOUBLE_EQ(a[2], -0.8);
}

TEST(Normalize3, ZeroVectorGivesNonNumbers) {
    double a[3] = {0, 0, 0};
    normalize3(a);
    // A NaN is unequal even to itself, so isnan has to test for it.
    for (double c : a) EXPECT_TRUE(std::isnan(c));
}

TEST(Invert3x3, Inverses) {
    struct Case {
        const char* name;
        double m[9], expected[9];
    };
    // The general matrix has determinant -24 + 40 - 15 = 1, so its inverse is its adjugate and
    // stays in whole numbers.
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"diagonal", {2, 0, 0, 0, 4, 0, 0, 0, -8}, {0.5, 0, 0, 0, 0.25, 0, 0, 0, -0.125}},
        // Not symmetric, so a transposed cofactor shows.
        {"general", {1, 2, 3, 0, 1, 4, 5, 6, 0}, {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
        {"negative det", {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"rotation", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {"det just above the limit",
         {0.1, 0, 0, 0, 0.1, 0, 0, 0, 0.1001},
         {10, 0, 0, 0, 10, 0, 0, 0, 1 / 0.1001}},
    };
    for (const Case& c : cases) {
        double out[9];
        // A failed inversion would leave out uninitialised, so the test must stop here before
        // reading it.
        ASSERT_TRUE(invert3x3(c.m, out)) << c.name;
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-12) << c.name << " " << i;
    }
}

TEST(Invert3x3, FailureLeavesOutUntouched) {
    struct Case {
        const char* name;
        double m[9];
    };
    // The diagonal products 0.001001 above and 0.000999 here enclose the limit. The negative row
    // shows that the size of the determinant counts, not its sign.
    const Case cases[] = {
        {"singular", {1, 2, 3, 2, 4, 6, 0, 0, 1}},
        {"det below the limit", {0.1, 0, 0, 0, 0.1, 0, 0, 0, 0.0999}},
        {"negative det below the limit", {-0.1, 0, 0, 0, 0.1, 0, 0, 0, 0.0999}},
        {"non-number", {kNaN, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The sevens are a marker: a partial write before the failure is noticed would replace
        // some of them.
        double out[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(invert3x3(c.m, out)) << c.name;
        for (double v : out) EXPECT_EQ(v, 7) << c.name;
    }
}

}  // namespace
