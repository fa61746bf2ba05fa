/*
 * Writes the graphs' meshes as one binary glTF file: a JSON chunk that describes them, then a
 * chunk of interleaved vertices followed by 32-bit indices. The sizes and bounds in the JSON are
 * known only at the end, so vertex and index bytes wait in two scratch streams until finish() puts
 * the JSON before them. Calls for vertices, corners and triangles go into a batch; format() turns
 * them into blocks of bytes, and take() appends a block to the scratch streams and adds its counts
 * and bounds to the latest graph. beginGraph() must come before a graph's calls, and finish() once
 * after the last.
 */
#include "io/glb_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "io/little_endian.h"
#include "io/stream_copy.h"

namespace zrt {

namespace {

constexpr uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"
// Position, normal, the texture coordinates when written, and the colour's three 16-bit
// components with two bytes that keep the stride a multiple of four.
constexpr std::size_t kPlainVertexBytes = 32;
constexpr std::size_t kTexturedVertexBytes = 40;
// glTF names component types, buffer targets and the primitive mode by their OpenGL numbers.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kTriangles = 4;

// Every word of the container is little-endian, whatever the machine's own order.
void writeWord(std::ostream& out, uint32_t value) {
    uint8_t bytes[4];
    putLittle32(bytes, value);
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

// glTF's Y-up frame from ZRT's Z-up one: a quarter turn about x, (x, y, z) to (x, z, -y).
void toYUp(const float in[3], float out[3]) {
    out[0] = in[0];
    out[1] = in[2];
    out[2] = in[1] == 0 ? 0.0f : -in[1];  // not -0, which a reader may print as such
}

// A drawn colour byte (sRGB, as every picture and the other mesh files keep it) in the linear
// light that COLOR_0 holds, as a 16-bit fraction.
uint16_t linearComponent(uint8_t value) {
    // Bytes 0 to 10 fall on the straight part of the sRGB curve, the rest on the power part: 10
    // gives 199, 128 gives 14146 and 255 gives 65535.
    const double encoded = value / 255.0;
    const double linear = encoded <= 0.04045 ? encoded / 12.92
                                             : std::pow((encoded + 0.055) / 1.055, 2.4);
    return static_cast<uint16_t>(std::lround(linear * 65535));
}

}  // namespace

// The streams are held by reference and must outlive the writer. The choice of texture coordinates
// fixes the vertex size for the whole file.
GlbWriter::GlbWriter(std::ostream& out, std::iostream& vertices, std::iostream& indices,
                     bool textureCoordinates, ThreadPool* pool)
    : m_out(out),
      m_vertices(vertices),
      m_indices(indices),
      m_textured(textureCoordinates),
      m_vertexBytes(textureCoordinates ? kTexturedVertexBytes : kPlainVertexBytes),
      m_batch(*this, pool) {}

void GlbWriter::beginGraph(int g, double opacity) {
    // Calls still in the batch belong to the previous graph, and format() and take() work on the
    // last one in m_graphs; the flush also brings m_vertexCount up to date for firstVertex below.
    if (!m_batch.flush()) return;
    Graph graph;
    graph.number = g + 1;
    graph.opacity = std::clamp(opacity, 0.0, 1.0);
    graph.firstVertex = m_vertexCount;
    // Inverted bounds, so that the first vertex sets both ends.
    for (int i = 0; i < 3; ++i) {
        graph.min[i] = std::numeric_limits<float>::infinity();
        graph.max[i] = -std::numeric_limits<float>::infinity();
    }
    m_graphs.push_back(graph);
}

// Appends one vertex to the block. The order of the fields here must agree with the byte offsets
// that finish() gives the accessors; texture is read only when m_textured, so it may be null
// otherwise.
void GlbWriter::put(const float position[3], const float normal[3], const float* texture,
                    const uint8_t colour[3], FormattedBlock& block) const {
    uint8_t bytes[kTexturedVertexBytes];
    uint8_t* at = bytes;
    float turned[3];
    toYUp(position, turned);
    for (int i = 0; i < 3; ++i) {
        at = putLittleFloat(at, turned[i]);
        // The bounds are taken after the turn, as POSITION's min and max describe the coordinates
        // as stored.
        block.min[i] = std::min(block.min[i], turned[i]);
        block.max[i] = std::max(block.max[i], turned[i]);
    }
    // A normal must have unit length; a vertex whose triangles have no area gets one up.
    constexpr float kUp[3] = {0, 0, 1};
    const bool none = normal[0] == 0 && normal[1] == 0 && normal[2] == 0;
    toYUp(none ? kUp : normal, turned);
    for (float c : turned) at = putLittleFloat(at, c);
    if (m_textured) {
        for (int i = 0; i < 2; ++i) at = putLittleFloat(at, texture[i]);
    }
    for (int i = 0; i < 3; ++i) at = putLittle16(at, linearComponent(colour[i]));
    // Fills the colour's six bytes up to eight, so that the next vertex starts on a multiple of
    // four.
    at = putLittle16(at, 0);
    block.bytes[0].append(reinterpret_cast<const char*>(bytes), m_vertexBytes);
    ++block.vertices;
}

// A plain writer takes vertices and a textured one takes corners, so the vertex stream holds one
// kind alone, the kind that format() picks triangle indices for. Without a graph there would be no
// m_graphs.back() to add to.
void GlbWriter::vertex(const MeshFileVertex& vertex) {
    if (!m_textured && good() && !m_graphs.empty()) m_batch.vertex(vertex);
}

void GlbWriter::corner(const MeshCorner& corner) {
    if (m_textured && good() && !m_graphs.empty()) m_batch.corner(corner);
}

void GlbWriter::triangle(const MeshTriangle& triangle) {
    if (good() && !m_graphs.empty()) m_batch.triangle(triangle);
}

// Changes nothing but the block: stream 0 of it receives vertices and stream 1 indices, while the
// totals wait for take().
void GlbWriter::format(std::span<const MeshCall> calls, FormattedBlock& block) const {
    const uint64_t firstVertex = m_graphs.back().firstVertex;
    for (const MeshCall& call : calls) {
        switch (call.kind) {
            case MeshCall::Kind::Vertex:
                put(call.vertex.position, call.vertex.normal, nullptr, call.vertex.colour, block);
                break;
            case MeshCall::Kind::Corner:
                put(call.corner.position, call.corner.normal, call.corner.texture,
                    call.corner.colour, block);
                break;
            case MeshCall::Kind::Triangle: {
                uint8_t bytes[12];
                uint8_t* at = bytes;
                for (int i = 0; i < 3; ++i) {
                    // Incoming indices count through all graphs, but each graph's vertex view
                    // starts at its own first vertex: with firstVertex 100, index 102 is stored as
                    // 2.
                    const int64_t index =
                        m_textured ? call.triangle.cornerIndex[i] : call.triangle.index[i];
                    at = putLittle32(
                        at, static_cast<uint32_t>(static_cast<uint64_t>(index) - firstVertex));
                }
                block.bytes[1].append(reinterpret_cast<const char*>(bytes), sizeof bytes);
                ++block.triangles;
                break;
            }
        }
    }
}

// An upper bound on what one call adds to stream s: a vertex of the larger size, or a triangle's
// three 4-byte indices.
std::size_t GlbWriter::callBytes(int s) const {
    return s == 0 ? kTexturedVertexBytes : s == 1 ? 12 : 0;
}

// Blocks must arrive in the order of their calls, since a vertex's place in the stream is its
// index. False means that a scratch stream failed.
bool GlbWriter::take(const FormattedBlock& block) {
    Graph& graph = m_graphs.back();
    for (int i = 0; i < 3; ++i) {
        graph.min[i] = std::min(graph.min[i], block.min[i]);
        graph.max[i] = std::max(graph.max[i], block.max[i]);
    }
    graph.vertices += block.vertices;
    graph.indices += 3 * block.triangles;
    m_vertexCount += block.vertices;
    return writeInPieces(m_vertices, block.bytes[0].data(), block.bytes[0].size()) &&
           writeInPieces(m_indices, block.bytes[1].data(), block.bytes[1].size());
}

void GlbWriter::finish() {
    if (!m_batch.flush() || !good()) return;
    using nlohmann::json;
    json views = json::array(), accessors = json::array(), meshes = json::array(),
         nodes = json::array(), materials = json::array();
    uint64_t indexBytes = 0;
    const uint64_t vertexBytes = m_vertexCount * m_vertexBytes;
    for (const Graph& g : m_graphs) {
        // A graph without triangles gets no node, but any vertices it has stay in the stream;
        // later offsets remain right because firstVertex counts them too.
        if (g.indices == 0) continue;
        const std::size_t view = views.size();
        views.push_back({{"buffer", 0},
                         {"byteOffset", g.firstVertex * m_vertexBytes},
                         {"byteLength", g.vertices * m_vertexBytes},
                         {"byteStride", m_vertexBytes},
                         {"target", kArrayBuffer}});
        // All vertices precede all indices. Two plain graphs of 4 and 3 vertices with 6 and 3
        // indices have vertex views at 0 and 128, and index views at 224 and 248.
        views.push_back({{"buffer", 0},
                         {"byteOffset", vertexBytes + indexBytes},
                         {"byteLength", g.indices * 4},
                         {"target", kElementArrayBuffer}});
        indexBytes += g.indices * 4;
        const std::size_t first = accessors.size();
        // Adds an accessor into this graph's vertex view and returns its index. The 16-bit colours
        // are marked normalized, so that 65535 reads as 1.
        const auto attribute = [&](std::size_t offset, int type, const char* shape) {
            json accessor = {{"bufferView", view},
                             {"byteOffset", offset},
                             {"componentType", type},
                             {"count", g.vertices},
                             {"type", shape}};
            if (type != kFloat) accessor["normalized"] = true;
            accessors.push_back(accessor);
            return accessors.size() - 1;
        };
        json attributes = {{"POSITION", attribute(0, kFloat, "VEC3")},
                           {"NORMAL", attribute(12, kFloat, "VEC3")}};
        // The braces above are evaluated left to right, so accessor first is POSITION, for which
        // glTF requires the bounds.
        accessors[first]["min"] = {g.min[0], g.min[1], g.min[2]};
        accessors[first]["max"] = {g.max[0], g.max[1], g.max[2]};
        if (m_textured) attributes["TEXCOORD_0"] = attribute(24, kFloat, "VEC2");
        attributes["COLOR_0"] = attribute(m_textured ? 32 : 24, kUnsignedShort, "VEC3");
        accessors.push_back({{"bufferView", view + 1},
                             {"byteOffset", 0},
                             {"componentType", kUnsignedInt},
                             {"count", g.indices},
                             {"type", "SCALAR"}});
        const std::string name = "graph" + std::to_string(g.number);
        nodes.push_back({{"mesh", meshes.size()}, {"name", name}});
        json primitive = {{"attributes", attributes},
                          {"indices", accessors.size() - 1},
                          {"mode", kTriangles}};
        // A see-through graph's colours are blended over what lies behind them, both of its
        // sides shown; an opaque one keeps the default material.
        if (g.opacity < 1) {
            // Read before the push, so it is the index of the material added next.
            primitive["material"] = materials.size();
            materials.push_back(
                {{"name", name},
                 {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, g.opacity}}}},
                 {"alphaMode", "BLEND"},
                 {"doubleSided", true}});
        }
        json mesh = {{"name", name}, {"primitives", json::array({primitive})}};
        meshes.push_back(mesh);
    }
    const uint64_t binaryBytes = vertexBytes + indexBytes;
    json document = {{"asset", {{"version", "2.0"}, {"generator", "ZRT"}}}, {"scene", 0}};
    // An explicit object, as a default json value would be written as null. glTF allows no empty
    // arrays, so without nodes the lists are left out altogether.
    json scene = json::object();
    if (!nodes.empty()) {
        json list = json::array();
        for (std::size_t i = 0; i < nodes.size(); ++i) list.push_back(i);
        scene["nodes"] = list;
        document["nodes"] = nodes;
        document["meshes"] = meshes;
        if (!materials.empty()) document["materials"] = materials;
        document["accessors"] = accessors;
        document["bufferViews"] = views;
        document["buffers"] = json::array({{{"byteLength", binaryBytes}}});
    }
    document["scenes"] = json::array({scene});
    std::string text = document.dump();
    // Chunks end on a multiple of four bytes, the JSON one padded with spaces: 61 bytes take
    // three, 64 none. The binary chunk needs no padding, as its vertices and indices are multiples
    // of four already.
    text.append((4 - text.size() % 4) % 4, ' ');
    // The 12-byte file header, then each chunk with 8 bytes for its length and type.
    const uint64_t total = 12 + 8 + text.size() + (binaryBytes > 0 ? 8 + binaryBytes : 0);
    // A binary glTF names its length in 32 bits.
    if (total > std::numeric_limits<uint32_t>::max()) {
        // Refused before the first word is written. The limit also keeps the 32-bit indices from
        // format() in range, as every vertex takes at least 32 bytes.
        m_out.setstate(std::ios::failbit);
        return;
    }
    writeWord(m_out, kMagic);
    writeWord(m_out, 2);
    writeWord(m_out, static_cast<uint32_t>(total));
    writeWord(m_out, static_cast<uint32_t>(text.size()));
    writeWord(m_out, kJsonChunk);
    m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (binaryBytes == 0) return;
    writeWord(m_out, static_cast<uint32_t>(binaryBytes));
    writeWord(m_out, kBinaryChunk);
    // Vertices first, then indices, as the view offsets assume.
    if (!copyStreamBytes(m_vertices, 0, vertexBytes, m_out) ||
        !copyStreamBytes(m_indices, 0, indexBytes, m_out))
        m_out.setstate(std::ios::failbit);
    m_out.flush();
}

}  // namespace zrt
