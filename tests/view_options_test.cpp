// The view preferences drawn headless: the head light on the faces, multisampled edges and the
// axes, each checked in pictures against what the light, the samples and the ticks must give.

#include "render/view_options.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "io/settings_file.h"
#include "plot/colour_maps.h"
#include "plot/head_light.h"
#include "render/axes.h"
#include "render/background.h"
#include "render/headless_context.h"
#include "render/colour_bar.h"
#include "render/grid_lines.h"
#include "render/headless_target.h"
#include "render/picture_font.h"
#include "render/scene.h"
#include "tests/support/model_setup.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/scene_frame.h"

using namespace zrt;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

void setGraph(PlotModel& model, const char* x, const char* y, const char* z) {
    copyText(model.graphs[0].xText, kSurfaceTextCapacity, x);
    copyText(model.graphs[0].yText, kSurfaceTextCapacity, y);
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, z);
}

void setEye(PlotModel& model, double x, double y, double z) {
    model.camera.eye[0] = x;
    model.camera.eye[1] = y;
    model.camera.eye[2] = z;
}

// The saddle in plain red, as a new user first draws it.
PlotModel redSaddle() {
    PlotModel model;
    setGraph(model, "u", "v", "u*u-v*v");
    model.graphs[0].uMin = model.graphs[0].vMin = -1;
    model.graphs[0].uDivisions = model.graphs[0].vDivisions = 40;
    return model;
}

// Keeps the labels the pass hands over, then paints them as the headless target does.
class LabelTarget : public HeadlessTarget {
  public:
    using HeadlessTarget::HeadlessTarget;
    void drawLabels(const SceneLabels& given) override {
        labels = given;
        HeadlessTarget::drawLabels(given);
    }
    SceneLabels labels;
};

// The font the headless target paints the labels of the test's pictures in.
QFont labelFont() {
    return pictureLabelFont(pictureFont(), kHeight);
}

// Whether picture shows text in the labels' font, white over plain, as that font draws it alone
// on black, with its middle at most a gap and half the text's width and height from at, where a
// label of at stands: every pixel that its glyphs cover most (three quarters of the most any
// pixel has, or more) is brighter than plain there. The glyphs stand at other fractions of a
// pixel in the picture, so such a pixel may be covered by half as much only.
bool showsTextBeside(const QImage& picture, const QImage& plain, const QString& text, QPoint at) {
    const QFontMetrics metrics(labelFont());
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    constexpr int kMargin = 2;
    QImage alone(size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
    alone.fill(Qt::black);
    {
        QPainter painter(&alone);
        painter.setFont(labelFont());
        painter.setPen(Qt::white);
        painter.drawText(kMargin, kMargin + metrics.ascent(), text);
    }
    int most = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) most = std::max(most, qGray(alone.pixel(x, y)));
    std::vector<QPoint> whole;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (qGray(alone.pixel(x, y)) >= most * 3 / 4) whole.emplace_back(x, y);
    EXPECT_FALSE(whole.empty()) << text.toStdString();
    if (whole.empty()) return false;
    constexpr int kGap = 4;
    const int reach = kGap + (size.width() + size.height()) / 2;
    const QPoint middle(alone.width() / 2, alone.height() / 2);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint origin = at + QPoint(dx, dy) - middle;
            const bool shown = std::all_of(whole.begin(), whole.end(), [&](QPoint glyph) {
                const QPoint q = origin + glyph;
                return picture.rect().contains(q) &&
                       qGray(picture.pixel(q)) >= qGray(plain.pixel(q)) + 40;
            });
            if (shown) return true;
        }
    return false;
}

// Where a point of the fitted cube lands for a camera at eye that looks at the origin with z up
// and a perspective of fovY; found apart from the pass's own matrices.
QPointF project(const double eye[3], double fovY, const double p[3]) {
    const double distance = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    const double forward[3] = {-eye[0] / distance, -eye[1] / distance, -eye[2] / distance};
    const double sideLength = std::hypot(forward[0], forward[1]);
    const double side[3] = {forward[1] / sideLength, -forward[0] / sideLength, 0};
    const double up[3] = {side[1] * forward[2] - side[2] * forward[1],
                          side[2] * forward[0] - side[0] * forward[2],
                          side[0] * forward[1] - side[1] * forward[0]};
    const double q[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    const double cx = side[0] * q[0] + side[1] * q[1] + side[2] * q[2];
    const double cy = up[0] * q[0] + up[1] * q[1] + up[2] * q[2];
    const double depth = forward[0] * q[0] + forward[1] * q[1] + forward[2] * q[2];
    const double f = 1 / std::tan(fovY * M_PI / 360);
    const double aspect = static_cast<double>(kWidth) / kHeight;
    return {(f / aspect * cx / depth + 1) / 2 * kWidth, (1 - f * cy / depth) / 2 * kHeight};
}

int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Pixels of a grey strictly between black and white: none where every line is one pixel of
// plain white on black.
int greys(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0 && qRed(c) < 255;
        }
    return n;
}

class ViewOptionsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        m_context = HeadlessContext::create(kWidth, kHeight, error);
        ASSERT_NE(m_context, nullptr) << error;
    }
    static void TearDownTestSuite() { m_context.reset(); }

    QImage render(PlotModel& model, const ViewOptions& options,
                  HeadlessContext* context = nullptr) {
        if (!context) context = m_context.get();
        context->prepare(model.camera);
        HeadlessTarget target(*context);
        EXPECT_EQ(drawView(model, target, options), SceneResult::Drawn);
        return target.image();
    }

    SceneResult drawView(PlotModel& model, SceneTarget& target, const ViewOptions& options) {
        const CompiledPlot graphs = compilePlot(model);
        const SceneReport report = m_renderer.drawView(model, graphs, target, options, false);
        applyWalkEffects(model, report.effects, m_prompts);
        return report.result;
    }

    static std::unique_ptr<HeadlessContext> m_context;
    SceneRenderer m_renderer;
    RecordingPrompts m_prompts;
};

std::unique_ptr<HeadlessContext> ViewOptionsTest::m_context;

const ViewOptions kLit{.lighting = true};

TEST_F(ViewOptionsTest, LightingShowsTheShapeOfASurfaceInOneColour) {
    PlotModel model = redSaddle();
    const QImage plain = render(model, {});
    const QImage lit = render(model, kLit);
    // Unlit, every face is the one red; lit, neighbouring faces differ by their angle.
    std::set<int> plainReds, litReds;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = plain.pixel(x, y), l = lit.pixel(x, y);
            if (qGreen(p) == 0 && qRed(p) > 0) plainReds.insert(qRed(p));
            if (qGreen(l) == 0 && qBlue(l) == 0 && qRed(l) > 0) litReds.insert(qRed(l));
        }
    EXPECT_EQ(plainReds, std::set<int>{255});
    EXPECT_GT(litReds.size(), 60u);
    EXPECT_GE(*litReds.begin(), static_cast<int>(kAmbientLight * 255) - 1);
    // The box stays white.
    EXPECT_EQ(greys(lit), 0);
}

// The colours of the expressions stay what they were in the mean: the light takes at most a fifth
// of their chroma (max - min of a pixel), where a lamp of little ambient light took two fifths.
TEST_F(ViewOptionsTest, LightingKeepsTheSurfacesColours) {
    auto model = std::make_unique<PlotModel>();
    RecordingPrompts prompts;
    ASSERT_EQ(readSettingsFile(*model, ZRT_SOURCE_DIR "/examples/torus.zrt", prompts),
              ReadResult::Read);
    const auto chroma = [](const QImage& image) {
        double sum = 0;
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
                const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
                if (high == low) continue;  // the background and the box
                sum += high - low;
                ++n;
            }
        return sum / n;
    };
    const double plain = chroma(render(*model, {}));
    const double lit = chroma(render(*model, kLit));
    EXPECT_GT(lit, 0.8 * plain);
    EXPECT_LT(lit, plain);
}

// A lit colour map keeps its saturation (HSV's, pixel by pixel where the surface is) in the mean
// and in its palest pixels, so that its value can still be read off where the highlight is.
TEST_F(ViewOptionsTest, ALitColourMapKeepsItsSaturation) {
    PlotModel model = redSaddle();
    model.graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
    const QImage plain = render(model, {});
    const QImage lit = render(model, kLit);
    const auto saturation = [](QRgb c) {
        const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
        return high > 0 ? static_cast<double>(high - low) / high : 0.0;
    };
    std::vector<double> plainSaturations, litSaturations;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The surface, not the box's white nor the black background.
            if (saturation(plain.pixel(x, y)) < 0.1) continue;
            plainSaturations.push_back(saturation(plain.pixel(x, y)));
            litSaturations.push_back(saturation(lit.pixel(x, y)));
        }
    ASSERT_GT(plainSaturations.size(), 4000u);
    const auto mean = [](const std::vector<double>& values, std::size_t count) {
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += values[i];
        return sum / static_cast<double>(count);
    };
    const std::size_t all = plainSaturations.size();
    EXPECT_GE(mean(litSaturations, all), 0.97 * mean(plainSaturations, all));
    std::sort(plainSaturations.begin(), plainSaturations.end());
    std::sort(litSaturations.begin(), litSaturations.end());
    const std::size_t palest = all / 20;
    EXPECT_GE(mean(litSaturations, palest), 0.9 * mean(plainSaturations, palest));
}

// The walk hands rows out of two rows or out of a ring of bands; the lit strips read the same
// neighbours from either.
TEST_F(ViewOptionsTest, LitPicturesAreTheSameOnAnyNumberOfThreads) {
    PlotModel model = redSaddle();
    model.graphs[0].uDivisions = 300;
    model.graphs[0].autoColor = true;
    const auto drawOn = [&](int threads) {
        SceneRenderer renderer(threads);
        m_context->prepare(model.camera);
        HeadlessTarget target(*m_context);
        EXPECT_EQ(renderer.drawView(model, compilePlot(model), target, kLit, false).result,
                  SceneResult::Drawn);
        return target.image();
    };
    const QImage alone = drawOn(1);
    EXPECT_NE(alone, render(model, {}));
    EXPECT_EQ(drawOn(4), alone);
}

TEST_F(ViewOptionsTest, AFaceIsDarkerTheMoreEdgeOnItIsSeen) {
    // The square x = 0 through the origin, which the middle of the picture shows.
    PlotModel model;
    setGraph(model, "0", "u*2-1", "v*2-1");
    struct Case {
        double degrees;  // between the square's normal and the way to the eye
        int red;
        int green;  // the highlight's, seen front-on
    };
    // Red has no brighter red: front-on the highlight shows only as its little white.
    const int white = static_cast<int>(std::lround(255 * kWhiteHighlight));
    const Case cases[] = {{0, 255, white}, {60, 198, 0}, {80, 160, 0}, {180, 255, white}};
    for (const Case& c : cases) {
        const double r = c.degrees * M_PI / 180;
        setEye(model, 5 * std::cos(r), 5 * std::sin(r), 0.001);
        const QImage lit = render(model, kLit);
        const QRgb middle = lit.pixel(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(qRed(middle), c.red, 3) << c.degrees;
        EXPECT_NEAR(qGreen(middle), c.green, 3) << c.degrees;
        EXPECT_EQ(qGreen(middle), qBlue(middle)) << c.degrees;
    }
}

TEST_F(ViewOptionsTest, APoleTakesTheLightOfTheFacesAroundIt) {
    // A disc whose row 0 is its middle, a pole: welded, it has the normal of every face about it,
    // so it is as bright as they are, seen front-on, where one point's own cell would give none.
    PlotModel model;
    setGraph(model, "u*COS(v)", "u*SIN(v)", "0");
    model.graphs[0].vMax = 6.2832;
    model.graphs[0].vDivisions = 40;
    // Two rings of faces: a darker middle would fade out over many pixels.
    model.graphs[0].uDivisions = 2;
    setEye(model, 0, 0.001, 5);
    const QImage lit = render(model, kLit);
    EXPECT_GE(qRed(lit.pixel(kWidth / 2, kHeight / 2)), 250);
    const double rim[3] = {0.45, 0, 0};
    const QPointF at = project(model.camera.eye, model.camera.fovY, rim);
    EXPECT_GE(qRed(lit.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()))), 250);
}

TEST_F(ViewOptionsTest, TheWireFrameAndGraphTwoFollowTheirOwnRules) {
    PlotModel model = redSaddle();
    model.wireframe = true;
    EXPECT_EQ(render(model, kLit), render(model, {})) << "the wire frame is unlit";
    model.wireframe = false;
    // Graph 2 is lit like graph 1; each keeps its own colours as the material.
    model.graphs[1].show = true;
    copyText(model.graphs[1].xText, kSurfaceTextCapacity, "u*0.5");
    copyText(model.graphs[1].yText, kSurfaceTextCapacity, "v*0.5");
    copyText(model.graphs[1].zText, kSurfaceTextCapacity, "0.3+u*v");
    copyText(model.graphs[1].redText, kColourTextCapacity, "0");
    copyText(model.graphs[1].greenText, kColourTextCapacity, "1");
    model.graphs[1].uMin = model.graphs[1].vMin = -1;
    const QImage lit = render(model, kLit);
    std::set<int> greens;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = lit.pixel(x, y);
            if (qRed(c) == 0 && qBlue(c) == 0 && qGreen(c) > 0) greens.insert(qGreen(c));
        }
    EXPECT_GT(greens.size(), 10u);
}

TEST_F(ViewOptionsTest, GridLinesShadeTheFacesAlongTheWireFrame) {
    PlotModel model = redSaddle();
    const QImage lined = render(model, {.gridLines = true});
    model.wireframe = true;
    const QImage wire = render(model, {});
    model.wireframe = false;
    const QRgb shade = qRgb(static_cast<int>(std::lround(255 * kGridLineShade)), 0, 0);
    int shaded = 0, onWire = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (lined.pixel(x, y) != shade) continue;
            ++shaded;
            onWire += wire.pixel(x, y) != qRgb(0, 0, 0);
        }
    // The lines stand where the wire frame's do, in the faces' shade, and win the depth test
    // over the faces they lie on nearly everywhere.
    EXPECT_GT(shaded, 3000);
    EXPECT_GT(onWire, shaded * 9 / 10);
    // The wire frame itself is drawn as it is.
    model.wireframe = true;
    EXPECT_EQ(render(model, {.gridLines = true}), wire);
}

// Drawn from the kept mesh, grid lines stand at the pixels of those a walk draws, in the same
// shades: over a saddle coloured along it, a sheet with holes and two graphs, plain and lit, and
// again on a second frame, which walks nothing.
TEST_F(ViewOptionsTest, GridLinesFromTheKeptMeshAreThoseOfAWalk) {
    PlotModel model = redSaddle();
    setColours(model, 0, "(u+1)/2", "(v+1)/2", "0.3");
    copyText(model.graphs[1].xText, kSurfaceTextCapacity, "u");
    copyText(model.graphs[1].yText, kSurfaceTextCapacity, "v");
    copyText(model.graphs[1].zText, kSurfaceTextCapacity, "SQR(1-u*u-v*v)");
    model.graphs[1].uMin = model.graphs[1].vMin = -1;
    model.graphs[1].uDivisions = model.graphs[1].vDivisions = 25;
    model.graphs[1].show = 1;
    ThreadPool pool(2);
    SceneRenderer streaming(pool, 0);
    for (const ViewOptions& options : {ViewOptions{.gridLines = true},
                                       ViewOptions{.lighting = true, .gridLines = true}}) {
        SCOPED_TRACE(options.lighting ? "lit" : "plain");
        m_context->prepare(model.camera);
        HeadlessTarget walked(*m_context);
        const CompiledPlot compiled = compilePlot(model);
        ASSERT_EQ(streaming.drawView(model, compiled, walked, options, false).result,
                  SceneResult::Drawn);
        EXPECT_FALSE(streaming.keptMesh(0).isMade());
        const QImage expected = walked.image();
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(render(model, options), expected) << "frame " << frame;
            EXPECT_TRUE(m_renderer.keptMesh(0).isMade());
        }
    }
}

TEST_F(ViewOptionsTest, ALightBackgroundTurnsTheBoxAndTheAxesDark) {
    PlotModel model = redSaddle();
    const QImage black = render(model, {.axes = true, .background = {}});
    const QImage white = render(model, {.axes = true, .background = {255, 255, 255, false}});
    EXPECT_EQ(black, render(model, {.axes = true}));
    EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 255));
    // Where the black picture has its white lines and numbers the white one has dark ones.
    int lines = 0, dark = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (black.pixel(x, y) != qRgb(255, 255, 255)) continue;
            ++lines;
            dark += qGray(white.pixel(x, y)) < 64;
        }
    EXPECT_GT(lines, 500);
    EXPECT_EQ(dark, lines);
    EXPECT_EQ(count(white, qRgb(255, 0, 0)), count(black, qRgb(255, 0, 0)));
}

TEST_F(ViewOptionsTest, SamplesGiveShadesAlongTheBoxOnEitherSurface) {
    PlotModel model = redSaddle();
    EXPECT_EQ(greys(render(model, {})), 0);
    for (const auto surface :
         {HeadlessContext::Surface::Pbuffer, HeadlessContext::Surface::Framebuffer}) {
        std::string error;
        auto sampled = HeadlessContext::create(kWidth, kHeight, error, surface, kSmoothEdgeSamples);
        ASSERT_NE(sampled, nullptr) << error;
        EXPECT_EQ(sampled->samples(), kSmoothEdgeSamples);
        const QImage smooth = render(model, {.samples = kSmoothEdgeSamples}, sampled.get());
        // Each edge of the box has pixels of partial cover all along it.
        EXPECT_GT(greys(smooth), 300) << static_cast<int>(surface);
    }
    // More samples than the driver offers take the most it does.
    std::string error;
    auto most = HeadlessContext::create(kWidth, kHeight, error, HeadlessContext::Surface::Automatic,
                                        kMostSamples);
    ASSERT_NE(most, nullptr) << error;
    EXPECT_GE(most->samples(), kSmoothEdgeSamples);
    EXPECT_LE(most->samples(), kMostSamples);
    EXPECT_GT(greys(render(model, {.samples = kMostSamples}, most.get())), 300);
    most.reset();
    m_context = HeadlessContext::create(kWidth, kHeight, error);
    ASSERT_NE(m_context, nullptr) << error;
}

TEST_F(ViewOptionsTest, AxesAreNumberedWithTheViewBoxsOwnValuesAtTheirTicks) {
    struct Case {
        ViewBox box;
        std::vector<std::string> x, y, z;
    };
    const Case cases[] = {
        {ViewBox{},
         {"-1.0", "-0.5", "0.0", "0.5", "1.0"},
         {"-1.0", "-0.5", "0.0", "0.5", "1.0"},
         {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {ViewBox{0, 100, -3.2, 3.2, 1000, 1500},
         {"0", "20", "40", "60", "80", "100"},
         {"-3", "-2", "-1", "0", "1", "2", "3"},
         {"1000", "1100", "1200", "1300", "1400", "1500"}},
    };
    for (const Case& c : cases) {
        PlotModel model = redSaddle();
        model.box = c.box;
        m_context->prepare(model.camera);
        LabelTarget target(*m_context);
        ASSERT_EQ(drawView(model, target, {.axes = true}), SceneResult::Drawn);
        std::vector<std::string> numbers[3];
        std::string names;
        for (const SceneLabel& label : target.labels.all()) {
            if (label.name) {
                names += label.text;
            } else {
                numbers[label.axis].push_back(label.text);
            }
        }
        EXPECT_EQ(numbers[0], c.x);
        EXPECT_EQ(numbers[1], c.y);
        EXPECT_EQ(numbers[2], c.z);
        EXPECT_EQ(names, "xyz");
    }
}

TEST_F(ViewOptionsTest, AxesMarkTheirTicksWhereTheEdgesProject) {
    PlotModel model = redSaddle();
    m_context->prepare(model.camera);
    const QImage plain = render(model, {});
    LabelTarget target(*m_context);
    ASSERT_EQ(drawView(model, target, {.axes = true}), SceneResult::Drawn);
    const QImage axes = target.image();
    // For the default eye: x along y = z = -0.5, y along x = 0.5, z up x = y = -0.5.
    const double d = 0.04 / std::sqrt(2.0);
    const double x[3] = {0, -0.5 - d, -0.5 - d}, y[3] = {0.5 + d, 0, -0.5 - d},
                 z[3] = {-0.5 - d, -0.5 - d, 0};
    const double* tickEnds[3] = {x, y, z};
    const double values[] = {-1.0, -0.5, 0, 0.5, 1.0};
    int label = 0;
    const auto all = target.labels.all();
    // The numbers left out where two edges meet are not painted; the others are, in these texts.
    std::map<int, QString> painted;
    const QFontMetricsF metrics{labelFont()};
    const LabelLayout layout =
        layoutSceneLabels(target.labels, metrics, QRectF(0, 0, kWidth, kHeight));
    for (const PlacedLabel& placed : layout.all()) painted[placed.index] = placed.text;
    EXPECT_GE(painted.size(), 3u + 9u) << "the names and most numbers";
    for (int axis = 0; axis < 3; ++axis) {
        for (const double value : values) {
            double end[3] = {tickEnds[axis][0], tickEnds[axis][1], tickEnds[axis][2]};
            end[axis] = value / 2;
            const QPointF at = project(model.camera.eye, model.camera.fovY, end);
            ASSERT_LT(label, static_cast<int>(all.size()));
            EXPECT_NEAR(all[static_cast<std::size_t>(label)].x, at.x(), 0.5) << axis << value;
            EXPECT_NEAR(all[static_cast<std::size_t>(label)].y, at.y(), 0.5) << axis << value;
            const auto number = painted.find(label++);
            // The tick mark is drawn there, the number beside it as its font draws it alone.
            const QPoint p(qRound(at.x()), qRound(at.y()));
            int near = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    near += axes.rect().contains(q) && axes.pixel(q) != plain.pixel(q);
                }
            EXPECT_GT(near, 0) << "tick of axis " << axis << " at " << value;
            if (number != painted.end()) {
                EXPECT_TRUE(showsTextBeside(axes, plain, number->second, p))
                    << "number of axis " << axis << " at " << value;
            }
        }
    }
}

// The bar's strip where the headless target's labels put it in the test's pictures.
BarPlace stripOf(const SceneLabels& labels) {
    const QFontMetricsF metrics{labelFont()};
    const BarLayout layout =
        layoutSceneLabels(labels, metrics, QRectF(0, 0, kWidth, kHeight)).bars;
    EXPECT_EQ(layout.count, 1);
    return layout.places[0];
}

TEST_F(ViewOptionsTest, AColourBarShowsTheMapBesideThePictureWithAxes) {
    PlotModel model = redSaddle();
    model.graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
    const Background white{255, 255, 255, false};
    for (const Background& background : {Background{}, white}) {
        SCOPED_TRACE(backgroundName(background));
        m_context->prepare(model.camera);
        LabelTarget target(*m_context);
        ASSERT_EQ(drawView(model, target, {.axes = true, .background = background}),
                  SceneResult::Drawn);
        ASSERT_EQ(target.labels.bars.all().size(), 1u);
        const ColourBar& bar = target.labels.bars.all()[0];
        EXPECT_EQ(bar.map, ColourMapName::Viridis);
        EXPECT_EQ(bar.quantity, ColourQuantity::Z);
        EXPECT_DOUBLE_EQ(bar.from, -1);  // the saddle's least and greatest z
        EXPECT_DOUBLE_EQ(bar.to, 1);
        const BarPlace place = stripOf(target.labels);
        const QImage image = target.image();
        // Up the middle of the strip the map's colours from its low end to its high end.
        const int x = qRound(place.left + place.width / 2);
        for (const double along : {0.05, 0.3, 0.5, 0.7, 0.95}) {
            const Rgb want = colourMapAt(ColourMapName::Viridis, along);
            const QRgb got = image.pixel(x, qRound(place.top + place.height * (1 - along)));
            EXPECT_NEAR(qRed(got), want.red * 255, 6) << along;
            EXPECT_NEAR(qGreen(got), want.green * 255, 6) << along;
            EXPECT_NEAR(qBlue(got), want.blue * 255, 6) << along;
        }
        // The numbers beside it are written in the ink of the box.
        const int ink = background.isLight() ? 0 : 255;
        int inked = 0;
        for (int y = qRound(place.top - 8); y < qRound(place.top + place.height + 8); ++y)
            for (int nx = qRound(place.numbersX); nx < kWidth; ++nx)
                inked += std::abs(qGray(image.pixel(nx, y)) - ink) < 64;
        EXPECT_GT(inked, 30);
        // Without axes there is no bar: the strip shows the background.
        const QImage plain = render(model, {.background = background});
        EXPECT_EQ(plain.pixel(x, qRound(place.top + place.height / 2)),
                  qRgb(background.red, background.green, background.blue));
    }
}

TEST_F(ViewOptionsTest, TheColourBarFollowsTheGraphButNotTheCamera) {
    PlotModel model = redSaddle();
    model.graphs[0].colourMap = {ColourMapName::Plasma, ColourQuantity::Z};
    const auto barRange = [&] {
        m_context->prepare(model.camera);
        LabelTarget target(*m_context);
        EXPECT_EQ(drawView(model, target, {.axes = true}), SceneResult::Drawn);
        EXPECT_EQ(target.labels.bars.all().size(), 1u);
        const ColourBar bar = target.labels.bars.all()[0];
        return std::pair(bar.from, bar.to);
    };
    EXPECT_EQ(barRange(), std::pair(-1.0, 1.0));
    setEye(model, 3, 2, 1.5);
    EXPECT_EQ(barRange(), std::pair(-1.0, 1.0));
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, "2*(u*u-v*v)");
    EXPECT_EQ(barRange(), std::pair(-2.0, 2.0));
    model.graphs[0].colourMap.quantity = ColourQuantity::X;
    EXPECT_EQ(barRange(), std::pair(-1.0, 1.0));
    model.graphs[0].colourMap = {ColourMapName::Plasma, ColourQuantity::U, true, 5, -5};
    EXPECT_EQ(barRange(), std::pair(5.0, -5.0));
}

}  // namespace
