// The texts of zrt-cli's pictures in the fonts the program names, whatever family fontconfig
// prefers: the same file and switches give the same bytes under each preference.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/scratch_folder.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Families of three kinds that a desktop may prefer: the picture font's own, a serif face of
// other metrics, and the Japanese font, whose Latin letters differ from both.
constexpr const char* kPreferredFamilies[] = {"DejaVu Sans", "Liberation Serif",
                                              "Noto Sans CJK JP"};

// A fontconfig configuration of the machine's own with family put first in every request for
// a font, the sans-serif default and the families named by their names alike.
std::string preferringConfiguration(const std::string& family) {
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
           "  <match target=\"pattern\">\n"
           "    <edit name=\"family\" mode=\"prepend_first\" binding=\"strong\">\n"
           "      <string>" +
           family +
           "</string>\n"
           "    </edit>\n"
           "  </match>\n"
           "</fontconfig>\n";
}

// FONTCONFIG_FILE for the life of the object.
class FontConfiguration {
  public:
    explicit FontConfiguration(const fs::path& file) {
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
    ~FontConfiguration() { unsetenv("FONTCONFIG_FILE"); }
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;
};

// The family fontconfig gives for a request of family under the configuration in force.
std::string matchedFamily(const std::string& family) {
    const std::string command = "fc-match -f '%{family[0]}' '" + family + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string matched;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) matched += buffer;
    pclose(pipe);
    return matched;
}

std::string settings(const char* x, const char* extensions) {
    return std::string("ZRT_DOC-version 1.0\nxrange:-1~1\nyrange:-1~1\nzrange:-1~1\nscale:1\n"
                       "camera:(2,-4,4)\nx1=") +
           x +
           "\ny1=v\nz1=u*u-v*v\nu=-1,1/20\nv=-1,1/20\nred=1\ngreen=0\nblue=0\nx2=\ny2=\n"
           "z2=\nu=0,1/10\nv=0,1/10\nred=1\ngreen=0\nblue=0\ndraw=0\nwire=0\nautocolor1=0\n"
           "autocolor2=0\nEOF......\n" +
           extensions;
}

struct Picture {
    const char* name;
    const char* file;  // the settings file it is drawn from, in the scratch folder
    std::vector<std::string> switches;
    int exit;
};

class PictureFontCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeBytes(m_dir / "saddle.zrt", settings("u", "colormap1=viridis,z\n"));
        writeBytes(m_dir / "broken.zrt", settings("", ""));
    }

    // The bytes of each picture drawn under the configuration that prefers family.
    std::vector<std::string> draw(const std::vector<Picture>& pictures, const std::string& family) {
        const fs::path folder = m_dir / family;
        fs::create_directory(folder);
        writeBytes(folder / "fonts.conf", preferringConfiguration(family));
        const FontConfiguration configuration(folder / "fonts.conf");
        EXPECT_EQ(matchedFamily("sans-serif"), family) << "is the font of " << family
                                                       << " installed (tools/install-deps)?";
        EXPECT_EQ(matchedFamily("DejaVu Sans"), family);
        std::vector<std::string> bytes;
        for (const Picture& picture : pictures) {
            const fs::path out = folder / picture.name;
            std::vector<std::string> args = {"png", (m_dir / picture.file).string(), out.string()};
            args.insert(args.end(), picture.switches.begin(), picture.switches.end());
            const CliRun run = runCli(args);
            EXPECT_EQ(run.exitCode, picture.exit) << picture.name << ": " << run.err;
            bytes.push_back(fileBytes(out));
            EXPECT_FALSE(bytes.back().empty()) << picture.name;
        }
        return bytes;
    }

    ScratchFolder m_dir;
};

const std::vector<Picture> kPictures = {
    {"axes.png", "saddle.zrt", {"--axes"}, 0},
    {"axes.svg", "saddle.zrt", {"--axes"}, 0},
    {"white.png", "saddle.zrt", {"--axes", "--background", "white", "--samples", "4"}, 0},
    {"error.png", "broken.zrt", {}, 1},
    {"error.svg", "broken.zrt", {}, 1},
};

TEST_F(PictureFontCliTest, PicturesWithTextAreTheSameWhateverFamilyIsPreferred) {
    const std::vector<std::string> first = draw(kPictures, kPreferredFamilies[0]);
    for (const char* family : kPreferredFamilies) {
        const std::vector<std::string> bytes = draw(kPictures, family);
        for (std::size_t i = 0; i < kPictures.size(); ++i)
            EXPECT_TRUE(bytes[i] == first[i]) << kPictures[i].name << " preferring " << family;
    }
}

// The family an SVG names for the text element whose text begins with text; "" when none.
std::string familyOfText(const std::string& svg, const std::string& text) {
    const std::size_t at = svg.find(">" + text);
    if (at == std::string::npos) return "";
    const std::string attribute = "font-family=\"";
    const std::size_t family = svg.rfind(attribute, at);
    if (family == std::string::npos) return "";
    const std::size_t begin = family + attribute.size();
    return svg.substr(begin, svg.find('"', begin) - begin);
}

// An SVG names the family of each text it holds: its reader draws them.
TEST_F(PictureFontCliTest, SvgNamesTheFamiliesOfItsTexts) {
    const std::vector<std::string> bytes = draw(kPictures, kPreferredFamilies[1]);
    const std::string& axes = bytes[1];
    const std::string& error = bytes[4];
    EXPECT_EQ(familyOfText(axes, "x<"), "DejaVu Sans");
    EXPECT_EQ(familyOfText(axes, "0.5<"), "DejaVu Sans");
    EXPECT_EQ(axes.find("Noto Sans CJK JP"), std::string::npos);
    // The sentence is Japanese throughout; the line under it that names the text at fault is not.
    EXPECT_EQ(familyOfText(error, "式の入力の誤りがあります<"), "Noto Sans CJK JP");
    EXPECT_EQ(familyOfText(error, "graph 1 X, at 1: empty text<"), "DejaVu Sans");
}

}  // namespace
