#include "io/mesh_export.h"

#include <Model/COM/NMR_DLLInterfaces.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <zip.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "io/glb_writer.h"
#include "io/obj_writer.h"
#include "io/ply_writer.h"
#include "io/stl_writer.h"
#include "io/three_mf_writer.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "plot/vector3.h"
#include "tests/support/allocation_count.h"
#include "tests/support/applied_report.h"
#include "tests/support/model_setup.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

namespace fs = std::filesystem;

// Everything a writer is handed, kept.
struct RecordingSink : MeshSink {
    struct Triangle {
        int64_t index[3];
        float corner[3][3];
        float normal[3];
        int64_t verticesBefore;  // vertices handed out before it
        int64_t cornerIndex[3];
        // Plays the same part for corners as verticesBefore does for vertices: expectWeldedSound
        // requires every cornerIndex to lie below it.
        int64_t cornersBefore;
    };
    void beginGraph(int g, double opacity) override {
        graphs.push_back(g);
        opacities.push_back(opacity);
    }
    void vertex(const MeshFileVertex& v) override { vertices.push_back(v); }
    void corner(const MeshCorner& c) override { corners.push_back(c); }
    void triangle(const MeshTriangle& t) override {
        Triangle kept{};
        kept.cornersBefore = static_cast<int64_t>(corners.size());
        for (int c = 0; c < 3; ++c) {
            kept.index[c] = t.index[c];
            kept.cornerIndex[c] = t.cornerIndex[c];
            for (int i = 0; i < 3; ++i) kept.corner[c][i] = t.corner[c][i];
            kept.normal[c] = t.normal[c];
        }
        kept.verticesBefore = static_cast<int64_t>(vertices.size());
        triangles.push_back(kept);
    }
    void finish() override { ++finished; }
    bool good() const override { return true; }
    bool holdsNormals() const override { return normals; }

    bool normals = true;  // as OBJ, PLY and glTF; false as 3MF
    std::vector<int> graphs;
    std::vector<double> opacities;  // of each graph
    std::vector<MeshFileVertex> vertices;
    std::vector<MeshCorner> corners;
    std::vector<Triangle> triangles;
    // A count and not a flag, so a test can tell a mesh finished once from one finished twice, and
    // expect 0 when the first graph does not compile.
    int finished = 0;
};

double lengthOf(const float* v) {
    return std::sqrt(double(v[0]) * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// What every mesh handed to a writer must be: each vertex comes before the triangles that use
// it and is used by one, corners are finite and apart and are the vertices' positions, normals
// have unit length.
void expectSound(const RecordingSink& sink) {
    std::vector<bool> used(sink.vertices.size());
    for (const RecordingSink::Triangle& t : sink.triangles) {
        for (int c = 0; c < 3; ++c) {
            // Also guards the subscripts below against an index that is too large, since
            // verticesBefore is at most the final number of vertices. When it fails, ASSERT leaves
            // this helper alone; the calling test goes on.
            ASSERT_LT(t.index[c], t.verticesBefore);
            used[static_cast<std::size_t>(t.index[c])] = true;
            const MeshFileVertex& v = sink.vertices[static_cast<std::size_t>(t.index[c])];
            // Compares bytes and not values, so the corner must be the very floats of the vertex:
            // 0 and -0 would count as different here.
            EXPECT_EQ(std::memcmp(v.position, t.corner[c], sizeof v.position), 0);
            for (float x : t.corner[c]) EXPECT_TRUE(std::isfinite(x));
        }
        // Twelve bytes are the three floats of a corner. Two equal corners would make a triangle
        // without area; three different corners on one line are not caught here.
        EXPECT_NE(std::memcmp(t.corner[0], t.corner[1], 12), 0);
        EXPECT_NE(std::memcmp(t.corner[1], t.corner[2], 12), 0);
        EXPECT_NE(std::memcmp(t.corner[0], t.corner[2], 12), 0);
        EXPECT_NEAR(lengthOf(t.normal), 1, 1e-6);
    }
    for (std::size_t i = 0; i < used.size(); ++i) EXPECT_TRUE(used[i]) << "vertex " << i;
    for (const MeshFileVertex& v : sink.vertices) EXPECT_NEAR(lengthOf(v.normal), 1, 1e-6);
}

// A file that cannot be opened reads as an empty string, which is why the golden tests assert that
// the expected text is not empty. Binary mode keeps line ends as they are stored.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 0.1f becomes "0.1". Two dumps therefore agree only where the floats do, and
// 32 characters are enough for any float.
std::string number(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Puts a little-endian float together from its highest byte down, whatever the byte order of the
// machine: 00 00 80 3F gives 0x3F, 0x3F80, 0x3F8000, then 0x3F800000, which is 1. The cast to
// uint8_t keeps a negative char from filling the upper bits. Nothing checks the range, so the
// caller must know that four bytes follow.
float floatAt(const std::string& bytes, std::size_t at) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(bytes[at + i]);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Little-endian like floatAt, and with the same demand on the caller: the bytes 02 01 00 00 give
// 258.
uint32_t uintAt(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Reads n floats that lie one after another, 4 bytes apart, and puts a blank before each but the
// first, so the text has none at its end.
std::string floats(const std::string& bytes, std::size_t at, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? " " : "") + number(floatAt(bytes, at + 4 * i));
    return text;
}

// A binary STL file as text: its header text, its count, then a line per triangle.
std::string stlDump(const std::string& bytes) {
    // 80 bytes of header and 4 of the triangle count come before the first triangle; below that
    // length the count itself could not be read.
    if (bytes.size() < 84) return "short file";
    // Going through c_str() ends the text at the first zero byte, so what follows it in the 80
    // bytes does not show in the dump.
    std::string text = "header " + std::string(bytes.c_str()) + "\n";
    const uint32_t count = uintAt(bytes, 80);
    text += "triangles " + std::to_string(count) + "\n";
    // A triangle takes 50 bytes: twelve floats, which are a normal and three corners, and a 2-byte
    // attribute. Two triangles make a file of 184 bytes. The count is widened first so that the
    // product cannot wrap in 32 bits, and an exact match here keeps the reads of the loop inside
    // the file.
    if (bytes.size() != 84 + 50 * std::size_t{count}) return text + "wrong size";
    for (uint32_t t = 0; t < count; ++t) {
        const std::size_t at = 84 + 50 * std::size_t{t};
        // In the attribute the shift binds tighter than the or, so the second byte becomes the
        // high half of a 16-bit number.
        text += "normal " + floats(bytes, at, 3) + " | " + floats(bytes, at + 12, 3) + " | " +
                floats(bytes, at + 24, 3) + " | " + floats(bytes, at + 36, 3) + " | attributes " +
                std::to_string(uint8_t(bytes[at + 48]) | uint8_t(bytes[at + 49]) << 8) + "\n";
    }
    return text;
}

// A binary PLY file of this writer's layout as text: its header, then a line per element.
std::string plyDump(const std::string& bytes) {
    const std::size_t end = bytes.find("end_header\n");
    if (end == std::string::npos) return "no header";
    // The marker with its line feed has 11 characters, so the elements begin at end + 11.
    std::string text = bytes.substr(0, end + 11);
    std::size_t vertices = 0, faces = 0;
    std::sscanf(text.c_str() + text.find("element vertex"), "element vertex %zu", &vertices);
    std::sscanf(text.c_str() + text.find("element face"), "element face %zu", &faces);
    std::size_t at = end + 11;
    // A vertex takes 27 bytes, six floats and three colour bytes; a face takes 13, one byte for
    // its number of corners and three 32-bit indices. Nine vertices and eight faces need 243 + 104
    // = 347 bytes after the header. A file of any other length is not read further.
    if (bytes.size() != at + 27 * vertices + 13 * faces) return text + "wrong size";
    for (std::size_t v = 0; v < vertices; ++v, at += 27) {
        text += "vertex " + floats(bytes, at, 3) + " | " + floats(bytes, at + 12, 3) + " | " +
                std::to_string(uint8_t(bytes[at + 24])) + " " +
                std::to_string(uint8_t(bytes[at + 25])) + " " +
                std::to_string(uint8_t(bytes[at + 26])) + "\n";
    }
    for (std::size_t f = 0; f < faces; ++f, at += 13) {
        text += "face " + std::to_string(uint8_t(bytes[at])) + " " +
                std::to_string(uintAt(bytes, at + 1)) + " " +
                std::to_string(uintAt(bytes, at + 5)) + " " +
                std::to_string(uintAt(bytes, at + 9)) + "\n";
    }
    return text;
}

// The grid as it is, each grid point on its own: the files as they were before welding.
constexpr MeshOptions kUnwelded{.weld = false};

// A binary glTF file as text: its JSON, then a line per vertex and per triangle of each mesh.
std::string glbDump(const std::string& bytes) {
    if (bytes.size() < 20 || uintAt(bytes, 0) != 0x46546C67 || uintAt(bytes, 4) != 2)
        return "no glTF header";
    if (uintAt(bytes, 8) != bytes.size()) return "wrong length";
    const std::size_t jsonBytes = uintAt(bytes, 12);
    const std::string json = bytes.substr(20, jsonBytes);
    std::string text = "json " + json + "\n";
    const std::size_t binary = 20 + jsonBytes + 8;
    const nlohmann::json document = nlohmann::json::parse(json);
    for (const auto& mesh : document.value("meshes", nlohmann::json::array())) {
        const auto& primitive = mesh["primitives"][0];
        const auto& position = document["accessors"][primitive["attributes"]["POSITION"].get<int>()];
        const auto& indices = document["accessors"][primitive["indices"].get<int>()];
        const auto& vertexView = document["bufferViews"][position["bufferView"].get<int>()];
        const auto& indexView = document["bufferViews"][indices["bufferView"].get<int>()];
        text += "mesh " + mesh["name"].get<std::string>() + "\n";
        // Each vertex as its attributes in the order glTF names them, the colour as integers.
        std::vector<const nlohmann::json*> attributes;
        for (const char* name : {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0"}) {
            if (primitive["attributes"].contains(name))
                attributes.push_back(&document["accessors"][primitive["attributes"][name].get<int>()]);
        }
        const std::size_t stride = vertexView["byteStride"].get<std::size_t>();
        for (std::size_t c = 0; c < position["count"].get<std::size_t>(); ++c) {
            const std::size_t at = binary + vertexView["byteOffset"].get<std::size_t>() + stride * c;
            text += "vertex";
            for (const nlohmann::json* accessor : attributes) {
                const std::size_t from = at + (*accessor)["byteOffset"].get<std::size_t>();
                const int n = (*accessor)["type"] == "VEC2" ? 2 : 3;
                text += std::string(accessor == attributes.front() ? " " : " | ");
                if ((*accessor)["componentType"] == 5126) {
                    text += floats(bytes, from, n);
                    continue;
                }
                for (int i = 0; i < n; ++i) {
                    text += (i ? " " : "") +
                            std::to_string(uint8_t(bytes[from + 2 * i]) |
                                           uint8_t(bytes[from + 2 * i + 1]) << 8);
                }
            }
            text += "\n";
        }
        for (std::size_t t = 0; t < indices["count"].get<std::size_t>() / 3; ++t) {
            const std::size_t at = binary + indexView["byteOffset"].get<std::size_t>() + 12 * t;
            text += "triangle " + std::to_string(uintAt(bytes, at)) + " " +
                    std::to_string(uintAt(bytes, at + 4)) + " " +
                    std::to_string(uintAt(bytes, at + 8)) + "\n";
        }
    }
    return text;
}

// The names of a zip archive's entries, then the text of the entry named wanted.
std::string zipEntries(const std::string& bytes, const char* wanted) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It still belongs to the caller's string, which
    // has to outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        // Opening takes over the source only when it succeeds. After a failure the source is still
        // ours to free; after a success zip_close deals with it.
        if (source != nullptr) zip_source_free(source);
        return "not a zip archive";
    }
    std::string text;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        text += std::string("entry ") + zip_get_name(archive, static_cast<zip_uint64_t>(i), 0) + "\n";
    if (zip_file_t* file = zip_fopen(archive, wanted, 0)) {
        char block[4096];
        // zip_fread gives 0 at the end and -1 on an error, and both end the loop. An archive
        // without the wanted entry yields just the list of names.
        for (zip_int64_t n; (n = zip_fread(file, block, sizeof block)) > 0;)
            text.append(block, static_cast<std::size_t>(n));
        zip_fclose(file);
    }
    zip_close(archive);
    return text;
}

class MeshTest : public ::testing::Test {
  public:
    // The process id and the test's name keep tests that run at the same time in different
    // processes out of each other's directories. Graph 0 starts as a flat sheet, so a test may set
    // just a grid.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zrt_mesh_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        setSurface(0, "u", "v", "0");
    }
    void TearDown() override { fs::remove_all(dir); }

    void setSurface(int g, const char* x, const char* y, const char* z) {
        ::setSurface(*model, g, x, y, z);
    }
    void setGrid(int g, double uMin, double uMax, double U, double vMin, double vMax, double V) {
        ::setGrid(*model, g, uMin, uMax, U, vMin, vMax, V);
    }
    RecordingSink recorded(MeshResult expected = MeshResult::Written,
                           MeshOptions options = kUnwelded) {
        RecordingSink sink;
        EXPECT_EQ(applied(writeMesh(sink, *model, compilePlot(*model), prompts, options), *model, prompts), expected);
        return sink;
    }
    // The file's bytes, written to memory by the format's writer.
    std::string bytesOf(MeshFormat format, MeshOptions options = kUnwelded) {
        struct Scratch : ScratchStreams {
            std::iostream& another() override { return streams.emplace_back(); }
            std::deque<std::stringstream> streams;
        } scratch;
        std::stringstream out;
        const std::unique_ptr<MeshSink> writer = meshFormatRow(format).writer(
            {out, scratch, options.asciiStl, options.textureCoordinates, options.pool});
        EXPECT_EQ(applied(writeMesh(*writer, *model, compilePlot(*model), prompts, options), *model, prompts), MeshResult::Written);
        return out.str();
    }

    // writeMeshFile with the file's size limited to limit bytes.
    MeshResult writtenWithin(rlim_t limit, const fs::path& path, MeshFormat format,
                             const MeshOptions& options) {
        rlimit saved{};
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return MeshResult::Written;
        rlimit small = saved;
        small.rlim_cur = limit;
        auto* previous = signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return MeshResult::Written;
        const MeshResult result = applied(writeMeshFile(path.string(), format, *model, compilePlot(*model), prompts, options), *model, prompts);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
        return result;
    }

    // Held by pointer so that a case can replace it whole and inherit no surface, grid or colour
    // from the case before.
    std::unique_ptr<PlotModel> model = std::make_unique<PlotModel>();
    // Outlives the replaced models: messages add up over a test until it clears them.
    RecordingPrompts prompts;
    fs::path dir;
};

// Every format of the table that the writer, Export Mesh and zrt-cli read: those before welding
// first (STL, OBJ, PLY), then those of welded meshes alone.
const std::span<const MeshFormatRow> kFormatRows = meshFormats();
const int kFormatCount = static_cast<int>(kFormatRows.size());
// Each format welded and not.
const MeshOptions kWeldings[] = {kUnwelded, MeshOptions{}};

TEST_F(MeshTest, GoldenFiles) {
    struct Case {
        const char* golden;
        MeshFormat format;
        void (*setUp)(MeshTest&);
    };
    // A plane of 2 x 2 cells coloured by u and v, and two graphs where the second has a corner
    // without a value.
    const auto plane = [](MeshTest& t) {
        t.setGrid(0, 0, 1, 2, 0, 1, 2);
        setColours(*t.model, 0, "u", "v", "1");
    };
    const auto twoGraphs = [](MeshTest& t) {
        t.setGrid(0, 0, 1, 1, 0, 1, 1);
        t.setSurface(1, "u", "v", "SQR(u+v-0.5)");
        t.setGrid(1, 0, 1, 1, 0, 1, 2);
        t.model->graphs[1].show = 1;
        t.model->graphs[1].autoColor = 1;
    };
    const Case cases[] = {
        {"mesh_plane_2x2.obj", MeshFormat::Obj, plane},
        {"mesh_plane_2x2.stl.txt", MeshFormat::Stl, plane},
        {"mesh_plane_2x2.ply.txt", MeshFormat::Ply, plane},
        {"mesh_two_graphs.obj", MeshFormat::Obj, twoGraphs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        model = std::make_unique<PlotModel>();
        setSurface(0, "u", "v", "0");
        c.setUp(*this);
        const std::string expected = readFile(fs::path(ZRT_SOURCE_DIR) / "tests/golden" / c.golden);
        ASSERT_FALSE(expected.empty());
        const std::string bytes = bytesOf(c.format);
        EXPECT_EQ(c.format == MeshFormat::Stl   ? stlDump(bytes)
                  : c.format == MeshFormat::Ply ? plyDump(bytes)
                                                : bytes,
                  expected);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

struct GridCase {
    const char* name;
    void (*setUp)(MeshTest&);
    // Counts of the unwelded mesh, where points at one position with one colour can still be one
    // vertex, as the poles show.
    int triangles, vertices;
    const char* direction;    // how the normals point, as the read-back script checks it
    bool ownColours = false;  // the case colours graph 1 itself
};

// A sphere about the origin whose poles lie exactly on the axis, oriented outward.
void sphere(MeshTest& t) {
    // The surface's side follows the order of u and v. At u = 0, v = 0 the step along u is (0, 0,
    // -1) and along v (0, 1, 0); their cross product is (1, 0, 0), away from the centre. With "u"
    // for z it would point inward.
    t.setSurface(0, "SQR(1-u*u)*COS(v)", "SQR(1-u*u)*SIN(v)", "-u");
    // At u = -1 and 1 the radius is exactly 0. The v range stops a little short of a full turn, so
    // the first and last columns are different points.
    t.setGrid(0, -1, 1, 4, 0, 6.28, 8);
}

const GridCase kGrids[] = {
    {"plane", [](MeshTest& t) { t.setGrid(0, 0, 1, 3, 0, 1, 2); }, 12, 12, "facing=0,0,1"},
    {"plane the other way round",
     [](MeshTest& t) {
         t.setSurface(0, "v", "u", "0");
         t.setGrid(0, 0, 1, 3, 0, 1, 2);
     },
     12, 12, "facing=0,0,-1"},
    {"torus",
     [](MeshTest& t) {
         t.setSurface(0, "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)");
         t.setGrid(0, 0, 6.28, 8, 0, 6.28, 6);
     },
     96, 63, "torus=2"},
    // Each cell at a pole keeps the one triangle with an area; the grid points of a pole are
    // one vertex.
    {"sphere with poles", sphere, 48, 29, "outward"},
    // Coloured by v, each grid point of a pole keeps a vertex of its own colour; only the last
    // of the first row is in no triangle.
    {"sphere with coloured poles",
     [](MeshTest& t) {
         sphere(t);
         setColours(*t.model, 0, "1", "v/7", "0");
     },
     48, 43, "outward", true},
    {"sphere turned inside out",
     [](MeshTest& t) {
         sphere(t);
         t.setSurface(0, "SQR(1-u*u)*COS(v)", "SQR(1-u*u)*SIN(v)", "u");
     },
     48, 29, "inward"},
    // Rows u = -1 and -0.5 have no values.
    {"points without values",
     [](MeshTest& t) {
         t.setSurface(0, "u", "v", "SQR(u)");
         t.setGrid(0, -1, 1, 4, 0, 1, 2);
     },
     8, 9, "facing=-1,0,1"},
    {"both graphs",
     [](MeshTest& t) {
         t.setGrid(0, 0, 1, 2, 0, 1, 2);
         t.setSurface(1, "u", "v", "1");
         t.setGrid(1, 0, 1, 1, 0, 1, 3);
         t.model->graphs[1].show = 1;
     },
     14, 17, "facing=0,0,1"},
    {"no v divisions", [](MeshTest& t) { t.setGrid(0, 0, 1, 4, 0, 1, 0.5); }, 0, 0, nullptr},
    {"no u divisions", [](MeshTest& t) { t.setGrid(0, 0, 1, 0, 0, 1, 4); }, 0, 0, nullptr},
    {"negative divisions", [](MeshTest& t) { t.setGrid(0, 0, 1, -3, 0, 1, -2); }, 0, 0, nullptr},
};

TEST_F(MeshTest, TrianglesAndVerticesOfGrids) {
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<PlotModel>();
        setSurface(0, "u", "v", "0");
        c.setUp(*this);
        const RecordingSink sink = recorded();
        EXPECT_EQ(sink.triangles.size(), static_cast<std::size_t>(c.triangles));
        EXPECT_EQ(sink.vertices.size(), static_cast<std::size_t>(c.vertices));
        // The sink is finished exactly once even for a grid that yields no triangles at all.
        EXPECT_EQ(sink.finished, 1);
        expectSound(sink);
    }
}

TEST_F(MeshTest, NormalsFollowTheGridsOrientation) {
    setGrid(0, 0, 1, 3, 0, 1, 2);
    for (const char* y : {"v", "0-v"}) {
        setSurface(0, "u", y, "0");
        // Negating y mirrors the sheet and with it the order in which its corners run, so the
        // normals must flip to -1.
        const float z = y[0] == 'v' ? 1.0f : -1.0f;
        const RecordingSink sink = recorded();
        for (const MeshFileVertex& v : sink.vertices) {
            EXPECT_EQ(v.normal[0], 0);
            EXPECT_EQ(v.normal[1], 0);
            EXPECT_EQ(v.normal[2], z);
        }
        for (const RecordingSink::Triangle& t : sink.triangles) EXPECT_EQ(t.normal[2], z);
    }
    // On a fine sphere the normals come close to the direction from the centre; at the poles,
    // where each grid point has one triangle, they share the whole fan and point along the axis.
    sphere(*this);
    setGrid(0, -1, 1, 32, 0, 6.2832, 64);
    const RecordingSink sink = recorded();
    for (const MeshFileVertex& v : sink.vertices) {
        const double along = (v.normal[0] * v.position[0] + v.normal[1] * v.position[1] +
                              v.normal[2] * v.position[2]) /
                             lengthOf(v.position);
        // Points at the poles have z of exactly 1 or -1 and are held to about 0.08 degrees from
        // the direction to the centre; the others may be some 8 degrees off, as flat triangles
        // only approach the sphere.
        EXPECT_GT(along, std::fabs(v.position[2]) == 1 ? 0.999999 : 0.99)
            << v.position[0] << " " << v.position[1] << " " << v.position[2];
    }
}

// The colours that the drawing pass gives the points, by their (x, y).
class DrawnColours : public MeshReceiver {
  public:
    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        const MeshPoint& p = rows.at(j, k);
        // Keyed by floats because the vertices of a mesh hold floats: the same cast on both sides
        // makes the lookup exact. Two points with the same x and y would overwrite each other, so
        // this serves surfaces that are a height over (x, y).
        colours[{static_cast<float>(p.x), static_cast<float>(p.y)}] = {p.red, p.green, p.blue};
    }
    void rowEnd() override {}
    std::map<std::pair<float, float>, std::tuple<double, double, double>> colours;
};

TEST_F(MeshTest, ColoursAreTheDrawnOnes) {
    struct Case {
        const char* name;
        const char *red, *green, *blue;
        bool automatic;
    };
    const Case cases[] = {
        {"by the colour texts", "u", "v*v", "0.5", false},
        {"clamped", "2*u-0.5", "0-u", "0/0", false},
        {"automatic", "r", "", "", true},
    };
    setSurface(0, "u", "v", "u*u-v");
    setGrid(0, 0, 1, 5, -1, 1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColours(*model, 0, c.red, c.green, c.blue);
        model->graphs[0].autoColor = c.automatic;
        const CompiledGraph programs = compileGraph(model->graphs[0]);
        ASSERT_TRUE(programs.compiles());
        DrawnColours drawn;
        ASSERT_EQ(walkGraph(model->graphs[0], programs, drawingGrid(model->graphs[0]), drawn),
                  WalkResult::Completed);
        const RecordingSink sink = recorded();
        ASSERT_EQ(sink.vertices.size(), 48u);
        for (const MeshFileVertex& v : sink.vertices) {
            const auto [red, green, blue] = drawn.colours.at({v.position[0], v.position[1]});
            EXPECT_EQ(v.colour[0], std::lround(red * 255));
            EXPECT_EQ(v.colour[1], std::lround(green * 255));
            EXPECT_EQ(v.colour[2], std::lround(blue * 255));
        }
    }
    // Colour texts that do not compile leave the graph white; the surface is still written.
    setColours(*model, 0, "u)", "0", "0");
    model->graphs[0].autoColor = 0;
    const RecordingSink sink = recorded();
    ASSERT_EQ(sink.vertices.size(), 48u);
    for (const MeshFileVertex& v : sink.vertices) {
        EXPECT_EQ(v.colour[0], 255);
        EXPECT_EQ(v.colour[1], 255);
        EXPECT_EQ(v.colour[2], 255);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MeshTest, FitPutsTheViewBoxOntoTheUnitCube) {
    setSurface(0, "u", "2*v", "u*v");
    setGrid(0, 100, 101, 2, 0, 1, 2);
    // The sides are 1, 4 and 2 long and the centre is (100.5, 2, 0).
    model->box = {101, 100, 0, 4, -1, 1};  // the order of the bounds does not matter
    const RecordingSink own = recorded();
    const RecordingSink fitted = recorded(MeshResult::Written, {.fit = true, .weld = false});
    ASSERT_EQ(own.vertices.size(), 9u);
    ASSERT_EQ(fitted.vertices.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const float* p = own.vertices[i].position;
        const float* q = fitted.vertices[i].position;
        // Each axis is moved by the box's centre and divided by its own side, so proportions are
        // not kept. The first vertex goes from (100, 0, 0) to (-0.5, -0.5, 0). The sums are done
        // in double and rounded once, since the comparison is exact.
        EXPECT_EQ(q[0], static_cast<float>(p[0] - 100.5));
        EXPECT_EQ(q[1], static_cast<float>((p[1] - 2) / 4));
        EXPECT_EQ(q[2], static_cast<float>(p[2] / 2));
        EXPECT_GE(q[0], -0.5f);
        EXPECT_LE(q[0], 0.5f);
    }
    EXPECT_EQ(own.vertices[0].position[0], 100);
}

TEST_F(MeshTest, GraphsAsTheDxfExportTakesThem) {
    setGrid(0, 0, 1, 2.7, 0, 1, 2);
    struct Case {
        const char* name;
        int32_t show;
        const char* x;
        bool written;
    };
    const Case cases[] = {
        {"shown", 1, "u", true},
        {"hidden", 0, "u", false},
        {"empty X", 1, "", false},
        {"wrong X", 1, "u)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->graphs[1].show = c.show;
        setSurface(1, c.x, "v", "1");
        setGrid(1, 0, 1, 1.5, 0, 1, 3);
        const RecordingSink sink = recorded();
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(sink.graphs.size(), c.written ? 2u : 1u);
        EXPECT_EQ(sink.triangles.size(), c.written ? 14u : 8u);
        EXPECT_EQ(model->graphs[0].uDivisions, 2);
        EXPECT_EQ(model->graphs[1].uDivisions, c.written ? 1 : 1.5);
    }
    // Graph 1 that does not compile hands out nothing, and the message is the DXF command's.
    setSurface(0, "u", "v", "1+");
    const RecordingSink sink = recorded(MeshResult::ExpressionError);
    EXPECT_TRUE(sink.graphs.empty());
    EXPECT_EQ(sink.finished, 0);
    const fs::path path = dir / "never.stl";
    EXPECT_EQ(applied(writeMeshFile(path.string(), MeshFormat::Stl, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
              MeshResult::ExpressionError);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>(2, "式が誤っているので、出力できませんでした。"));
}

TEST_F(MeshTest, FormatFromTheName) {
    struct Case {
        const char* path;
        std::optional<MeshFormat> format;
    };
    // The last extension of the file's own name decides, in upper or lower case. A dot in a
    // folder's name does not count, nor does a bare "stl" without a dot, nor a longer ending such
    // as "stlx".
    const Case cases[] = {
        {"a.stl", MeshFormat::Stl},  {"/x/y/Torus.OBJ", MeshFormat::Obj},
        {"b.Ply", MeshFormat::Ply},  {"mesh.ply.stl", MeshFormat::Stl},
        {"mesh", std::nullopt},      {"mesh.dxf", std::nullopt},
        {"stl", std::nullopt},       {"folder.stl/mesh", std::nullopt},
        {"mesh.stlx", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(meshFormatOfPath(c.path), c.format) << c.path;
}

TEST_F(MeshTest, FilesAreWrittenWholeAndLeaveNothingElse) {
    setSurface(0, "u", "v", "u*v");
    setGrid(0, 0, 1, 3, 0, 1, 2);
    for (const MeshOptions& options : kWeldings) {
        for (int f = 0; f < kFormatCount; ++f) {
            SCOPED_TRACE(std::string(kFormatRows[f].extension) + (options.weld ? " welded" : ""));
            const std::string expected = bytesOf(kFormatRows[f].format, options);
            const fs::path path = dir / (std::string("mesh.") + kFormatRows[f].extension);
            std::ofstream(path) << "an older file, longer than nothing at all, much longer";
            EXPECT_EQ(applied(writeMeshFile(path.string(), kFormatRows[f].format, *model, compilePlot(*model), prompts, options), *model, prompts),
                      MeshResult::Written);
            EXPECT_EQ(readFile(path), expected);
        }
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, kFormatCount) << "a scratch file was left behind";
    EXPECT_TRUE(prompts.messages.empty());
}

// What streams to the disk takes the same blocks for a grid of a hundred times the rows.
TEST_F(MeshTest, AllocationsDoNotGrowWithTheRows) {
    setSurface(0, "u", "v", "SIN(u*v)");
    for (const MeshOptions& options : {kUnwelded, MeshOptions{}, MeshOptions{.thickness = 0.1}}) {
        for (int f = 0; f < kFormatCount; ++f) {
            SCOPED_TRACE(std::string(kFormatRows[f].extension) + (options.weld ? " welded" : ""));
            const fs::path path = dir / (std::string("mesh.") + kFormatRows[f].extension);
            long taken[2];
            for (int run = 0; run < 2; ++run) {
                setGrid(0, 0, 1, run == 0 ? 4 : 400, 0, 1, 8);
                const long before = allocationCount();
                ASSERT_EQ(applied(writeMeshFile(path.string(), kFormatRows[f].format, *model, compilePlot(*model), prompts, options), *model, prompts),
                          MeshResult::Written);
                taken[run] = allocationCount() - before;
            }
            EXPECT_EQ(taken[1], taken[0]);
        }
    }
}

TEST_F(MeshTest, FailuresRemoveTheFileAndAreTold) {
    setGrid(0, 0, 1, 20, 0, 1, 20);
    const fs::path missing = dir / "no such folder" / "mesh.stl";
    EXPECT_EQ(applied(writeMeshFile(missing.string(), MeshFormat::Stl, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
              MeshResult::CannotWrite);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});

    // A file size limit makes the writes fail: while the triangles go out, or only when the
    // last bytes do (for PLY and glTF, when the triangles join the vertices; for 3MF, when
    // the archive is written).
    for (const MeshOptions& options : kWeldings) {
        for (int f = 0; f < kFormatCount; ++f) {
            const rlim_t size = bytesOf(kFormatRows[f].format, options).size();
            for (const rlim_t limit : {size / 2, size - 1}) {
                SCOPED_TRACE(std::string(kFormatRows[f].extension) + (options.weld ? " welded" : "") +
                             " limit " + std::to_string(limit));
                prompts.messages.clear();
                const fs::path path = dir / (std::string("too big.") + kFormatRows[f].extension);
                EXPECT_EQ(writtenWithin(limit, path, kFormatRows[f].format, options),
                          MeshResult::CannotWrite);
                EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
                EXPECT_FALSE(fs::exists(path));
            }
        }
    }
    EXPECT_TRUE(fs::is_empty(dir)) << "a scratch file was left behind";

    // Rows that cannot be had reset both graphs' v divisions, as the drawing pass does.
    setSurface(1, "u", "v", "1");
    model->graphs[1].show = 1;
    setGrid(1, 0, 1, 2, 0, 1, 3);
    model->graphs[1].vDivisions = 1e15;
    prompts.messages.clear();
    const fs::path path = dir / "mesh.obj";
    EXPECT_EQ(applied(writeMeshFile(path.string(), MeshFormat::Obj, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
              MeshResult::OutOfMemory);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>{"Vの分割数が大きすぎ、メモリが不足しました"});
    EXPECT_EQ(model->graphs[0].vDivisions, 10);
    EXPECT_EQ(model->graphs[1].vDivisions, 10);
}

#ifndef ZRT_PYTHON3
#define ZRT_PYTHON3 "python3"
#endif

// Exit status of the read-back script; quiet hides the reasons it prints on a failed check.
int readBack(const fs::path& file, const std::string& checks, bool quiet = false) {
    // The paths are quoted for the shell, so they may contain blanks but no single quotes. The
    // checks stay outside the quotes, because the shell has to split them into one argument per
    // word.
    const std::string command = std::string("'") + ZRT_PYTHON3 + "' '" + ZRT_SOURCE_DIR +
                                "/tests/mesh_read_back.py' '" + file.string() + "' " + checks +
                                (quiet ? " >/dev/null" : "");
    const int status = std::system(command.c_str());
    // A shell ended by a signal gives -1. Callers expect 0 for passed checks and exactly 1 for a
    // failed one, so an interpreter that cannot be found, for which the shell returns 127, is not
    // taken for either.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MeshTest, MeshReadersReadTheFilesBack) {
    for (const GridCase& c : kGrids) {
        if (c.triangles == 0) continue;
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(std::string(c.name) + " as " + kFormatRows[f].extension);
            model = std::make_unique<PlotModel>();
            setSurface(0, "u", "v", "0");
            setColours(*model, 0, "0.2", "0.5", "1");
            setColours(*model, 1, "1", "0", "0.7");
            c.setUp(*this);
            const fs::path path = dir / (std::string("mesh.") + kFormatRows[f].extension);
            ASSERT_EQ(applied(writeMeshFile(path.string(), kFormatRows[f].format, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
                      MeshResult::Written);
            std::string checks =
                "triangles=" + std::to_string(c.triangles) + " unit " + c.direction;
            if (kFormatRows[f].format != MeshFormat::Stl) {
                checks += " vertices=" + std::to_string(c.vertices);
                if (!model->graphs[1].show && !c.ownColours) checks += " colour=51,128,255";
            }
            EXPECT_EQ(readBack(path, checks), 0) << checks;
        }
    }
    // The checks do fail on a file that differs.
    model = std::make_unique<PlotModel>();
    sphere(*this);
    setColours(*model, 0, "0.2", "0.5", "1");
    const fs::path path = dir / "sphere.ply";
    ASSERT_EQ(applied(writeMeshFile(path.string(), MeshFormat::Ply, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts), MeshResult::Written);
    EXPECT_EQ(readBack(path, "triangles=48 vertices=29 unit outward colour=51,128,255"), 0);
    for (const char* wrong : {"triangles=49", "vertices=30", "inward", "colour=51,128,254"})
        EXPECT_EQ(readBack(path, wrong, true), 1) << wrong;
}

// A saddle coloured by viridis over z carries the map's colours across its range, read back by
// meshio and assimp, in every format that has colours; the check tells another map apart.
TEST_F(MeshTest, ColourMapColoursTheMesh) {
    const auto writeTable = [&](ColourMapName name) {
        const fs::path table = dir / (std::string(colourMapText(name)) + ".txt");
        std::ofstream out(table);
        for (int i = 0; i < 256; ++i) {
            const Rgb c = colourMapAt(name, (i + 0.5) / 256);
            out << std::lround(c.red * 255) << " " << std::lround(c.green * 255) << " "
                << std::lround(c.blue * 255) << "\n";
        }
        return table;
    };
    const fs::path viridis = writeTable(ColourMapName::Viridis);
    const fs::path plasma = writeTable(ColourMapName::Plasma);
    setSurface(0, "u", "v", "u*u-v*v");
    setColours(*model, 0, "(", "", "");
    setGrid(0, -1, 1, 24, -1, 1, 24);
    model->graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
    for (int f = 1; f < 3; ++f) {
        SCOPED_TRACE(kFormatRows[f].extension);
        const fs::path path = dir / (std::string("saddle.") + kFormatRows[f].extension);
        ASSERT_EQ(applied(writeMeshFile(path.string(), kFormatRows[f].format, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
                  MeshResult::Written);
        EXPECT_EQ(readBack(path, "zmap=" + viridis.string()), 0);
        EXPECT_EQ(readBack(path, "zmap=" + plasma.string(), true), 1);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// Welded meshes: seams and poles as one point, solids, sizes, and the glTF and 3MF files.

constexpr double kTwoPi = 2 * std::numbers::pi;
// A torus encloses 2π²Rr², with these radii about 39.5.
constexpr double kTorusVolume = 2 * std::numbers::pi * std::numbers::pi * 2;  // R = 2, r = 1
constexpr double kSphereVolume = 4 * std::numbers::pi / 3;

// The ends of both ranges are parameters, so the same torus can close on a rounded 6.28319 or on
// 2π as exactly as a double holds it.
void torusOn(MeshTest& t, double uMax, double vMax) {
    t.setSurface(0, "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)");
    t.setGrid(0, 0, uMax, 48, 0, vMax, 32);
    t.model->graphs[0].autoColor = 1;
}

// The example torus with its tube's radius the named parameter a, at a's value r.
void tubeOfRadius(MeshTest& t, double r) {
    t.setSurface(0, "(2+a*COS(v))*COS(u)", "(2+a*COS(v))*SIN(u)", "a*SIN(v)");
    t.setGrid(0, 0, 6.28319, 48, 0, 6.28319, 32);
    t.model->graphs[0].autoColor = 1;
    t.model->named = {{'a', {true, 0.25, 1, 3, r}}};
}

// Here v is the latitude, so the poles lie at the two ends of each row of v, where the cosine
// brings the whole ring of u down to a point.
void sphereOn(MeshTest& t, double uMax, double vMax) {
    t.setSurface(0, "COS(u)*COS(v)", "SIN(u)*COS(v)", "SIN(v)");
    t.setGrid(0, 0, uMax, 48, -vMax, vMax, 32);
}

// Open on all four sides, so it has a rim and no seam or pole.
void saddle(MeshTest& t) {
    t.setSurface(0, "u", "v", "u*u-v*v");
    t.setGrid(0, -1, 1, 40, -1, 1, 40);
}

// The directed edges of the triangles by vertex index (or by the corners' positions), and those
// not met once each way.
int unpairedEdges(const RecordingSink& sink, bool byPosition = false) {
    std::map<std::array<float, 3>, int64_t> points;
    const auto point = [&](const RecordingSink::Triangle& t, int c) {
        if (!byPosition) return t.index[c];
        const std::array<float, 3> at{t.corner[c][0], t.corner[c][1], t.corner[c][2]};
        return points.emplace(at, static_cast<int64_t>(points.size())).first->second;
    };
    std::map<std::pair<int64_t, int64_t>, int> edges;
    for (const RecordingSink::Triangle& t : sink.triangles) {
        for (int e = 0; e < 3; ++e) ++edges[{point(t, e), point(t, (e + 1) % 3)}];
    }
    int unpaired = 0;
    for (const auto& [edge, n] : edges) {
        const auto twin = edges.find({edge.second, edge.first});
        if (n != 1 || twin == edges.end() || twin->second != 1) ++unpaired;
    }
    return unpaired;
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle, a·(b×c)/6. The
// face (1,0,0), (0,1,0), (0,0,1) gives 1/6. For a closed mesh the parts outside cancel, so the
// origin's place does not matter, and a mesh turned inside out gives a negative volume.
double volumeOf(const RecordingSink& sink) {
    double volume = 0;
    for (const RecordingSink::Triangle& t : sink.triangles) {
        double a[3], b[3], c[3], cross[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = t.corner[0][i];
            b[i] = t.corner[1][i];
            c[i] = t.corner[2][i];
        }
        cross3(b, c, cross);
        volume += (a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2]) / 6;
    }
    return volume;
}

// Half the length of the cross product of two sides: sides (1,0,0) and (0,2,0) give a cross
// product of length 2 and an area of 1.
double areaOf(const RecordingSink& sink) {
    double area = 0;
    for (const RecordingSink::Triangle& t : sink.triangles) {
        double ab[3], ac[3], cross[3];
        for (int i = 0; i < 3; ++i) {
            ab[i] = double(t.corner[1][i]) - t.corner[0][i];
            ac[i] = double(t.corner[2][i]) - t.corner[0][i];
        }
        cross3(ab, ac, cross);
        area += length3(cross) / 2;
    }
    return area;
}

// The corners whose vertex normal points against the way their triangle faces.
int cornersAgainstTheirFace(const RecordingSink& sink) {
    int against = 0;
    for (const RecordingSink::Triangle& t : sink.triangles) {
        for (const int64_t index : t.index) {
            const float* n = sink.vertices[static_cast<std::size_t>(index)].normal;
            against += double(n[0]) * t.normal[0] + double(n[1]) * t.normal[1] +
                           double(n[2]) * t.normal[2] <=
                       0;
        }
    }
    return against;
}

// What every welded mesh is besides sound: three different vertices a triangle, and corners
// that come before their triangles and belong to the triangles' vertices.
void expectWeldedSound(const RecordingSink& sink) {
    expectSound(sink);
    for (const RecordingSink::Triangle& t : sink.triangles) {
        EXPECT_NE(t.index[0], t.index[1]);
        EXPECT_NE(t.index[1], t.index[2]);
        EXPECT_NE(t.index[0], t.index[2]);
        for (int c = 0; c < 3; ++c) {
            // As in expectSound, this also keeps the subscript on the next line inside the corners
            // received.
            ASSERT_LT(t.cornerIndex[c], t.cornersBefore);
            const MeshCorner& corner = sink.corners[static_cast<std::size_t>(t.cornerIndex[c])];
            // Several corners may belong to one vertex, as on a seam, where one point needs two
            // texture coordinates. What must agree is the vertex and the position, not the
            // texture.
            EXPECT_EQ(corner.vertex, t.index[c]);
            EXPECT_EQ(std::memcmp(corner.position, t.corner[c], sizeof corner.position), 0);
            for (float x : corner.texture) {
                EXPECT_GE(x, 0);
                EXPECT_LE(x, 1);
            }
        }
    }
}

struct ClosedCase {
    const char* name;
    void (*setUp)(MeshTest&);
    double volume;
    std::size_t vertices;
};

const ClosedCase kClosed[] = {
    {"the example torus", [](MeshTest& t) { torusOn(t, 6.28319, 6.28319); }, kTorusVolume, 1536},
    {"a 2π torus", [](MeshTest& t) { torusOn(t, kTwoPi, kTwoPi); }, kTorusVolume, 1536},
    {"a torus of tube radius a = 1", [](MeshTest& t) { tubeOfRadius(t, 1); }, kTorusVolume, 1536},
    {"a torus of tube radius a = 0.5", [](MeshTest& t) { tubeOfRadius(t, 0.5); },
     kTorusVolume / 4, 1536},
    // Poles at ±1.5708 are a few millionths off the axis; at ±π/2 they are on it.
    {"the example sphere", [](MeshTest& t) { sphereOn(t, 6.28319, 1.5708); }, kSphereVolume,
     48 * 31 + 2},
    {"a sphere with its poles at ±π/2", [](MeshTest& t) { sphereOn(t, kTwoPi, kTwoPi / 4); },
     kSphereVolume, 48 * 31 + 2},
    {"a sphere with its poles along rows",
     [](MeshTest& t) {
         t.setSurface(0, "COS(v)*COS(u)", "SIN(v)*COS(u)", "SIN(u)");
         t.setGrid(0, -1.5708, 1.5708, 20, 0, 6.28319, 30);
     },
     kSphereVolume, 30 * 19 + 2},
};

TEST_F(MeshTest, ClosedSurfacesBecomeClosedMeshes) {
    for (const ClosedCase& c : kClosed) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<PlotModel>();
        c.setUp(*this);
        const RecordingSink sink = recorded(MeshResult::Written, {});
        expectWeldedSound(sink);
        EXPECT_EQ(sink.vertices.size(), c.vertices);
        EXPECT_EQ(unpairedEdges(sink), 0);
        EXPECT_NEAR(volumeOf(sink), c.volume, 0.03 * c.volume);
        // Unwelded, the seams and poles stay open.
        EXPECT_GT(unpairedEdges(recorded()), 0);
        for (const char* extension : {"stl", "ply", "obj"}) {
            const fs::path path = dir / (std::string("closed.") + extension);
            ASSERT_EQ(applied(writeMeshFile(path.string(), *meshFormatOfPath(path.string()), *model, compilePlot(*model),
                                    prompts), *model, prompts),
                      MeshResult::Written);
            const std::string checks = "closed slivers=0 unit volume=" + std::to_string(c.volume);
            EXPECT_EQ(readBack(path, checks), 0) << extension << " " << checks;
        }
    }
    // The check fails on the unwelded file.
    model = std::make_unique<PlotModel>();
    torusOn(*this, 6.28319, 6.28319);
    const fs::path path = dir / "open.stl";
    ASSERT_EQ(applied(writeMeshFile(path.string(), MeshFormat::Stl, *model, compilePlot(*model), prompts, kUnwelded), *model, prompts),
              MeshResult::Written);
    EXPECT_EQ(readBack(path, "closed", true), 1);
}

// An implicit graph is written from its mesh: welded and closed where the surface does not
// leave its box, facing where F grows or, closed, turned outward; coloured as drawn; the
// graphs after it numbered on from its vertices; a lattice that cannot be had refused and told.
TEST_F(MeshTest, ImplicitGraphsAreWrittenFromTheirMesh) {
    const double ball = kSphereVolume * 0.512;
    struct Case {
        const char* f;
        double cells;
        double volume;  // 0 for an open surface
    } cases[] = {
        {"x*x+y*y+z*z-0.64", 32, ball},
        {"0.64-(x*x+y*y+z*z)", 32, ball},  // F grows inward: turned over
        {"x*x+y*y-0.25", 24, 0},           // a cylinder through the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        model = std::make_unique<PlotModel>();
        model->graphs[0].implicit = true;
        copyText(model->graphs[0].implicitText, kSurfaceTextCapacity, c.f);
        model->graphs[0].implicitCells = c.cells;
        ::setColours(*model, 0, "0.5+0.5*x", "z*z", "1");
        // Graph 2, parametric, follows with its own vertices.
        setSurface(1, "u", "v", "2");
        model->graphs[1].show = 1;
        const RecordingSink sink = recorded(MeshResult::Written, {});
        expectWeldedSound(sink);
        ASSERT_EQ(sink.graphs, (std::vector<int>{0, 1}));
        for (const MeshFileVertex& v : sink.vertices) {
            if (v.position[2] == 2) continue;  // graph 2's
            EXPECT_EQ(v.colour[0], colourByte(0.5 + 0.5 * v.position[0]));
            EXPECT_EQ(v.colour[2], 255);
        }
        // Graph 2, the square at z = 2, has a rim of its own: graph 1's triangles alone.
        RecordingSink first = sink;
        first.triangles.erase(std::remove_if(first.triangles.begin(), first.triangles.end(),
                                             [](const RecordingSink::Triangle& t) {
                                                 return t.corner[0][2] == 2;
                                             }),
                              first.triangles.end());
        EXPECT_EQ(unpairedEdges(first) == 0, c.volume > 0);
        if (c.volume == 0) continue;
        EXPECT_NEAR(volumeOf(first), c.volume, 0.02 * c.volume);
        EXPECT_EQ(cornersAgainstTheirFace(first), 0);
    }
    // The files read back closed, with the ball's volume.
    model = std::make_unique<PlotModel>();
    model->graphs[0].implicit = true;
    copyText(model->graphs[0].implicitText, kSurfaceTextCapacity, "0.64-(x*x+y*y+z*z)");
    for (const char* extension : {"stl", "ply", "obj"}) {
        const fs::path path = dir / (std::string("ball.") + extension);
        ASSERT_EQ(applied(writeMeshFile(path.string(), *meshFormatOfPath(path.string()), *model,
                                        compilePlot(*model), prompts),
                          *model, prompts),
                  MeshResult::Written);
        const std::string checks = "closed slivers=0 unit volume=" + std::to_string(ball);
        EXPECT_EQ(readBack(path, checks), 0) << extension << " " << checks;
    }
    // A lattice that cannot be had is told, and nothing is written.
    for (const double cells : {1.0, 2048.0, 7.5}) {
        model->graphs[0].implicitCells = cells;
        prompts.messages.clear();
        const RecordingSink refused = recorded(MeshResult::OutOfMemory, {});
        EXPECT_TRUE(refused.triangles.empty());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0],
                  "graph 1 implicit: the cells must be a whole number from 2 to 1024");
    }
}

TEST_F(MeshTest, WeldedNormalsAreAlikeOnBothSidesOfASeam) {
    // The torus's vertices on the seam u = 0 point straight away from the tube's centre circle,
    // as those a quarter turn on do, where one side alone was some 7 degrees off.
    torusOn(*this, 6.28319, 6.28319);
    const RecordingSink sink = recorded(MeshResult::Written, {});
    int seen = 0;
    for (const MeshFileVertex& v : sink.vertices) {
        // Keeps the half plane y = 0 with x on the positive side, which is the seam at u = 0. The
        // ring opposite it, half a turn on, has negative x.
        if (std::fabs(v.position[1]) > 1e-6f || v.position[0] < 0) continue;
        // The tube's centre circle crosses this half plane at (2, 0, 0), so the difference is the
        // outward direction of the tube there.
        const double away[3] = {v.position[0] - 2.0, 0, v.position[2]};
        const double dot = (v.normal[0] * away[0] + v.normal[2] * away[2]) / length3(away);
        EXPECT_GT(dot, std::cos(0.5 * std::numbers::pi / 180)) << v.position[0];
        ++seen;
    }
    // One vertex for each of the 32 steps of v. A point at the far end, u = 6.28319, would have
    // |y| of at least 4.7e-6 and be filtered out, so the count also shows that the welded points
    // sit at u = 0.
    EXPECT_EQ(seen, 32);
}

TEST_F(MeshTest, ThicknessMakesAnOpenSurfaceASolid) {
    struct Case {
        const char* name;
        void (*setUp)(MeshTest&);
        double thickness = 0.1;
        double volumeTolerance = 0.01;  // of the sheet's area times the thickness
    };
    const Case cases[] = {
        {"saddle", saddle},
        // Undefined outside the unit disc: the rim follows the cells that are left.
        {"hemisphere on a square",
         [](MeshTest& t) {
             t.setSurface(0, "u", "v", "SQR(1-u*u-v*v)");
             t.setGrid(0, -1, 1, 20, -1, 1, 20);
         }},
        // A pole in the middle and an open rim.
        {"dish",
         [](MeshTest& t) {
             t.setSurface(0, "u*COS(v)", "u*SIN(v)", "0.3*u*u");
             t.setGrid(0, 0, 1, 8, 0, 6.28319, 24);
         }},
        // Closed one way only: a tube.
        {"tube",
         [](MeshTest& t) {
             t.setSurface(0, "COS(u)", "SIN(u)", "v");
             t.setGrid(0, 0, 6.28319, 24, 0, 2, 4);
         }},
        // A step of a tenth round a circle, as examples/logic.zrt has, a quarter of a cell
        // thick: thicker, the sides moved along the normals fold at the step's crease. Across
        // the steep cells, whose normals lean toward the flat ones, the sides lie closer than
        // the thickness.
        {"step",
         [](MeshTest& t) {
             t.setSurface(0, "u", "v", "0.25*SIN(3*u)*COS(3*v)+0.1*(u*u+v*v<0.5)");
             t.setGrid(0, -1, 1, 50, -1, 1, 50);
         },
         0.01, 0.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshOptions thick{.thickness = c.thickness};
        model = std::make_unique<PlotModel>();
        c.setUp(*this);
        const RecordingSink sheet = recorded(MeshResult::Written, {});
        EXPECT_GT(unpairedEdges(sheet), 0);
        // Without normals (as 3MF) the walls stand on the two sides' vertices: every edge is
        // between two triangles, vertex by vertex.
        RecordingSink shared;
        shared.normals = false;
        ASSERT_EQ(applied(writeMesh(shared, *model, compilePlot(*model), prompts, thick), *model, prompts), MeshResult::Written);
        expectWeldedSound(shared);
        EXPECT_EQ(shared.vertices.size(), 2 * sheet.vertices.size());
        EXPECT_EQ(unpairedEdges(shared), 0);
        // With them, each piece of wall (two triangles) has four vertices of its own, which
        // carry its normal: the same triangles, closed by position, none of whose corners
        // points against its face.
        const RecordingSink solid = recorded(MeshResult::Written, thick);
        expectWeldedSound(solid);
        ASSERT_EQ(solid.triangles.size(), shared.triangles.size());
        for (std::size_t i = 0; i < solid.triangles.size(); ++i) {
            EXPECT_EQ(std::memcmp(solid.triangles[i].corner, shared.triangles[i].corner,
                                  sizeof solid.triangles[i].corner),
                      0);
        }
        const std::size_t wallTriangles = solid.triangles.size() - 2 * sheet.triangles.size();
        EXPECT_EQ(solid.vertices.size(), 2 * sheet.vertices.size() + 2 * wallTriangles);
        EXPECT_EQ(unpairedEdges(solid, true), 0);
        EXPECT_EQ(cornersAgainstTheirFace(solid), 0);
        EXPECT_GT(cornersAgainstTheirFace(shared), 0) << "the walls' corners as they were";
        const double expected = areaOf(sheet) * c.thickness;
        EXPECT_NEAR(volumeOf(solid), expected, c.volumeTolerance * expected);
        for (const char* extension : {"stl", "obj", "glb"}) {
            const fs::path path = dir / (std::string("solid.") + extension);
            ASSERT_EQ(applied(writeMeshFile(path.string(), *meshFormatOfPath(path.string()), *model, compilePlot(*model),
                                    prompts, thick), *model, prompts),
                      MeshResult::Written);
            const std::string checks =
                "closed slivers=0 agree volume=" + std::to_string(volumeOf(solid));
            EXPECT_EQ(readBack(path, checks), 0) << extension << " " << checks;
        }
    }
    // A closed surface is written as it is.
    model = std::make_unique<PlotModel>();
    torusOn(*this, 6.28319, 6.28319);
    EXPECT_EQ(bytesOf(MeshFormat::Stl, {.thickness = 0.1}), bytesOf(MeshFormat::Stl, {}));
}

// STL, and the welded meshes of OBJ, PLY, glTF and 3MF, are triangulated in blocks of rows on a
// pool of several threads, the vertices of the others numbered in order afterwards; their
// records are formatted in blocks on them and 3MF's model compressed in blocks: the files are
// those of one thread, byte for byte, over grids of several blocks (more than the pools have
// slots) with seams, poles, rims, holes, two graphs and the first pass of a closed surface.
TEST_F(MeshTest, BlocksAreTheSameOnEveryNumberOfThreads) {
    struct Case {
        const char* name;
        void (*setUp)(MeshTest&);
        MeshOptions options;
        MeshFormat format = MeshFormat::Stl;
    };
    const auto tube = [](MeshTest& t) {
        t.setSurface(0, "COS(u)", "SIN(u)", "v");
        t.setGrid(0, 0, 6.28319, 48, 0, 2, 2048);
    };
    const auto holed = [](MeshTest& t) {
        t.setSurface(0, "u", "v", "SQR(1-u*u-v*v)");
        t.setGrid(0, -1, 1, 48, -1, 1, 2048);
    };
    const auto torus = [](MeshTest& t) {
        torusOn(t, 6.28319, 6.28319);
        t.model->graphs[0].vDivisions = 2048;
    };
    const auto twoGraphs = [](MeshTest& t) {
        torusOn(t, 6.28319, 6.28319);
        t.model->graphs[0].vDivisions = 2048;
        t.setSurface(1, "COS(u)*COS(v)", "SIN(u)*COS(v)", "SIN(v)");
        t.setGrid(1, 0, 6.28319, 40, -1.5708, 1.5708, 2048);
        t.model->graphs[1].show = 1;
    };
    const Case cases[] = {
        {"torus", torus, {}},
        {"torus as text", torus, {.asciiStl = true}},
        {"torus and sphere", twoGraphs, {}},
        {"torus and sphere unwelded", twoGraphs, kUnwelded},
        {"tube as a solid", tube, {.thickness = 0.1}},
        {"holed sheet as a solid", holed, {.thickness = 0.1}},
        {"holed sheet unwelded, as text", holed, {.weld = false, .asciiStl = true}},
        {"torus and sphere as 3MF", twoGraphs, {}, MeshFormat::ThreeMf},
        {"holed sheet as a solid, as 3MF", holed, {.thickness = 0.1}, MeshFormat::ThreeMf},
        {"torus and sphere as OBJ", twoGraphs, {}, MeshFormat::Obj},
        {"holed sheet as a solid with texture coordinates, as OBJ", holed,
         {.thickness = 0.1, .textureCoordinates = true}, MeshFormat::Obj},
        {"torus and sphere unwelded, as PLY", twoGraphs, kUnwelded, MeshFormat::Ply},
        {"torus and sphere as PLY", twoGraphs, {}, MeshFormat::Ply},
        {"holed sheet as PLY", holed, {}, MeshFormat::Ply},
        {"tube as a solid, as PLY", tube, {.thickness = 0.1}, MeshFormat::Ply},
        {"torus and sphere as glTF", twoGraphs, {}, MeshFormat::Glb},
        {"torus with texture coordinates, as glTF", torus, {.textureCoordinates = true},
         MeshFormat::Glb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<PlotModel>();
        c.setUp(*this);
        const std::string alone = bytesOf(c.format, c.options);
        ASSERT_GT(alone.size(), 1000000u);
        for (const int threads : {1, 2, 3, 8}) {
            ThreadPool pool(threads);
            MeshOptions options = c.options;
            options.pool = &pool;
            EXPECT_TRUE(bytesOf(c.format, options) == alone) << threads << " threads";
        }
    }
    // A file that fails while the blocks go out fails as on one thread.
    ThreadPool pool(8);
    for (const char* name : {"too big.stl", "too big.3mf", "too big.obj", "too big.ply"}) {
        const MeshFormat format = *meshFormatOfPath(name);
        for (const rlim_t limit : {rlim_t{100000}, rlim_t{2000000}}) {
            EXPECT_EQ(writtenWithin(limit, dir / name, format, {.pool = &pool}),
                      MeshResult::CannotWrite);
            EXPECT_FALSE(fs::exists(dir / name));
        }
    }
}

TEST_F(MeshTest, SizeMakesTheLongestSideSoManyMillimetres) {
    torusOn(*this, 6.28319, 6.28319);
    model->box = {-1, 1, -2, 2, -3, 3};
    for (const MeshOptions& options :
         {MeshOptions{.sizeMm = 50}, MeshOptions{.fit = true, .sizeMm = 50},
          MeshOptions{.weld = false, .sizeMm = 50}}) {
        float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshFileVertex& v : recorded(MeshResult::Written, options).vertices) {
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], v.position[i]);
                high[i] = std::max(high[i], v.position[i]);
            }
        }
        EXPECT_FLOAT_EQ(std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]}), 50);
        // The torus is 6 by 6 by 2 in its own units; fitted into the box, 3 by 1.5 by 1/3.
        EXPECT_FLOAT_EQ(high[2] - low[2], options.fit ? 50.0f / 9 : 50.0f / 3);
    }
    const fs::path path = dir / "torus.3mf";
    ASSERT_EQ(applied(writeMeshFile(path.string(), MeshFormat::ThreeMf, *model, compilePlot(*model), prompts, {.sizeMm = 50}), *model, prompts),
              MeshResult::Written);
    const fs::path stl = dir / "torus.stl";
    ASSERT_EQ(applied(writeMeshFile(stl.string(), MeshFormat::Stl, *model, compilePlot(*model), prompts, {.sizeMm = 50}), *model, prompts),
              MeshResult::Written);
    EXPECT_EQ(readBack(stl, "closed longest=50"), 0);
}

TEST_F(MeshTest, WeldedGoldenFiles) {
    struct Case {
        const char* golden;
        MeshFormat format;
        MeshOptions options;
        std::string (*dump)(const std::string&);
    };
    const auto same = [](const std::string& bytes) { return bytes; };
    const auto model3mf = [](const std::string& bytes) {
        return zipEntries(bytes, "3D/3dmodel.model");
    };
    // The plane of GoldenFiles, where nothing welds, with texture coordinates in OBJ; and a
    // torus of 3 x 3 cells, whose seams weld, with and without them.
    constexpr MeshOptions kTextured{.textureCoordinates = true};
    const Case plane[] = {
        {"mesh_plane_2x2_welded.obj", MeshFormat::Obj, kTextured, same},
        {"mesh_plane_2x2_ascii.stl", MeshFormat::Stl, {.asciiStl = true}, same},
        {"mesh_plane_2x2.glb.txt", MeshFormat::Glb, {}, glbDump},
        {"mesh_plane_2x2.3mf.txt", MeshFormat::ThreeMf, {}, model3mf},
    };
    const Case torus[] = {
        {"mesh_torus_3x3_welded.obj", MeshFormat::Obj, kTextured, same},
        {"mesh_torus_3x3.obj", MeshFormat::Obj, {}, same},
        {"mesh_torus_3x3.glb.txt", MeshFormat::Glb, {}, glbDump},
        {"mesh_torus_3x3_uv.glb.txt", MeshFormat::Glb, kTextured, glbDump},
    };
    for (int set = 0; set < 2; ++set) {
        model = std::make_unique<PlotModel>();
        if (set == 0) {
            setSurface(0, "u", "v", "0");
            setGrid(0, 0, 1, 2, 0, 1, 2);
            setColours(*model, 0, "u", "v", "1");
        } else {
            setSurface(0, "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)");
            setGrid(0, 0, 6.28319, 3, 0, 6.28319, 3);
            setColours(*model, 0, "u/6.28319", "v/6.28319", "1");
        }
        for (const Case& c :
             set == 0 ? std::span<const Case>(plane) : std::span<const Case>(torus)) {
            SCOPED_TRACE(c.golden);
            const std::string actual = c.dump(bytesOf(c.format, c.options));
            const std::string expected =
                readFile(fs::path(ZRT_SOURCE_DIR) / "tests/golden" / c.golden);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(actual, expected);
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// What lib3mf reads in a 3MF file.
struct ThreeMfReading {
    bool read = false;
    uint32_t unit = 0;
    struct Object {
        std::string name;
        uint32_t vertices = 0, triangles = 0;
        std::vector<std::array<int, 3>> colours;  // of each triangle's first corner
        std::vector<int> alphas;                  // likewise
    };
    std::vector<Object> objects;
};

ThreeMfReading readThreeMf(const fs::path& path) {
    using namespace NMR;
    ThreeMfReading reading;
    PLib3MFModel* model = nullptr;
    if (lib3mf_createmodel(&model) != LIB3MF_OK) return reading;
    PLib3MFModelReader* reader = nullptr;
    if (lib3mf_model_queryreader(model, "3mf", &reader) == LIB3MF_OK &&
        lib3mf_reader_readfromfileutf8(reader, path.c_str()) == LIB3MF_OK) {
        reading.read = true;
        lib3mf_model_getunit(model, &reading.unit);
        PLib3MFModelResourceIterator* objects = nullptr;
        lib3mf_model_getmeshobjects(model, &objects);
        BOOL more = false;
        while (lib3mf_resourceiterator_movenext(objects, &more) == LIB3MF_OK && more) {
            PLib3MFModelResource* mesh = nullptr;
            lib3mf_resourceiterator_getcurrent(objects, &mesh);
            ThreeMfReading::Object object;
            char name[64] = {};
            ULONG needed = 0;
            lib3mf_object_getnameutf8(mesh, name, sizeof name, &needed);
            object.name = name;
            lib3mf_meshobject_getvertexcount(mesh, &object.vertices);
            lib3mf_meshobject_gettrianglecount(mesh, &object.triangles);
            PLib3MFPropertyHandler* properties = nullptr;
            lib3mf_meshobject_createpropertyhandler(mesh, &properties);
            for (DWORD t = 0; t < object.triangles; ++t) {
                MODELMESH_TRIANGLECOLOR_SRGB colour{};
                lib3mf_propertyhandler_getcolor(properties, t, &colour);
                object.colours.push_back(
                    {colour.m_Colors[0].m_Red, colour.m_Colors[0].m_Green, colour.m_Colors[0].m_Blue});
                object.alphas.push_back(colour.m_Colors[0].m_Alpha);
            }
            lib3mf_release(properties);
            lib3mf_release(mesh);
            reading.objects.push_back(object);
        }
        lib3mf_release(objects);
    }
    if (reader != nullptr) lib3mf_release(reader);
    lib3mf_release(model);
    return reading;
}

TEST_F(MeshTest, ThreeMfReadsBackWithItsUnitsCountsAndColours) {
    torusOn(*this, 6.28319, 6.28319);
    model->graphs[0].autoColor = 0;
    setColours(*model, 0, "0.2", "0.5", "1");
    setSurface(1, "u", "v", "1");
    setGrid(1, 0, 1, 2, 0, 1, 3);
    setColours(*model, 1, "1", "0", "0");
    model->graphs[1].show = 1;
    const fs::path path = dir / "two graphs.3mf";
    ASSERT_EQ(applied(writeMeshFile(path.string(), MeshFormat::ThreeMf, *model, compilePlot(*model), prompts), *model, prompts),
              MeshResult::Written);
    const ThreeMfReading reading = readThreeMf(path);
    ASSERT_TRUE(reading.read);
    EXPECT_EQ(reading.unit, static_cast<uint32_t>(NMR::MODELUNIT_MILLIMETER));
    ASSERT_EQ(reading.objects.size(), 2u);
    const std::array<int, 3> blue{51, 128, 255}, red{255, 0, 0};
    const struct {
        const char* name;
        uint32_t vertices, triangles;
        std::array<int, 3> colour;
    } expected[] = {{"graph1", 1536, 3072, blue}, {"graph2", 12, 12, red}};
    for (int g = 0; g < 2; ++g) {
        const ThreeMfReading::Object& object = reading.objects[static_cast<std::size_t>(g)];
        EXPECT_EQ(object.name, expected[g].name);
        EXPECT_EQ(object.vertices, expected[g].vertices);
        EXPECT_EQ(object.triangles, expected[g].triangles);
        for (const auto& colour : object.colours) EXPECT_EQ(colour, expected[g].colour);
    }
}

#if defined(ZRT_NODE) && defined(ZRT_GLTF_VALIDATOR)
// The validator's verdict on a file: "errors=0 warnings=0 ..." and the messages of each.
std::string validatorReport(const fs::path& file) {
    const std::string command = std::string("'") + ZRT_NODE + "' '" + ZRT_SOURCE_DIR +
                                "/tests/gltf_validate.js' '" + ZRT_GLTF_VALIDATOR + "' '" +
                                file.string() + "'";
    std::string report;
    if (FILE* out = popen(command.c_str(), "r")) {
        char block[512];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, out)) > 0;) report.append(block, n);
        pclose(out);
    }
    return report;
}
#endif

// glTF in its own frame, Y up: a point (x, y, z) is written as (x, z, -y). Without texture
// coordinates the welded vertices are shared, with them each grid point is a vertex; colours are
// in linear light. The validator finds nothing to say but, with texture coordinates, that they
// wait for a texture.
TEST_F(MeshTest, GltfPassesTheValidatorAndReadsBack) {
    struct Case {
        const char* name;
        void (*setUp)(MeshTest&);
        MeshOptions options;
        const char* checks;  // for the read-back script, besides the triangles and normals
    };
    const Case cases[] = {
        {"torus", [](MeshTest& t) { torusOn(t, 6.28319, 6.28319); }, {}, "closed"},
        {"torus with texture coordinates", [](MeshTest& t) { torusOn(t, 6.28319, 6.28319); },
         {.textureCoordinates = true}, "closed"},
        {"sphere", [](MeshTest& t) { sphereOn(t, 6.28319, 1.5708); }, {}, "closed"},
        {"solid dish",
         [](MeshTest& t) {
             t.setSurface(0, "u*COS(v)", "u*SIN(v)", "0.3*u*u");
             t.setGrid(0, 0, 1, 8, 0, 6.28319, 24);
         },
         {.thickness = 0.05}, "closed agree"},
        {"two graphs, the second with holes",
         [](MeshTest& t) {
             t.setGrid(0, 0, 1, 2, 0, 1, 2);
             t.setSurface(1, "u", "v", "SQR(1-u*u-v*v)");
             t.setGrid(1, -1, 1, 10, -1, 1, 10);
             t.model->graphs[1].show = 1;
         },
         {.fit = true}, ""},
        // z up in ZRT is y up in glTF; 0.2, 0.5 and 1, drawn as 51, 128 and 255, in linear light.
        {"a patch facing up",
         [](MeshTest& t) {
             t.setGrid(0, 0, 1, 3, 0, 1, 2);
             setColours(*t.model, 0, "0.2", "0.5", "1");
         },
         {}, "facing=0,1,0 linear=0.0331,0.2159,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<PlotModel>();
        setSurface(0, "u", "v", "0");
        c.setUp(*this);
        const fs::path path = dir / "mesh.glb";
        ASSERT_EQ(applied(writeMeshFile(path.string(), MeshFormat::Glb, *model, compilePlot(*model), prompts, c.options), *model, prompts),
                  MeshResult::Written);
        const RecordingSink sink = recorded(MeshResult::Written, c.options);
        const std::string checks =
            "triangles=" + std::to_string(sink.triangles.size()) + " unit " + c.checks;
        EXPECT_EQ(readBack(path, checks), 0) << checks;
        const std::string bytes = readFile(path);
        const nlohmann::json document =
            nlohmann::json::parse(bytes.substr(20, uintAt(bytes, 12)));
        std::size_t vertices = 0;
        for (const auto& mesh : document["meshes"]) {
            const auto& attributes = mesh["primitives"][0]["attributes"];
            EXPECT_EQ(attributes.contains("TEXCOORD_0"), c.options.textureCoordinates);
            vertices += document["accessors"][attributes["POSITION"].get<int>()]["count"]
                            .get<std::size_t>();
        }
        EXPECT_EQ(vertices, c.options.textureCoordinates ? sink.corners.size()
                                                         : sink.vertices.size());
#if defined(ZRT_NODE) && defined(ZRT_GLTF_VALIDATOR)
        const std::string report = validatorReport(path);
        EXPECT_EQ(report.substr(0, report.find(c.options.textureCoordinates ? " infos" : "\n")),
                  c.options.textureCoordinates ? "errors=0 warnings=0"
                                               : "errors=0 warnings=0 infos=0 hints=0")
            << report;
#endif
    }
    // The patch over u and v from 0 to 1 lies in glTF's x and -z.
    const std::string bytes = readFile(dir / "mesh.glb");
    const nlohmann::json position =
        nlohmann::json::parse(bytes.substr(20, uintAt(bytes, 12)))["accessors"][0];
    EXPECT_EQ(position["min"], nlohmann::json::parse("[0.0, 0.0, -1.0]"));
    EXPECT_EQ(position["max"], nlohmann::json::parse("[1.0, 0.0, 0.0]"));
#if !defined(ZRT_NODE) || !defined(ZRT_GLTF_VALIDATOR)
    GTEST_SKIP() << "no node or gltf-validator: the files were read back but not validated";
#endif
}

// Six spheres in a row, the fourth of which does not compile: each of the five others is a
// closed piece of its own in every format, one mesh or object for each graph in those that keep
// graphs apart, named by its graph's number.
TEST_F(MeshTest, EveryWrittenGraphIsAMeshOfItsOwn) {
    model->graphs.resize(6);
    model->graphs[1].show = 1;
    for (int g = 0; g < 6; ++g) {
        const std::string x = std::to_string(3 * g) + "+COS(u)*COS(v)";
        setSurface(g, g == 3 ? "u)" : x.c_str(), "SIN(u)*COS(v)", "SIN(v)");
        setGrid(g, 0, 6.28319, 16, -1.5708, 1.5708, 8);
    }
    const RecordingSink sink = recorded(MeshResult::Written, {});
    EXPECT_EQ(sink.graphs, (std::vector<int>{0, 1, 2, 4, 5}));
    const std::vector<std::string> names = {"graph1", "graph2", "graph3", "graph5", "graph6"};
    for (const MeshFormatRow& row : kFormatRows) {
        SCOPED_TRACE(row.extension);
        const fs::path path = dir / (std::string("spheres.") + row.extension);
        ASSERT_EQ(applied(writeMeshFile(path.string(), row.format, *model, compilePlot(*model),
                                        prompts),
                          *model, prompts),
                  MeshResult::Written);
        const bool apart = row.format != MeshFormat::Stl && row.format != MeshFormat::Ply;
        const std::string checks = "triangles=" + std::to_string(sink.triangles.size()) +
                                   " closed parts=5" + (apart ? " meshes=5" : " meshes=1");
        EXPECT_EQ(readBack(path, checks), 0) << checks;
    }
    // A sixth piece, or five meshes read from one, fails the checks.
    EXPECT_EQ(readBack(dir / "spheres.obj", "parts=6", true), 1);
    EXPECT_EQ(readBack(dir / "spheres.stl", "meshes=5", true), 1);

    std::vector<std::string> objects;
    std::istringstream obj(readFile(dir / "spheres.obj"));
    for (std::string line; std::getline(obj, line);)
        if (line.rfind("o ", 0) == 0) objects.push_back(line.substr(2));
    EXPECT_EQ(objects, names);
    const std::string glb = readFile(dir / "spheres.glb");
    const nlohmann::json document = nlohmann::json::parse(glb.substr(20, uintAt(glb, 12)));
    std::vector<std::string> meshes;
    for (const auto& mesh : document["meshes"]) meshes.push_back(mesh["name"]);
    EXPECT_EQ(meshes, names);
    const ThreeMfReading reading = readThreeMf(dir / "spheres.3mf");
    ASSERT_TRUE(reading.read);
    objects.clear();
    for (const ThreeMfReading::Object& object : reading.objects) objects.push_back(object.name);
    EXPECT_EQ(objects, names);
#if defined(ZRT_NODE) && defined(ZRT_GLTF_VALIDATOR)
    const std::string report = validatorReport(dir / "spheres.glb");
    EXPECT_EQ(report.substr(0, report.find('\n')), "errors=0 warnings=0 infos=0 hints=0")
        << report;
#endif
}

// A half-opaque blue sheet over a red ball: the sheet's glTF material blends at its opacity and
// its 3MF colours carry it as their alpha; the opaque ball keeps the default material and
// colours without an alpha.
TEST_F(MeshTest, SeeThroughGraphsCarryTheirOpacity) {
    setSurface(0, "COS(u)*COS(v)", "SIN(u)*COS(v)", "SIN(v)");
    setGrid(0, 0, 6.28319, 16, -1.5708, 1.5708, 8);
    setSurface(1, "u", "v", "1.5");
    setGrid(1, -2, 2, 4, -2, 2, 4);
    setColours(*model, 1, "0", "0", "1");
    model->graphs[1].show = 1;
    model->graphs[1].opacity = 0.5;
    EXPECT_EQ(recorded().opacities, (std::vector<double>{1, 0.5}));

    const fs::path glbPath = dir / "sheet over ball.glb";
    ASSERT_EQ(applied(writeMeshFile(glbPath.string(), MeshFormat::Glb, *model, compilePlot(*model),
                                    prompts),
                      *model, prompts),
              MeshResult::Written);
    const std::string glb = readFile(glbPath);
    const nlohmann::json document = nlohmann::json::parse(glb.substr(20, uintAt(glb, 12)));
    EXPECT_FALSE(document["meshes"][0]["primitives"][0].contains("material"));
    EXPECT_EQ(document["meshes"][1]["primitives"][0]["material"], 0);
    EXPECT_EQ(document["materials"],
              nlohmann::json::parse(R"([{"name": "graph2", "alphaMode": "BLEND",
                  "doubleSided": true,
                  "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 0.5]}}])"));
#if defined(ZRT_NODE) && defined(ZRT_GLTF_VALIDATOR)
    const std::string report = validatorReport(glbPath);
    EXPECT_EQ(report.substr(0, report.find('\n')), "errors=0 warnings=0 infos=0 hints=0")
        << report;
#endif

    const fs::path threeMfPath = dir / "sheet over ball.3mf";
    ASSERT_EQ(applied(writeMeshFile(threeMfPath.string(), MeshFormat::ThreeMf, *model,
                                    compilePlot(*model), prompts),
                      *model, prompts),
              MeshResult::Written);
    const ThreeMfReading reading = readThreeMf(threeMfPath);
    ASSERT_TRUE(reading.read);
    ASSERT_EQ(reading.objects.size(), 2u);
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    for (std::size_t g = 0; g < 2; ++g) {
        const ThreeMfReading::Object& object = reading.objects[g];
        for (const auto& colour : object.colours) EXPECT_EQ(colour, g == 0 ? red : blue);
        for (const int alpha : object.alphas) EXPECT_EQ(alpha, g == 0 ? 255 : 128);
    }
    const std::string model3mf = zipEntries(readFile(threeMfPath), "3D/3dmodel.model");
    EXPECT_NE(model3mf.find("<m:color color=\"#0000FF80\"/>"), std::string::npos);
    EXPECT_NE(model3mf.find("<m:color color=\"#FF0000\"/>"), std::string::npos);
}

TEST_F(MeshTest, ObjHasATextureCoordinatePerCorner) {
    sphereOn(*this, 6.28319, 1.5708);
    const std::string text = bytesOf(MeshFormat::Obj, {.textureCoordinates = true});
    std::istringstream lines(text);
    int vertices = 0, normals = 0, textures = 0, faces = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "v") ++vertices;
        if (keyword == "vn") ++normals;
        if (keyword == "vt") {
            ++textures;
            float u = -1, v = -1;
            words >> u >> v;
            EXPECT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1) << line;
        }
        if (keyword == "f") {
            ++faces;
            for (std::string corner; words >> corner;) {
                int a = 0, t = 0, n = 0;
                ASSERT_EQ(std::sscanf(corner.c_str(), "%d/%d/%d", &a, &t, &n), 3) << line;
                EXPECT_EQ(a, n);
                EXPECT_TRUE(a >= 1 && a <= vertices && t >= 1 && t <= textures) << line;
            }
        }
    }
    // Every grid point that a triangle uses: both sides of the seam, and all but one of each
    // pole's (the cell at the pole's end keeps only the triangle without it).
    EXPECT_EQ(textures, 49 * 33 - 2);
    EXPECT_EQ(vertices, 48 * 31 + 2);
    EXPECT_EQ(normals, vertices);
    EXPECT_EQ(faces, 2976);
    const fs::path path = dir / "sphere.obj";
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(readBack(path, "triangles=2976 closed unit outward"), 0);
}

// Without texture coordinates OBJ names one index a corner, its vertex's and its normal's: a
// reader that takes one index per corner (meshio) reads the welded torus, closed.
TEST_F(MeshTest, ObjWithoutTextureCoordinatesHasOneIndexPerCorner) {
    torusOn(*this, kTwoPi, kTwoPi);
    const std::string text = bytesOf(MeshFormat::Obj, {});
    EXPECT_EQ(text.find("\nvt "), std::string::npos);
    std::istringstream lines(text);
    int faces = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("f ", 0) != 0) continue;
        ++faces;
        std::istringstream words(line.substr(2));
        for (std::string corner; words >> corner;) {
            int a = 0, n = 0;
            char end = 0;
            ASSERT_EQ(std::sscanf(corner.c_str(), "%d//%d%c", &a, &n, &end), 2) << line;
            EXPECT_EQ(a, n);
        }
    }
    EXPECT_EQ(faces, 3072);
    const fs::path path = dir / "torus.obj";
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(readBack(path, "triangles=3072 vertices=1536 closed unit torus=2"), 0);
}

}  // namespace
