#include "io/web_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "io/dxf_writer.h"
#include "io/replace_file.h"
#include "io/web_viewer_script.h"
#include "plot/axis_ticks.h"
#include "plot/head_light.h"

namespace zrt {

namespace {

// A number as JSON and JavaScript read it back exactly: the shortest form that round-trips.
std::string number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The corners and triangles of the welded mesh in the page's layout: every corner is a vertex
// of the page's own, with its vertex's position and normal and its own colour, since the two
// sides of a seam may differ in colour.
class WebMeshSink : public MeshSink {
  public:
    // With lines, the page draws the grid's lines rather than its faces.
    explicit WebMeshSink(bool lines) : m_lines(lines) {}

    void beginGraph(int, double opacity) override {
        m_graphs.push_back({opacity, triangles(), corners(), 0});
    }
    void vertex(const MeshFileVertex&) override {}
    void corner(const MeshCorner& corner) override {
        m_positions.insert(m_positions.end(), corner.position, corner.position + 3);
        m_normals.insert(m_normals.end(), corner.normal, corner.normal + 3);
        m_colours.insert(m_colours.end(), corner.colour, corner.colour + 3);
        if (m_lines) m_textures.insert(m_textures.end(), corner.texture, corner.texture + 2);
    }
    bool wantsCorners() const override { return true; }
    bool holdsFacetNormals() const override { return false; }
    void triangle(const MeshTriangle& t) override {
        for (const int64_t corner : t.cornerIndex) m_indices.push_back(static_cast<uint32_t>(corner));
        if (!m_lines) return;
        // A side along which u or v stays is a line of the grid; the others cross its cells.
        for (int i = 0; i < 3; ++i) {
            const auto a = static_cast<uint32_t>(t.cornerIndex[i]);
            const auto b = static_cast<uint32_t>(t.cornerIndex[(i + 1) % 3]);
            if (m_textures[2 * a] == m_textures[2 * b] ||
                m_textures[2 * a + 1] == m_textures[2 * b + 1])
                m_edges.push_back({std::min(a, b), std::max(a, b)});
        }
    }
    // Each line once, though the two triangles beside it both bring it. The corners are numbered
    // graph after graph, so the sorted lines stay graph after graph too.
    void finish() override {
        std::sort(m_edges.begin(), m_edges.end());
        m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
        for (GraphRun& graph : m_graphs) {
            const std::pair<uint32_t, uint32_t> first{static_cast<uint32_t>(graph.firstCorner), 0};
            graph.firstLine = static_cast<std::size_t>(
                std::lower_bound(m_edges.begin(), m_edges.end(), first) - m_edges.begin());
        }
    }
    // The page's indices are 32 bits wide, as WebGL takes them.
    bool good() const override { return m_positions.size() / 3 <= UINT32_MAX; }

    std::size_t corners() const { return m_positions.size() / 3; }
    std::size_t triangles() const { return m_indices.size() / 3; }
    std::size_t lines() const { return m_edges.size(); }

    // Whether a graph is see-through: only then does the page tell its graphs apart.
    bool seeThrough() const {
        return std::any_of(m_graphs.begin(), m_graphs.end(),
                           [](const GraphRun& graph) { return graph.opacity < 1; });
    }

    // Each graph's triangles, and its lines in a wire frame, follow the graph's before it.
    void writeGraphs(std::ostream& out) const {
        out << "\"graphs\": [";
        for (std::size_t g = 0; g < m_graphs.size(); ++g) {
            const GraphRun& graph = m_graphs[g];
            const bool last = g + 1 == m_graphs.size();
            const std::size_t endTriangle = last ? triangles() : m_graphs[g + 1].firstTriangle;
            const std::size_t endLine = last ? lines() : m_graphs[g + 1].firstLine;
            out << (g > 0 ? ", " : "") << "{\"triangles\": " << endTriangle - graph.firstTriangle;
            if (m_lines) out << ", \"lines\": " << endLine - graph.firstLine;
            out << ", \"opacity\": " << number(graph.opacity) << "}";
        }
        out << "],\n";
    }

    // Positions, normals, the triangles' indices and the lines' as little-endian words, then the
    // colours as bytes: each array starts at a multiple of four, as the page's typed arrays need.
    std::vector<uint8_t> block() const {
        std::vector<uint8_t> bytes;
        bytes.reserve(4 * (m_positions.size() + m_normals.size() + m_indices.size() +
                           2 * m_edges.size()) +
                      m_colours.size());
        const auto words = [&bytes](const auto& values) {
            for (const auto value : values) {
                uint32_t word = 0;
                static_assert(sizeof value == sizeof word);
                std::memcpy(&word, &value, sizeof word);
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(static_cast<uint8_t>(word >> shift));
            }
        };
        words(m_positions);
        words(m_normals);
        words(m_indices);
        for (const auto& [a, b] : m_edges) words(std::array<uint32_t, 2>{a, b});
        bytes.insert(bytes.end(), m_colours.begin(), m_colours.end());
        return bytes;
    }

  private:
    struct GraphRun {
        double opacity;
        std::size_t firstTriangle;
        std::size_t firstCorner;
        std::size_t firstLine;  // once finished
    };

    const bool m_lines;
    std::vector<GraphRun> m_graphs;
    std::vector<float> m_positions;
    std::vector<float> m_normals;
    std::vector<uint8_t> m_colours;
    std::vector<uint32_t> m_indices;
    std::vector<float> m_textures;  // u and v of each corner, for the lines alone
    std::vector<std::pair<uint32_t, uint32_t>> m_edges;
};

// Text inside an HTML element or a quoted attribute, its markup characters escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The ticks of each axis of the box at round numbers, as the picture writes them: where each
// falls in the fitted cube and its text. Which edges carry them depends on the eye, which the
// page works out as it turns.
void writeAxes(std::ostream& out, const ViewBox& box) {
    const double ranges[3][2] = {{box.xMin, box.xMax}, {box.yMin, box.yMax}, {box.zMin, box.zMax}};
    out << "\"axes\": [";
    for (int axis = 0; axis < 3; ++axis) {
        const double a = ranges[axis][0], b = ranges[axis][1];
        const AxisTicks ticks = roundTicks(a, b);
        out << (axis > 0 ? ", " : "") << "[";
        for (int i = 0; i < ticks.count; ++i) {
            char text[24];
            formatTick(ticks.value(i), ticks.step, text, sizeof text);
            const double at = (ticks.value(i) - (a + b) / 2) / std::fabs(b - a);
            out << (i > 0 ? ", " : "") << "[" << number(at) << ", \"" << text << "\"]";
        }
        out << "]";
    }
    out << "],\n";
}

void writePage(std::ostream& out, const PlotModel& model, const WebPageView& view,
               const WebMeshSink& mesh) {
    const Camera& camera = model.camera;
    const char* page = view.transparent ? "#ffffff" : "#000000";
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        << "<meta name=\"viewport\" content=\"width=device-width\">\n"
        << "<title>" << escaped(view.title) << "</title>\n"
        << "<style>html, body { margin: 0; background: " << page << "; }\n"
        << "canvas { display: block; touch-action: none; }</style>\n</head>\n<body>\n"
        << "<canvas id=\"zrt-view\" width=\"" << view.width << "\" height=\"" << view.height
        << "\"></canvas>\n<script type=\"application/json\" id=\"zrt-plot\">\n{"
        << "\"width\": " << view.width << ", \"height\": " << view.height << ",\n\"eye\": ["
        << number(camera.eye[0]) << ", " << number(camera.eye[1]) << ", "
        << number(camera.eye[2]) << "], \"scale\": " << number(camera.scale)
        << ", \"fovY\": " << number(camera.fovY) << ", \"zNear\": " << number(camera.zNear)
        << ", \"zFar\": " << number(camera.zFar) << ",\n\"lighting\": "
        << (view.lighting && !model.wireframe ? "true" : "false") << ", \"light\": {\"ambient\": "
        << number(kAmbientLight) << ", \"diffuse\": " << number(kDiffuseLight)
        << ", \"highlight\": " << number(kHighlight)
        << ", \"whiteHighlight\": " << number(kWhiteHighlight)
        << ", \"power\": " << number(kHighlightPower) << "},\n\"background\": ["
        << int(view.background[0]) << ", " << int(view.background[1]) << ", "
        << int(view.background[2]) << ", " << (view.transparent ? 0 : 1)
        << "], \"ink\": " << (view.lightInk ? 1 : 0) << ",\n\"corners\": " << mesh.corners()
        << ", \"triangles\": " << mesh.triangles() << ",\n";
    // A wire frame's lines; a page of faces holds none.
    if (mesh.lines() > 0) out << "\"lines\": " << mesh.lines() << ",\n";
    // A page with nothing see-through draws its mesh as one.
    if (mesh.seeThrough()) mesh.writeGraphs(out);
    if (view.axes) writeAxes(out, model.box);
    out << "\"mesh\": \"";
    const std::vector<uint8_t> block = mesh.block();
    writeBase64(out, block.data(), block.size());
    out << "\"}\n</script>\n<script>\n" << kWebViewerScript << "</script>\n</body>\n</html>\n";
}

}  // namespace

void writeBase64(std::ostream& out, const uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    char quad[4];
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        const uint32_t group = uint32_t(bytes[i]) << 16 |
                               (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        quad[0] = kDigits[group >> 18];
        quad[1] = kDigits[(group >> 12) & 63];
        quad[2] = left > 1 ? kDigits[(group >> 6) & 63] : '=';
        quad[3] = left > 2 ? kDigits[group & 63] : '=';
        out.write(quad, 4);
    }
}

MeshReport writeWebPage(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                        Prompts& prompts, const WebPageView& view, const MeshOptions& options) {
    MeshOptions fitted = options;
    fitted.fit = true;
    fitted.weld = true;
    WebMeshSink mesh(model.wireframe);
    MeshReport report = writeMesh(mesh, model, compiled, prompts, fitted);
    if (report.result != MeshResult::Written) return report;
    writePage(out, model, view, mesh);
    if (!out) report.result = MeshResult::CannotWrite;
    return report;
}

MeshReport writeWebPageFile(const std::string& path, const PlotModel& model,
                            const CompiledPlot& compiled, Prompts& prompts,
                            const WebPageView& view, const MeshOptions& options) {
    MeshReport report;
    if (!graph1SurfaceCompilesOrTell(compiled, prompts)) {
        report.result = MeshResult::ExpressionError;
        return report;
    }
    FileReplacement file(path);
    if (!file.isOpen()) {
        prompts.message(kFileCannotBeOpenedMessage);
        report.result = MeshResult::CannotWrite;
        return report;
    }
    report = writeWebPage(file.stream(), model, compiled, prompts, view, options);
    if (report.result == MeshResult::Written && !file.commit())
        report.result = MeshResult::CannotWrite;
    if (report.result == MeshResult::CannotWrite) prompts.message(kFileCannotBeOpenedMessage);
    return report;
}

}  // namespace zrt
