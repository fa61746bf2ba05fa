/*
 * Turns mesh calls into the text lines of an OBJ file. While the writer is good, vertex, corner
 * and triangle pass their calls to m_batch; format makes lines of them with ObjLine, in the order
 * of the calls, and take writes the finished text to the stream. format is const and adds to the
 * given block alone, which lets it run on the pool's threads. beginGraph and finish flush the
 * batch first, since what they do to the stream must follow the lines still waiting.
 */
#include "io/obj_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/stream_copy.h"

namespace zrt {

namespace {

// The longest face line takes 182: the keyword, three corners of 60 (a space, two slashes, three
// numbers of 19 digits) and the line end.
constexpr std::size_t kLineBytes = 200;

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
        // The file counts from 1: index 4 with texture 6 gives " 5/7/5", and with texture -1 "
        // 5//5".
        const int64_t number = index + 1;
        append(" ");
        m_end = std::to_chars(m_end, m_text + sizeof m_text, number).ptr;
        append("/");
        if (texture >= 0) m_end = std::to_chars(m_end, m_text + sizeof m_text, texture + 1).ptr;
        append("/");
        // The vertex's number serves for the normal too, as format writes one "vn" for each "v".
        m_end = std::to_chars(m_end, m_text + sizeof m_text, number).ptr;
    }

    void writeTo(std::ostream& out) {
        append("\n");
        out.write(m_text, m_end - m_text);
    }
    void appendTo(std::string& text) {
        append("\n");
        text.append(m_text, static_cast<std::size_t>(m_end - m_text));
    }

  private:
    // Text that does not fit is cut short, so m_end stays within the array.
    void append(std::string_view text) {
        const std::size_t room = static_cast<std::size_t>(m_text + sizeof m_text - m_end);
        const std::size_t n = std::min(text.size(), room);
        std::memcpy(m_end, text.data(), n);
        m_end += n;
    }

    // Room for six floats of at most 15 characters each, or three triples of 19-digit indices.
    char m_text[kLineBytes];
    char* m_end = m_text;
};

}  // namespace

ObjWriter::ObjWriter(std::ostream& out, bool textureCoordinates, ThreadPool* pool)
    : m_out(out), m_textured(textureCoordinates), m_batch(*this, pool) {
    m_out.write("# ZRT mesh\n", 11);
}

void ObjWriter::beginGraph(int g, double) {
    if (!m_batch.flush()) return;
    char name[32];
    // Graph 0 becomes "graph1"; even a number of ten digits fits in name, so length is what was
    // really written.
    const int length = std::snprintf(name, sizeof name, "o graph%d", g + 1);
    ObjLine line(std::string_view(name, static_cast<std::size_t>(length)));
    line.writeTo(m_out);
}

void ObjWriter::vertex(const MeshFileVertex& vertex) {
    if (good()) m_batch.vertex(vertex);
}

void ObjWriter::corner(const MeshCorner& corner) {
    if (good() && m_textured) m_batch.corner(corner);
}

void ObjWriter::triangle(const MeshTriangle& triangle) {
    if (good()) m_batch.triangle(triangle);
}

void ObjWriter::finish() {
    if (m_batch.flush()) m_out.flush();
}

void ObjWriter::format(std::span<const MeshCall> calls, FormattedBlock& block) const {
    std::string& text = block.bytes[0];
    for (const MeshCall& call : calls) {
        switch (call.kind) {
            case MeshCall::Kind::Vertex: {
                ObjLine position("v");
                for (float c : call.vertex.position) position.number(c);
                // Scaled to [0, 1]: 255 gives 1 and 51 gives 0.2.
                for (uint8_t c : call.vertex.colour) position.number(static_cast<float>(c / 255.0));
                position.appendTo(text);
                ObjLine normal("vn");
                for (float c : call.vertex.normal) normal.number(c);
                normal.appendTo(text);
                break;
            }
            case MeshCall::Kind::Corner: {
                ObjLine line("vt");
                for (float t : call.corner.texture) line.number(t);
                line.appendTo(text);
                break;
            }
            case MeshCall::Kind::Triangle: {
                ObjLine face("f");
                for (int i = 0; i < 3; ++i)
                    face.corner(call.triangle.index[i],
                                m_textured ? call.triangle.cornerIndex[i] : -1);
                face.appendTo(text);
                break;
            }
        }
    }
}

// A vertex's two lines together are shorter than one line's room.
std::size_t ObjWriter::callBytes(int s) const {
    return s == 0 ? kLineBytes : 0;
}

// Face lines name vertices by their place in the file, so blocks must come here in the order of
// their calls.
bool ObjWriter::take(const FormattedBlock& block) {
    return writeInPieces(m_out, block.bytes[0].data(), block.bytes[0].size());
}

}  // namespace zrt
