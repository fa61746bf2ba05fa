// The SVG and PDF writers' bytes for a small picture of each kind of element, and a PDF whose
// cross-reference table points at its objects.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <string>

#include "render/pdf_writer.h"
#include "render/svg_writer.h"
#include "tests/support/qt_environment.h"

using namespace zrt;

namespace {

const auto* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

constexpr Rgb8 kRed{255, 0, 0}, kInk{0, 0, 0}, kShade{140, 0, 0};
const float kFaceX[4] = {10, 20.04f, 19.96f, 9.5f}, kFaceY[4] = {5, 5, 15.25f, 14.95f};
const Rgb8 kStops[2] = {{0, 0, 255}, {255, 255, 0}};

// Each kind of element once, as a picture puts them.
template <typename Writer>
void drawSample(Writer& writer) {
    writer.rect(0, 0, 40, 30, {255, 255, 255});
    writer.beginShapes();
    writer.face(kFaceX, kFaceY, 4, kRed, nullptr);
    writer.face(kFaceX, kFaceY, 4, kRed, &kShade);
    writer.line(0.5, 29.5, 39.5, -0.25, kInk);
    writer.endShapes();
    writer.gradientStrip(30, 2, 4, 20, kStops, 2);
    writer.outline(30, 2, 4, 20, kInk);
}

TEST(SvgWriter, WritesEachElementShort) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    SvgWriter svg(device, 40, 30);
    drawSample(svg);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    svg.text(20, 25, QStringLiteral("\u22121.0 <x> & y"), font, kInk, TextAnchor::Middle);
    svg.text(2, 12.25, QStringLiteral("z"), font, {255, 255, 255}, TextAnchor::Start);
    ASSERT_TRUE(svg.finish());
    EXPECT_EQ(bytes.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"40\" "
              "height=\"30\" viewBox=\"0 0 40 30\">\n"
              "<title>ZRT</title>\n"
              "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#ffffff\"/>\n"
              "<g fill=\"currentColor\" stroke=\"currentColor\" stroke-linejoin=\"bevel\">\n"
              "<path color=\"#ff0000\" d=\"m10 5 10 0 0 10.3-10.5-.4z\"/>\n"
              "<path color=\"#ff0000\" stroke=\"#8c0000\" d=\"m10 5 10 0 0 10.3-10.5-.4z\"/>\n"
              "<path color=\"#000000\" fill=\"none\" d=\"M0.5 29.5 39.5 -0.3\"/>\n"
              "</g>\n"
              "<linearGradient id=\"strip0\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n"
              "<stop offset=\"0.25\" stop-color=\"#0000ff\"/>\n"
              "<stop offset=\"0.75\" stop-color=\"#ffff00\"/>\n"
              "</linearGradient>\n"
              "<rect x=\"30\" y=\"2\" width=\"4\" height=\"20\" fill=\"url(#strip0)\"/>\n"
              "<rect x=\"30\" y=\"2\" width=\"4\" height=\"20\" fill=\"none\" "
              "stroke=\"#000000\"/>\n"
              "<text x=\"20\" y=\"25\" font-family=\"DejaVu Sans\" font-size=\"14\" "
              "fill=\"#000000\" text-anchor=\"middle\" xml:space=\"preserve\">"
              "\u22121.0 &lt;x&gt; &amp; y</text>\n"
              "<text x=\"2\" y=\"12.3\" font-family=\"DejaVu Sans\" font-size=\"14\" "
              "fill=\"#ffffff\" xml:space=\"preserve\">z</text>\n"
              "</svg>\n");
}

// A device that takes no more than its room, as a full disk does.
class FullDevice : public QIODevice {
  public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room) return -1;
        m_room -= size;
        return size;
    }

  private:
    qint64 m_room;
};

TEST(VectorWriters, ADeviceThatTakesTooLittleFailsThePicture) {
    for (const qint64 room : {0, 100, 500}) {
        SCOPED_TRACE(room);
        FullDevice svgDevice(room);
        SvgWriter svg(svgDevice, 40, 30);
        drawSample(svg);
        EXPECT_FALSE(svg.finish());
        FullDevice pdfDevice(room);
        PdfWriter pdf(pdfDevice, 40, 30);
        drawSample(pdf);
        EXPECT_FALSE(pdf.finish());
    }
}

// The streams of a PDF inflated, in the order they stand.
std::vector<std::string> inflatedStreams(const QByteArray& pdf) {
    std::vector<std::string> streams;
    const QRegularExpression stream("/Length (\\d+) >>\nstream\n");
    for (const auto& match : stream.globalMatch(QString::fromLatin1(pdf))) {
        const qsizetype length = match.captured(1).toLongLong();
        const QByteArray packed = pdf.mid(match.capturedEnd(), length);
        // qUncompress wants the length of what it unpacks before zlib's stream.
        QByteArray sized(4, '\0');
        const quint32 room = 1 << 20;
        sized[0] = static_cast<char>(room >> 24);
        sized[1] = static_cast<char>((room >> 16) & 0xff);
        sized[2] = static_cast<char>((room >> 8) & 0xff);
        sized[3] = static_cast<char>(room & 0xff);
        streams.push_back(qUncompress(sized + packed).toStdString());
    }
    return streams;
}

TEST(PdfWriter, WritesEachElementAndThreeShadingsForEachRunOfTriangles) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    PdfWriter pdf(device, 40, 30);
    drawSample(pdf);
    const float tx[3] = {0, 40, 0}, ty[3] = {0, 0, 30};
    const Rgb8 colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    pdf.triangle(tx, ty, colours);
    pdf.triangle(tx, ty, colours);
    pdf.line(0, 0, 1, 1, kInk);
    ASSERT_TRUE(pdf.finish());
    const std::vector<std::string> streams = inflatedStreams(bytes);
    // The strip's red, green and blue shadings, the two triangles', then the page's content.
    ASSERT_EQ(streams.size(), 7u);
    // Three bands in the strip, each a triangle and the corner that makes its second; corners of
    // 8 bytes.
    for (int part = 0; part < 3; ++part) {
        EXPECT_EQ(streams[part].size(), 3u * 4 * 8) << part;
        ASSERT_EQ(streams[3 + part].size(), 2u * 3 * 8) << part;
    }
    // A corner: its flag, x and y as 24-bit fractions of -1e5 to 1e5, and the part of its colour
    // that its shading paints.
    for (int part = 0; part < 3; ++part) {
        const std::string corner = streams[3 + part].substr(8, 8);
        EXPECT_EQ(corner[0], '\0');
        EXPECT_EQ(corner.substr(1, 3), std::string("\x80\x0d\x1b", 3));  // 40
        EXPECT_EQ(corner.substr(4, 3), std::string("\x80\x00\x00", 3));  // 0
        EXPECT_EQ(static_cast<unsigned char>(corner[7]), part == 1 ? 255 : 0) << part;
    }
    EXPECT_EQ(streams[6],
              "1 0 0 -1 0 30 cm\n1 w\n2 j\n"
              "1 1 1 rg\n0 0 40 30 re f\n"
              "1 0 0 rg\n1 0 0 RG\n10 5 m 20 5 l 20 15.3 l 9.5 14.9 l b\n"
              "0.549 0 0 RG\n10 5 m 20 5 l 20 15.3 l 9.5 14.9 l b\n"
              "0 0 0 RG\n0.5 29.5 m 39.5 -0.3 l S\n"
              "/Sh9 sh\nq /Lighten gs /Sh10 sh /Sh11 sh Q\n"
              "30 2 4 20 re S\n"
              "/Sh12 sh\nq /Lighten gs /Sh13 sh /Sh14 sh Q\n"
              "0 0 m 1 1 l S\n");
    const QString text = QString::fromLatin1(bytes);
    EXPECT_TRUE(text.contains("5 0 obj\n<< /Type /ExtGState /BM /Lighten >>\nendobj\n"));
    EXPECT_TRUE(text.contains(
        "7 0 obj\n<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [0 1 0] /N 1 >>\nendobj\n"));
    EXPECT_TRUE(text.contains("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 24 "
                              "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [-100000 100000 "
                              "-100000 100000 0 1] /Function 8 0 R"));
    EXPECT_TRUE(text.contains("/Resources << /Shading << /Sh9 9 0 R /Sh10 10 0 R /Sh11 11 0 R "
                              "/Sh12 12 0 R /Sh13 13 0 R /Sh14 14 0 R >> /ExtGState << /Lighten "
                              "5 0 R >> >>"));
    EXPECT_TRUE(text.contains("/MediaBox [0 0 40 30]"));
    // Each entry of the cross-reference table points at its object.
    const qsizetype xref = bytes.lastIndexOf("\nxref\n") + 1;
    const QList<QByteArray> lines = bytes.mid(xref).split('\n');
    ASSERT_GT(lines.size(), 17);
    EXPECT_EQ(lines[1], "0 15");
    for (int object = 1; object <= 14; ++object) {
        const qsizetype offset = lines[2 + object].left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n"))
            << object;
    }
    EXPECT_TRUE(bytes.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));
}

// A see-through face is filled at its opacity without an outline of its own colour (one of
// another colour, grid lines, at the same opacity), a line stroked at it; opaque ones after it
// are as ever.
TEST(VectorWriters, SeeThroughShapesCarryTheirOpacity) {
    const auto sample = [](auto& writer) {
        writer.beginShapes();
        writer.opacity(128);
        writer.face(kFaceX, kFaceY, 4, kRed, nullptr);
        writer.face(kFaceX, kFaceY, 4, kRed, &kShade);
        writer.line(0.5, 29.5, 39.5, -0.25, kInk);
        writer.opacity(255);
        writer.face(kFaceX, kFaceY, 4, kRed, nullptr);
        writer.endShapes();
    };
    QByteArray svgBytes;
    QBuffer svgDevice(&svgBytes);
    svgDevice.open(QIODevice::WriteOnly);
    SvgWriter svg(svgDevice, 40, 30);
    sample(svg);
    ASSERT_TRUE(svg.finish());
    EXPECT_TRUE(svgBytes.contains(
        "<path color=\"#ff0000\" stroke=\"none\" fill-opacity=\"0.502\" "
        "d=\"m10 5 10 0 0 10.3-10.5-.4z\"/>\n"
        "<path color=\"#ff0000\" stroke=\"#8c0000\" fill-opacity=\"0.502\" "
        "stroke-opacity=\"0.502\" d=\"m10 5 10 0 0 10.3-10.5-.4z\"/>\n"
        "<path color=\"#000000\" stroke-opacity=\"0.502\" fill=\"none\" "
        "d=\"M0.5 29.5 39.5 -0.3\"/>\n"
        "<path color=\"#ff0000\" d=\"m10 5 10 0 0 10.3-10.5-.4z\"/>\n"))
        << svgBytes.toStdString();

    QByteArray pdfBytes;
    QBuffer pdfDevice(&pdfBytes);
    pdfDevice.open(QIODevice::WriteOnly);
    PdfWriter pdf(pdfDevice, 40, 30);
    sample(pdf);
    ASSERT_TRUE(pdf.finish());
    const std::vector<std::string> streams = inflatedStreams(pdfBytes);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0],
              "1 0 0 -1 0 30 cm\n1 w\n2 j\n"
              "/A128 gs\n"
              "1 0 0 rg\n10 5 m 20 5 l 20 15.3 l 9.5 14.9 l f\n"
              "0.549 0 0 RG\n10 5 m 20 5 l 20 15.3 l 9.5 14.9 l b\n"
              "0 0 0 RG\n0.5 29.5 m 39.5 -0.3 l S\n"
              "/A255 gs\n"
              "1 0 0 RG\n10 5 m 20 5 l 20 15.3 l 9.5 14.9 l b\n");
    EXPECT_TRUE(QString::fromLatin1(pdfBytes).contains(
        "/Resources << /Shading << >> /ExtGState << /A128 << /ca 0.502 /CA 0.502 >> "
        "/A255 << /ca 1 /CA 1 >> >> >>"));
}

TEST(PdfWriter, ATriangleOnAnEdgeOfTheOneBeforeNamesOnlyItsNewCorner) {
    // After A B C: A C D is a cell's second half (flag 2), B C D the next of a strip (flag 1);
    // C B D and an A C D of another colour at A share no edge in the order the flags name.
    const float x[5] = {0, 10, 10, 0, 5}, y[5] = {0, 0, 10, 10, 5};
    const Rgb8 grey{128, 128, 128};
    const struct {
        int corners[3];
        Rgb8 firstColour;
        std::size_t bytes;  // of the red shading
        char flag;          // of the last corner
    } cases[] = {
        {{0, 2, 3}, grey, 4 * 8, 2},
        {{1, 2, 3}, grey, 4 * 8, 1},
        {{2, 1, 3}, grey, 6 * 8, 0},
        {{0, 2, 3}, {0, 0, 0}, 6 * 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corners[0] * 100 + c.corners[1] * 10 + c.corners[2]);
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::WriteOnly);
        PdfWriter pdf(device, 10, 10);
        const float ax[3] = {x[0], x[1], x[2]}, ay[3] = {y[0], y[1], y[2]};
        const Rgb8 greys[3] = {grey, grey, grey};
        pdf.triangle(ax, ay, greys);
        const float bx[3] = {x[c.corners[0]], x[c.corners[1]], x[c.corners[2]]};
        const float by[3] = {y[c.corners[0]], y[c.corners[1]], y[c.corners[2]]};
        const Rgb8 second[3] = {c.firstColour, grey, grey};
        pdf.triangle(bx, by, second);
        ASSERT_TRUE(pdf.finish());
        const std::vector<std::string> streams = inflatedStreams(bytes);
        ASSERT_EQ(streams.size(), 4u);
        ASSERT_EQ(streams[0].size(), c.bytes);
        EXPECT_EQ(streams[0][c.bytes - 8], c.flag);
    }
}

}  // namespace
