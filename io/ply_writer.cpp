/*
 * Writes a mesh as a binary PLY file whose counts are known only at the end. The constructor notes
 * where the header starts and writes it with zero counts. vertex and triangle count their calls
 * and pass them to m_batch, format packs them into two separate byte strings, and take sends the
 * vertices to the output and the triangles to the side stream. finish appends the triangles and
 * writes the header again with the real counts, so the output is not a complete mesh before it has
 * run.
 */
#include "io/ply_writer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>

#include "io/little_endian.h"
#include "io/stream_copy.h"

namespace zrt {

namespace {

constexpr std::string_view kHeaderStart =
    "ply\n"
    "format binary_little_endian 1.0\n"
    "comment ZRT mesh\n"
    "element vertex ";
constexpr std::string_view kHeaderMiddle =
    "\n"
    "property float x\n"
    "property float y\n"
    "property float z\n"
    "property float nx\n"
    "property float ny\n"
    "property float nz\n"
    "property uchar red\n"
    "property uchar green\n"
    "property uchar blue\n"
    "element face ";
constexpr std::string_view kHeaderEnd =
    "\n"
    "property list uchar uint vertex_indices\n"
    "end_header\n";
// Ten digits hold every 32-bit count.
constexpr int kCountDigits = 10;
constexpr uint64_t kMaxCount = std::numeric_limits<uint32_t>::max();
// Six floats and three colour bytes, 27 in all, with no padding.
constexpr std::size_t kVertexBytes = 6 * 4 + 3;
// One byte for the list's length, then three indices of four bytes: 13.
constexpr std::size_t kTriangleBytes = 1 + 3 * 4;

void writeText(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Padded with zeros to a fixed width, 12 becoming 0000000012, so that the second header covers the
// first exactly.
void writeCount(std::ostream& out, uint64_t count) {
    char digits[kCountDigits + 1];
    std::snprintf(digits, sizeof digits, "%010llu", static_cast<unsigned long long>(count));
    out.write(digits, kCountDigits);
}

void writeHeader(std::ostream& out, uint64_t vertices, uint64_t triangles) {
    writeText(out, kHeaderStart);
    writeCount(out, vertices);
    writeText(out, kHeaderMiddle);
    writeCount(out, triangles);
    writeText(out, kHeaderEnd);
}

}  // namespace

PlyWriter::PlyWriter(std::ostream& out, std::iostream& faces, ThreadPool* pool)
    : m_out(out), m_faces(faces), m_start(out.tellp()), m_batch(*this, pool) {
    // A stream that cannot tell its position, such as a pipe, could not be given its counts later,
    // so it fails at the start.
    if (m_start == std::ostream::pos_type(-1)) m_out.setstate(std::ios::failbit);
    writeHeader(m_out, 0, 0);
}

void PlyWriter::vertex(const MeshFileVertex& vertex) {
    if (!good()) return;
    // Face indices hold 32 bits; a file that would need more fails.
    if (m_vertices == kMaxCount) {
        m_out.setstate(std::ios::failbit);
        return;
    }
    m_batch.vertex(vertex);
    ++m_vertices;
}

void PlyWriter::triangle(const MeshTriangle& triangle) {
    if (!good()) return;
    if (m_triangles == kMaxCount) {
        m_out.setstate(std::ios::failbit);
        return;
    }
    m_batch.triangle(triangle);
    ++m_triangles;
}

// Calls of the Corner kind match neither branch and leave no bytes.
void PlyWriter::format(std::span<const MeshCall> calls, FormattedBlock& block) const {
    for (const MeshCall& call : calls) {
        if (call.kind == MeshCall::Kind::Vertex) {
            uint8_t bytes[kVertexBytes];
            uint8_t* at = bytes;
            for (float c : call.vertex.position) at = putLittleFloat(at, c);
            for (float c : call.vertex.normal) at = putLittleFloat(at, c);
            for (uint8_t c : call.vertex.colour) *at++ = c;
            block.bytes[0].append(reinterpret_cast<const char*>(bytes), sizeof bytes);
        } else if (call.kind == MeshCall::Kind::Triangle) {
            uint8_t bytes[kTriangleBytes];
            uint8_t* at = bytes;
            *at++ = 3;
            // The cast loses nothing as long as the index names a vertex that was taken, since
            // vertex stops at 4294967295 of them.
            for (int64_t index : call.triangle.index)
                at = putLittle32(at, static_cast<uint32_t>(index));
            block.bytes[1].append(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
    }
}

std::size_t PlyWriter::callBytes(int s) const {
    return s == 0 ? kVertexBytes : s == 1 ? kTriangleBytes : 0;
}

bool PlyWriter::take(const FormattedBlock& block) {
    return writeInPieces(m_out, block.bytes[0].data(), block.bytes[0].size()) &&
           writeInPieces(m_faces, block.bytes[1].data(), block.bytes[1].size());
}

void PlyWriter::finish() {
    // The flush comes first, as m_triangles already counts triangles that may still wait in the
    // batch.
    if (!m_batch.flush() || !good()) return;
    // The length comes from the count: 100 triangles copy 1300 bytes.
    if (!copyStreamBytes(m_faces, 0, m_triangles * kTriangleBytes, m_out)) {
        m_out.setstate(std::ios::failbit);
        return;
    }
    // Kept so that the stream is left at the file's end and not just behind the header.
    const std::ostream::pos_type end = m_out.tellp();
    m_out.seekp(m_start);
    writeHeader(m_out, m_vertices, m_triangles);
    m_out.seekp(end);
    m_out.flush();
}

}  // namespace zrt
