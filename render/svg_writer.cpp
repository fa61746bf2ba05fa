#include "render/svg_writer.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zrt {

namespace {

// What is gathered before the device takes it.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

SvgWriter::SvgWriter(QIODevice& device, int width, int height)
    : m_device(device), m_buffer(std::make_unique<char[]>(kBufferSize)) {
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    integer(width);
    put("\" height=\"");
    integer(height);
    put("\" viewBox=\"0 0 ");
    integer(width);
    put(" ");
    integer(height);
    put("\">\n<title>ZRT</title>\n");
}

SvgWriter::~SvgWriter() = default;

void SvgWriter::rect(double x, double y, double width, double height, Rgb8 fill) {
    put("<rect x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" width=\"");
    number(width);
    put("\" height=\"");
    number(height);
    put("\" fill=\"");
    colour(fill);
    put("\"/>\n");
}

void SvgWriter::outline(double x, double y, double width, double height, Rgb8 ink) {
    put("<rect x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" width=\"");
    number(width);
    put("\" height=\"");
    number(height);
    put("\" fill=\"none\" stroke=\"");
    colour(ink);
    put("\"/>\n");
}

void SvgWriter::beginShapes() {
    // Each face names its colour once; fill and outline take it as the current colour.
    put("<g fill=\"currentColor\" stroke=\"currentColor\" stroke-linejoin=\"bevel\">\n");
}

void SvgWriter::face(const float* x, const float* y, int corners, Rgb8 fill,
                     const Rgb8* outline) {
    put("<path color=\"");
    colour(fill);
    if (outline) {
        put("\" stroke=\"");
        colour(*outline);
    }
    put("\" d=\"M");
    for (int i = 0; i < corners; ++i) {
        if (i > 0) put(" ");
        number(x[i]);
        put(" ");
        number(y[i]);
    }
    put("z\"/>\n");
}

void SvgWriter::line(double x0, double y0, double x1, double y1, Rgb8 ink) {
    put("<path color=\"");
    colour(ink);
    put("\" fill=\"none\" d=\"M");
    number(x0);
    put(" ");
    number(y0);
    put(" ");
    number(x1);
    put(" ");
    number(y1);
    put("\"/>\n");
}

void SvgWriter::endShapes() {
    put("</g>\n");
}

void SvgWriter::gradientStrip(double x, double y, double width, double height, const Rgb8* stops,
                              int count) {
    const int id = m_gradients++;
    put("<linearGradient id=\"strip");
    integer(id);
    put("\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n");
    for (int i = 0; i < count; ++i) {
        char offset[64];
        std::snprintf(offset, sizeof offset, "<stop offset=\"%.5g\" stop-color=\"",
                      (i + 0.5) / count);
        put(offset);
        colour(stops[i]);
        put("\"/>\n");
    }
    put("</linearGradient>\n<rect x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" width=\"");
    number(width);
    put("\" height=\"");
    number(height);
    put("\" fill=\"url(#strip");
    integer(id);
    put(")\"/>\n");
}

void SvgWriter::text(double x, double y, const QString& text, const QString& family,
                     double pixels, Rgb8 ink, TextAnchor anchor) {
    put("<text x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" font-family=\"");
    put(family);
    put("\" font-size=\"");
    number(pixels);
    put("\" fill=\"");
    colour(ink);
    if (anchor == TextAnchor::Middle) put("\" text-anchor=\"middle");
    put("\" xml:space=\"preserve\">");
    put(text);
    put("</text>\n");
}

bool SvgWriter::finish() {
    put("</svg>\n");
    flush();
    return !m_failed;
}

void SvgWriter::put(const char* text, std::size_t size) {
    while (size > 0) {
        if (m_used == kBufferSize) flush();
        const std::size_t part = std::min(size, kBufferSize - m_used);
        std::memcpy(m_buffer.get() + m_used, text, part);
        m_used += part;
        text += part;
        size -= part;
    }
}

void SvgWriter::put(const char* text) {
    put(text, std::strlen(text));
}

void SvgWriter::put(const QString& text) {
    const QByteArray bytes = text.toHtmlEscaped().toUtf8();
    put(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void SvgWriter::number(double value) {
    if (!std::isfinite(value)) value = 0;
    const long tenths = std::lround(value * 10);
    char digits[32];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned long magnitude = tenths < 0 ? 0ul - static_cast<unsigned long>(tenths)
                                         : static_cast<unsigned long>(tenths);
    const unsigned long tenth = magnitude % 10;
    magnitude /= 10;
    if (tenth != 0) {
        *--p = static_cast<char>('0' + tenth);
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (tenths < 0) *--p = '-';
    put(p, static_cast<std::size_t>(end - p));
}

void SvgWriter::integer(long value) {
    number(static_cast<double>(value));
}

void SvgWriter::colour(Rgb8 c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char text[7] = {'#',
                          kHex[c.red >> 4],
                          kHex[c.red & 15],
                          kHex[c.green >> 4],
                          kHex[c.green & 15],
                          kHex[c.blue >> 4],
                          kHex[c.blue & 15]};
    put(text, sizeof text);
}

void SvgWriter::flush() {
    if (m_used > 0 && !m_failed &&
        m_device.write(m_buffer.get(), static_cast<qint64>(m_used)) != static_cast<qint64>(m_used))
        m_failed = true;
    m_used = 0;
}

}  // namespace zrt
