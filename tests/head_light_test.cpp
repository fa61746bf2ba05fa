// The head light's brightness: ambient plus two-sided diffuse by the angle to the eye, in the
// fitted cube, and the half light of points without a normal.

#include "plot/head_light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/colour_maps.h"

using namespace zrt;

namespace {

constexpr double kFront = kAmbientLight + kDiffuseLight;
constexpr double kHalf = kAmbientLight + kDiffuseLight / 2;

// A point of the plane z = 0 at the middle of the default box, and the plane's normals.
constexpr float kPoint[3] = {0, 0, 0};
constexpr float kUp[3] = {0, 0, 1};
constexpr float kDown[3] = {0, 0, -1};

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
        EXPECT_NEAR(light.brightness(kPoint, kUp), c.brightness, 1e-7) << c.degrees;
        EXPECT_NEAR(light.brightness(kPoint, kDown), c.brightness, 1e-7) << c.degrees;
    }
}

TEST(HeadLight, TheAngleIsTakenInTheFittedCube) {
    // z = x / 10 rises at 45 degrees once x's range of 20 and z's of 2 are each one unit.
    ViewBox box;
    box.xMin = -10, box.xMax = 10;
    const double above[3] = {0, 0, 5};
    const float rising[3] = {-0.1f, 0, 1};
    EXPECT_NEAR(HeadLight(box, above).brightness(kPoint, rising),
                kAmbientLight + kDiffuseLight * std::sqrt(0.5), 1e-7);
    // The way to the eye is from the point, not from the middle of the box.
    const double side[3] = {0.5, 0, 0.5};
    const float right[3] = {1, 0, 0};
    EXPECT_NEAR(HeadLight(ViewBox{}, side).brightness(right, kUp), kFront, 1e-7);
}

TEST(HeadLight, PointsWithoutANormalTakeHalfTheDiffuseLight) {
    const double eye[3] = {2, -4, 4};
    const HeadLight light(ViewBox{}, eye);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float normal[3];
    };
    const Case cases[] = {
        {"no length", {0, 0, 0}},
        {"a non-number", {nan, 0, 1}},
        {"an infinity", {0, inf, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(light.brightness(kPoint, c.normal), kHalf) << c.name;
    // A short normal is still one.
    const double above[3] = {0, 0, 4};
    const float tiny[3] = {0, 0, 1e-30f};
    EXPECT_NEAR(HeadLight(ViewBox{}, above).brightness(kPoint, tiny), kFront, 1e-7);
    // With the eye on the point the way to it has no direction; the point is lit front-on.
    const double onThePoint[3] = {0, 0, 0};
    EXPECT_EQ(HeadLight(ViewBox{}, onThePoint).brightness(kPoint, kUp), kFront);
}

// Hue and saturation as a colour picker shows them (HSV), saturation 0 for black.
struct HueSaturation {
    double hue, saturation;
};
HueSaturation hueSaturationOf(const float c[3]) {
    const double high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
    if (!(high > low)) return {0, 0};
    double hue = 0;
    if (high == c[0]) hue = std::fmod((c[1] - c[2]) / (high - low) + 6, 6);
    else if (high == c[1]) hue = (c[2] - c[0]) / (high - low) + 2;
    else hue = (c[0] - c[1]) / (high - low) + 4;
    return {hue * 60, (high - low) / high};
}

// Shading darkens a colour and the highlight brightens it, both without taking its hue or its
// saturation: a lit colour map still reads as its map.
TEST(HeadLight, ShadingKeepsAColoursHueAndSaturation) {
    std::vector<Rgb> colours = {{1, 0, 0}, {0.2, 0.4, 0.9}, {0.5, 0.5, 0.1}, {0.05, 0.02, 0.3}};
    for (const ColourMapName map : {ColourMapName::Viridis, ColourMapName::Coolwarm})
        for (const double at : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) colours.push_back(colourMapAt(map, at));
    for (const double degrees : {0.0, 10.0, 30.0, 60.0, 89.0}) {
        const double r = degrees * M_PI / 180;
        const double eye[3] = {4 * std::sin(r), 0, 4 * std::cos(r)};
        const HeadLight light(ViewBox{}, eye);
        for (const Rgb& rgb : colours) {
            const float colour[3] = {static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                                     static_cast<float>(rgb.blue)};
            float lit[3];
            light.shade(kPoint, kUp, colour, lit);
            const HueSaturation before = hueSaturationOf(colour), after = hueSaturationOf(lit);
            SCOPED_TRACE(testing::Message() << degrees << " degrees, colour " << rgb.red << ","
                                            << rgb.green << "," << rgb.blue);
            // Only the highlight's little white takes any saturation, and only front-on.
            EXPECT_GE(after.saturation, before.saturation * (1 - kWhiteHighlight) - 1e-5);
            const double hueGap = std::fabs(after.hue - before.hue);
            EXPECT_LT(std::min(hueGap, 360 - hueGap), 0.5);
            EXPECT_LE(std::max({lit[0], lit[1], lit[2]}), 1.0f);
        }
    }
}

}  // namespace
