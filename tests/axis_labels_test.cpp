// The axes' numbers and names as a picture lays them out: one form of number per axis, and no
// two numbers of different axes run together where their edges meet, from any camera onto any
// shape of box.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <string>

#include "render/axes.h"
#include "render/scene.h"
#include "render/view_projection.h"
#include "tests/support/qt_environment.h"

using namespace zrt;

namespace {

const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

struct Picture {
    int width, height;
};

// The labels of the box seen from eye in a picture, laid out in the font pictures take.
LabelLayout layOut(const ViewBox& box, const double eye[3], const Picture& picture,
                   const QFontMetricsF& metrics) {
    PlotModel model;
    model.box = box;
    for (int i = 0; i < 3; ++i) model.camera.eye[i] = eye[i];
    model.camera.aspect = aspectOf(picture.width, picture.height);
    double rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    buildViewRotation(model.camera.eye, rotation);
    const ViewProjection projection(model, picture.width, picture.height, rotation);
    AxisMarks marks;
    markAxes(model.box, model.camera.eye, projection, marks);
    return layoutSceneLabels(marks.labels, metrics, QRectF(0, 0, picture.width, picture.height));
}

// The digits after the point of a number as written, whatever its sign is written with.
int decimalsOf(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}

// How far apart two cells stand: the larger of the gaps across and up or down, 0 where they
// overlap.
double apart(const QRectF& a, const QRectF& b) {
    const double across = std::max({a.left() - b.right(), b.left() - a.right(), 0.0});
    const double upDown = std::max({a.top() - b.bottom(), b.top() - a.bottom(), 0.0});
    return std::max(across, upDown);
}

TEST(AxisLabels, NumbersOfTwoAxesNeverRunTogetherAndEachAxisHasOneForm) {
    const double eyes[][3] = {
        {2, -4, 4},     // the start
        {4, 2, 4},      // a camera line that could not be read
        {-3, -3, 1},    // low, from the other side
        {0.5, -6, 0.3}, // nearly level with the box
        {5, 5, -3},     // from below
        {0.01, 0.02, 6},  // from straight above
        {-6, 1, 2},
        {1.5, 1.5, 1.8},  // near, the box filling much of the picture
    };
    const ViewBox boxes[] = {
        ViewBox{},                              // the unit cube's -1 to 1
        ViewBox{-10, 10, -1, 1, -1, 1},         // wide in x
        ViewBox{0, 1, 0, 1, 0, 100},            // tall in z, of longer numbers
        ViewBox{-1, 1, -1, 1, -0.01, 0.01},     // flat, of more decimals
        ViewBox{1000, 1500, -3.2, 3.2, -250, 0},
    };
    const Picture pictures[] = {{320, 240}, {640, 480}, {1280, 960}, {900, 300}};
    for (const Picture& picture : pictures) {
        const QFontMetricsF metrics{pictureLabelFont(QFont(), picture.height)};
        const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
        const QRectF frame(0, 0, picture.width, picture.height);
        for (const auto& eye : eyes) {
            for (const ViewBox& box : boxes) {
                SCOPED_TRACE(testing::Message()
                             << picture.width << "x" << picture.height << " eye " << eye[0] << ","
                             << eye[1] << "," << eye[2] << " box x " << box.xMin << "~"
                             << box.xMax << " z " << box.zMin << "~" << box.zMax);
                const LabelLayout layout = layOut(box, eye, picture, metrics);
                int decimals[3] = {-1, -1, -1};
                int numbers = 0;
                for (const PlacedLabel& a : layout.all()) {
                    if (a.name) continue;
                    ++numbers;
                    EXPECT_TRUE(frame.contains(a.cell)) << a.text.toStdString();
                    if (decimals[a.axis] < 0) decimals[a.axis] = decimalsOf(a.text);
                    EXPECT_EQ(decimalsOf(a.text), decimals[a.axis])
                        << "axis " << a.axis << ": " << a.text.toStdString();
                    for (const PlacedLabel& b : layout.all()) {
                        if (b.name || b.axis <= a.axis) continue;
                        EXPECT_GE(apart(a.cell, b.cell), digit)
                            << a.text.toStdString() << " of axis " << a.axis << " and "
                            << b.text.toStdString() << " of axis " << b.axis;
                    }
                }
                // Leaving numbers out at the corners leaves the rest.
                EXPECT_GE(numbers, 6);
            }
        }
    }
}

TEST(AxisLabels, NegativeNumbersTakeTheMinusSignWhereTheFontHasIt) {
    const QFontMetricsF metrics{pictureLabelFont(QFont(), 480)};
    const bool minus = metrics.inFontUcs4(kMinusSign);
    const struct {
        const char* written;
        const char* shown;
    } cases[] = {{"-1.0", "\u22121.0"}, {"0.0", "0.0"}, {"-0.25", "\u22120.25"}, {"3e-07", "3e\u221207"}};
    for (const auto& c : cases) {
        EXPECT_EQ(readableNumber(c.written, metrics).toStdString(), minus ? c.shown : c.written)
            << c.written;
    }
}

TEST(AxisLabels, TextGrowsWithThePicture) {
    const struct {
        int height;
        int pixels;
    } cases[] = {{480, 14}, {960, 28}, {1080, 32}, {240, 9}, {100, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(pictureLabelFont(QFont(), c.height).pixelSize(), c.pixels) << c.height;
}

}  // namespace
