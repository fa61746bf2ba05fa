#pragma once
// A one-page PDF picture written by hand, in the picture's pixels from its top-left corner (a
// pixel a point): filled and outlined shapes, lines a pixel wide, text as the outlines of its
// glyphs, and runs of triangles whose colours run between their corners, as smooth as OpenGL's
// shading of the same triangles. Its streams are deflated.
//
// A run of triangles is three free-form triangle shadings (PDF's type 4), one a colour part: each
// corner holds its part as a parameter that a function turns into that part alone. Red is painted
// over what lies below, then green and blue with the Lighten blend, which adds a part the run has
// not painted yet. Readers interpolate a parameter at every pixel, where they often fill a shading
// of three parts in flat steps; a shading is one object to the blend, its nearest triangle
// painted last.

#include <QFont>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "render/svg_writer.h"

class QIODevice;
class QPainterPath;

namespace zrt {

class PdfWriter {
  public:
    // Writes the head of a page of width x height pixels into device.
    PdfWriter(QIODevice& device, int width, int height);

    void rect(double x, double y, double width, double height, Rgb8 fill);
    void outline(double x, double y, double width, double height, Rgb8 ink);

    // As SvgWriter's: faces filled with an outline of a pixel, lines a pixel wide, and the
    // opacity of those after it (of triangles too), a graphics state of the page's each.
    void beginShapes() {}
    void opacity(std::uint8_t alpha);
    void face(const float* x, const float* y, int corners, Rgb8 colour, const Rgb8* outline);
    void line(double x0, double y0, double x1, double y1, Rgb8 colour);
    void endShapes() {}
    // A triangle whose colour runs from each corner's colour to the others'; triangles one after
    // another go into one shading, painted in their order.
    void triangle(const float x[3], const float y[3], const Rgb8 colours[3]);

    // As SvgWriter's, the text as the outlines of its glyphs.
    void gradientStrip(double x, double y, double width, double height, const Rgb8* stops,
                       int count);
    void text(double x, double y, const QString& text, const QFont& font, Rgb8 ink,
              TextAnchor anchor);

    // Ends the page and the file; false when the device did not take every byte.
    bool finish();

  private:
    void endTriangles();
    // The objects every run of triangles refers to, written before the first run's.
    void writeRunResources();
    // The colour a path is filled or stroked in, set only where it changes.
    struct KnownColour {
        Rgb8 colour;
        bool known = false;
    };
    void fillColour(Rgb8 colour);
    void strokeColour(Rgb8 colour);
    void setColour(Rgb8 colour, KnownColour& current, const char* operation);
    void number(double value, int decimals = 1);
    void rectangle(double x, double y, double width, double height);  // as a path
    void op(const char* text) { m_content += text; }
    void path(const QPainterPath& path);
    void writeStream(const std::string& dictionary, const std::string& data);
    void write(const std::string& bytes);
    void write(const char* bytes);

    QIODevice& m_device;
    int m_width, m_height;
    std::string m_content;
    // The corners of the run of triangles open, each its flag, x and y, then red, green and blue.
    std::vector<unsigned char> m_triangles;
    // A corner as a run keeps it: its flag, x and y in three bytes each, red, green and blue.
    static constexpr std::size_t kCornerBytes = 10;
    unsigned char m_previous[2][kCornerBytes] = {};  // the run's last triangle's first corners
    int m_runs = 0;
    std::vector<long long> m_offsets;        // of each object, from object 1 on
    long long m_written = 0;
    KnownColour m_fill, m_stroke;
    std::uint8_t m_alpha = 255;
    std::vector<std::uint8_t> m_alphas;  // those the page's graphics states are named for
    bool m_failed = false;
};

}  // namespace zrt
