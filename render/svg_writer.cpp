/*
 * Turns drawing calls into SVG text. The drawing methods build their elements from the small
 * writers (number, tenths, colour, alpha), which end in put, and put fills the buffer that flush
 * empties into the device. Attribute values are often left open between calls, so the next piece
 * starts with the quote that closes the one before. A failed write is only remembered in m_failed,
 * and drawing goes on as if nothing had happened until finish reports it. finish has to be the
 * last call.
 */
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

// Writes nothing: the closing tag and whatever is still buffered reach the device only through
// finish.
SvgWriter::~SvgWriter() = default;

void SvgWriter::rect(double x, double y, double width, double height, Rgb8 fill) {
    rectangle(x, y, width, height);
    put("\" fill=\"");
    colour(fill);
    put("\"/>\n");
}

void SvgWriter::outline(double x, double y, double width, double height, Rgb8 ink) {
    rectangle(x, y, width, height);
    put("\" fill=\"none\" stroke=\"");
    colour(ink);
    put("\"/>\n");
}

// Fits only inside an open attribute value: it closes that one and leaves its own open. An m_alpha
// of 128 gives 0.502.
void SvgWriter::alpha(const char* attribute) {
    char text[48];
    std::snprintf(text, sizeof text, "\" %s=\"%.3g", attribute, m_alpha / 255.0);
    put(text);
}

// Leaves the height's value open, so the caller must go on with a quote and then end the element.
void SvgWriter::rectangle(double x, double y, double width, double height) {
    put("<rect x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" width=\"");
    number(width);
    put("\" height=\"");
    number(height);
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
    // Without an outline the stroke has to be switched off by name, or the face would inherit
    // currentColor from the group.
    if (m_alpha < 255) {
        if (!outline) put("\" stroke=\"none");
        alpha("fill-opacity");
        if (outline) alpha("stroke-opacity");
    }
    // The first corner where it is, each other one from the corner before: small numbers.
    put("\" d=\"m");
    // Steps are taken between rounded positions, so rounding does not add up along the path:
    // 10.04, 20.08, 30.12 become 100, 201, 301 tenths and the steps 100, 101, 100 end at 30.1.
    long lastX = 0, lastY = 0;
    for (int i = 0; i < corners; ++i) {
        const long tx = tenthsOf(x[i]), ty = tenthsOf(y[i]);
        if (i > 0) separate(tx - lastX);
        tenths(tx - lastX);
        separate(ty - lastY);
        tenths(ty - lastY);
        lastX = tx;
        lastY = ty;
    }
    put("z\"/>\n");
}

void SvgWriter::line(double x0, double y0, double x1, double y1, Rgb8 ink) {
    put("<path color=\"");
    colour(ink);
    if (m_alpha < 255) alpha("stroke-opacity");
    // The stroke comes from the group of beginShapes. A second pair after M is a line to that
    // point.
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
    // The number keeps each strip's id distinct within the picture, as its rectangle finds the
    // gradient by it.
    const int id = m_gradients++;
    put("<linearGradient id=\"strip");
    integer(id);
    put("\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n");
    for (int i = 0; i < count; ++i) {
        char offset[64];
        // With four stops the offsets are 0.125, 0.375, 0.625 and 0.875.
        std::snprintf(offset, sizeof offset, "<stop offset=\"%.5g\" stop-color=\"",
                      (i + 0.5) / count);
        put(offset);
        colour(stops[i]);
        put("\"/>\n");
    }
    put("</linearGradient>\n");
    rectangle(x, y, width, height);
    put("\" fill=\"url(#strip");
    integer(id);
    put(")\"/>\n");
}

void SvgWriter::text(double x, double y, const QString& text, const QFont& font, Rgb8 ink,
                     TextAnchor anchor) {
    put("<text x=\"");
    number(x);
    put("\" y=\"");
    number(y);
    put("\" font-family=\"");
    put(font.family());
    put("\" font-size=\"");
    // The font must have its size set in pixels; Qt gives -1 for one set in points.
    number(font.pixelSize());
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

// Text may be longer than the buffer. With 65530 bytes used, ten more go in as six, a flush, then
// four.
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

// Escaping covers double quotes too, which the font family needs as it stands inside an attribute.
void SvgWriter::put(const QString& text) {
    const QByteArray bytes = text.toHtmlEscaped().toUtf8();
    put(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// NaN and infinities become 0; halves round away from zero, so 2.25 gives 23.
long SvgWriter::tenthsOf(double value) {
    return std::isfinite(value) ? std::lround(std::clamp(value, -1e9, 1e9) * 10) : 0;
}

void SvgWriter::number(double value) {
    const long t = tenthsOf(value);
    // A whole number's zero stays; elsewhere "0.5" is ".5".
    if (t != 0 && t > -10 && t < 10) {
        // The sign goes before the zero, so tenths gets the bare magnitude: -0.3 is "-0" and then
        // ".3".
        put(t < 0 ? "-0" : "0");
        tenths(t < 0 ? -t : t);
        return;
    }
    tenths(t);
}

void SvgWriter::separate(long next) {
    // A minus sign parts two numbers by itself.
    if (next >= 0) put(" ");
}

// Fills digits from the end backwards: 125 gives "12.5", -30 gives "-3" and 0 gives "0".
void SvgWriter::tenths(long value) {
    char digits[32];
    char* end = digits + sizeof digits;
    char* p = end;
    // Negated as unsigned, since the lowest long has no positive counterpart.
    unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const unsigned long tenth = magnitude % 10;
    magnitude /= 10;
    if (tenth != 0) {
        *--p = static_cast<char>('0' + tenth);
        *--p = '.';
    }
    // A number below one is written without its zero: ".5", "-.5".
    if (magnitude > 0 || tenth == 0) {
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
    }
    if (value < 0) *--p = '-';
    put(p, static_cast<std::size_t>(end - p));
}

void SvgWriter::integer(long value) {
    number(static_cast<double>(value));
}

void SvgWriter::colour(Rgb8 c) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Has no terminating zero, so it must be put with its size.
    const char text[7] = {'#',
                          kHex[c.red >> 4],
                          kHex[c.red & 15],
                          kHex[c.green >> 4],
                          kHex[c.green & 15],
                          kHex[c.blue >> 4],
                          kHex[c.blue & 15]};
    put(text, sizeof text);
}

// A short write counts as failure, after which nothing more is written. m_used is reset even then,
// because put would otherwise loop forever on a full buffer.
void SvgWriter::flush() {
    if (m_used > 0 && !m_failed &&
        m_device.write(m_buffer.get(), static_cast<qint64>(m_used)) != static_cast<qint64>(m_used))
        m_failed = true;
    m_used = 0;
}

}  // namespace zrt
