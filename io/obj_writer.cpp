#include "io/obj_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace zrt {

namespace {

// One line of the file, built in place.
class ObjLine {
  public:
    explicit ObjLine(std::string_view keyword) { append(keyword); }

    void number(float value) {
        append(" ");
        m_end = std::to_chars(m_end, m_text + sizeof m_text, value).ptr;
    }

    // " i//i": vertex i with normal i, or " i/t/i" with texture coordinates t, counted from 1.
    void corner(int64_t index, int64_t texture) {
        const int64_t number = index + 1;
        append(" ");
        m_end = std::to_chars(m_end, m_text + sizeof m_text, number).ptr;
        append("/");
        if (texture >= 0) m_end = std::to_chars(m_end, m_text + sizeof m_text, texture + 1).ptr;
        append("/");
        m_end = std::to_chars(m_end, m_text + sizeof m_text, number).ptr;
    }

    void writeTo(std::ostream& out) {
        append("\n");
        out.write(m_text, m_end - m_text);
    }

  private:
    void append(std::string_view text) {
        const std::size_t room = static_cast<std::size_t>(m_text + sizeof m_text - m_end);
        const std::size_t n = std::min(text.size(), room);
        std::memcpy(m_end, text.data(), n);
        m_end += n;
    }

    // Room for six floats of at most 15 characters each, or three triples of 19-digit indices.
    char m_text[200];
    char* m_end = m_text;
};

}  // namespace

ObjWriter::ObjWriter(std::ostream& out, bool textureCoordinates)
    : m_out(out), m_textured(textureCoordinates) {
    m_out.write("# ZRT mesh\n", 11);
}

void ObjWriter::beginGraph(int g) {
    char name[32];
    const int length = std::snprintf(name, sizeof name, "o graph%d", g + 1);
    ObjLine line(std::string_view(name, static_cast<std::size_t>(length)));
    line.writeTo(m_out);
}

void ObjWriter::vertex(const MeshFileVertex& vertex) {
    if (!m_out) return;
    ObjLine position("v");
    for (float c : vertex.position) position.number(c);
    for (uint8_t c : vertex.colour) position.number(static_cast<float>(c / 255.0));
    position.writeTo(m_out);
    ObjLine normal("vn");
    for (float c : vertex.normal) normal.number(c);
    normal.writeTo(m_out);
}

void ObjWriter::corner(const MeshCorner& corner) {
    if (!m_out || !m_textured) return;
    ObjLine line("vt");
    for (float t : corner.texture) line.number(t);
    line.writeTo(m_out);
}

void ObjWriter::triangle(const MeshTriangle& triangle) {
    if (!m_out) return;
    ObjLine face("f");
    for (int i = 0; i < 3; ++i)
        face.corner(triangle.index[i], m_textured ? triangle.cornerIndex[i] : -1);
    face.writeTo(m_out);
}

}  // namespace zrt
