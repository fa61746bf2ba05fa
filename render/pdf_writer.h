#pragma once
// A one-page PDF picture written by hand, in the picture's pixels from its top-left corner (a
// pixel a point): filled and outlined shapes, lines a pixel wide, text as the outlines of its
// glyphs, and runs of triangles whose colours run between their corners, each run one free-form
// triangle shading (PDF's type 4), as smooth as OpenGL's shading of the same triangles. Its
// streams are deflated.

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
    std::vector<unsigned char> m_triangles;  // the vertices of the run of triangles open
    std::vector<int> m_shadings;             // the object numbers of the shadings painted
    std::vector<long long> m_offsets;        // of each object, from object 1 on
    long long m_written = 0;
    KnownColour m_fill, m_stroke;
    std::uint8_t m_alpha = 255;
    std::vector<std::uint8_t> m_alphas;  // those the page's graphics states are named for
    bool m_failed = false;
};

}  // namespace zrt
