#include "io/stl_writer.h"

#include <cstring>
#include <limits>

#include "io/little_endian.h"

namespace zrt {

namespace {

constexpr std::streamoff kHeaderBytes = 80;
constexpr std::size_t kTriangleBytes = 50;

}  // namespace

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
