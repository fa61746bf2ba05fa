#pragma once
// An SVG picture written as it is drawn: shapes, lines, strips and text in the picture's pixels
// (a pixel a user unit), each element as short as it can be (coordinates to a tenth of a pixel, a
// face's colour once, as the colour its fill and outline take), gathered in a buffer of fixed size
// and handed to the device whenever that is full.

#include <QFont>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class QIODevice;

namespace zrt {

struct Rgb8 {
    std::uint8_t red = 0, green = 0, blue = 0;
};

enum class TextAnchor { Start, Middle };

class SvgWriter {
  public:
    // Writes the head of a picture of width x height pixels into device.
    SvgWriter(QIODevice& device, int width, int height);
    ~SvgWriter();
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;

    void rect(double x, double y, double width, double height, Rgb8 fill);
    // A rectangle's outline, a pixel wide.
    void outline(double x, double y, double width, double height, Rgb8 ink);

    // Faces and lines go between beginShapes and endShapes. A face of corners points is filled
    // in colour with an outline of a pixel in outline (its own colour when null), so that
    // neighbouring faces meet without a hairline between them.
    void beginShapes();
    // The opacity of the faces and lines after it, 255 for opaque. A see-through face has no
    // outline of its own colour, which would lie over its neighbours' edges twice as dark.
    void opacity(std::uint8_t alpha) { m_alpha = alpha; }
    void face(const float* x, const float* y, int corners, Rgb8 colour, const Rgb8* outline);
    void line(double x0, double y0, double x1, double y1, Rgb8 colour);
    void endShapes();

    // A strip from bottom to top through the colours of stops (the first at the bottom), each
    // given at the middle of its share of the strip.
    void gradientStrip(double x, double y, double width, double height, const Rgb8* stops,
                       int count);

    // Text in font (its family at its size in pixels), its base line at y, from or about x.
    void text(double x, double y, const QString& text, const QFont& font, Rgb8 ink,
              TextAnchor anchor);

    // Ends the picture and hands the rest to the device; false when the device did not take
    // every byte.
    bool finish();

  private:
    void put(const char* text, std::size_t size);
    void put(const char* text);
    void put(const QString& text);  // as XML character data
    void number(double value);      // to a tenth, without a point where it is whole
    static long tenthsOf(double value);
    void tenths(long value);        // a number of tenths, its zero before the point left out
    void separate(long next);       // what stands between a number and next
    void integer(long value);
    void colour(Rgb8 colour);       // "#rrggbb"
    void alpha(const char* attribute);  // ` attribute="0.5"` of m_alpha, to three places
    void rectangle(double x, double y, double width, double height);  // a <rect> to its fill
    void flush();

    QIODevice& m_device;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    int m_gradients = 0;
    std::uint8_t m_alpha = 255;
    bool m_failed = false;
};

}  // namespace zrt
