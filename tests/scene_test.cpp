// The drawing pass rendered without a display: pictures are read back from a headless context
// and checked at places whose colour follows from the camera and the view box.

#include "render/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "plot/camera.h"
#include "render/error_text.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/picture_font.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/scene_frame.h"

using namespace zrt;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The error text is painted with QPainter, which needs an application object for its fonts.
const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb pixel(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c)};
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

int countPixels(const QImage& image, Rgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += pixel(image, x, y) == colour;
    return n;
}

int countDifferences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += !(pixel(a, x, y) == pixel(b, x, y));
    return n;
}

// True when colour appears within radius pixels of (x, y).
bool colourNear(const QImage& image, double x, double y, Rgb colour, int radius = 2) {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                pixel(image, px, py) == colour)
                return true;
        }
    return false;
}

// The cell of one line of error text in the picture font, as a device context lays it out: its
// top-left corner at (x, y).
QRect lineCell(const QString& text, int x, int y) {
    QImage scratch(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QFont font = pictureFont();
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(pictureFontFor(font, text));
    return painter.boundingRect(
        QRect(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
        text);
}

// picture with error text painted over it where paintErrorText puts it for (x, y).
QImage withLine(QImage picture, const QString& text, int x, int y) {
    QPainter painter(&picture);
    painter.setFont(pictureFont());
    paintErrorText(painter, text, x, y, kHeight);
    return picture;
}

// Where a point of the unit cube (the view box after fitting) lands for a camera at eye that
// looks at the origin with the world z axis up: a look-at camera and a perspective of fovY.
struct ScreenPoint {
    double x, y;
};
ScreenPoint project(const double eye[3], double fovY, const double p[3]) {
    auto normalised = [](double v[3]) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i) v[i] /= n;
    };
    double forward[3] = {-eye[0], -eye[1], -eye[2]};
    normalised(forward);
    double side[3] = {forward[1], -forward[0], 0};  // forward x (0, 0, 1)
    normalised(side);
    const double up[3] = {side[1] * forward[2] - side[2] * forward[1],
                          side[2] * forward[0] - side[0] * forward[2],
                          side[0] * forward[1] - side[1] * forward[0]};
    const double q[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    const double cx = side[0] * q[0] + side[1] * q[1] + side[2] * q[2];
    const double cy = up[0] * q[0] + up[1] * q[1] + up[2] * q[2];
    const double depth = forward[0] * q[0] + forward[1] * q[1] + forward[2] * q[2];
    const double f = 1 / std::tan(fovY * M_PI / 360);
    const double aspect = static_cast<double>(kWidth) / kHeight;
    const double ndcX = f / aspect * cx / depth;
    const double ndcY = f * cy / depth;
    return {(ndcX + 1) / 2 * kWidth, (1 - ndcY) / 2 * kHeight};
}

// The colour where a point of the fitted view box lands for the model's camera.
Rgb pixelOf(const QImage& image, const PlotModel& model, std::array<double, 3> p) {
    const ScreenPoint at = project(model.camera.eye, model.camera.fovY, p.data());
    return pixel(image, static_cast<int>(at.x), static_cast<int>(at.y));
}

// A point of the red square that no edge of the box hides from the default camera.
constexpr std::array<double, 3> kOpenSurfacePoint{0.2, 0.2, 0};

void setGraph(PlotModel& model, int g, const char* x, const char* y, const char* z) {
    copyText(model.graphs[g].xText, kSurfaceTextCapacity, x);
    copyText(model.graphs[g].yText, kSurfaceTextCapacity, y);
    copyText(model.graphs[g].zText, kSurfaceTextCapacity, z);
}

// The square -1..1 in the plane z = 0, red: it fills the middle of the default view box.
PlotModel planeModel() {
    PlotModel model;
    setGraph(model, 0, "u*2-1", "v*2-1", "0");
    return model;
}

// Starts another pass when the frame is presented, as a repaint arriving mid-pass would.
class ReenteringTarget : public HeadlessTarget {
  public:
    ReenteringTarget(const HeadlessContext& context, SceneRenderer& renderer, PlotModel& model,
                     Prompts& prompts)
        : HeadlessTarget(context), m_renderer(renderer), m_model(model), m_prompts(prompts) {}
    void present() override {
        nested = drawFrame(m_renderer, m_model, *this, m_prompts);
        HeadlessTarget::present();
    }
    SceneResult nested = SceneResult::Drawn;

  private:
    SceneRenderer& m_renderer;
    PlotModel& m_model;
    Prompts& m_prompts;
};

// Repaints from inside the out-of-memory message, as a modal message loop does.
class RepaintingPrompts : public RecordingPrompts {
  public:
    void message(const char* text, const char* caption) override {
        RecordingPrompts::message(text, caption);
        if (repaint) nested = repaint();
    }
    std::function<SceneResult()> repaint;
    SceneResult nested = SceneResult::Drawn;
};

class SceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        m_context = HeadlessContext::create(kWidth, kHeight, error);
        ASSERT_NE(m_context, nullptr) << error;
    }
    static void TearDownTestSuite() { m_context.reset(); }

    QImage render(PlotModel& model, SceneResult expected = SceneResult::Drawn,
                  FrameKind kind = FrameKind::View) {
        m_context->prepare(model.camera);
        HeadlessTarget target(*m_context);
        EXPECT_EQ(drawFrame(m_renderer, model, target, m_prompts, kind), expected);
        return target.image();
    }

    static std::unique_ptr<HeadlessContext> m_context;
    SceneRenderer m_renderer;
    RecordingPrompts m_prompts;
};

std::unique_ptr<HeadlessContext> SceneTest::m_context;

TEST_F(SceneTest, DefaultCameraShowsTheRedSurfaceInsideTheWhiteBox) {
    PlotModel model = planeModel();
    const QImage image = render(model);
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));

    // Points of the surface that no edge crosses are red.
    EXPECT_EQ(pixelOf(image, model, kOpenSurfacePoint), kRed);
    EXPECT_EQ(pixelOf(image, model, {-0.2, -0.1, 0}), kRed);
    // The corners of the picture see nothing.
    EXPECT_EQ(pixel(image, 0, 0), kBlack);
    EXPECT_EQ(pixel(image, kWidth - 1, kHeight - 1), kBlack);

    // Every corner of the upper face lies above the surface and is drawn white where a camera
    // at eye that keeps the z axis up puts it.
    for (double x : {-0.5, 0.5})
        for (double y : {-0.5, 0.5}) {
            const double corner[3] = {x, y, 0.5};
            const ScreenPoint at = project(model.camera.eye, model.camera.fovY, corner);
            EXPECT_TRUE(colourNear(image, at.x, at.y, kWhite))
                << "corner " << x << "," << y << " at " << at.x << "," << at.y;
        }
    // The surface hides the lower part of the far vertical edge.
    const double hidden[3] = {-0.5, 0.5, -0.2};
    const ScreenPoint at = project(model.camera.eye, model.camera.fovY, hidden);
    EXPECT_EQ(pixel(image, static_cast<int>(at.x), static_cast<int>(at.y)), kRed);
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(SceneTest, BoxIsDrawnWithItsTwelveEdges) {
    // No divisions in v: the strips have no area and only the box is seen.
    PlotModel model = planeModel();
    model.graphs[0].vDivisions = 0;
    const QImage image = render(model);
    EXPECT_EQ(countPixels(image, kRed), 0);
    int edges = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (double a : {-0.5, 0.5})
            for (double b : {-0.5, 0.5}) {
                // A point a quarter along the edge, where no other edge's picture crosses it.
                double p[3];
                p[axis] = -0.25;
                p[(axis + 1) % 3] = a;
                p[(axis + 2) % 3] = b;
                const ScreenPoint at = project(model.camera.eye, model.camera.fovY, p);
                const bool seen = colourNear(image, at.x, at.y, kWhite);
                EXPECT_TRUE(seen) << "edge along axis " << axis << " at " << a << "," << b;
                edges += seen;
            }
    EXPECT_EQ(edges, 12) << "edges seen";
}

TEST_F(SceneTest, PassLeavesTheModelViewStackAsItFoundIt) {
    struct Case {
        const char* name;
        std::function<void(PlotModel&)> setUp;
        SceneResult result;
    };
    const Case cases[] = {
        {"drawn", [](PlotModel&) {}, SceneResult::Drawn},
        {"expression error", [](PlotModel& m) { setGraph(m, 0, "", "v", "0"); },
         SceneResult::ExpressionError},
        {"out of memory", [](PlotModel& m) { m.graphs[0].vDivisions = 1e300; },
         SceneResult::OutOfMemory},
    };
    for (const Case& c : cases) {
        PlotModel model = planeModel();
        c.setUp(model);
        render(model, c.result);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1) << c.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(SceneTest, ExpressionErrorShowsGreyWithTheTextAtItsCornerAndNoBox) {
    PlotModel model = planeModel();
    model.graphs[0].xText[0] = '\0';
    model.graphs[0].uDivisions = 7.9;
    const QImage image = render(model, SceneResult::ExpressionError);

    const Rgb grey = pixel(image, 0, 0);
    EXPECT_TRUE(grey == (Rgb{127, 127, 127}) || grey == (Rgb{128, 128, 128}));
    int left = kWidth, top = kHeight, black = 0, white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = pixel(image, x, y);
            if (c == grey) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            black += c == kBlack;
            white += c == kWhite;
        }
    // The text's cell begins at (100, 100), black glyphs on white; nothing else is drawn.
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 100);
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(pixel(image, kWidth / 2, kHeight - 1), grey);
    // A failed pass leaves the divisions as they were.
    EXPECT_EQ(model.graphs[0].uDivisions, 7.9);
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(SceneTest, ErrorPictureNamesTheFirstWrongTextUnderTheSentence) {
    struct Case {
        const char* name;
        std::function<void(PlotModel&)> setUp;
        const char* line;
    };
    const Case cases[] = {
        {"empty X", [](PlotModel& m) { setGraph(m, 0, "", "v", "0"); },
         "graph 1 X, at 1: empty text"},
        {"unknown name in Z", [](PlotModel& m) { setGraph(m, 0, "u", "v", "u*SIM(v)"); },
         "graph 1 Z, at 3: unknown name"},
        {"Y before Z", [](PlotModel& m) { setGraph(m, 0, "u", "v+", "u v"); },
         "graph 1 Y, at 2: operator without operands"},
        {"a colour",
         [](PlotModel& m) { copyText(m.graphs[0].greenText, kColourTextCapacity, "("); },
         "graph 1 green, at 1: nothing in the parentheses"},
        {"colours not counted under automatic colouring",
         [](PlotModel& m) {
             copyText(m.graphs[0].redText, kColourTextCapacity, "(");
             m.graphs[0].autoColor = true;
             copyText(m.graphs[0].zText, kSurfaceTextCapacity, "2 u");
         },
         "graph 1 Z, at 3: more than one value"},
        {"graph 2 failing too",
         [](PlotModel& m) {
             setGraph(m, 0, "u", "v)", "0");
             m.graphs[1].show = true;
         },
         "graph 1 Y, at 2: \")\" without \"(\""},
        {"t in a plot that does not define it",
         [](PlotModel& m) { setGraph(m, 0, "u", "v", "u*t"); },
         "graph 1 Z, at 3: unknown character"},
    };
    const QString sentence = QString::fromUtf8(kExpressionErrorText);
    const QRect sentenceCell = lineCell(sentence, 100, 100);
    for (const Case& c : cases) {
        PlotModel model = planeModel();
        c.setUp(model);
        const QImage image = render(model, SceneResult::ExpressionError);
        QImage grey(image.size(), QImage::Format_RGB32);
        grey.fill(image.pixel(0, 0));
        // The sentence is painted where and as it always was; the line starts under its cell.
        const QImage sentenceOnly = withLine(grey, sentence, 100, 100);
        const QImage expected =
            withLine(sentenceOnly, QString::fromUtf8(c.line), 100, sentenceCell.bottom() + 1);
        EXPECT_EQ(countDifferences(image.copy(0, 0, kWidth, sentenceCell.bottom() + 1),
                                   sentenceOnly.copy(0, 0, kWidth, sentenceCell.bottom() + 1)),
                  0)
            << c.name;
        EXPECT_EQ(countDifferences(image, expected), 0) << c.name;
        EXPECT_GT(countDifferences(expected, sentenceOnly), 0) << c.name;
    }
}

// Each value of t is drawn as the plot with that value written in, also when the same renderer
// drew another value before from the mesh it keeps.
TEST_F(SceneTest, TMovesTheSurface) {
    PlotModel model = planeModel();
    setGraph(model, 0, "u*2-1", "v*2-1", "t*u");
    model.t = {true, 0, 1, 10, 0};
    const QImage atZero = render(model);
    model.t.value = 0.5;
    const QImage atHalf = render(model);
    model.t.value = 0;
    EXPECT_EQ(countDifferences(render(model), atZero), 0);
    EXPECT_GT(countDifferences(atHalf, atZero), 100);
    PlotModel written = planeModel();
    setGraph(written, 0, "u*2-1", "v*2-1", "0.5*u");
    SceneRenderer fresh;
    m_context->prepare(written.camera);
    HeadlessTarget target(*m_context);
    ASSERT_EQ(drawFrame(fresh, written, target, m_prompts, FrameKind::View), SceneResult::Drawn);
    EXPECT_EQ(countDifferences(target.image(), atHalf), 0);
}

TEST_F(SceneTest, WireFrameDrawsTheGridLinesAndLeavesTheCellsOpen) {
    PlotModel model = planeModel();
    const QImage filled = render(model);
    model.wireframe = 1;
    const QImage wire = render(model);

    // (0.2, 0.2) is a grid crossing (u = v = 0.7); the middle of a cell is open in wire frame.
    const double crossing[3] = {0.2, 0.2, 0};
    const ScreenPoint at = project(model.camera.eye, model.camera.fovY, crossing);
    EXPECT_TRUE(colourNear(wire, at.x, at.y, kRed, 1));
    const std::array<double, 3> cellMiddle{0.05, 0.05, 0};
    EXPECT_EQ(pixelOf(filled, model, cellMiddle), kRed);
    EXPECT_EQ(pixelOf(wire, model, cellMiddle), kBlack);
    const int wireRed = countPixels(wire, kRed);
    EXPECT_GT(wireRed, 0);
    EXPECT_LT(wireRed, countPixels(filled, kRed) / 2);
    // The lower face, hidden by the filled square, shows through the open cells.
    EXPECT_GT(countPixels(wire, kWhite), countPixels(filled, kWhite));
}

TEST_F(SceneTest, GraphsWithoutCellsDrawOnlyWhatTheirModeCanShow) {
    struct Case {
        const char* name;
        int32_t wireframe;
        double uDivisions, vDivisions;
        bool surfaceVisible;
    };
    const Case cases[] = {
        {"filled, no v divisions: two vertices per strip", 0, 10, 0, false},
        {"filled, no u divisions: one row, no strip", 0, 0, 10, false},
        {"wire, no u divisions: the single row is a curve", 1, 0, 10, true},
        {"wire, no v divisions: the lines across rows", 1, 10, 0, true},
    };
    for (const Case& c : cases) {
        PlotModel model = planeModel();
        model.wireframe = c.wireframe;
        model.graphs[0].uDivisions = c.uDivisions;
        model.graphs[0].vDivisions = c.vDivisions;
        const QImage image = render(model);
        EXPECT_EQ(countPixels(image, kRed) > 0, c.surfaceVisible) << c.name;
        EXPECT_GT(countPixels(image, kWhite), 0) << c.name;
    }
}

TEST_F(SceneTest, OpenSettingsDialogPaintsPlainGreyAndEvaluatesNothing) {
    PlotModel model = planeModel();
    model.graphs[0].uDivisions = 7.9;
    const QImage image = render(model, SceneResult::DialogGrey, FrameKind::ViewUnderDialog);
    EXPECT_EQ(countPixels(image, Rgb{150, 150, 150}), kWidth * kHeight);
    EXPECT_EQ(model.graphs[0].uDivisions, 7.9);
}

TEST_F(SceneTest, ViewBoxIsFittedIntoTheSameCentredCube) {
    // The surface rises along x, so that a mirrored picture differs.
    PlotModel standard = planeModel();
    copyText(standard.graphs[0].zText, kSurfaceTextCapacity, "u*u-0.5");
    const QImage expected = render(standard);

    struct Case {
        const char* name;
        std::function<void(PlotModel&)> setUp;
    };
    const Case cases[] = {
        {"x 100..101, y 0..1",
         [](PlotModel& m) {
             m.box.xMin = 100, m.box.xMax = 101, m.box.yMin = 0, m.box.yMax = 1;
             setGraph(m, 0, "u+100", "v", "u*u-0.5");
         }},
        {"x bounds exchanged", [](PlotModel& m) { m.box.xMin = 1, m.box.xMax = -1; }},
        {"every bound exchanged",
         [](PlotModel& m) {
             m.box.xMin = 1, m.box.xMax = -1, m.box.yMin = 1, m.box.yMax = -1, m.box.zMin = 1,
             m.box.zMax = -1;
         }},
    };
    for (const Case& c : cases) {
        PlotModel model = standard;
        c.setUp(model);
        const QImage image = render(model);
        // Rounding of the shifted coordinates may move an edge pixel here and there.
        EXPECT_LT(countDifferences(image, expected), kWidth * kHeight / 1000) << c.name;
        EXPECT_GT(countPixels(image, kRed), 0) << c.name;
    }
}

TEST_F(SceneTest, SecondGraphIsDrawnOnlyWhenShownAndCompiling) {
    PlotModel alone = planeModel();
    const QImage graph1Only = render(alone);

    struct Case {
        const char* name;
        int32_t show;
        const char* x;
        bool green;
        const char* note;  // the line in the bottom-left corner, nullptr for none
    };
    const Case cases[] = {
        {"shown", 1, "u*2-1", true, nullptr},
        {"not shown", 0, "u*2-1", false, nullptr},
        {"hidden with a wrong X", 0, "u+", false, nullptr},
        {"shown with an empty X", 1, "", false, "graph 2 X, at 1: empty text"},
        {"shown with a wrong X", 1, "u+", false, "graph 2 X, at 2: operator without operands"},
    };
    for (const Case& c : cases) {
        PlotModel model = planeModel();
        model.graphs[1].show = c.show;
        setGraph(model, 1, c.x, "v*2-1", "0.8");
        copyText(model.graphs[1].redText, kColourTextCapacity, "0");
        copyText(model.graphs[1].greenText, kColourTextCapacity, "1");
        model.graphs[1].uDivisions = 3.5;
        const QImage image = render(model);
        EXPECT_EQ(countPixels(image, kGreen) > 0, c.green) << c.name;
        if (c.note) {
            // Graph 1's picture with the note, whose cell ends 8 pixels above the bottom edge
            // and covers nothing of the surface or the box.
            const QString note = QString::fromUtf8(c.note);
            const QRect probe = lineCell(note, 8, 0);
            const QRect cell = lineCell(note, 8, kHeight - 8 - probe.height());
            EXPECT_EQ(countDifferences(image, withLine(graph1Only, note, cell.x(), cell.y())), 0)
                << c.name;
            EXPECT_EQ(countPixels(graph1Only.copy(cell), kBlack), cell.width() * cell.height())
                << c.name;
        } else if (!c.green) {
            EXPECT_EQ(countDifferences(image, graph1Only), 0) << c.name;
        }
        // Only a graph that is drawn has its divisions made whole.
        EXPECT_EQ(model.graphs[1].uDivisions, c.green ? 3 : 3.5) << c.name;
    }
    EXPECT_TRUE(m_prompts.messages.empty());
}

// Graphs after the second are drawn as graph 2 is; each one shown that does not compile is named
// on a line of its own in the corner, in the graphs' order.
TEST_F(SceneTest, EveryGraphIsDrawnAndEachOneThatDoesNotCompileIsNamed) {
    struct Strip {
        const char* colour[3];
        Rgb rgb;
    };
    const Strip strips[] = {{{"1", "0", "0"}, kRed},
                            {{"0", "1", "0"}, kGreen},
                            {{"0", "0", "1"}, {0, 0, 255}},
                            {{"1", "1", "0"}, {255, 255, 0}},
                            {{"1", "0", "1"}, {255, 0, 255}}};
    // Five strips side by side across the plane z = 0, each in a colour of its own; wrong[g]
    // gives graph g an X that does not compile.
    const auto stripsModel = [&](std::array<const char*, 5> wrong) {
        PlotModel model;
        model.graphs.resize(5);
        model.graphs[1].show = 1;
        for (std::size_t g = 0; g < 5; ++g) {
            const std::string x = "u*0.3-0.8+" + std::to_string(0.32 * static_cast<double>(g));
            setGraph(model, static_cast<int>(g), wrong[g] ? wrong[g] : x.c_str(), "v*2-1", "0");
            for (int part = 0; part < 3; ++part)
                copyText(model.graphs[g].text(kPartRed + part), kColourTextCapacity,
                         strips[g].colour[part]);
            model.graphs[g].uDivisions = 2.5;
        }
        return model;
    };

    PlotModel all = stripsModel({});
    const QImage allDrawn = render(all);
    for (std::size_t g = 0; g < 5; ++g) {
        EXPECT_GT(countPixels(allDrawn, strips[g].rgb), 0) << "graph " << g + 1;
        EXPECT_EQ(all.graphs[g].uDivisions, 2) << "graph " << g + 1;
    }

    PlotModel wrong = stripsModel({nullptr, nullptr, "u+", nullptr, ""});
    const QImage image = render(wrong);
    for (std::size_t g = 0; g < 5; ++g) {
        const bool drawn = g != 2 && g != 4;
        EXPECT_EQ(countPixels(image, strips[g].rgb) > 0, drawn) << "graph " << g + 1;
        // Only a graph that is drawn has its divisions made whole.
        EXPECT_EQ(wrong.graphs[g].uDivisions, drawn ? 2 : 2.5) << "graph " << g + 1;
    }
    // The picture of the three that draw, with the note of the two that do not.
    PlotModel three = stripsModel({});
    three.graphs.erase(three.graphs.begin() + 4);
    three.graphs.erase(three.graphs.begin() + 2);
    const QString note = QStringLiteral(
        "graph 3 X, at 2: operator without operands\ngraph 5 X, at 1: empty text");
    EXPECT_EQ(countDifferences(image, withLine(render(three), note, kGraphNoteX, kGraphNoteY)), 0);
    EXPECT_TRUE(m_prompts.messages.empty());
}

// Whether two colours lie within a step or two of each other, as blending rounds.
bool nearly(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// A see-through graph blends over what is behind it, whichever its number: the half-opaque blue
// sheet of graph 1 over the red one of graph 2 mixes their colours, and the background's beside
// it; and a see-through sheet folded over itself shows its far layer behind its near one.
TEST_F(SceneTest, SeeThroughGraphsBlendOverWhatIsBehindThem) {
    PlotModel sheets;
    setGraph(sheets, 0, "u*2-1", "v*2-1", "0.5");
    copyText(sheets.graphs[0].redText, kColourTextCapacity, "0");
    copyText(sheets.graphs[0].blueText, kColourTextCapacity, "1");
    sheets.graphs[0].opacity = 0.5;
    sheets.graphs[1].show = 1;
    setGraph(sheets, 1, "u-0.5", "v-0.5", "0");
    const QImage image = render(sheets);
    EXPECT_TRUE(nearly(pixelOf(image, sheets, {0.15, 0.15, 0}), {128, 0, 128}))
        << "the red sheet through the blue one";
    EXPECT_TRUE(nearly(pixelOf(image, sheets, {0.45, 0.45, 0.25}), {0, 0, 128}))
        << "the blue sheet over the background";
    EXPECT_EQ(m_renderer.seeThroughOrder(0).triangleCount(), 2 * 10 * 10);
    EXPECT_EQ(m_renderer.seeThroughOrder(1).bytes(), 0u) << "an opaque graph has no order";

    // A sheet folded over itself, red above and blue below, seen from straight above and below:
    // the near layer's colour counts twice the far one's. The mesh holds each row of cells from
    // the lower layer to the upper, so that only a sort gets both right.
    PlotModel folded;
    setGraph(folded, 0, "u*2-1", "ABS(v-1)*2-1", "SGN(v-1)*0.5");
    copyText(folded.graphs[0].redText, kColourTextCapacity, "0.5+0.5*SGN(v-1)");
    copyText(folded.graphs[0].blueText, kColourTextCapacity, "0.5-0.5*SGN(v-1)");
    folded.graphs[0].vMax = 2;
    folded.graphs[0].vDivisions = 20;
    folded.graphs[0].opacity = 0.5;
    for (const double z : {4.0, -4.0}) {
        folded.camera.eye[0] = 0;
        folded.camera.eye[1] = -0.05;
        folded.camera.eye[2] = z;
        const Rgb seen = pixelOf(render(folded), folded, {0.15, 0.2, 0});
        if (z > 0) {
            EXPECT_TRUE(nearly(seen, {128, 0, 64})) << "from above";
        } else {
            EXPECT_TRUE(nearly(seen, {64, 0, 128})) << "from below";
        }
    }
    // A pass that moves nothing sorts nothing again; a turn of the camera does.
    const int64_t sorts = m_renderer.seeThroughOrder(0).sorts();
    render(folded);
    EXPECT_EQ(m_renderer.seeThroughOrder(0).sorts(), sorts);
    stepCameraRight(folded.camera);
    render(folded);
    EXPECT_EQ(m_renderer.seeThroughOrder(0).sorts(), sorts + 1);
}

TEST_F(SceneTest, OutOfMemoryEndsTheFrameWithoutTheBoxAndTellsOnceTheFallBackIsKept) {
    struct Case {
        const char* name;
        double uDivisions, vDivisions;
        double uAfter, vAfter;  // of both graphs
    };
    const Case cases[] = {
        {"v beyond memory", 4, 1e300, 4, 10},
        {"u at 2^31", 2147483648.0, 4, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model = planeModel();
        for (Graph& graph : model.graphs) graph.uDivisions = 4, graph.vDivisions = 4;
        model.graphs[0].uDivisions = c.uDivisions;
        model.graphs[0].vDivisions = c.vDivisions;
        RepaintingPrompts prompts;
        HeadlessTarget target(*m_context);
        QImage frame;
        // The message comes after the pass, with the ten divisions already kept: a repaint from
        // inside it draws the surface.
        prompts.repaint = [&] {
            frame = target.image();
            return drawFrame(m_renderer, model, target, prompts, FrameKind::View);
        };
        m_context->prepare(model.camera);
        EXPECT_EQ(drawFrame(m_renderer, model, target, prompts, FrameKind::View),
                  SceneResult::OutOfMemory);
        EXPECT_EQ(prompts.nested, SceneResult::Drawn);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(countPixels(frame, kBlack), kWidth * kHeight);
        for (const Graph& graph : model.graphs) {
            EXPECT_EQ(graph.uDivisions, c.uAfter);
            EXPECT_EQ(graph.vDivisions, c.vAfter);
        }

        prompts.repaint = nullptr;
        EXPECT_EQ(drawFrame(m_renderer, model, target, prompts, FrameKind::View),
                  SceneResult::Drawn);
        EXPECT_EQ(pixelOf(target.image(), model, kOpenSurfacePoint), kRed);
    }
}

// Counts the rows that the pass reports walked, drawn as they come or kept.
class RowCountingTarget : public HeadlessTarget {
  public:
    using HeadlessTarget::HeadlessTarget;
    void rowDrawn() override { ++rows; }
    int rows = 0;
};

TEST_F(SceneTest, TargetIsToldOfEveryRowDrawn) {
    struct Case {
        const char* name;
        const char* x1;
        bool showGraph2;
        double uDivisions1;
        int rows;
        int rowsAgain;  // of a second pass with the camera alone moved
    };
    const Case cases[] = {
        {"graph 1", "u*2-1", false, 4, 5, 0},
        {"both graphs", "u*2-1", true, 4, 5 + 3, 0},
        {"expression error", "", false, 4, 0, 0},
        // The refused count fell back to 10, which shapes a new mesh.
        {"refused count", "u*2-1", false, 2147483648.0, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model = planeModel();
        setGraph(model, 0, c.x1, "v*2-1", "0");
        setGraph(model, 1, "u", "v", "0.5");
        model.graphs[1].show = c.showGraph2;
        model.graphs[0].uDivisions = c.uDivisions1;
        model.graphs[1].uDivisions = 2;
        RowCountingTarget target(*m_context);
        m_context->prepare(model.camera);
        // A renderer of its own: one that kept a mesh before would walk nothing.
        SceneRenderer renderer(1);
        drawFrame(renderer, model, target, m_prompts);
        EXPECT_EQ(target.rows, c.rows);
        target.rows = 0;
        stepCameraRight(model.camera);
        drawFrame(renderer, model, target, m_prompts);
        EXPECT_EQ(target.rows, c.rowsAgain);
    }
}

TEST_F(SceneTest, PassStartedWhileOneRunsDoesNothing) {
    struct Case {
        const char* name;
        const char* x;
        SceneResult outer;
    };
    const Case cases[] = {
        {"drawn", "u*2-1", SceneResult::Drawn},
        {"expression error", "", SceneResult::ExpressionError},
    };
    for (const Case& c : cases) {
        PlotModel model = planeModel();
        setGraph(model, 0, c.x, "v*2-1", "0");
        ReenteringTarget target(*m_context, m_renderer, model, m_prompts);
        m_context->prepare(model.camera);
        EXPECT_EQ(drawFrame(m_renderer, model, target, m_prompts), c.outer) << c.name;
        EXPECT_EQ(target.nested, SceneResult::Busy) << c.name;
    }
}

TEST_F(SceneTest, EyeWithoutRotationKeepsTheLastValidOne) {
    auto renderFrom = [&](double x, double y, double z) {
        PlotModel model = planeModel();
        model.camera.eye[0] = x, model.camera.eye[1] = y, model.camera.eye[2] = z;
        return render(model);
    };

    // Straight above the origin: nearly the rotation of an eye a hair off the axis, so the
    // picture is that eye's, seen from above with the square filling the middle.
    const QImage offAxis = renderFrom(0, -1e-6, 5);
    const QImage onAxis = renderFrom(0, 0, 5);
    EXPECT_LT(countDifferences(onAxis, offAxis), kWidth * kHeight / 1000);
    EXPECT_EQ(pixel(onAxis, kWidth / 2 + 20, kHeight / 2 + 20), kRed);

    // At the origin the camera stands inside the box and looks the way the last eye looked.
    renderFrom(2, -4, 4);
    const QImage afterDefault = renderFrom(0, 0, 0);
    renderFrom(4, -8, 8);
    const QImage afterFarther = renderFrom(0, 0, 0);
    renderFrom(4, -2, 3);
    const QImage afterOther = renderFrom(0, 0, 0);
    EXPECT_GT(countPixels(afterDefault, kWhite), 0);
    EXPECT_EQ(countDifferences(afterDefault, afterFarther), 0);
    EXPECT_GT(countDifferences(afterDefault, afterOther), 0);
}

TEST_F(SceneTest, FramebufferObjectDrawsWhatThePbufferDraws) {
    PlotModel model = planeModel();
    const QImage fromPbuffer = render(model);
    ASSERT_EQ(m_context->surface(), HeadlessContext::Surface::Pbuffer);
    {
        std::string error;
        auto framebuffer =
            HeadlessContext::create(kWidth, kHeight, error, HeadlessContext::Surface::Framebuffer);
        ASSERT_NE(framebuffer, nullptr) << error;
        framebuffer->prepare(model.camera);
        HeadlessTarget target(*framebuffer);
        EXPECT_EQ(drawFrame(m_renderer, model, target, m_prompts), SceneResult::Drawn);
        EXPECT_EQ(countDifferences(target.image(), fromPbuffer), 0);
    }
    // The suite's own context is current again for the tests that follow.
    std::string error;
    m_context = HeadlessContext::create(kWidth, kHeight, error);
    ASSERT_NE(m_context, nullptr) << error;
}

TEST(HeadlessContextTest, RefusesAnEmptyPicture) {
    for (auto [w, h] : {std::pair{0, 480}, std::pair{640, 0}, std::pair{-1, 10}}) {
        std::string error;
        EXPECT_EQ(HeadlessContext::create(w, h, error), nullptr) << w << "x" << h;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AspectTest, WidthOverHeightOrOneWithoutHeight) {
    EXPECT_DOUBLE_EQ(aspectOf(640, 480), 640.0 / 480.0);
    EXPECT_DOUBLE_EQ(aspectOf(300, 600), 0.5);
    EXPECT_DOUBLE_EQ(aspectOf(640, 0), 1.0);
}

TEST(ViewRotationTest, RowsAreSideUpAndViewingAxis) {
    const double r5 = std::sqrt(5.0), r45 = std::sqrt(45.0);
    struct Case {
        double eye[3];
        double side[3], up[3], axis[3];
    };
    const Case cases[] = {
        // The default camera: up before normalisation is (-2, 4, 5).
        {{2, -4, 4}, {2 / r5, 1 / r5, 0}, {-2 / r45, 4 / r45, 5 / r45}, {1. / 3, -2. / 3, 2. / 3}},
        // Below the xy plane the up vector still points to positive z: (2, -4, 5).
        {{2, -4, -4},
         {2 / r5, 1 / r5, 0},
         {2 / r45, -4 / r45, 5 / r45},
         {1. / 3, -2. / 3, -2. / 3}},
        // In the plane: up is the z axis.
        {{3, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -2, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        double m[16];
        ASSERT_TRUE(buildViewRotation(c.eye, m));
        for (int i = 0; i < 3; ++i) {
            // Column-major: row r of the matrix is elements r, 4 + r, 8 + r.
            EXPECT_NEAR(m[4 * i + 0], c.side[i], 1e-12);
            EXPECT_NEAR(m[4 * i + 1], c.up[i], 1e-12);
            EXPECT_NEAR(m[4 * i + 2], c.axis[i], 1e-12);
            EXPECT_EQ(m[4 * i + 3], 0);
            EXPECT_EQ(m[12 + i], 0);
        }
        EXPECT_EQ(m[15], 1);
    }
}

TEST(ViewRotationTest, NearlyFlatEyeTakesTheZAxisAsUp) {
    // ez within 0.01 of the plane: up is (0, 0, 1) itself, which maps to screen up exactly.
    for (double ez : {0.01, -0.01, 0.005}) {
        const double eye[3] = {3, 0, ez};
        double m[16];
        ASSERT_TRUE(buildViewRotation(eye, m)) << ez;
        const double zAxisOnScreen[3] = {m[8], m[9], m[10]};  // the image of (0, 0, 1)
        EXPECT_NEAR(zAxisOnScreen[0], 0, 1e-12) << ez;
        EXPECT_NEAR(zAxisOnScreen[1], 1, 1e-12) << ez;
        EXPECT_NEAR(zAxisOnScreen[2], 0, 1e-12) << ez;
    }
}

TEST(ViewRotationTest, EyeWithoutBasisLeavesTheRotationUntouched) {
    const double nan = std::nan("");
    const double cases[][3] = {
        {0, 0, 5}, {0, 0, -5}, {0, 0, 0}, {nan, 1, 1}, {1e200, 1e200, 1e200}};
    for (const auto& eye : cases) {
        double m[16];
        for (double& e : m) e = 7;
        EXPECT_FALSE(buildViewRotation(eye, m)) << eye[0] << "," << eye[1] << "," << eye[2];
        for (double e : m) EXPECT_EQ(e, 7);
    }
}

}  // namespace
