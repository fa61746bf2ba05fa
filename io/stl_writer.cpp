#include "io/stl_writer.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "io/little_endian.h"

namespace zrt {

namespace {

constexpr std::streamoff kHeaderBytes = 80;
constexpr std::size_t kTriangleBytes = 50;

// One line of the text form: keyword, then three numbers when given.
void writeStlLine(std::ostream& out, std::string_view keyword, const float* numbers) {
    char text[128];
    char* end = text;
    std::memcpy(end, keyword.data(), keyword.size());
    end += keyword.size();
    for (int i = 0; numbers != nullptr && i < 3; ++i) {
        *end++ = ' ';
        end = std::to_chars(end, text + sizeof text - 1, numbers[i]).ptr;
    }
    *end++ = '\n';
    out.write(text, end - text);
}

}  // namespace

StlTextWriter::StlTextWriter(std::ostream& out) : m_out(out) {
    writeStlLine(m_out, "solid zrt", nullptr);
}

void StlTextWriter::triangle(const MeshTriangle& triangle) {
    if (!m_out) return;
    writeStlLine(m_out, "  facet normal", triangle.normal);
    writeStlLine(m_out, "    outer loop", nullptr);
    for (const float* corner : triangle.corner) writeStlLine(m_out, "      vertex", corner);
    writeStlLine(m_out, "    endloop", nullptr);
    writeStlLine(m_out, "  endfacet", nullptr);
}

void StlTextWriter::finish() {
    if (!m_out) return;
    writeStlLine(m_out, "endsolid zrt", nullptr);
    m_out.flush();
}

StlWriter::StlWriter(std::ostream& out) : m_out(out), m_start(out.tellp()) {
    uint8_t header[kHeaderBytes + 4] = {};
    std::memcpy(header, kStlHeaderWords, std::strlen(kStlHeaderWords));
    // The count is written by finish; a stream that cannot tell where it is could not go back.
    if (m_start == std::ostream::pos_type(-1)) m_out.setstate(std::ios::failbit);
    m_out.write(reinterpret_cast<const char*>(header), sizeof header);
}

void StlWriter::triangle(const MeshTriangle& triangle) {
    if (!m_out) return;
    // The count field holds 32 bits; a file that would need more fails.
    if (m_triangles == std::numeric_limits<uint32_t>::max()) {
        m_out.setstate(std::ios::failbit);
        return;
    }
    uint8_t bytes[kTriangleBytes];
    uint8_t* at = bytes;
    for (int i = 0; i < 3; ++i) at = putLittleFloat(at, triangle.normal[i]);
    for (const float* corner : triangle.corner) {
        for (int i = 0; i < 3; ++i) at = putLittleFloat(at, corner[i]);
    }
    putLittle16(at, 0);  // no attributes
    m_out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    ++m_triangles;
}

void StlWriter::finish() {
    if (!m_out) return;
    const std::ostream::pos_type end = m_out.tellp();
    uint8_t count[4];
    putLittle32(count, static_cast<uint32_t>(m_triangles));
    m_out.seekp(m_start + kHeaderBytes);
    m_out.write(reinterpret_cast<const char*>(count), sizeof count);
    m_out.seekp(end);
}

}  // namespace zrt
