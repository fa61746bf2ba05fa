/*
 * Turns plot models into DXF and checks the result three ways: byte for byte against golden files,
 * entity by entity after splitting the text into group pairs, and through a Python script that
 * reads the file back. The tests share a fixture that holds one model, the prompts that collect
 * messages, and a scratch folder. A test shapes the model, compiles it, and hands both to the
 * stream writer or the file writer. Most results then pass through applied, after which the tests
 * look at the model's division counts and at the messages. The model must be compiled again after
 * a change to its texts, which the calls here do by compiling in the argument list.
 */
#include "io/dxf_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "expr/expression.h"
#include "io/mesh_export.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "tests/support/applied_report.h"
#include "plot/implicit_graph.h"
#include "tests/support/model_setup.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

namespace fs = std::filesystem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One entity of the file: the value of its 0 group as type, and the pairs after it in file order.
// Values stay text, so comparisons check the printed digits and not just the number.
struct Entity {
    std::string type;
    std::vector<std::pair<std::string, std::string>> groups;
    std::string group(const std::string& code) const {
        for (const auto& g : groups) {
            if (g.first == code) return g.second;
        }
        return "<none>";
    }
};

// The lines of a DXF text; fails the test on a line not ended by CR LF.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Text after the last CR LF is reported and dropped; the lines found before it are still
        // returned.
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // The search above stops at CR LF pairs, so a lone LF would stay inside a line and go
        // unnoticed without this check.
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare LF in line " << lines.size();
        start = end + 2;
    }
    return lines;
}

// The entities between the header and the trailer, checking both.
std::vector<Entity> entitiesOf(const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    const std::vector<std::string> header = {"0", "SECTION", "2", "ENTITIES", "999", "ZRT user"};
    // The empty string at the end stands for one more CR LF after the EOF line.
    const std::vector<std::string> trailer = {"0", "ENDSEC", "0", "EOF", ""};
    std::vector<Entity> entities;
    // The size is compared first: it keeps both std::equal calls within the lines, and keeps the
    // subtraction in the loop below from wrapping round.
    if (lines.size() < header.size() + trailer.size() ||
        !std::equal(header.begin(), header.end(), lines.begin()) ||
        !std::equal(trailer.begin(), trailer.end(), lines.end() - trailer.size())) {
        ADD_FAILURE() << "header or trailer missing";
        return entities;
    }
    // Walks code and value together, two lines a step, and stops before the trailer. Because
    // lines[i] is a code, a value that happens to be "0" does not start an entity.
    for (std::size_t i = header.size(); i + 1 < lines.size() - trailer.size(); i += 2) {
        if (lines[i] == "0") {
            entities.push_back({lines[i + 1], {}});
        } else if (!entities.empty()) {
            entities.back().groups.emplace_back(lines[i], lines[i + 1]);
        }
    }
    return entities;
}

int countOf(const std::vector<Entity>& entities, const std::string& type, const char* layer) {
    int n = 0;
    for (const Entity& e : entities) n += e.type == type && e.group("8") == layer;
    return n;
}

// Opened as binary so that CR LF reaches the comparison unchanged. A file that cannot be opened
// gives an empty string, which callers must tell apart from a written file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a model whose graph 1 is the plane z = 0, a collector of messages and a folder
// of its own. The members are public because the setup lambdas of GoldenFiles reach them from
// outside the class.
class DxfTest : public ::testing::Test {
  public:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir = fs::temp_directory_path() /
              ("zrt_dxf_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        setSurface(0, "u", "v", "0");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The leading :: reaches the shared helper, which the member of the same name would otherwise
    // hide.
    void setSurface(int g, const char* x, const char* y, const char* z) {
        ::setSurface(*model, g, x, y, z);
    }
    // The range and division count of u, then those of v; U and V are counts, not bounds.
    void setGrid(int g, double uMin, double uMax, double U, double vMin, double vMax, double V) {
        ::setGrid(*model, g, uMin, uMax, U, vMin, vMax, V);
    }
    // Compiles the model as it stands and writes it to a string. Besides returning the text it can
    // change the fixture: fractional division counts are cut in the model, and messages are added
    // to prompts until a test clears them.
    std::string dxfText(DxfResult expected = DxfResult::Written) {
        std::ostringstream out;
        EXPECT_EQ(applied(writeDxf(out, *model, compilePlot(*model), prompts), *model, prompts),
                  expected);
        return out.str();
    }

    // Held by pointer so that GoldenFiles can replace the whole model between its cases.
    std::unique_ptr<PlotModel> model = std::make_unique<PlotModel>();
    RecordingPrompts prompts;
    fs::path dir;
};

TEST_F(DxfTest, GoldenFiles) {
    struct Case {
        const char* golden;
        // A plain function pointer, so the lambdas capture nothing and receive the fixture as
        // their argument.
        void (*setUp)(DxfTest&);
    };
    const Case cases[] = {
        {"dxf_plane_2x2.dxf", [](DxfTest& t) { t.setGrid(0, 0, 1, 2, 0, 1, 2); }},
        {"dxf_polyline.dxf",
         [](DxfTest& t) {
             t.setSurface(0, "u", "u", "u");
             // No v divisions makes this a polyline along u, here with 4 + 1 = 5 vertices.
             t.setGrid(0, 0, 1, 4, 0, 1, 0);
         }},
        {"dxf_two_graphs.dxf",
         [](DxfTest& t) {
             t.setGrid(0, 0, 1, 1, 0, 1, 1);
             t.setSurface(1, "u-1", "v*2", "1");
             t.setGrid(1, -1, 1, 1, 0, 1, 2);
             t.model->graphs[1].show = 1;
         }},
        // Defined on one side of the diagonal u = v: cells it crosses keep their triangle A B C
        // (graph 1) or A C D (graph 2), the fourth corner repeating the third.
        {"dxf_half_cells.dxf",
         [](DxfTest& t) {
             t.setSurface(0, "u", "v", "SQR(u-v)");
             // Of the four cells, the one below the diagonal is whole, the two on it lose corner
             // D, and the one above has a number at a single corner and is left out.
             t.setGrid(0, 0, 1, 2, 0, 1, 2);
             t.setSurface(1, "u", "v", "SQR(v-u)");
             // The mirror of graph 1: on the diagonal corner B is the one without a number, so A C
             // D remains.
             t.setGrid(1, 0, 1, 2, 0, 1, 2);
             t.model->graphs[1].show = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Starts over for each case, since graph 2 stays shown once a case has switched it on. The
        // new model needs the plane that SetUp gave the first one.
        model = std::make_unique<PlotModel>();
        setSurface(0, "u", "v", "0");
        c.setUp(*this);
        const std::string expected = readFile(fs::path(ZRT_SOURCE_DIR) / "tests/golden" / c.golden);
        // An unreadable golden file comes back empty, and stopping here tells that apart from a
        // writer that differs.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(dxfText(), expected);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DxfTest, DefaultGridGivesAHundredFacesRowByRow) {
    const std::vector<Entity> entities = entitiesOf(dxfText());
    // An assertion that stops the test, because entities are indexed below.
    ASSERT_EQ(entities.size(), 100u);
    EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj1"), 100);

    // The second digit of a code is the corner and the first the coordinate: 11, 21 and 31 are x,
    // y and z of the second corner. The corners go round the cell: (0,0), (0.1,0), (0.1,0.1),
    // (0,0.1).
    const std::vector<std::pair<std::string, std::string>> first = {
        {"8", "the3Dobj1"}, {"10", "0.000000"}, {"20", "0.000000"}, {"30", "0.000000"},
        {"11", "0.100000"}, {"21", "0.000000"}, {"31", "0.000000"}, {"12", "0.100000"},
        {"22", "0.100000"}, {"32", "0.000000"}, {"13", "0.000000"}, {"23", "0.100000"},
        {"33", "0.000000"}};
    EXPECT_EQ(entities.front().groups, first);
    // The second face lies along v in the same row, the eleventh starts the next row.
    EXPECT_EQ(entities[1].group("10"), "0.000000");
    EXPECT_EQ(entities[1].group("20"), "0.100000");
    // With ten divisions along v, entity 10 is the first of the second row: u has moved on by 0.1
    // and v is back at 0.
    EXPECT_EQ(entities[10].group("10"), "0.100000");
    EXPECT_EQ(entities[10].group("20"), "0.000000");
    // The third corner is the one opposite the first, so on the last face it is the far end of
    // both ranges.
    EXPECT_EQ(entities.back().group("12"), "1.000000");
    EXPECT_EQ(entities.back().group("22"), "1.000000");
}

// A cell with a corner that is not a number keeps the half the mesh files keep: of its
// triangles A B C and A C D, the one whose corners are all numbers.
TEST_F(DxfTest, CellsWithACornerThatIsNotANumberAreLeftOut) {
    struct Case {
        const char* z;
        int faces;
        int halves;          // faces whose fourth corner is their third
        const char* firstU;  // group 10 of the first face written
    };
    // Over u = 0, 0.25, ..., 1 and v = 0, 0.5, 1: eight cells, two to a row.
    const Case cases[] = {
        {"SQR(u-0.5)", 4, 0, "0.500000"},       // no number below u = 0.5
        {"1/(u-0.5)", 4, 0, "0.000000"},        // infinite on u = 0.5
        {"(v-1)/(v-1)", 4, 0, "0.000000"},      // no number on v = 1
        {"1/(u-0.5)+SQR(0.5-v)", 2, 0, "0.000000"},
        {"u*v", 8, 0, "0.000000"},
        // Numbers where u >= v: two cells whole, two cut by the diagonal keep A B C.
        {"SQR(u-v)", 4, 2, "0.250000"},
        // Numbers where v >= 2u: one cell whole, two cut keep A C D.
        {"SQR(v-2*u)", 3, 2, "0.000000"},
        {"SQR(-1-u)", 0, 0, nullptr},
    };
    // Both triangles contain A and C, so a cell survives only if those two corners are numbers.
    // For SQR(v-2*u), the cell from u = 0 and v = 0 has no number at B = (0.25,0) and keeps A C D,
    // while the one from u = 0.25 and v = 0 has none at A and is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        setSurface(0, "u", "v", c.z);
        setGrid(0, 0, 1, 4, 0, 1, 2);
        const std::string text = dxfText();
        for (const char* bad : {"nan", "inf"}) EXPECT_EQ(text.find(bad), std::string::npos) << bad;
        const std::vector<Entity> entities = entitiesOf(text);
        EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj1"), c.faces);
        int halves = 0;
        for (const Entity& e : entities) {
            // Compares the printed texts of the third and fourth corners in x, y and z; a whole
            // cell differs in at least one of them.
            halves += e.group("13") == e.group("12") && e.group("23") == e.group("22") &&
                      e.group("33") == e.group("32");
        }
        EXPECT_EQ(halves, c.halves);
        // A surface without a face has no first entity to look at.
        if (c.firstU == nullptr) continue;
        ASSERT_FALSE(entities.empty());
        EXPECT_EQ(entities.front().group("10"), c.firstU);
    }
}

// Each run of rows is put into text on the thread that evaluated it; the file is the same bytes
// on any number of threads.
TEST_F(DxfTest, ThreadsWriteTheSameBytes) {
    struct Case {
        const char* z;
        double u, v;
    };
    const Case cases[] = {
        {"u*v", 300, 40},              // runs of many rows
        {"SQR(1-u*u-v*v)", 97, 130},   // cells left out
        {"u", 250, 0},                 // a polyline
        {"SIN(u*7)*v", 3, 2},          // fewer rows than a run
    };
    std::vector<std::unique_ptr<ThreadPool>> pools;
    // The pools are made once and used for every case, so a pool must also give the right bytes
    // after earlier writes.
    for (int threads : {2, 3, 8}) pools.push_back(std::make_unique<ThreadPool>(threads));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        setSurface(0, "u", "v", c.z);
        setGrid(0, -1, 1, c.u, -1, 1, c.v);
        setSurface(1, "u+2", "v", c.z);
        // Graph 2 takes the counts of graph 1 crosswise. The + 1 keeps its u count at 1 or more
        // when c.v is 0, so the polyline case is followed by a graph of 1 x 250 faces.
        setGrid(1, -1, 1, c.v + 1, -1, 1, c.u);
        model->graphs[1].show = 1;
        // The reference is written without a pool; every pool must match it byte for byte.
        std::ostringstream alone;
        ASSERT_EQ(applied(writeDxf(alone, *model, compilePlot(*model), prompts), *model, prompts),
                  DxfResult::Written);
        for (const auto& pool : pools) {
            std::ostringstream shared;
            ASSERT_EQ(applied(writeDxf(shared, *model, compilePlot(*model), prompts, pool.get()),
                              *model, prompts),
                      DxfResult::Written);
            EXPECT_EQ(shared.str(), alone.str()) << pool->threadCount() << " threads";
        }
    }
}

// Counts are cut towards zero, and a count that is not a number becomes 0. Then v decides the
// shape: from 1 up it gives U x V faces, none if U is below 1; otherwise it gives one polyline of
// U + 1 vertices. So 2.7 x 3 gives 6 faces, 4 x 0.5 a polyline of 5 vertices, and -3 x 0 a
// polyline without vertices.
TEST_F(DxfTest, DivisionsDecideTheShapeAndAreTruncatedInTheModel) {
    struct Case {
        double U, V;
        int faces, polylines, vertices;
        double keptU, keptV;
    };
    const Case cases[] = {
        {10, 10, 100, 0, 0, 10, 10}, {2.7, 3, 6, 0, 0, 2, 3},  {3, 1.9, 3, 0, 0, 3, 1},
        {-3, 2, 0, 0, 0, -3, 2},     {0, 3, 0, 0, 0, 0, 3},    {4, 0, 0, 1, 5, 4, 0},
        {0, 0, 0, 1, 1, 0, 0},       {4, 0.5, 0, 1, 5, 4, 0},  {-3, 0, 0, 1, 0, -3, 0},
        {-3, -2.5, 0, 1, 0, -3, -2}, {2, -0.5, 0, 1, 3, 2, 0}, {kNaN, 2, 0, 0, 0, 0, 2},
        {2, kNaN, 0, 1, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("divisions " + std::to_string(c.U) + " x " + std::to_string(c.V));
        setGrid(0, 0, 1, c.U, 0, 1, c.V);
        const std::vector<Entity> entities = entitiesOf(dxfText());
        EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj1"), c.faces);
        EXPECT_EQ(countOf(entities, "POLYLINE", "the3Dobj1"), c.polylines);
        EXPECT_EQ(countOf(entities, "VERTEX", "the3Dobj1"), c.vertices);
        EXPECT_EQ(countOf(entities, "SEQEND", "<none>"), c.polylines);
        // Rules out entities not counted above. A polyline adds its POLYLINE and SEQEND to its
        // vertices, so 4 x 0 gives 0 + 2 + 5 = 7.
        EXPECT_EQ(entities.size(),
                  static_cast<std::size_t>(c.faces + 2 * c.polylines + c.vertices));
        for (double kept : {model->graphs[0].uDivisions}) {
            EXPECT_EQ(kept, c.keptU);
            // 0 and -0 compare equal, so the comparison above would let a negative zero pass; the
            // sign bit shows it.
            EXPECT_FALSE(kept == 0 && std::signbit(kept)) << "a negative zero would be saved";
        }
        for (double kept : {model->graphs[0].vDivisions}) {
            EXPECT_EQ(kept, c.keptV);
        }
    }
}

// With both counts 0 the upper bounds 9 and 7 play no part: the one vertex is (0.25, 0.5) with z =
// 0.25 + 0.5.
TEST_F(DxfTest, UndividedGraphIsOneVertexAtTheLowerBounds) {
    setSurface(0, "u", "v", "u+v");
    setGrid(0, 0.25, 9, 0, 0.5, 7, 0);
    const std::vector<Entity> entities = entitiesOf(dxfText());
    // POLYLINE, VERTEX and SEQEND, which puts the vertex at index 1.
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[1].type, "VERTEX");
    EXPECT_EQ(entities[1].group("10"), "0.250000");
    EXPECT_EQ(entities[1].group("20"), "0.500000");
    EXPECT_EQ(entities[1].group("30"), "0.750000");
}

TEST_F(DxfTest, NumbersArePrintedAsTheCLibraryDoesInItsOwnLocale) {
    struct Case {
        const char* text;
        // Left null where the C library's own output is the measure: the sign printed for 0/0, the
        // long digits of 10^308, and the rounding of 0.0000005, which lies at the edge between two
        // printed values.
        const char* expected;  // nullptr: whatever "%lf" gives for the value
    };
    const Case cases[] = {
        {"0.1", "0.100000"},
        {"0-2", "-2.000000"},
        {"-0", "-0.000000"},
        {"2/3", "0.666667"},
        {"123456.5", "123456.500000"},
        {"10^20", "100000000000000000000.000000"},
        {"0.0000004", "0.000000"},
        {"0.0000006", "0.000001"},
        {"1/0", "inf"},
        {"-1/0", "-inf"},
        {"0/0", nullptr},
        {"10^308", nullptr},
        {"0.0000005", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setSurface(0, c.text, "0", "0");
        // No divisions leaves a single vertex, so its group 10 is the number under test and
        // nothing else.
        setGrid(0, 0, 1, 0, 0, 1, 0);
        std::string expected;
        if (c.expected != nullptr) {
            expected = c.expected;
        } else {
            ExprProgram program;
            ASSERT_EQ(compileExpression(program, c.text), kExprOk);
            // Large enough for 10^308, which takes 309 digits, the point, six decimals and the
            // closing null: 317 characters.
            char printed[400];
            std::snprintf(printed, sizeof printed, "%lf",
                          evaluateExpression(program, ExprVars{0, 0, 0}));
            expected = printed;
        }
        const std::vector<Entity> entities = entitiesOf(dxfText());
        ASSERT_EQ(entities.size(), 3u);
        EXPECT_EQ(entities[1].group("10"), expected);
    }
}

// A locale whose numbers use a decimal comma and digit grouping.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so 1000 would come out as 1.000,000000 if the writer used the
    // stream's locale.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(DxfTest, StreamLocaleDoesNotChangeTheFile) {
    // The factor 1000 makes x reach 3000; smaller numbers would show the decimal comma but not the
    // grouping.
    setSurface(0, "u*1000", "v", "0-u");
    setGrid(0, 0, 3, 3, 0, 1, 2);
    const std::string plain = dxfText();
    std::ostringstream out;
    // The locale owns the facet and deletes it, so there is no delete here.
    out.imbue(std::locale(std::locale::classic(), new CommaNumbers));
    ASSERT_EQ(applied(writeDxf(out, *model, compilePlot(*model), prompts), *model, prompts),
              DxfResult::Written);
    EXPECT_EQ(out.str(), plain);
}

TEST_F(DxfTest, SecondGraphOnlyWhenShownAndCompiling) {
    setGrid(0, 0, 1, 2, 0, 1, 2);
    // The file of graph 1 alone, which a graph 2 that is left out must reproduce exactly.
    const std::string graph1Only = dxfText();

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
        // Set again for each case, because writing graph 2 cuts its 2.5 to 2 in the model.
        // Written, it then has 2 x 3 = 6 faces.
        setGrid(1, 0, 1, 2.5, 0, 1, 3);
        const std::string text = dxfText();
        // A second graph that does not compile is left out without a message; the text of graph 1
        // is still written.
        EXPECT_TRUE(prompts.messages.empty());
        const std::vector<Entity> entities = entitiesOf(text);
        EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj1"), 4);
        if (c.written) {
            EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj2"), 6);
            EXPECT_EQ(entities.back().group("32"), "1.000000");
            EXPECT_EQ(model->graphs[1].uDivisions, 2);
        } else {
            EXPECT_EQ(text, graph1Only);
            EXPECT_EQ(model->graphs[1].uDivisions, 2.5) << "a graph left out keeps its numbers";
        }
    }
}

// An implicit graph is its mesh's triangles, each a face whose fourth corner is its third, on
// its layer beside a parametric graph's; a lattice that cannot be had is told and writes nothing.
TEST_F(DxfTest, ImplicitGraphIsItsTriangles) {
    model->graphs[1].implicit = true;
    model->graphs[1].show = 1;
    // A sphere of radius 0.8 about the origin, since 0.8 * 0.8 = 0.64.
    copyText(model->graphs[1].implicitText, kSurfaceTextCapacity, "x*x+y*y+z*z-0.64");
    model->graphs[1].implicitCells = 8;
    setGrid(0, 0, 1, 2, 0, 1, 2);
    ColouredImplicitMesh mesh;
    const CompiledPlot compiled = compilePlot(*model);
    // Meshes the graph directly as the reference, so the expected number of faces follows the
    // mesher and is not fixed here.
    ASSERT_EQ(meshImplicitGraph(model->graphs[1], *model, compiled.graphs[1], false, nullptr, mesh),
              ImplicitResult::Made);
    const std::vector<Entity> entities = entitiesOf(dxfText());
    EXPECT_EQ(countOf(entities, "3DFACE", "the3Dobj1"), 4);
    ASSERT_EQ(countOf(entities, "3DFACE", "the3Dobj2"), mesh.mesh.triangleCount);
    const Entity& last = entities.back();
    // Entities follow the mesh's order, so the last face must end on the third corner of the last
    // triangle. Its x is brought to six decimals by std::to_string before it is compared with the
    // file's.
    const float* corner = mesh.mesh.position(mesh.mesh.triangle(mesh.mesh.triangleCount - 1)[2]);
    for (const char* code : {"12", "13"})
        EXPECT_EQ(std::stod(last.group(code)), std::stod(std::to_string(double(corner[0]))))
            << code;
    EXPECT_EQ(last.group("22"), last.group("23"));
    // Not a whole number of cells, so no lattice can be made. The refusal is reported as
    // OutOfMemory and the text is empty, although graph 1 could have been written.
    model->graphs[1].implicitCells = 0.5;
    EXPECT_EQ(dxfText(DxfResult::OutOfMemory), "");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              "graph 2 implicit: the cells must be a whole number from 2 to 1024");
}

TEST_F(DxfTest, PictureSettingsHaveNoInfluence) {
    setSurface(0, "u*v", "v", "u");
    setGrid(0, -1, 2, 3, 0, 1, 2);
    const std::string baseline = dxfText();
    struct Case {
        const char* name;
        void (*change)(PlotModel&);
    };
    const Case cases[] = {
        {"view box",
         [](PlotModel& m) {
             m.box.xMin = 5;
             m.box.xMax = -7;
             m.box.zMax = 100;
         }},
        {"camera",
         [](PlotModel& m) {
             m.camera.eye[0] = 9;
             m.camera.scale = 3;
             m.camera.fovY = 60;
         }},
        {"wrong colour texts",
         [](PlotModel& m) { copyText(m.graphs[0].redText, kColourTextCapacity, "r"); }},
        {"automatic colours", [](PlotModel& m) { m.graphs[0].autoColor = 1; }},
        {"wire frame", [](PlotModel& m) { m.wireframe = 1; }},
    };
    for (const Case& c : cases) {
        // Changes are not undone, so each case is compared with all the earlier ones still in
        // force.
        c.change(*model);
        EXPECT_EQ(dxfText(), baseline) << c.name;
    }
}

TEST_F(DxfTest, ExpressionErrorOfGraph1WritesNothing) {
    struct Case {
        const char *x, *y, *z;
    };
    // An empty X, a capital U, which is not the variable u, and a Z that ends after its operator:
    // each of the three texts fails once.
    const Case cases[] = {{"", "v", "0"}, {"u", "U", "0"}, {"u", "v", "1+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " | " + c.y + " | " + c.z);
        setSurface(0, c.x, c.y, c.z);
        prompts.messages.clear();
        EXPECT_FALSE(compileGraph(model->graphs[0]).surfaceCompiles());
        EXPECT_EQ(dxfText(DxfResult::ExpressionError), "");
        const fs::path path = dir / "never.dxf";
        EXPECT_EQ(applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model,
                          prompts),
                  DxfResult::ExpressionError);
        EXPECT_FALSE(fs::exists(path));
        // One message from the write to a stream and one from the write to a file.
        const std::vector<std::string> told(2, "式が誤っているので、出力できませんでした。");
        EXPECT_EQ(prompts.messages, told);
    }
}

TEST_F(DxfTest, FileIsWrittenWhole) {
    setGrid(0, 0, 1, 3, 0, 1, 2);
    const std::string expected = dxfText();
    const fs::path path = dir / "plane.dxf";
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the writer runs.
    std::ofstream(path) << "an older file, longer than nothing";
    EXPECT_EQ(
        applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model, prompts),
        DxfResult::Written);
    EXPECT_EQ(readFile(path), expected);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DxfTest, FileThatCannotBeOpenedIsTold) {
    // The parent folder is missing, so the file cannot be created; the writer must not make the
    // folder itself.
    const fs::path path = dir / "no such folder" / "plane.dxf";
    EXPECT_EQ(
        applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model, prompts),
        DxfResult::CannotWrite);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(DxfTest, FailedWriteKeepsTheOldFileAndIsTold) {
    // A file size limit makes the writes fail: while the faces are written (some 40 kB), or
    // only when the last buffered bytes of a small file go out.
    struct Case {
        const char* name;
        double divisions;
        rlim_t limit;
    };
    // 100 faces far exceed 4096 bytes, while the four faces of the small file pass 100 bytes only
    // once buffered text is flushed.
    const Case cases[] = {{"during the faces", 10, 4096}, {"at the end", 2, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(0, 0, 1, c.divisions, 0, 1, c.divisions);
        prompts.messages.clear();
        const fs::path path = dir / "too big.dxf";
        std::ofstream(path) << "an older file";
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Lowers the soft limit and leaves the hard one, so that the process may raise it again
        // afterwards.
        small.rlim_cur = c.limit;
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the
        // writer can report.
        auto* previous = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const DxfResult result = applied(
            writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model, prompts);
        // Put back before the checks, so that their own output and later tests are not held to the
        // small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);

        EXPECT_EQ(result, DxfResult::CannotWrite);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        EXPECT_EQ(readFile(path), "an older file");
    }
}

// A count too large to handle is refused before the file is touched, and that count, u or v, goes
// back to 10 in both graphs while the other keeps its value. With graph 1 at 2 x 1e15, both graphs
// end with u 2 and v 10.
TEST_F(DxfTest, OutOfMemoryResetsBothGraphsAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        int g;
        double uDivisions, vDivisions;
        // Indexed by graph: the values expected after the refusal for graph 1, then graph 2.
        double uAfter[2], vAfter[2];
        const char* message;  // names the count refused
    };
    const char* const v = "Vの分割数が大きすぎ、メモリが不足しました";
    const char* const u = "Uの分割数が大きすぎ、メモリが不足しました";
    const Case cases[] = {
        {"graph 1", 0, 2, 1e15, {2, 2}, {10, 10}, v},
        {"graph 2", 1, 2, 1e300, {2, 2}, {10, 10}, v},
        {"graph 1, u at 2^31", 0, 2147483648.0, 3, {10, 10}, {3, 3}, u},
        {"graph 2, u at 2^31 without v divisions", 1, 2147483648.0, 0, {10, 10}, {3, 0}, u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSurface(1, "u", "v", "1");
        model->graphs[1].show = 1;
        // Restores both grids, since the case before has reset counts in both.
        setGrid(0, 0, 1, 2, 0, 1, 3);
        setGrid(1, 0, 1, 2, 0, 1, 3);
        model->graphs[c.g].uDivisions = c.uDivisions;
        model->graphs[c.g].vDivisions = c.vDivisions;
        prompts.messages.clear();

        const fs::path path = dir / "plane.dxf";
        std::ofstream(path) << "an older file";
        EXPECT_EQ(applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model,
                          prompts),
                  DxfResult::OutOfMemory);
        EXPECT_EQ(readFile(path), "an older file");
        EXPECT_EQ(prompts.messages, std::vector<std::string>{c.message});
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(model->graphs[g].uDivisions, c.uAfter[g]) << "graph " << g + 1;
            EXPECT_EQ(model->graphs[g].vDivisions, c.vAfter[g]) << "graph " << g + 1;
        }
    }
}

#ifndef ZRT_PYTHON3
// Used when the build does not name an interpreter; the shell then looks it up on the path.
#define ZRT_PYTHON3 "python3"
#endif

// Exit status of the read-back script; quiet hides the reasons it prints on a failed check.
int readBack(const fs::path& file, const std::string& checks, bool quiet = false) {
    // The quotes keep a file name with spaces, such as "two graphs.dxf", in one piece. checks is
    // left unquoted so that the shell splits it into one argument for each check.
    const std::string command = std::string("'") + ZRT_PYTHON3 + "' '" + ZRT_SOURCE_DIR +
                                "/tests/dxf_read_back.py' '" + file.string() + "' " + checks +
                                (quiet ? " >/dev/null" : "");
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code. A script that did not exit by itself
    // gives -1, which matches neither the 0 of success nor the 1 of a failed check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The area of the triangles a mesh file holds.
struct MeshArea : MeshSink {
    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex&) override {}
    void triangle(const MeshTriangle& t) override {
        double ab[3], ac[3];
        for (int i = 0; i < 3; ++i) {
            // Widened to double before subtracting, so that the edges are not rounded to float.
            ab[i] = double(t.corner[1][i]) - t.corner[0][i];
            ac[i] = double(t.corner[2][i]) - t.corner[0][i];
        }
        // Half the length of the cross product of two edges: legs of length 1 at a right angle add
        // 0.5. The sum does not depend on the corners' direction of turning.
        area += std::hypot(ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                           ab[0] * ac[1] - ab[1] * ac[0]) /
                2;
    }
    void finish() override {}
    bool good() const override { return true; }
    double area = 0;
};

// A surface defined on a disc alone: the DXF faces, as ezdxf reads them, cover what the mesh
// files' triangles do.
TEST_F(DxfTest, DxfCoversWhatTheMeshFilesCover) {
    setSurface(0, "u", "v", "SQR(1-u*u-v*v)");
    // The disc's edge cuts through many of the 40 x 40 cells, so the area depends on which halves
    // are kept.
    setGrid(0, -1, 1, 40, -1, 1, 40);
    MeshArea mesh;
    ASSERT_EQ(writeMesh(mesh, *model, compilePlot(*model), prompts, {.weld = false}).result,
              MeshResult::Written);
    const fs::path path = dir / "disc.dxf";
    ASSERT_EQ(writeDxfFile(path.string(), *model, compilePlot(*model), prompts).result,
              DxfResult::Written);
    char area[64];
    std::snprintf(area, sizeof area, "area=%.9g", mesh.area);
    EXPECT_EQ(readBack(path, area), 0) << area;
    // The check fails on an area that differs by a part in ten thousand.
    std::snprintf(area, sizeof area, "area=%.9g", mesh.area * 1.0001);
    EXPECT_EQ(readBack(path, area, true), 1);
}

TEST_F(DxfTest, DxfReaderReadsTheFileBack) {
    model->graphs[1].show = 1;
    setSurface(1, "u", "2*u", "3");
    setGrid(1, 0, 1, 4, 0, 1, 0);
    const fs::path path = dir / "two graphs.dxf";
    ASSERT_EQ(
        applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model, prompts),
        DxfResult::Written);

    // Graph 1 has the default 10 x 10 faces and graph 2 is a polyline of 4 + 1 vertices. first
    // lists the four corners of the first face, x, y and z each.
    EXPECT_EQ(readBack(path,
                       "faces:the3Dobj1=100 vertices:the3Dobj2=5 "
                       "first=0,0,0,0.1,0,0,0.1,0.1,0,0,0.1,0"),
              0);
    // The reader's checks do fail on a file that differs.
    EXPECT_EQ(readBack(path, "faces:the3Dobj1=99", true), 1);
    // Differs from the file in the last number alone, the z of the fourth corner.
    EXPECT_EQ(readBack(path, "faces:the3Dobj1=100 first=0,0,0,0.1,0,0,0.1,0.1,0,0,0.1,1", true), 1);
}

// Every shown graph whose surface compiles has a layer of its own named by its number; one that
// does not compile is left out and the graphs after it keep their numbers.
TEST_F(DxfTest, EveryWrittenGraphHasALayer) {
    model->graphs.resize(6);
    // Graph 2 is the one that starts hidden; the graphs added by resize are already shown.
    model->graphs[1].show = 1;
    for (int g = 0; g < 6; ++g) {
        setSurface(g, g == 3 ? "u)" : "u", "v", std::to_string(g).c_str());
        // Gives graph g + 1 a face count of (1 + g) x 2, so a layer with another graph's faces
        // would be noticed: 2, 4, 6, 10 and 12, with 8 missing for graph 4.
        setGrid(g, 0, 1, 1 + g, 0, 1, 2);
    }
    const fs::path path = dir / "six graphs.dxf";
    ASSERT_EQ(
        applied(writeDxfFile(path.string(), *model, compilePlot(*model), prompts), *model, prompts),
        DxfResult::Written);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(readBack(path,
                       "faces:the3Dobj1=2 faces:the3Dobj2=4 faces:the3Dobj3=6 faces:the3Dobj5=10 "
                       "faces:the3Dobj6=12"),
              0);
    // Asks for the 8 faces graph 4 would have had; the check must fail, as that layer holds none.
    EXPECT_EQ(readBack(path, "faces:the3Dobj4=8", true), 1);
}

}  // namespace
