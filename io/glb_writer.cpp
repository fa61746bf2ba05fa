/*
 * Packs corners and indices into two side streams while adding up counts and bounds for each
 * graph, then finish derives the JSON from those totals and joins everything in the output. Graphs
 * lie back to back in both streams, so a graph's place follows from what came before it.
 * beginGraph has to precede a graph's corners and triangles, which are dropped without one, and
 * finish comes last. A failure in any of the three streams shows in good() and stops further
 * output.
 */
#include "io/glb_writer.h"

#include <algorithm>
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
// 12 + 12 + 8 + 3 + 1 = 36 bytes. The pad byte keeps the stride a multiple of 4, as glTF asks, and
// the accessor offsets 0, 12, 24 and 32 in finish must match the order in which corner packs the
// fields.
constexpr std::size_t kCornerBytes = 36;     // position, normal, texture, colour and a pad byte
constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kTriangles = 4;

void writeWord(std::ostream& out, uint32_t value) {
    uint8_t bytes[4];
    putLittle32(bytes, value);
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

}  // namespace

// The streams are held by reference, so they must outlive the writer.
GlbWriter::GlbWriter(std::ostream& out, std::iostream& corners, std::iostream& indices)
    : m_out(out), m_corners(corners), m_indices(indices) {}

void GlbWriter::beginGraph(int g) {
    Graph graph;
    graph.number = g + 1;
    graph.firstCorner = m_cornerCount;
    // The bounds start reversed, so that the first corner sets both.
    for (int i = 0; i < 3; ++i) {
        graph.min[i] = std::numeric_limits<float>::infinity();
        graph.max[i] = -std::numeric_limits<float>::infinity();
    }
    m_graphs.push_back(graph);
}

void GlbWriter::corner(const MeshCorner& corner) {
    if (!good() || m_graphs.empty()) return;
    Graph& graph = m_graphs.back();
    uint8_t bytes[kCornerBytes];
    uint8_t* at = bytes;
    for (int i = 0; i < 3; ++i) {
        at = putLittleFloat(at, corner.position[i]);
        // Bounds are taken from the same floats that are stored, so the accessor's min and max
        // agree exactly with the data.
        graph.min[i] = std::min(graph.min[i], corner.position[i]);
        graph.max[i] = std::max(graph.max[i], corner.position[i]);
    }
    // A normal must have unit length; a corner whose triangles have no area gets one along z.
    const bool none = corner.normal[0] == 0 && corner.normal[1] == 0 && corner.normal[2] == 0;
    for (int i = 0; i < 3; ++i) at = putLittleFloat(at, none ? (i == 2 ? 1.0f : 0.0f) : corner.normal[i]);
    for (float t : corner.texture) at = putLittleFloat(at, t);
    for (uint8_t c : corner.colour) *at++ = c;
    *at = 0;
    m_corners.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    ++graph.corners;
    ++m_cornerCount;
}

void GlbWriter::triangle(const MeshTriangle& triangle) {
    if (!good() || m_graphs.empty()) return;
    Graph& graph = m_graphs.back();
    uint8_t bytes[12];
    uint8_t* at = bytes;
    // Incoming indices count corners over the whole mesh, but each graph's accessors start at its
    // own first corner: with 100 corners in graph 1, index 103 in graph 2 is stored as 3. A
    // triangle must therefore name corners of the current graph only, or the difference wraps.
    for (int64_t index : triangle.cornerIndex)
        at = putLittle32(at, static_cast<uint32_t>(static_cast<uint64_t>(index) - graph.firstCorner));
    m_indices.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    graph.indices += 3;
}

void GlbWriter::finish() {
    if (!good()) return;
    using nlohmann::json;
    json views = json::array(), accessors = json::array(), meshes = json::array(),
         nodes = json::array();
    uint64_t indexBytes = 0;
    const uint64_t cornerBytes = m_cornerCount * kCornerBytes;
    for (const Graph& g : m_graphs) {
        // A graph without triangles gets no mesh or node. The others' offsets still hold, since
        // they come from firstCorner and indexBytes, and names keep the graph's own number even
        // when its mesh index differs.
        if (g.indices == 0) continue;
        const std::size_t view = views.size();
        views.push_back({{"buffer", 0},
                         {"byteOffset", g.firstCorner * kCornerBytes},
                         {"byteLength", g.corners * kCornerBytes},
                         {"byteStride", kCornerBytes},
                         {"target", kArrayBuffer}});
        // Indices follow the corners of all graphs. With 100 and 50 corners the corners take 5400
        // bytes, and if graph 1 has 300 indices, those of graph 2 start at 5400 + 1200 = 6600.
        views.push_back({{"buffer", 0},
                         {"byteOffset", cornerBytes + indexBytes},
                         {"byteLength", g.indices * 4},
                         {"target", kElementArrayBuffer}});
        indexBytes += g.indices * 4;
        // Each graph adds five accessors in a fixed order, and the primitive below refers to them
        // as first to first + 4, so a change of order must be made in both places. glTF requires
        // min and max on the position accessor.
        const std::size_t first = accessors.size();
        accessors.push_back({{"bufferView", view},
                             {"byteOffset", 0},
                             {"componentType", kFloat},
                             {"count", g.corners},
                             {"type", "VEC3"},
                             {"min", {g.min[0], g.min[1], g.min[2]}},
                             {"max", {g.max[0], g.max[1], g.max[2]}}});
        accessors.push_back({{"bufferView", view},
                             {"byteOffset", 12},
                             {"componentType", kFloat},
                             {"count", g.corners},
                             {"type", "VEC3"}});
        accessors.push_back({{"bufferView", view},
                             {"byteOffset", 24},
                             {"componentType", kFloat},
                             {"count", g.corners},
                             {"type", "VEC2"}});
        accessors.push_back({{"bufferView", view},
                             {"byteOffset", 32},
                             {"componentType", kUnsignedByte},
                             {"normalized", true},
                             {"count", g.corners},
                             {"type", "VEC3"}});
        accessors.push_back({{"bufferView", view + 1},
                             {"byteOffset", 0},
                             {"componentType", kUnsignedInt},
                             {"count", g.indices},
                             {"type", "SCALAR"}});
        const std::string name = "graph" + std::to_string(g.number);
        nodes.push_back({{"mesh", meshes.size()}, {"name", name}});
        json attributes = {{"POSITION", first},
                           {"NORMAL", first + 1},
                           {"TEXCOORD_0", first + 2},
                           {"COLOR_0", first + 3}};
        json primitive = {{"attributes", attributes}, {"indices", first + 4}, {"mode", kTriangles}};
        json mesh = {{"name", name}, {"primitives", json::array({primitive})}};
        meshes.push_back(mesh);
    }
    const uint64_t binaryBytes = cornerBytes + indexBytes;
    json document = {{"asset", {{"version", "2.0"}, {"generator", "ZRT"}}}, {"scene", 0}};
    json scene = json::object();
    // glTF does not allow these arrays to be empty, so a mesh without triangles leaves them out
    // and has a bare scene.
    if (!nodes.empty()) {
        json list = json::array();
        for (std::size_t i = 0; i < nodes.size(); ++i) list.push_back(i);
        scene["nodes"] = list;
        document["nodes"] = nodes;
        document["meshes"] = meshes;
        document["accessors"] = accessors;
        document["bufferViews"] = views;
        document["buffers"] = json::array({{{"byteLength", binaryBytes}}});
    }
    document["scenes"] = json::array({scene});
    std::string text = document.dump();
    // Chunks must end on a multiple of 4, and JSON is padded with spaces: 61 bytes get 3, 64 get
    // none. The binary part needs no padding, as its records are 36 and 4 bytes long.
    text.append((4 - text.size() % 4) % 4, ' ');
    // 12 bytes of file header and 8 for each chunk's own header. The sum is kept in 64 bits and
    // checked before anything is written, so the casts below lose nothing.
    const uint64_t total = 12 + 8 + text.size() + (binaryBytes > 0 ? 8 + binaryBytes : 0);
    // A binary glTF names its length in 32 bits.
    if (total > std::numeric_limits<uint32_t>::max()) {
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
    // The order is the one the view offsets count on. A failed copy is turned into a failed output
    // stream, so that the caller sees it through good().
    if (!copyStreamBytes(m_corners, 0, cornerBytes, m_out) ||
        !copyStreamBytes(m_indices, 0, indexBytes, m_out))
        m_out.setstate(std::ios::failbit);
    m_out.flush();
}

}  // namespace zrt
