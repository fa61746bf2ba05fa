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
constexpr int kFirstShading = 5;

// A shading's coordinates are 32-bit fractions of this range about the picture.
constexpr double kReach = 1e5;

std::string deflated(const std::string& data) {
    // qCompress puts the length before zlib's stream, which is what FlateDecode reads.
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data.data()),
                                        static_cast<qsizetype>(data.size()), 6);
    return std::string(packed.constData() + 4, static_cast<std::size_t>(packed.size() - 4));
}

void putCoordinate(std::vector<unsigned char>& out, double value) {
    const double fraction = (std::clamp(value, -kReach, kReach) + kReach) / (2 * kReach);
    const auto q = static_cast<std::uint32_t>(std::lround(fraction * 4294967295.0));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(q >> shift));
}

}  // namespace

PdfWriter::PdfWriter(QIODevice& device, int width, int height)
    : m_device(device), m_width(width), m_height(height) {
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The page's pixels from its top-left corner, as the picture counts them.
    char flip[64];
    std::snprintf(flip, sizeof flip, "1 0 0 -1 0 %d cm\n1 w\n2 j\n", height);
    m_content = flip;
}

void PdfWriter::rect(double x, double y, double width, double height, Rgb8 fill) {
    endTriangles();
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
    if (stroked) strokeColour(outline ? *outline : colour);
    for (int i = 0; i < corners; ++i) {
        number(x[i]);
        op(" ");
        number(y[i]);
        op(i == 0 ? " m " : " l ");
    }
    op(stroked ? "b\n" : "f\n");
}

void PdfWriter::opacity(std::uint8_t alpha) {
    if (alpha == m_alpha) return;
    endTriangles();
    m_alpha = alpha;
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
    for (int i = 0; i < 3; ++i) {
        m_triangles.push_back(0);  // each triangle on its own
        putCoordinate(m_triangles, x[i]);
        putCoordinate(m_triangles, y[i]);
        m_triangles.push_back(colours[i].red);
        m_triangles.push_back(colours[i].green);
        m_triangles.push_back(colours[i].blue);
    }
}

void PdfWriter::gradientStrip(double x, double y, double width, double height, const Rgb8* stops,
                              int count) {
    endTriangles();
    // Flat halves of the end entries, and between the middles of two entries their colours run.
    const auto band = [&](double from, double to, Rgb8 low, Rgb8 high) {
        const float left = static_cast<float>(x), right = static_cast<float>(x + width);
        const float bottom = static_cast<float>(y + height * (1 - from));
        const float top = static_cast<float>(y + height * (1 - to));
        const float ax[3] = {left, right, right}, ay[3] = {bottom, bottom, top};
        const float bx[3] = {left, right, left}, by[3] = {bottom, top, top};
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
    const double start =
        anchor == TextAnchor::Middle ? x - QFontMetricsF(font).horizontalAdvance(text) / 2 : x;
    QPainterPath glyphs;
    glyphs.addText(QPointF(start, y), font, text);
    fillColour(ink);
    path(glyphs);
    op("f\n");
}

bool PdfWriter::finish() {
    endTriangles();
    const std::string content = deflated(m_content);
    m_offsets.resize(std::max<std::size_t>(m_offsets.size(), kFirstShading - 1));
    m_offsets[kContent - 1] = m_written;
    write(std::to_string(kContent) + " 0 obj\n");
    writeStream("<< /Filter /FlateDecode", content);
    std::string resources = "<< /Shading <<";
    for (const int shading : m_shadings)
        resources += " /Sh" + std::to_string(shading) + " " + std::to_string(shading) + " 0 R";
    resources += " >>";
    if (!m_alphas.empty()) {
        resources += " /ExtGState <<";
        for (const std::uint8_t alpha : m_alphas) {
            char state[64];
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
    std::string table = "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const long long offset : m_offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) +
             " /Root 1 0 R /Info << /Creator (ZRT) /Producer (ZRT) >> >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    write(table);
    return !m_failed;
}

void PdfWriter::endTriangles() {
    if (m_triangles.empty()) return;
    const int number = kFirstShading + static_cast<int>(m_shadings.size());
    m_offsets.resize(static_cast<std::size_t>(number));
    m_offsets[static_cast<std::size_t>(number - 1)] = m_written;
    char range[64];
    std::snprintf(range, sizeof range, "%g %g %g %g", -kReach, kReach, -kReach, kReach);
    const std::string data(m_triangles.begin(), m_triangles.end());
    m_triangles.clear();
    write(std::to_string(number) + " 0 obj\n");
    writeStream(std::string("<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 32 "
                            "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [") +
                    range + " 0 1 0 1 0 1] /Filter /FlateDecode",
                deflated(data));
    m_shadings.push_back(number);
    m_content += "/Sh" + std::to_string(number) + " sh\n";
}

void PdfWriter::fillColour(Rgb8 c) {
    setColour(c, m_fill, "rg");
}

void PdfWriter::strokeColour(Rgb8 c) {
    setColour(c, m_stroke, "RG");
}

void PdfWriter::setColour(Rgb8 c, KnownColour& current, const char* operation) {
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
    if (!std::isfinite(value)) value = 0;
    // Halves away from zero, as the SVG writer rounds them.
    const double scale = std::pow(10.0, decimals);
    const double rounded =
        static_cast<double>(std::lround(std::clamp(value, -1e9, 1e9) * scale)) / scale;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    // Trailing zeros and a bare point say nothing.
    std::string s = text;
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

void PdfWriter::writeStream(const std::string& dictionary, const std::string& data) {
    write(dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

void PdfWriter::write(const std::string& bytes) {
    if (m_failed) return;
    if (m_device.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        m_failed = true;
    m_written += static_cast<long long>(bytes.size());
}

void PdfWriter::write(const char* bytes) {
    write(std::string(bytes));
}

}  // namespace zrt
