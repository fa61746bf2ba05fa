// The plots of examples/ as a user meets them in the gallery: each surface lies in its view box
// and fills it, the closed ones export closed meshes, and the guide shows every plot, saying
// which surfaces are one-sided. (That each one checks, is written as Save As writes it and draws
// without a word is held by the tests of check and png over every example.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

const fs::path kExamples = fs::path(ZRT_SOURCE_DIR) / "examples";

// Every example by its path under examples/, in order.
std::vector<std::string> examples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kExamples)) {
        if (entry.path().extension() == ".zrt")
            names.push_back(entry.path().lexically_relative(kExamples).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Range {
    double min = 0, max = 0;
    double length() const { return max - min; }
};

// The x, y and z ranges of lines 2 to 4 of a settings file's text ("xrange:-1~1").
std::vector<Range> boxOf(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<Range> box;
    for (int axis = 0; axis < 3 && std::getline(in, line); ++axis) {
        const std::size_t colon = line.find(':'), tilde = line.find('~', colon + 2);
        if (colon == std::string::npos || tilde == std::string::npos) break;
        box.push_back({std::strtod(line.c_str() + colon + 1, nullptr),
                       std::strtod(line.c_str() + tilde + 1, nullptr)});
    }
    return box;
}

TEST(Gallery, EverySurfaceLiesInItsViewBoxAndFillsIt) {
    const std::vector<std::string> names = examples();
    ASSERT_GE(names.size(), 39u) << "the gallery was not found";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = (kExamples / name).string();
        const std::vector<Range> box = boxOf(cliFileContent(path));
        const CliRun fit = runCli({"check", path, "--fit"});
        ASSERT_EQ(fit.exitCode, 0) << fit.err;
        const std::vector<Range> fitted = boxOf(fit.out);
        ASSERT_EQ(box.size(), 3u);
        ASSERT_EQ(fitted.size(), 3u);
        double filled = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // The fitted box is the surface's extent with a twentieth of it added at both ends.
            const double length = fitted[axis].length() / 1.1;
            const Range extent{fitted[axis].min + 0.05 * length, fitted[axis].max - 0.05 * length};
            const double slack = 1e-4 * box[axis].length();
            EXPECT_GE(extent.min, box[axis].min - slack) << "axis " << axis;
            EXPECT_LE(extent.max, box[axis].max + slack) << "axis " << axis;
            filled = std::max(filled, extent.length() / box[axis].length());
        }
        EXPECT_GE(filled, 0.6) << "the surface is lost in its box";
    }
}

// The directed edges of the triangles of an OBJ file by vertex number, counted.
std::map<std::pair<long, long>, int> directedEdges(const std::string& obj) {
    std::map<std::pair<long, long>, int> edges;
    std::istringstream in(obj);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("f ", 0) != 0) continue;
        std::istringstream corners(line.substr(2));
        std::vector<long> v;
        for (std::string corner; corners >> corner;)
            v.push_back(std::strtol(corner.c_str(), nullptr, 10));
        for (std::size_t e = 0; e < v.size(); ++e) ++edges[{v[e], v[(e + 1) % v.size()]}];
    }
    return edges;
}

// The edges not met exactly once each way.
int unpairedEdges(const std::map<std::pair<long, long>, int>& edges) {
    int unpaired = 0;
    for (const auto& [edge, n] : edges) {
        const auto twin = edges.find({edge.second, edge.first});
        unpaired += n != 1 || twin == edges.end() || twin->second != 1;
    }
    return unpaired;
}

class GalleryMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zrt-gallery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The welded mesh that Export Mesh writes for an example, as OBJ text.
    std::string meshOf(const std::string& name) {
        const std::string obj = (m_dir / "mesh.obj").string();
        fs::remove(obj);
        const CliRun r = runCli({"mesh", (kExamples / name).string(), obj});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return cliFileContent(obj);
    }

    fs::path m_dir;
};

// The closed, orientable surfaces of the gallery: seams that meet and poles that close.
const char* const kClosed[] = {
    "torus.zrt",
    "sphere-auto.zrt",
    "five-spheres.zrt",
    "swelling-torus.zrt",
    "classic/bohemian-dome.zrt",
    "classic/dupin-cyclide.zrt",
    "classic/superellipsoid.zrt",
    "classic/superellipsoid-exponents.zrt",
    "moving/ring-to-spindle.zrt",
    "moving/spherical-harmonic.zrt",
    "tubes/trefoil-tube.zrt",
    "tubes/torus-knot.zrt",
    "tubes/torus-knot-windings.zrt",
    "tubes/figure-eight-knot.zrt",
    "implicit/genus-two.zrt",
    "implicit/metaballs.zrt",
    "implicit/quartic.zrt",
};

TEST_F(GalleryMeshTest, ClosedSurfacesExportClosedMeshes) {
    for (const char* name : kClosed) {
        const auto edges = directedEdges(meshOf(name));
        EXPECT_GT(edges.size(), 100u) << name;
        EXPECT_EQ(unpairedEdges(edges), 0) << name;
    }
    // The check finds the rim of an open surface, and a one-sided one cannot close once each way.
    for (const char* name : {"one-sided/mobius-strip.zrt", "one-sided/klein-figure-eight.zrt"}) {
        const auto edges = directedEdges(meshOf(name));
        EXPECT_GT(edges.size(), 100u) << name;
        EXPECT_GT(unpairedEdges(edges), 0) << name;
    }
}

// The guide's words on an example: the line that names its file in backquotes and the lines
// indented under it.
std::string guideItemOf(const std::string& guide, const std::string& name) {
    const std::size_t at = guide.find("`" + name + "`");
    if (at == std::string::npos) return "";
    const std::size_t start = guide.rfind('\n', at) + 1;
    std::size_t end = guide.find('\n', at);
    while (end != std::string::npos && guide.compare(end + 1, 2, "  ") == 0)
        end = guide.find('\n', end + 1);
    return guide.substr(start, end - start);
}

// The surfaces that have one side only: each is said to be non-orientable.
bool isOneSided(const std::string& name) {
    return name.rfind("one-sided/", 0) == 0 || name == "minimal/henneberg.zrt";
}

TEST(Gallery, TheGuideShowsEveryPlotAndSaysWhichAreOneSided) {
    const std::string guide = cliFileContent(ZRT_SOURCE_DIR "/docs/guide.md");
    for (const std::string& name : examples()) {
        SCOPED_TRACE(name);
        const std::string item = guideItemOf(guide, name);
        ASSERT_NE(item, "") << "the guide does not name it";
        const std::string picture = "examples/" + name.substr(0, name.size() - 4) + ".png";
        EXPECT_NE(guide.find("](" + picture + ")"), std::string::npos) << "the guide does not show it";
        EXPECT_TRUE(fs::exists(fs::path(ZRT_SOURCE_DIR) / "docs" / picture)) << picture;
        EXPECT_EQ(item.find("non-orientable") != std::string::npos, isOneSided(name)) << item;
    }
}

}  // namespace
