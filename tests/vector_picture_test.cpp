// Vector pictures drawn back by other programs (rsvg-convert, pdftoppm) at the picture's size,
// each checked against the PNG that the drawing pass draws of the same plot.

#include "render/vector_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "plot/thread_pool.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/pdf_writer.h"
#include "render/scene.h"
#include "tests/support/model_setup.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

std::unique_ptr<PlotModel> example(const char* name) {
    auto model = std::make_unique<PlotModel>();
    RecordingPrompts prompts;
    const std::string path = std::string(ZRT_SOURCE_DIR) + "/examples/" + name;
    EXPECT_EQ(readSettingsFile(*model, path.c_str(), prompts), ReadResult::Read);
    return model;
}

// How two pictures of the same plot compare: where each differs from its corner (the
// background), how much of the one covers the other, and how far their colours lie apart there.
struct Likeness {
    double overlap = 0;     // pixels of both silhouettes over pixels of either
    double colourGap = 0;   // mean of the largest channel difference where both have the surface
};

// The box and the ticks are neutral lines, drawn aliased in the one and antialiased in the
// other; the silhouettes are those of the coloured surfaces.
bool neutral(QRgb c) {
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) <
           12;
}

bool differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)) >
           24;
}

Likeness compare(const QImage& a, const QImage& b) {
    Likeness likeness;
    if (a.size() != b.size()) return likeness;
    const QRgb backA = a.pixel(0, 0), backB = b.pixel(0, 0);
    long both = 0, either = 0;
    double gap = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            const bool inA = differs(pa, backA) && !neutral(pa);
            const bool inB = differs(pb, backB) && !neutral(pb);
            either += inA || inB;
            if (!(inA && inB)) continue;
            ++both;
            gap += std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                             std::abs(qBlue(pa) - qBlue(pb))});
        }
    }
    likeness.overlap = either ? static_cast<double>(both) / either : 0;
    likeness.colourGap = both ? gap / both : 255;
    return likeness;
}

class VectorPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        m_context = HeadlessContext::create(kWidth, kHeight, error);
        ASSERT_NE(m_context, nullptr) << error;
    }
    static void TearDownTestSuite() { m_context.reset(); }

    QImage png(PlotModel& model, const ViewOptions& options) {
        m_context->prepare(model.camera);
        HeadlessTarget target(*m_context);
        SceneRenderer renderer(2);
        renderer.drawScene(model, compilePlot(model), target, options);
        return target.image().convertToFormat(QImage::Format_ARGB32);
    }

    // The vector picture's bytes; the model's aspect must be the picture's.
    QByteArray vector(PlotModel& model, VectorFormat format, const ViewOptions& options,
                      VectorReport* report = nullptr) {
        model.camera.aspect = aspectOf(kWidth, kHeight);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const CompiledPlot graphs = compilePlot(model);
        const VectorReport written =
            writeVectorPicture(buffer, format, kWidth, kHeight, model, graphs, options, &m_pool);
        if (report) *report = written;
        return bytes;
    }

    // The picture as rsvg-convert or pdftoppm draws it back at its size.
    QImage drawnBack(const QByteArray& bytes, VectorFormat format) {
        const QString in = m_dir.filePath(format == VectorFormat::Svg ? "in.svg" : "in.pdf");
        const QString out = m_dir.filePath("out.png");
        QFile file(in);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QFile::remove(out);
        QProcess process;
        if (format == VectorFormat::Svg) {
            process.start("rsvg-convert", {"-w", QString::number(kWidth), "-h",
                                           QString::number(kHeight), "-o", out, in});
        } else {
            process.start("pdftoppm", {"-png", "-singlefile", "-r", "72", in,
                                       m_dir.filePath("out")});
        }
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(out).convertToFormat(QImage::Format_ARGB32);
    }

    static std::unique_ptr<HeadlessContext> m_context;
    ThreadPool m_pool{2};
    QTemporaryDir m_dir;
};

std::unique_ptr<HeadlessContext> VectorPictureTest::m_context;

TEST_F(VectorPictureTest, DrawnBackTheyLookLikeThePng) {
    const struct {
        const char* example;
        ViewOptions options;
        bool wire;
        bool mapped = false;  // coloured by a map, with its bar beside the surface
        bool third = false;   // a third graph, a red sheet over the other two
        double opacity = 1;   // the sheet's
    } cases[] = {
        {"torus.zrt", {}, false},
        {"torus.zrt", {.lighting = true, .axes = true}, false},
        {"saddle.zrt", {.axes = true}, false},
        {"sphere-auto.zrt", {.lighting = true}, false},
        {"two-graphs.zrt", {}, false},
        {"wireframe.zrt", {}, true},
        {"saddle.zrt", {.axes = true, .background = {255, 255, 255, false}}, false, true},
        {"two-graphs.zrt", {.lighting = true}, false, false, true},
        {"two-graphs.zrt", {.lighting = true}, false, false, true, 0.5},
        {"two-graphs.zrt", {}, false, false, true, 0.5},
        {"wireframe.zrt", {}, true, false, true, 0.5},
        // Implicit graphs: their triangles drawn by the pass and as the pictures' faces.
        {"implicit/metaballs.zrt", {.lighting = true}, false},
        {"implicit/quartic.zrt", {.axes = true}, false},
    };
    for (const auto& c : cases) {
        for (const VectorFormat format : {VectorFormat::Svg, VectorFormat::Pdf}) {
            SCOPED_TRACE(std::string(c.example) + (format == VectorFormat::Svg ? " svg" : " pdf") +
                         (c.options.lighting ? " lit" : "") + (c.mapped ? " mapped" : "") +
                         (c.third ? " with a third graph" : "") +
                         (c.opacity < 1 ? " see-through" : ""));
            const auto model = example(c.example);
            if (c.third) {
                model->graphs.push_back(model->graphs[0]);
                Graph& sheet = model->graphs[2];
                copyText(sheet.zText, kSurfaceTextCapacity, "0.8");
                copyText(sheet.redText, kColourTextCapacity, "1");
                copyText(sheet.greenText, kColourTextCapacity, "0");
                copyText(sheet.blueText, kColourTextCapacity, "0");
                sheet.opacity = c.opacity;
            }
            if (c.mapped) model->graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
            const QImage picture = png(*model, c.options);
            VectorReport report;
            const QImage back = drawnBack(vector(*model, format, c.options, &report), format);
            EXPECT_EQ(report.result, VectorResult::Written);
            EXPECT_EQ(report.scene.result, SceneResult::Drawn);
            ASSERT_EQ(back.size(), picture.size());
            const Likeness likeness = compare(picture, back);
            // A wire frame is all edges, where antialiasing and a pixel apart tell most: drawn
            // back, a line one pixel wide takes part of the background.
            EXPECT_GE(likeness.overlap, c.wire ? 0.5 : 0.9);
            EXPECT_LE(likeness.colourGap, c.wire ? 40 : 20);
        }
    }
}

TEST_F(VectorPictureTest, SvgHoldsTheAxesNumbersAndNamesAsText) {
    const auto model = example("saddle.zrt");
    const QString svg = QString::fromUtf8(vector(*model, VectorFormat::Svg, {.axes = true}));
    std::set<std::string> texts;
    const QRegularExpression text("<text[^>]*>([^<]*)</text>");
    for (const auto& match : text.globalMatch(svg)) texts.insert(match.captured(1).toStdString());
    // A negative number takes the minus sign where the font has one.
    for (const char* expected : {"x", "y", "z", "-1.0", "0.0", "1.0"}) {
        std::string minus = expected;
        if (minus[0] == '-') minus.replace(0, 1, "\u2212");
        EXPECT_TRUE(texts.count(expected) || texts.count(minus)) << expected;
    }
    // Without axes there are none.
    EXPECT_FALSE(QString::fromUtf8(vector(*model, VectorFormat::Svg, {})).contains("<text"));
    // A colour bar is a gradient of its map with its numbers and quantity as text, and only with
    // axes.
    model->graphs[0].colourMap = {ColourMapName::Coolwarm, ColourQuantity::U, true, 0, 30};
    const QString barred = QString::fromUtf8(vector(*model, VectorFormat::Svg, {.axes = true}));
    texts.clear();
    for (const auto& match : text.globalMatch(barred))
        texts.insert(match.captured(1).toStdString());
    for (const char* expected : {"u", "0", "10", "20", "30"})
        EXPECT_TRUE(texts.count(expected)) << expected;
    EXPECT_TRUE(barred.contains("linearGradient"));
    const QString unbarred = QString::fromUtf8(vector(*model, VectorFormat::Svg, {}));
    EXPECT_FALSE(unbarred.contains("linearGradient"));
}

// The mean |Laplacian| of brightness over the pixels of the surface that are surface all round
// in every picture given: how rough its shading reads.
std::vector<double> roughness(const std::vector<QImage>& pictures) {
    const auto surface = [](QRgb c) {
        const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
        return high > 8 && high - std::min({qRed(c), qGreen(c), qBlue(c)}) > 12;
    };
    const auto brightness = [](const QImage& image, int x, int y) {
        const QRgb c = image.pixel(x, y);
        return (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
    };
    std::vector<double> sums(pictures.size(), 0);
    long count = 0;
    for (int y = 2; y < kHeight - 2; ++y) {
        for (int x = 2; x < kWidth - 2; ++x) {
            bool inside = true;
            for (const QImage& picture : pictures)
                for (int dy = -2; dy <= 2 && inside; ++dy)
                    for (int dx = -2; dx <= 2 && inside; ++dx)
                        inside = surface(picture.pixel(x + dx, y + dy));
            if (!inside) continue;
            ++count;
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const QImage& p = pictures[i];
                sums[i] += std::fabs(4 * brightness(p, x, y) - brightness(p, x - 1, y) -
                                     brightness(p, x + 1, y) - brightness(p, x, y - 1) -
                                     brightness(p, x, y + 1));
            }
        }
    }
    for (double& sum : sums) sum /= std::max(count, 1L);
    return sums;
}

// A PDF's faces are triangles whose colours run between their corners, so a lit surface drawn back
// reads smooth, within twice the roughness of the PNG, where the flat faces of an SVG show their
// cells.
TEST_F(VectorPictureTest, PdfFacesRunBetweenTheColoursOfTheirCorners) {
    const auto model = example("torus.zrt");
    const ViewOptions lit{.lighting = true};
    const QByteArray pdf = vector(*model, VectorFormat::Pdf, lit);
    EXPECT_TRUE(pdf.contains("/ShadingType 4"));
    const std::vector<double> rough = roughness(
        {png(*model, lit), drawnBack(pdf, VectorFormat::Pdf),
         drawnBack(vector(*model, VectorFormat::Svg, lit), VectorFormat::Svg)});
    EXPECT_LT(rough[1], 0.75 * rough[2]) << "PNG " << rough[0];
    EXPECT_LT(rough[1], 2 * rough[0]) << "SVG " << rough[2];
}

// A run's colour parts are laid on one another with the Lighten blend; where its triangles
// overlap, drawn back, the nearest one's colour shows, not the brightest of each part.
TEST_F(VectorPictureTest, PdfTrianglesOfARunPaintOverThoseBefore) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    PdfWriter pdf(device, kWidth, kHeight);
    pdf.rect(0, 0, kWidth, kHeight, {255, 255, 255});
    const Rgb8 back{0, 250, 0}, front{250, 0, 100};
    const float bx[3] = {20, 200, 20}, by[3] = {20, 20, 200};
    const float fx[3] = {100, 300, 100}, fy[3] = {20, 20, 200};
    const Rgb8 backs[3] = {back, back, back}, fronts[3] = {front, front, front};
    pdf.triangle(bx, by, backs);
    pdf.triangle(fx, fy, fronts);
    ASSERT_TRUE(pdf.finish());
    const QImage drawn = drawnBack(bytes, VectorFormat::Pdf);
    const struct {
        int x, y;
        QRgb colour;
    } points[] = {
        {40, 40, qRgb(0, 250, 0)},      // the back one alone
        {120, 40, qRgb(250, 0, 100)},   // both
        {250, 40, qRgb(250, 0, 100)},   // the front one alone
        {250, 200, qRgb(255, 255, 255)},
    };
    for (const auto& point : points) {
        const QRgb p = drawn.pixel(point.x, point.y);
        const QRgb c = point.colour;
        EXPECT_LE(std::abs(qRed(p) - qRed(c)) + std::abs(qGreen(p) - qGreen(c)) +
                      std::abs(qBlue(p) - qBlue(c)),
                  3)
            << point.x << "," << point.y << ": " << std::hex << p;
    }
}

TEST_F(VectorPictureTest, FacesMeetWithoutSeams) {
    // A plane in one colour filling the middle of the picture: drawn back, no pixel inside it
    // shows the background between two faces.
    PlotModel model;
    setSurface(model, 0, "u", "v", "0");
    setColours(model, 0, "1", "1", "0");
    setGrid(model, 0, -1, 1, 37, -1, 1, 23);
    model.camera.eye[0] = 0.3;
    model.camera.eye[1] = -2.4;
    model.camera.eye[2] = 6;
    model.camera.scale = 2;
    for (const VectorFormat format : {VectorFormat::Svg, VectorFormat::Pdf}) {
        const QImage back = drawnBack(vector(model, format, {}), format);
        const QImage picture = png(model, {});
        int inside = 0, seams = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The pixels whose neighbours all belong to the plane in the PNG.
                bool interior = true;
                for (int dy = -2; dy <= 2 && interior; ++dy)
                    for (int dx = -2; dx <= 2 && interior; ++dx) {
                        const int px = std::clamp(x + dx, 0, kWidth - 1);
                        const int py = std::clamp(y + dy, 0, kHeight - 1);
                        interior = picture.pixel(px, py) == qRgb(255, 255, 0);
                    }
                if (!interior) continue;
                ++inside;
                // Drawn back, edges that meet add up their coverage a level short here and
                // there; a seam shows the background through.
                const QRgb p = back.pixel(x, y);
                seams += qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) > 10;
            }
        }
        EXPECT_GT(inside, kWidth * kHeight / 10);
        EXPECT_EQ(seams, 0);
    }
}

TEST_F(VectorPictureTest, ErrorPictureIsGreyWithItsTextAsText) {
    PlotModel broken;
    setSurface(broken, 0, "u", "v", "u*SIM(v)");
    VectorReport report;
    const QByteArray svg = vector(broken, VectorFormat::Svg, {}, &report);
    EXPECT_EQ(report.scene.result, SceneResult::ExpressionError);
    EXPECT_TRUE(svg.contains("graph 1 Z, at 3: unknown name"));
    EXPECT_EQ(drawnBack(svg, VectorFormat::Svg).pixel(kWidth - 1, kHeight - 1),
              qRgb(128, 128, 128));

}

TEST_F(VectorPictureTest, LargeGridsAreDrawnInBlocksThatStillLookLikeThePng) {
    // The torus at 600 x 400 divisions, and a strip of 20000 x 2, which has to take its blocks
    // along the rows.
    const struct {
        double u, v;
    } grids[] = {{600, 400}, {20000, 2}};
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.u);
        const auto model = example("torus.zrt");
        model->graphs[0].uDivisions = grid.u;
        model->graphs[0].vDivisions = grid.v;
        const QByteArray svg = vector(*model, VectorFormat::Svg, {});
        EXPECT_LE(svg.count("<path"), kMostVectorFaces);
        EXPECT_GT(svg.count("<path"), kMostVectorFaces / 4);
        const Likeness likeness = compare(png(*model, {}), drawnBack(svg, VectorFormat::Svg));
        EXPECT_GE(likeness.overlap, 0.9);
        EXPECT_LE(likeness.colourGap, 20);
    }
}

}  // namespace
