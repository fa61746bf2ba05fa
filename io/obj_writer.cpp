#include "io/obj_writer.h"

#include <algorithm>
#include <charconv>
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

    // " i//i": vertex i with normal i, counted from 1.
    void corner(int64_t index) {
        const int64_t number = index + 1;
        append(" ");
        m_end = std::to_chars(m_end, m_text + sizeof m_text, number).ptr;
        append("//");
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

    // Room for six floats of at most 15 characters each, or three pairs of 19-digit indices.
    char m_text[160];
    char* m_end = m_text;
};

}  // namespace

ObjWriter::ObjWriter(std::ostream& out) : m_out(out) {
    m_out.write("# ZRT mesh\n", 11);
}

void ObjWriter::beginGraph(int g) {
    ObjLine line(g == 0 ? "o graph1" : "o graph2");
    line.writeTo(m_out);
}

void ObjWriter::vertex(const MeshVertex& vertex) {
    if (!m_out) return;
    ObjLine position("v");
    for (float c : vertex.position) position.number(c);
    for (uint8_t c : vertex.colour) position.number(static_cast<float>(c / 255.0));
    position.writeTo(m_out);
    ObjLine normal("vn");
    for (float c : vertex.normal) normal.number(c);
    normal.writeTo(m_out);
}

void ObjWriter::triangle(const MeshTriangle& triangle) {
    if (!m_out) return;
    ObjLine face("f");
    for (int64_t index : triangle.index) face.corner(index);
    face.writeTo(m_out);
}

}  // namespace zrt
