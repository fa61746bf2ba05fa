#include "io/stl_writer.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "io/little_endian.h"
#include "io/stream_copy.h"

namespace zrt {

namespace {

constexpr std::streamoff kHeaderBytes = 80;
constexpr std::size_t kTriangleBytes = 50;
// The seven lines of a facet in the text form, each at most a keyword and three numbers.
constexpr std::size_t kFacetTextBytes = 7 * 80;

// One line of the text form at end: keyword, then three numbers when given.
char* putStlLine(char* end, std::string_view keyword, const float* numbers) {
    std::memcpy(end, keyword.data(), keyword.size());
    end += keyword.size();
    for (int i = 0; numbers != nullptr && i < 3; ++i) {
        *end++ = ' ';
        end = std::to_chars(end, end + 20, numbers[i]).ptr;
    }
    *end++ = '\n';
    return end;
}

// The facet of triangle in the text form at at; returns its end.
char* putTextFacet(char* at, const MeshTriangle& triangle) {
    at = putStlLine(at, "  facet normal", triangle.normal);
    at = putStlLine(at, "    outer loop", nullptr);
    for (const float* corner : triangle.corner) at = putStlLine(at, "      vertex", corner);
    at = putStlLine(at, "    endloop", nullptr);
    return putStlLine(at, "  endfacet", nullptr);
}

// The 50 bytes of triangle in the binary form at at.
void putBinaryFacet(uint8_t* at, const MeshTriangle& triangle) {
    for (int i = 0; i < 3; ++i) at = putLittleFloat(at, triangle.normal[i]);
    for (const float* corner : triangle.corner) {
        for (int i = 0; i < 3; ++i) at = putLittleFloat(at, corner[i]);
    }
    putLittle16(at, 0);  // no attributes
}

void writeStlLine(std::ostream& out, std::string_view keyword) {
    char text[80];
    out.write(text, putStlLine(text, keyword, nullptr) - text);
}

// The count field holds 32 bits; a file that would need more fails.
bool countFits(uint64_t triangles) {
    return triangles <= std::numeric_limits<uint32_t>::max();
}

}  // namespace

void StlBlock::triangle(const MeshTriangle& triangle) {
    char facet[kFacetTextBytes];
    if (m_text) {
        m_bytes.append(facet, static_cast<std::size_t>(putTextFacet(facet, triangle) - facet));
    } else {
        putBinaryFacet(reinterpret_cast<uint8_t*>(facet), triangle);
        m_bytes.append(facet, kTriangleBytes);
    }
    ++m_triangles;
}

bool StlBlocks::useSlots(int slots) {
    m_slots.assign(static_cast<std::size_t>(slots), StlBlock(m_text));
    return true;
}

MeshSink& StlBlocks::startBlock(int slot, CellRows) {
    StlBlock& block = m_slots[static_cast<std::size_t>(slot)];
    block.clear();
    return block;
}

bool StlBlocks::takeBlock(int slot) {
    const StlBlock& block = m_slots[static_cast<std::size_t>(slot)];
    if (!m_out) return false;
    if (m_count != nullptr) {
        if (!countFits(*m_count + block.triangleCount())) {
            m_out.setstate(std::ios::failbit);
            return false;
        }
        *m_count += block.triangleCount();
    }
    return writeInPieces(m_out, block.bytes().data(), block.bytes().size());
}

StlTextWriter::StlTextWriter(std::ostream& out) : m_out(out) { writeStlLine(m_out, "solid zrt"); }

void StlTextWriter::triangle(const MeshTriangle& triangle) {
    if (!m_out) return;
    char facet[kFacetTextBytes];
    m_out.write(facet, putTextFacet(facet, triangle) - facet);
}

void StlTextWriter::finish() {
    if (!m_out) return;
    writeStlLine(m_out, "endsolid zrt");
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
    if (!countFits(m_triangles + 1)) {
        m_out.setstate(std::ios::failbit);
        return;
    }
    uint8_t bytes[kTriangleBytes];
    putBinaryFacet(bytes, triangle);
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
