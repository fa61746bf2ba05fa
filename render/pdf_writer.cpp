/*
 * Builds a one-page PDF in two streams of work: page operators gather in m_content until finish(),
 * while triangle data goes to the device as soon as its run closes. triangle() only buffers
 * corners; endTriangles() turns the buffer into shading objects and adds the operators that paint
 * them, so the other drawing calls close the run first to keep the painting order. m_written
 * counts the bytes sent, and m_offsets records where each object began, for the cross-reference
 * table. finish() comes last, since it compresses the page content and writes the objects that
 * refer to all the runs.
 */
#include "render/pdf_writer.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zrt {

namespace {

// The objects written last, whose numbers are known before the shadings are.
constexpr int kCatalog = 1;
constexpr int kPages = 2;
constexpr int kPage = 3;
constexpr int kContent = 4;
// Written with the first run of triangles: the Lighten blend and the function that turns a
// parameter into each colour part.
constexpr int kLighten = 5;
constexpr int kPartFunctions = 6;
// Run n, counted from 0, owns objects 9 + 3n to 11 + 3n, so object numbers follow from m_runs
// alone.
constexpr int kFirstRun = kPartFunctions + 3;
// A run's objects: its shadings of red, green and blue.
constexpr int kRunObjects = 3;

// A shading's coordinates are 24-bit fractions of this range about the picture: a hundredth of
// a pixel.
constexpr double kReach = 1e5;
constexpr int kCoordinateBytes = 3;
// A corner as triangle() keeps it: its flag, x and y, then its red, green and blue.
constexpr std::size_t kCornerPlace = 1 + 2 * kCoordinateBytes;

std::string deflated(const std::string& data) {
    // qCompress puts the length before zlib's stream, which is what FlateDecode reads. Its
    // quickest level: a run's corners go out three times, and level 6 took twice as long for a
    // tenth less.
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data.data()),
                                        static_cast<qsizetype>(data.size()), 1);
    return std::string(packed.constData() + 4, static_cast<std::size_t>(packed.size() - 4));
}

// Stores a coordinate as a 24-bit fraction, high byte first, as the shading data is read. Zero
// lies mid-range: 0.5 * 16777215 rounds to 8388608, bytes 80 00 00. Values beyond kReach are
// clamped to its ends. The /Decode range in endTriangles() must stay the same -kReach to kReach,
// or the corners land elsewhere.
void putCoordinate(unsigned char* out, double value) {
    const double fraction = (std::clamp(value, -kReach, kReach) + kReach) / (2 * kReach);
    const auto q = static_cast<std::uint32_t>(std::lround(fraction * 16777215.0));
    for (int i = 0; i < kCoordinateBytes; ++i)
        out[i] = static_cast<unsigned char>(q >> (8 * (kCoordinateBytes - 1 - i)));
}

std::string objectNumber(int number) {
    return std::to_string(number) + " 0 R";
}

}  // namespace

PdfWriter::PdfWriter(QIODevice& device, int width, int height)
    : m_device(device), m_width(width), m_height(height) {
    // The four bytes above 127 in the comment line mark the file as binary to programs that would
    // otherwise treat it as text. The head passes through write() so that m_written, and with it
    // the object offsets, counts from the file's first byte.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The page's pixels from its top-left corner, as the picture counts them.
    char flip[64];
    // PDF counts y upwards from the bottom; this matrix sends y to height - y, so with height 600
    // a y of 0 lands at 600, the top edge. The line width of 1 and the bevel joins, which keep
    // sharp corners from growing spikes, also hold for the whole page because no q encloses them.
    std::snprintf(flip, sizeof flip, "1 0 0 -1 0 %d cm\n1 w\n2 j\n", height);
    m_content = flip;
}

void PdfWriter::rect(double x, double y, double width, double height, Rgb8 fill) {
    endTriangles();
    // Closing the run puts its painting operators ahead of this shape's. The colour must come
    // next, before the path, because PDF allows no colour operator between building a path and
    // painting it.
    fillColour(fill);
    rectangle(x, y, width, height);
    op(" f\n");
}

void PdfWriter::outline(double x, double y, double width, double height, Rgb8 ink) {
    endTriangles();
    strokeColour(ink);
    rectangle(x, y, width, height);
    op(" S\n");
}

void PdfWriter::rectangle(double x, double y, double width, double height) {
    number(x);
    op(" ");
    number(y);
    op(" ");
    number(width);
    op(" ");
    number(height);
    op(" re");
}

void PdfWriter::face(const float* x, const float* y, int corners, Rgb8 colour,
                     const Rgb8* outline) {
    endTriangles();
    fillColour(colour);
    // A see-through face is only filled, as SvgWriter's is.
    const bool stroked = outline || m_alpha == 255;
    // A given outline is stroked at any opacity; without one, an opaque face is stroked in its own
    // colour. A stroke covers half a pixel inside the edge, which on a see-through face would show
    // as a darker or denser band.
    if (stroked) strokeColour(outline ? *outline : colour);
    for (int i = 0; i < corners; ++i) {
        number(x[i]);
        op(" ");
        number(y[i]);
        op(i == 0 ? " m " : " l ");
    }
    // Operator b closes the path, fills and strokes it; f closes it implicitly and only fills.
    op(stroked ? "b\n" : "f\n");
}

void PdfWriter::opacity(std::uint8_t alpha) {
    if (alpha == m_alpha) return;
    // The open run was drawn under the old opacity, so it must be painted before the gs operator
    // below changes it.
    endTriangles();
    m_alpha = alpha;
    // Each value is listed once, since finish() defines one state per entry: 128, 255, 128 gives
    // three gs operators but only A128 and A255. The page starts at PDF's default of opaque, so
    // 255 needs no state until it is returned to.
    if (std::find(m_alphas.begin(), m_alphas.end(), alpha) == m_alphas.end())
        m_alphas.push_back(alpha);
    op(("/A" + std::to_string(alpha) + " gs\n").c_str());
}

void PdfWriter::line(double x0, double y0, double x1, double y1, Rgb8 colour) {
    endTriangles();
    strokeColour(colour);
    number(x0);
    op(" ");
    number(y0);
    op(" m ");
    number(x1);
    op(" ");
    number(y1);
    op(" l S\n");
}

void PdfWriter::triangle(const float x[3], const float y[3], const Rgb8 colours[3]) {
    static_assert(kCornerBytes == kCornerPlace + 3);
    unsigned char corners[3][kCornerBytes];
    for (int i = 0; i < 3; ++i) {
        corners[i][0] = 0;
        putCoordinate(corners[i] + 1, x[i]);
        putCoordinate(corners[i] + 1 + kCoordinateBytes, y[i]);
        corners[i][kCornerPlace] = colours[i].red;
        corners[i][kCornerPlace + 1] = colours[i].green;
        corners[i][kCornerPlace + 2] = colours[i].blue;
    }
    // A triangle on an edge of the one before, as the second half of a cell lies on its first,
    // names only its new corner: flag 1 for the edge of that one's second and third corners, 2
    // for its first and third.
    const auto same = [](const unsigned char* a, const unsigned char* b) {
        // Compares the stored bytes, position and colour alike, but skips the flag: a corner may
        // have been kept with another flag than the new one's 0.
        return std::equal(a + 1, a + kCornerBytes, b + 1);
    };
    // In an empty run m_previous still holds corners of an earlier run, which a new shading cannot
    // refer to, so its first triangle is written whole.
    if (!m_triangles.empty()) {
        // Whole or continued, a triangle ends with its third corner, so that one is always the
        // last in the buffer and m_previous needs only the other two.
        const unsigned char* const third = &m_triangles[m_triangles.size() - kCornerBytes];
        const unsigned char* const first = m_previous[0];
        const unsigned char* const second = m_previous[1];
        for (const unsigned char flag : {1, 2}) {
            const unsigned char* const from = flag == 1 ? second : first;
            // The shared edge must come first and in this order. After a, b, c the triangle b, c,
            // d matches flag 1 and a, c, d flag 2, each adding 10 bytes instead of 30; c, b, d is
            // written whole.
            if (!same(corners[0], from) || !same(corners[1], third)) continue;
            // The old second corner moves to first place before the next line overwrites it. Both
            // copies come before the insert, which may reallocate the buffer that third points
            // into.
            if (flag == 1) std::copy(second, second + kCornerBytes, m_previous[0]);
            std::copy(third, third + kCornerBytes, m_previous[1]);
            corners[2][0] = flag;
            m_triangles.insert(m_triangles.end(), corners[2], corners[2] + kCornerBytes);
            return;
        }
    }
    std::copy(corners[0], corners[0] + kCornerBytes, m_previous[0]);
    std::copy(corners[1], corners[1] + kCornerBytes, m_previous[1]);
    for (const auto& corner : corners)
        m_triangles.insert(m_triangles.end(), corner, corner + kCornerBytes);
}

void PdfWriter::gradientStrip(double x, double y, double width, double height, const Rgb8* stops,
                              int count) {
    // Ending the run here and again at the end gives the strip a shading of its own.
    endTriangles();
    // Flat halves of the end entries, and between the middles of two entries their colours run.
    const auto band = [&](double from, double to, Rgb8 low, Rgb8 high) {
        const float left = static_cast<float>(x), right = static_cast<float>(x + width);
        // Fractions run upwards from the strip's bottom while y grows downwards, so stops[0] lies
        // at the bottom. With two stops and a height of 100 at y 0, the lowest 25 pixels, y 100 to
        // 75, are flat, the next 50 blend, and the top 25 are flat. count must be at least 1, as
        // both end entries are read.
        const float bottom = static_cast<float>(y + height * (1 - from));
        const float top = static_cast<float>(y + height * (1 - to));
        const float ax[3] = {left, right, right}, ay[3] = {bottom, bottom, top};
        const float bx[3] = {left, right, left}, by[3] = {bottom, top, top};
        // The second triangle starts with the first one's first and third corners, colours
        // included, so triangle() stores it as a single corner with flag 2.
        const Rgb8 a[3] = {low, low, high}, b[3] = {low, high, high};
        triangle(ax, ay, a);
        triangle(bx, by, b);
    };
    band(0, 0.5 / count, stops[0], stops[0]);
    for (int i = 0; i + 1 < count; ++i)
        band((i + 0.5) / count, (i + 1.5) / count, stops[i], stops[i + 1]);
    band(1 - 0.5 / count, 1, stops[count - 1], stops[count - 1]);
    endTriangles();
}

void PdfWriter::text(double x, double y, const QString& text, const QFont& font, Rgb8 ink,
                     TextAnchor anchor) {
    endTriangles();
    // Middle centres the text's advance width on x; any other anchor starts it at x. y is the
    // baseline.
    const double start =
        anchor == TextAnchor::Middle ? x - QFontMetricsF(font).horizontalAdvance(text) / 2 : x;
    QPainterPath glyphs;
    glyphs.addText(QPointF(start, y), font, text);
    fillColour(ink);
    path(glyphs);
    op("f\n");
}

bool PdfWriter::finish() {
    // Must precede the compression: closing the run adds operators to m_content and may raise
    // m_runs, which the shading list below counts.
    endTriangles();
    const std::string content = deflated(m_content);
    // Without triangles m_offsets is still empty and grows to the four fixed objects; with them it
    // is already longer and must not shrink.
    m_offsets.resize(std::max<std::size_t>(m_offsets.size(), kContent));
    m_offsets[kContent - 1] = m_written;
    write(std::to_string(kContent) + " 0 obj\n");
    writeStream("<< /Filter /FlateDecode", content);
    std::string resources = "<< /Shading <<";
    for (int shading = kFirstRun; shading < kFirstRun + m_runs * kRunObjects; ++shading)
        resources += " /Sh" + std::to_string(shading) + " " + objectNumber(shading);
    resources += " >>";
    if (m_runs > 0 || !m_alphas.empty()) {
        resources += " /ExtGState <<";
        if (m_runs > 0) resources += " /Lighten " + objectNumber(kLighten);
        for (const std::uint8_t alpha : m_alphas) {
            char state[64];
            // ca applies to fills and CA to strokes, so a face and its outline fade alike; 128
            // gives 0.502 for both.
            std::snprintf(state, sizeof state, " /A%d << /ca %.4g /CA %.4g >>", alpha,
                          alpha / 255.0, alpha / 255.0);
            resources += state;
        }
        resources += " >>";
    }
    resources += " >>";
    m_offsets[kPage - 1] = m_written;
    write(std::to_string(kPage) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
          std::to_string(m_width) + " " + std::to_string(m_height) + "] /Contents " +
          std::to_string(kContent) + " 0 R /Resources " + resources + " >>\nendobj\n");
    m_offsets[kPages - 1] = m_written;
    write(std::to_string(kPages) + " 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    m_offsets[kCatalog - 1] = m_written;
    write(std::to_string(kCatalog) +
          " 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    const long long xref = m_written;
    // The count includes object 0, the head of the free list, which m_offsets leaves out.
    std::string table = "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const long long offset : m_offsets) {
        char entry[24];
        // Readers find an entry by its index, so each must be exactly 20 bytes; the space before
        // the newline makes up the two-byte line end.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) +
             " /Root 1 0 R /Info << /Creator (ZRT) /Producer (ZRT) >> >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    write(table);
    return !m_failed;
}

void PdfWriter::writeRunResources() {
    // Makes room for objects 1 to 8; the first four keep offset 0 until finish() writes them.
    m_offsets.resize(kFirstRun - 1);
    m_offsets[kLighten - 1] = m_written;
    write(std::to_string(kLighten) + " 0 obj\n<< /Type /ExtGState /BM /Lighten >>\nendobj\n");
    for (int part = 0; part < 3; ++part) {
        m_offsets[static_cast<std::size_t>(kPartFunctions + part - 1)] = m_written;
        const char* const ends[3] = {"1 0 0", "0 1 0", "0 0 1"};
        // With exponent 1 the function scales its end colour by the parameter: a green part of 102
        // is read as 0.4 and gives 0 0.4 0.
        write(std::to_string(kPartFunctions + part) +
              " 0 obj\n<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [" + ends[part] +
              "] /N 1 >>\nendobj\n");
    }
}

void PdfWriter::endTriangles() {
    if (m_triangles.empty()) return;
    if (m_runs == 0) writeRunResources();
    const int first = kFirstRun + m_runs * kRunObjects;
    ++m_runs;
    // The second run has first = 12 and needs 14 slots, for objects 12 to 14.
    m_offsets.resize(static_cast<std::size_t>(first + kRunObjects - 1));
    char range[64];
    std::snprintf(range, sizeof range, "%g %g %g %g", -kReach, kReach, -kReach, kReach);
    const std::size_t corners = m_triangles.size() / kCornerBytes;
    // Each corner takes 8 bytes here, its flag, six of coordinates and one colour part, so the
    // three shadings share their geometry and differ only in the last byte.
    std::string data(corners * (kCornerPlace + 1), '\0');
    for (int part = 0; part < 3; ++part) {
        for (std::size_t c = 0; c < corners; ++c) {
            const unsigned char* const corner = &m_triangles[c * kCornerBytes];
            char* const out = &data[c * (kCornerPlace + 1)];
            std::copy(corner, corner + kCornerPlace, out);
            out[kCornerPlace] = static_cast<char>(corner[kCornerPlace + part]);
        }
        m_offsets[static_cast<std::size_t>(first + part - 1)] = m_written;
        write(std::to_string(first + part) + " 0 obj\n");
        writeStream(std::string("<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 24 "
                                "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [") +
                        range + " 0 1] /Function " + objectNumber(kPartFunctions + part) +
                        " /Filter /FlateDecode",
                    deflated(data));
    }
    m_triangles.clear();
    // Lighten keeps the larger value of each part: 0.8 0 0, then 0 0.4 0, then 0 0 0.2 add up to
    // 0.8 0.4 0.2. The q and Q confine the blend to this run.
    m_content += "/Sh" + std::to_string(first) + " sh\nq /Lighten gs /Sh" +
                 std::to_string(first + 1) + " sh /Sh" + std::to_string(first + 2) + " sh Q\n";
}

void PdfWriter::fillColour(Rgb8 c) {
    setColour(c, m_fill, "rg");
}

void PdfWriter::strokeColour(Rgb8 c) {
    setColour(c, m_stroke, "RG");
}

void PdfWriter::setColour(Rgb8 c, KnownColour& current, const char* operation) {
    // The remembered colour stays true because only this method sets colours in the content,
    // outside any q and Q. Nothing is known at first, so even an initial black is written.
    if (current.known && c.red == current.colour.red && c.green == current.colour.green &&
        c.blue == current.colour.blue)
        return;
    current = {c, true};
    char text[48];
    std::snprintf(text, sizeof text, "%.4g %.4g %.4g %s\n", c.red / 255.0, c.green / 255.0,
                  c.blue / 255.0, operation);
    op(text);
}

void PdfWriter::number(double value, int decimals) {
    // PDF has no notation for infinities or NaN, nor for exponents, hence the zero here and the
    // fixed-point format below.
    if (!std::isfinite(value)) value = 0;
    // Halves away from zero, as the SVG writer rounds them.
    const double scale = std::pow(10.0, decimals);
    // 12.25 at one decimal becomes 122.5, then 123, and is written 12.3, where printf alone would
    // round the tie to 12.2.
    const double rounded =
        static_cast<double>(std::lround(std::clamp(value, -1e9, 1e9) * scale)) / scale;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    // Trailing zeros and a bare point say nothing.
    std::string s = text;
    // Only digits after a point may go: 10.0 shrinks to 10, but a number printed without decimals
    // keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    m_content += s;
}

void PdfWriter::path(const QPainterPath& glyphs) {
    for (int i = 0; i < glyphs.elementCount(); ++i) {
        const QPainterPath::Element e = glyphs.elementAt(i);
        // Qt stores a cubic curve as three elements, two control points and the end point, which
        // is the order operator c takes. Skipping two more elements keeps the control points from
        // being drawn as lines.
        if (e.type == QPainterPath::CurveToElement && i + 2 < glyphs.elementCount()) {
            for (int c = 0; c < 3; ++c) {
                const QPainterPath::Element p = glyphs.elementAt(i + c);
                number(p.x, 2);
                op(" ");
                number(p.y, 2);
                op(" ");
            }
            op("c\n");
            i += 2;
            continue;
        }
        number(e.x, 2);
        op(" ");
        number(e.y, 2);
        op(e.type == QPainterPath::MoveToElement ? " m\n" : " l\n");
    }
}

// The dictionary arrives opened but not closed, and the object's number must already be written;
// this adds the length and ends the object. The newline before endstream is not part of the
// length.
void PdfWriter::writeStream(const std::string& dictionary, const std::string& data) {
    write(dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

void PdfWriter::write(const std::string& bytes) {
    // After one short write nothing more is sent, and finish() reports the failure.
    if (m_failed) return;
    if (m_device.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        m_failed = true;
    m_written += static_cast<long long>(bytes.size());
}

void PdfWriter::write(const char* bytes) {
    // The conversion stops at the first zero byte, so binary data must come through the
    // std::string overload.
    write(std::string(bytes));
}

}  // namespace zrt
