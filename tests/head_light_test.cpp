// The head light's brightness: ambient plus two-sided diffuse by the angle to the eye, in the
// fitted cube, and the half light of points without a normal.

#include "plot/head_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrt;

namespace {

MeshPoint at(double x, double y, double z) {
    return {x, y, z, 1, 0, 0};
}

constexpr double kFront = kAmbientLight + kDiffuseLight;
constexpr double kHalf = kAmbientLight + kDiffuseLight / 2;

// A cell of the plane z = 0 at the middle of the default box; its normal is the z axis.
const MeshPoint kPoint = at(0, 0, 0), kAcross = at(0.01, 0, 0), kAlong = at(0, 0.01, 0);

TEST(HeadLight, BrightnessFollowsTheAngleToTheEyeOnEitherFace) {
    struct Case {
        double degrees;  // between the plane's normal and the way to the eye
        double brightness;
    };
    const Case cases[] = {
        {0, kFront},
        {60, kAmbientLight + kDiffuseLight * 0.5},
        {90, kAmbientLight},  // seen edge-on
        {120, kAmbientLight + kDiffuseLight * 0.5},
        {180, kFront},  // the other face, seen front-on
    };
    for (const Case& c : cases) {
        const double r = c.degrees * M_PI / 180;
        const double eye[3] = {4 * std::sin(r), 0, 4 * std::cos(r)};
        const HeadLight light(ViewBox{}, eye);
        EXPECT_NEAR(light.brightness(kPoint, kAcross, kAlong), c.brightness, 1e-12) << c.degrees;
        // The neighbours the other way round span the opposite normal.
        EXPECT_NEAR(light.brightness(kPoint, kAlong, kAcross), c.brightness, 1e-12) << c.degrees;
    }
}

TEST(HeadLight, TheAngleIsTakenInTheFittedCube) {
    // z = x / 10 rises at 45 degrees once x's range of 20 and z's of 2 are each one unit.
    ViewBox box;
    box.xMin = -10, box.xMax = 10;
    const double above[3] = {0, 0, 5};
    const HeadLight light(box, above);
    EXPECT_NEAR(light.brightness(at(0, 0, 0), at(1, 0, 0.1), at(0, 0.1, 0)),
                kAmbientLight + kDiffuseLight * std::sqrt(0.5), 1e-12);
    // The way to the eye is from the point, not from the middle of the box.
    const double side[3] = {0.5, 0, 0};
    EXPECT_NEAR(HeadLight(ViewBox{}, side).brightness(at(1, 0, 0), at(1, 0.1, 0), at(1, 0, 0.1)),
                kFront, 1e-12);
}

TEST(HeadLight, PointsWithoutANormalTakeHalfTheDiffuseLight) {
    const double eye[3] = {2, -4, 4};
    const HeadLight light(ViewBox{}, eye);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        MeshPoint point, across, along;
    };
    const Case cases[] = {
        {"the pole of a sphere", kPoint, kPoint, kAlong},
        {"a cell along a line", kPoint, at(0.01, 0, 0), at(0.02, 0, 0)},
        {"rounding at a pole", kPoint, at(1e-16, 0, 0), at(0, 1e-16, 0)},
        {"a non-number", at(nan, 0, 0), kAcross, kAlong},
        {"an infinity", kPoint, at(inf, 0, 0), kAlong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(light.brightness(c.point, c.across, c.along), kHalf) << c.name;
    // A small cell still has its normal.
    const double above[3] = {0, 0, 4};
    EXPECT_NEAR(HeadLight(ViewBox{}, above).brightness(kPoint, at(1e-7, 0, 0), at(0, 1e-7, 0)),
                kFront, 1e-12);
    // With the eye on the point the way to it has no direction; the point is lit front-on.
    const double onThePoint[3] = {0, 0, 0};
    EXPECT_EQ(HeadLight(ViewBox{}, onThePoint).brightness(kPoint, kAcross, kAlong), kFront);
}

}  // namespace
