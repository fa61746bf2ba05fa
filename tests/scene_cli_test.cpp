// zrt-cli's png and dxf commands run as a user would, without a display: exit codes, messages,
// and what the written files hold.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory, so that names used by several tests, such as plane.zrt or
// e.png, cannot meet, even when tests run side by side. Settings files are written there, the
// command is run on them, and what it wrote is read back from there before TearDown removes the
// lot.
class SceneCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so it needs a writable string, and m_dir takes
        // the name only after the call has made the directory.
        std::string pattern = (fs::temp_directory_path() / "zrt-scene-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CliRun run(const std::vector<std::string>& args) { return runCli(args); }

    // A settings file of graph 1's X, Y, Z texts on the default view box.
    std::string settingsFile(const char* name, const char* x, const char* y, const char* z) {
        const fs::path path = m_dir / name;
        std::ofstream out(path);
        // Graph 2 has empty texts and draw=0. Several tests edit this text by searching for pieces
        // such as "x2=\n", "scale:1" or "draw=0"; if the spelling changes here, their find returns
        // npos and replace throws.
        out << "ZRT_DOC-version 1.0\nxrange:-1~1\nyrange:-1~1\nzrange:-1~1\nscale:1\n"
               "camera:(2,-4,4)\n"
            << "x1=" << x << "\ny1=" << y << "\nz1=" << z << "\n"
            << "u=0,1/10\nv=0,1/10\nred=1\ngreen=0\nblue=0\nx2=\ny2=\nz2=\nu=0,1/10\n"
               "v=0,1/10\nred=1\ngreen=0\nblue=0\ndraw=0\nwire=0\nautocolor1=0\n"
               "autocolor2=0\nEOF......\n";
        // The stream is flushed and closed by its destructor on return, so the caller gets the
        // path of a complete file.
        return path.string();
    }

    // The same file with extension lines after the 27.
    std::string settingsFileWith(const char* name, const char* x, const char* y, const char* z,
                                 const std::string& extensions) {
        const std::string path = settingsFile(name, x, y, z);
        // The temporary stream closes at the end of this statement. Append mode puts the
        // extensions behind the EOF...... line.
        std::ofstream(path, std::ios::app) << extensions;
        return path;
    }

    // Only joins the path and creates nothing, so it also serves for files that must be missing.
    std::string out(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

// RGB888 has no alpha, so pixel() gives opaque colours that compare equal to qRgb values. An
// unreadable file gives a null image of size 0 by 0.
QImage load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

// What Qt's image writer writes here and the vector formats, as png's usage lists them.
std::string pictureFormats() {
    std::string names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        names += (names.empty() ? "" : "|") + format.toStdString();
    return names + "|svg|pdf";
}

// Counts exact matches, alpha included, so blended edge pixels do not count. A null image gives 0,
// which makes the checks for more than 0 fail as they should.
int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

TEST_F(SceneCliTest, PngExitsAndTellsWhatWasDrawn) {
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "0");
    const std::string broken = settingsFile("broken.zrt", "", "v*2-1", "SIN(");
    const std::string notSettings = (m_dir / "other.txt").string();
    std::ofstream(notSettings) << "hello\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        std::string err;  // a line the error output must hold ("" for none at all)
    };
    const Case cases[] = {
        {"surface", {"png", plane, out("a.png")}, 0, ""},
        {"error picture", {"png", broken, out("b.png")}, 1, "graph 1 X: status 1\n"},
        {"missing file", {"png", out("none.zrt"), out("c.png")}, 2, "File Cannot be opened!"},
        {"not a settings file", {"png", notSettings, out("d.png")}, 2, "not ZRT file format..."},
        {"unwritable output", {"png", plane, out("no/such/dir.png")}, 2, "cannot write"},
        {"size without height", {"png", plane, out("e.png"), "--size", "640x"}, 2, "--size"},
        {"size of zero", {"png", plane, out("e.png"), "--size", "0x480"}, 2, "--size"},
        {"eye of two numbers", {"png", plane, out("e.png"), "--eye", "1,2"}, 2, "--eye"},
        {"eye not a number", {"png", plane, out("e.png"), "--eye", "nan,0,1"}, 2, "--eye"},
        {"unknown option", {"png", plane, out("e.png"), "--colour"}, 2, "--colour"},
        {"too many samples", {"png", plane, out("e.png"), "--samples", "17"}, 2, "--samples"},
        {"samples not a count", {"png", plane, out("e.png"), "--samples", "4x"}, 2, "--samples"},
        {"samples without a count", {"png", plane, out("e.png"), "--samples"}, 2, "--samples"},
        {"unknown extension",
         {"png", plane, out("e.picture")},
         2,
         "e.picture ends in none of bmp, "},
        {"unknown format",
         {"png", plane, out("e.png"), "--format", "gif"},
         2,
         "--format wants one of bmp, "},
        {"no output", {"png", plane}, 2, "usage: zrt-cli png"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.name << ": " << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.name;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(out("e.png")));
    // The broken file's Z counts too; check's lines name every failing text.
    EXPECT_NE(run({"png", broken, out("b.png")}).err.find("graph 1 Z: status"), std::string::npos);
}

// A map's range that names a parameter spans that parameter's value: --set moves it as it moves
// the surfaces, and the picture is that of the range written as numbers.
TEST_F(SceneCliTest, AColourMapRangeTakesTheValueOfTheParameterItNames) {
    const std::string named = settingsFileWith("named.zrt", "u*2-1", "v*2-1", "u-0.5",
                                               "param=a,0,2/20,1\ncolormap1=viridis,z,-0.5,a\n");
    const std::string numbers = settingsFileWith("numbers.zrt", "u*2-1", "v*2-1", "u-0.5",
                                                 "colormap1=viridis,z,-0.5,2\n");
    const auto picture = [&](const std::string& file, const char* name,
                             std::vector<std::string> more) {
        std::vector<std::string> args = {"png", file, out(name), "--size", "160x120"};
        args.insert(args.end(), more.begin(), more.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return cliFileContent(out(name));
    };
    const std::string atTwo = picture(named, "at-two.png", {"--set", "a=2"});
    EXPECT_EQ(atTwo, picture(numbers, "numbers.png", {}));
    EXPECT_NE(atTwo, picture(named, "at-file.png", {}));
}

// Help wherever it stands, and nothing written; --format lists what Qt's image writer has here.
TEST_F(SceneCliTest, PngHelpIsTheUsage) {
    const CliRun help = run({"png", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: zrt-cli png FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire] "
                             "[--light]\n"
                             "                   [--samples N] [--axes]\n"
                             "                   [--background black|white|transparent|#rrggbb] "
                             "[--grid-lines]\n"
                             "                   [--format " +
                                 pictureFormats() +
                                 "]\n"
                                 "                   [--threads N] [--t VALUE] "
                                 "[--set NAME=VALUE]...\n",
                             0),
              0u)
        << help.out;
    const CliRun late = run({"png", "FILE", out("f.png"), "-h"});
    EXPECT_EQ(late.exitCode, 0);
    EXPECT_EQ(late.out, help.out);
    EXPECT_EQ(late.err, "");
    EXPECT_FALSE(fs::exists(out("f.png")));
}

TEST_F(SceneCliTest, PngWritesThePictureOfTheOptions) {
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "0");
    // Red is graph 1's colour in the settings file and white is the box on the default black
    // background.
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);

    ASSERT_EQ(run({"png", plane, out("default.png")}).exitCode, 0);
    const QImage standard = load(out("default.png"));
    EXPECT_EQ(standard.size(), QSize(640, 480));
    EXPECT_GT(count(standard, red), 0);
    EXPECT_GT(count(standard, white), 0);

    // Wire draws the edges of the cells instead of filled faces, so much less red is left. Half is
    // a coarse bound that only tells lines from faces and does not depend on the exact line
    // pixels.
    ASSERT_EQ(run({"png", plane, out("wire.png"), "--wire"}).exitCode, 0);
    const QImage wire = load(out("wire.png"));
    EXPECT_LT(count(wire, red), count(standard, red) / 2);

    // From straight above, the square fills the middle and the box is its outline.
    ASSERT_EQ(run({"png", "--size", "300x200", plane, out("top.png"), "--eye", "0,0,5"}).exitCode,
              0);
    // This run had --size before the operands and --eye after them, so it also shows that options
    // may stand on either side.
    const QImage top = load(out("top.png"));
    EXPECT_EQ(top.size(), QSize(300, 200));
    // (150, 100) is the centre of 300x200, where the square must be; the corner (0, 0) lies
    // outside the box and keeps the background.
    EXPECT_EQ(top.pixel(150, 100), red);
    EXPECT_EQ(top.pixel(0, 0), qRgb(0, 0, 0));

    // "u+" lacks its second operand. The exit code is 1, yet a picture is written and can be
    // loaded.
    ASSERT_EQ(run({"png", settingsFile("bad.zrt", "u+", "v", "0"), out("error.png")}).exitCode, 1);
    const QImage error = load(out("error.png"));
    const QRgb grey = error.pixel(0, 0);
    // Half of 255 is 127.5, which may be rounded either way, so both neighbours are accepted.
    EXPECT_TRUE(grey == qRgb(127, 127, 127) || grey == qRgb(128, 128, 128));
    // Nothing but the grey and the text's black and white: no box.
    EXPECT_EQ(count(error, grey) + count(error, white) + count(error, qRgb(0, 0, 0)), 640 * 480);
}

// Each view switch changes the picture the way the window's preference does, and only by its
// own argument; no samples are plain pixels.
TEST_F(SceneCliTest, PngViewSwitchesChangeThePicture) {
    // z = u*v bends the sheet, from 0 along two edges up to 1 at one corner, so the light meets it
    // at different angles and gives more than one shade.
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "u*v");
    ASSERT_EQ(run({"png", plane, out("plain.png")}).exitCode, 0);
    // The file's bytes are the reference. Cases that must change nothing have to match it byte for
    // byte, which needs the PNG encoding to be repeatable.
    const std::string plain = cliFileContent(out("plain.png"));
    const QImage plainImage = load(out("plain.png"));
    const QRgb red = qRgb(255, 0, 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool changes;
    };
    // The three false cases spell out the defaults: no samples, and black by name in capitals or
    // by number. They show that giving an option does not by itself alter the picture.
    const Case cases[] = {
        {"light", {"--light"}, true},
        {"samples", {"--samples", "4"}, true},
        {"axes", {"--axes"}, true},
        {"all", {"--light", "--samples", "4", "--axes"}, true},
        {"no samples", {"--samples", "0"}, false},
        {"white", {"--background", "white"}, true},
        {"black", {"--background", "BLACK"}, false},
        {"black by number", {"--background", "#000000"}, false},
        {"grid lines", {"--grid-lines"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"png", plane, out("view.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = run(args);
        // Stops the test on a failure, because view.png would still hold the picture of the case
        // before and the comparison below would judge that one.
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(cliFileContent(out("view.png")) != plain, c.changes) << c.name;
    }
    // Lit, the plain red takes shades; the axes leave it as it was where no number stands.
    ASSERT_EQ(run({"png", plane, out("lit.png"), "--light"}).exitCode, 0);
    // With light, only spots that keep the full colour stay pure red; fewer than a quarter of the
    // plain picture's red pixels may do so.
    EXPECT_LT(count(load(out("lit.png")), red), count(plainImage, red) / 4);
    ASSERT_EQ(run({"png", plane, out("axes.png"), "--axes"}).exitCode, 0);
    // (320, 240) is the centre of the 640x480 picture, away from the numbers at the box's edges.
    EXPECT_EQ(load(out("axes.png")).pixel(320, 240), plainImage.pixel(320, 240));

    // What the window keeps for itself does not reach a script's picture.
    fs::create_directories(m_dir / "ZRT Project");
    // Lighting and axes each change the picture in the table above, so a command that took up
    // these preferences would write other bytes than plain.
    std::ofstream(m_dir / "ZRT Project" / "ZRT.conf")
        << "[view]\nlighting=true\nsmoothEdges=true\naxes=true\n";
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    const CliRun again = run({"png", plane, out("again.png")});
    // Removed before the assertion: its early return would otherwise leave the variable set for
    // later tests in this process.
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(cliFileContent(out("again.png")), plain);
}

// A light background turns the box and the axes dark; transparent leaves the corners clear and
// the surface opaque in PNG, and white where the format has no alpha.
TEST_F(SceneCliTest, PngBackgroundsKeepTheLinesReadable) {
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "u*v");
    ASSERT_EQ(run({"png", plane, out("white.png"), "--background", "white", "--axes"}).exitCode, 0);
    const QImage white = load(out("white.png"));
    EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(white.pixel(639, 479), qRgb(255, 255, 255));
    EXPECT_GT(count(white, qRgb(0, 0, 0)), 500);  // the box and the ticks

    ASSERT_EQ(run({"png", plane, out("teal.png"), "--background", "#008080"}).exitCode, 0);
    EXPECT_EQ(load(out("teal.png")).pixel(0, 0), qRgb(0, 128, 128));

    ASSERT_EQ(run({"png", plane, out("clear.png"), "--background", "transparent"}).exitCode, 0);
    const QImage clear = QImage(QString::fromStdString(out("clear.png")));
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    EXPECT_GT(count(clear, qRgba(255, 0, 0, 255)), 10000);
    ASSERT_EQ(run({"png", plane, out("clear.jpg"), "--background", "transparent"}).exitCode, 0);
    const QRgb corner = load(out("clear.jpg")).pixel(0, 0);
    EXPECT_GT(qGray(corner), 250);

    const CliRun wrong = run({"png", plane, out("x.png"), "--background", "#12345"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("black|white|transparent|#rrggbb"), std::string::npos) << wrong.err;
}

// --t and --set draw at their values, without them the file's values are drawn; the DXF and
// mesh files are written at the same values, a plot without t refuses --t and one without the
// name refuses --set, and a value outside the range is drawn with a warning.
TEST_F(SceneCliTest, TDrawsTheSurfaceAtItsValue) {
    struct Way {
        const char* name;
        std::string file;
        std::string half, zero, one;
        std::string refused;
    };
    const Way ways[] = {
        {"t", settingsFileWith("tilted.zrt", "u*2-1", "v*2-1", "t*(u-0.5)", "t=0,1/10\ntvalue=0.5\n"),
         "--t=0.5", "--t=0", "--t=1", ": --t: the plot defines no parameter t (no t= line)\n"},
        {"a", settingsFileWith("tilted-a.zrt", "u*2-1", "v*2-1", "a*(u-0.5)", "param=a,0,1/10,0.5\n"),
         "--set=a=0.5", "--set=a=0", "--set=a=1",
         ": --set: パラメータaは定義されていません（param=aの行がありません）\n"},
    };
    const std::string written = settingsFile("written.zrt", "u*2-1", "v*2-1", "0.5*(u-0.5)");
    const std::string flat = settingsFile("flat.zrt", "u*2-1", "v*2-1", "0*(u-0.5)");
    const std::string steep = settingsFile("steep.zrt", "u*2-1", "v*2-1", "2*(u-0.5)");
    for (const Way& way : ways) {
        for (const char* command : {"png", "dxf", "mesh"}) {
            SCOPED_TRACE(std::string(command) + " by " + way.name);
            const std::string ext = std::string(".") + (std::strcmp(command, "mesh") == 0  ? "ply"
                                                        : std::strcmp(command, "png") == 0 ? "png"
                                                                                           : command);
            const auto write = [&](const std::string& file, const char* name,
                                   std::vector<std::string> more = {}) {
                std::vector<std::string> args = {command, file, out(name) + ext};
                args.insert(args.end(), more.begin(), more.end());
                const CliRun r = run(args);
                EXPECT_EQ(r.exitCode, 0) << r.err;
                return cliFileContent(out(name) + ext);
            };
            const std::string atValue = write(way.file, "at-value");
            EXPECT_EQ(atValue, write(written, "written"));
            EXPECT_EQ(write(way.file, "at-half", {way.half}), atValue);
            EXPECT_EQ(write(way.file, "at-zero", {way.zero}), write(flat, "flat"));
            EXPECT_NE(write(way.file, "at-one", {way.one}), atValue);
            const CliRun refused = run({command, flat, out("refused") + ext, way.one});
            EXPECT_EQ(refused.exitCode, 2);
            EXPECT_EQ(refused.err, std::string("zrt-cli ") + command + way.refused);
            EXPECT_FALSE(fs::exists(out("refused") + ext));
        }
    }
    // A value beyond the range is drawn, and told.
    const CliRun beyond = run({"png", ways[1].file, out("beyond.png"), "--set", "a=2"});
    EXPECT_EQ(beyond.exitCode, 0);
    EXPECT_EQ(beyond.err,
              "zrt-cli png: 警告: --set a=2 は範囲 0～1 の外にありますが、そのまま描きます\n");
    ASSERT_EQ(run({"png", steep, out("steep.png")}).exitCode, 0);
    EXPECT_EQ(cliFileContent(out("beyond.png")), cliFileContent(out("steep.png")));
    // Without its definition t is the error it always was.
    const std::string undefined = settingsFile("undefined.zrt", "u", "v", "t*u");
    const CliRun r = run({"png", undefined, out("undefined.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("graph 1 Z: status 1\n  t*u\n  ^ at 1: unknown character"),
              std::string::npos)
        << r.err;
}

// The format comes from --format, else from the extension.
TEST_F(SceneCliTest, PngWritesTheFormatOfItsNameOrOption) {
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "0");
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* magic;
    };
    const std::string kPng = "\x89PNG", kJpeg = "\xFF\xD8\xFF", kBmp = "BM";
    const Case cases[] = {
        {"a.png", {}, kPng.c_str()},
        {"b.jpg", {}, kJpeg.c_str()},
        {"c.JPEG", {}, kJpeg.c_str()},
        {"d.bmp", {}, kBmp.c_str()},
        {"e", {"--format", "jpg"}, kJpeg.c_str()},
        {"f.png", {"--format", "JPG"}, kJpeg.c_str()},
        {"g.jpg", {"--format", "png"}, kPng.c_str()},
        {"h.svg", {}, "<?xml"},
        {"i.PDF", {}, "%PDF"},
        {"j.png", {"--format", "svg"}, "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* command : {"png", "picture"}) {
            std::vector<std::string> args{command, plane, out(c.name), "--size", "64x48"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const CliRun r = run(args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(cliFileContent(out(c.name)).substr(0, std::strlen(c.magic)), c.magic);
            if (c.magic[0] != '<' && c.magic[0] != '%') {
                EXPECT_EQ(load(out(c.name)).size(), QSize(64, 48));
            }
        }
    }
    // Standard output gets the bytes a file gets, PNG unless --format says otherwise; standard
    // input is read as the file.
    EXPECT_EQ(runCli({"png", plane, "-", "--size", "64x48"}).out, cliFileContent(out("a.png")));
    EXPECT_EQ(runCli({"png", plane, "-", "--size=64x48", "--format", "jpg"}).out,
              cliFileContent(out("b.jpg")));
    EXPECT_EQ(runCli({"png", "-", out("h.png"), "--size", "64x48"}, cliFileContent(plane)).exitCode,
              0);
    EXPECT_EQ(cliFileContent(out("h.png")), cliFileContent(out("a.png")));
    // A vector picture of a surface that does not compile is the error picture, status 1.
    const std::string broken = settingsFile("broken.zrt", "u", "v", "u*SIM(v)");
    const CliRun error = run({"png", broken, out("error.svg")});
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_NE(cliFileContent(out("error.svg")).find("graph 1 Z, at 3: unknown name"),
              std::string::npos);
    // A JPEG of the picture differs from the PNG by its loss alone.
    const QImage png = load(out("a.png")), jpeg = load(out("b.jpg"));
    long total = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            total += std::abs(qGray(png.pixel(x, y)) - qGray(jpeg.pixel(x, y)));
    EXPECT_LT(double(total) / (64 * 48), 4.0);
}

TEST_F(SceneCliTest, PngNamesTheFirstWrongText) {
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // Rows of the picture, as a region, that hold white.
    const auto whiteRows = [&](const QImage& image, QRect region) {
        int rows = 0;
        // QRect's bottom() and right() are the last row and column inside it, so the loops include
        // them: QRect(100, 100, 200, 60) covers rows 100 to 159.
        for (int y = region.top(); y <= region.bottom(); ++y) {
            bool any = false;
            for (int x = region.left(); x <= region.right(); ++x) any |= image.pixel(x, y) == white;
            rows += any;
        }
        return rows;
    };

    ASSERT_EQ(run({"png", settingsFile("bad.zrt", "u", "v", "u*SIM(v)"), out("e.png")}).exitCode,
              1);
    const QImage error = load(out("e.png"));
    // Two lines of text from (100, 100) down: the sentence and the line that names Z.
    EXPECT_EQ(error.pixel(99, 99), error.pixel(0, 0));
    // The upper 20 rows take in the first line of text. More white rows within 60 mean that a
    // second line stands below it.
    EXPECT_GT(whiteRows(error, QRect(100, 100, 200, 60)),
              whiteRows(error, QRect(100, 100, 200, 20)));
    // Rows 200 to 479 over the full width hold no white: neither a third block of text nor the box
    // is drawn.
    EXPECT_EQ(whiteRows(error, QRect(0, 200, 640, 280)), 0);

    // Graph 2 shown with a wrong X: graph 1 is drawn, and the note stands in the bottom-left
    // corner, which the surface leaves black otherwise.
    std::string settings = cliFileContent(settingsFile("two.zrt", "u*2-1", "v*2-1", "0"));
    // The count is the length of the text searched for, 4 with the newline. The newline makes sure
    // that an empty X is what gets replaced.
    settings.replace(settings.find("x2=\n"), 4, "x2=u+\n");
    settings.replace(settings.find("draw=0"), 6, "draw=1");
    const std::string two = (m_dir / "two.zrt").string();
    std::ofstream(two, std::ios::trunc) << settings;
    // Graph 2's wrong text does not change the exit code: graph 1 is drawn, so the command still
    // ends with 0.
    ASSERT_EQ(run({"png", two, out("two.png")}).exitCode, 0);
    const QImage drawn = load(out("two.png"));
    // The lowest 40 rows of the left half: x from 0 to 319, y from 440 to 479.
    const QRect corner(0, 440, 320, 40);
    EXPECT_GT(whiteRows(drawn, corner), 5);
    EXPECT_GT(count(drawn.copy(corner), black), 0);
    EXPECT_GT(count(drawn, qRgb(255, 0, 0)), 0);
    ASSERT_EQ(run({"png", settingsFile("one.zrt", "u*2-1", "v*2-1", "0"), out("one.png")}).exitCode,
              0);
    // The same picture without graph 2 has no white there, so the white rows counted above belong
    // to the note and not to the box.
    EXPECT_EQ(whiteRows(load(out("one.png")), corner), 0);
}

// A picture of settings that draw nothing is drawn as ever, with a word on what is wrong.
TEST_F(SceneCliTest, SettingsThatDrawNothingAreWarnedOf) {
    const std::string plane = cliFileContent(settingsFile("plane.zrt", "u*2-1", "v*2-1", "0"));
    struct Case {
        const char* command;
        // Empty when the settings stay as they are and the options alone cause the warning.
        const char* line;  // of plane.zrt
        const char* replacement;
        std::vector<std::string> options;
        std::string warning;
    };
    // Two small frames keep the two recordings quick; the warning does not depend on the size.
    const std::vector<std::string> small = {"--size", "64x48", "--frames", "2"};
    const Case cases[] = {
        {"png", "xrange:-1~1", "xrange:0.5~0.5", {}, "the view box x range 0.5~0.5 has length 0"},
        {"png", "zrange:-1~1", "zrange:-1~inf", {}, "the view box z range -1~inf is not finite"},
        {"png", "scale:1", "scale:0", {}, "the scale is 0"},
        {"png", "", "", {"--eye", "0,0,0"}, "the camera (0,0,0) is at the origin, where it looks"},
        {"png", "u=0,1/10", "u=0,1/0", {}, "graph 1 u divisions 0 is below 1"},
        {"png", "v=0,1/10", "v=0,1/nan", {}, "graph 1 v divisions nan is not a number"},
        {"video", "scale:1", "scale:0", small, "the scale is 0"},
        {"avi", "camera:(2,-4,4)", "camera:(0,0,0)", small,
         "the camera (0,0,0) is at the origin, where it looks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.warning);
        std::string settings = plane;
        // find takes the first match. "u=0,1/10" and "v=0,1/10" stand once per graph, so graph 1's
        // line is changed, as the expected warnings say.
        if (*c.line) settings.replace(settings.find(c.line), std::strlen(c.line), c.replacement);
        const std::string file = (m_dir / "nothing.zrt").string();
        std::ofstream(file, std::ios::trunc) << settings;
        const std::string picture = out(std::string(c.command) == "png" ? "n.png" : "n.avi");
        // Removed first, because several cases share n.png or n.avi and the check for existence
        // must not be met by an earlier run.
        fs::remove(picture);
        std::vector<std::string> args = {c.command, file, picture};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Equality, not a search: one warning and nothing else, while the exit code stays 0 and
        // the file is still written.
        EXPECT_EQ(r.err, "zrt-cli " + std::string(c.command) +
                             ": warning: nothing is drawn: " + c.warning + "\n");
        EXPECT_TRUE(fs::exists(picture));
    }
}

// A video of the error picture would be worth nothing: the recording names the texts as png
// does and leaves the old file.
TEST_F(SceneCliTest, RecordingsOfAGraphThatDoesNotCompileAreRefused) {
    const std::string broken = settingsFile("broken.zrt", "u", "v", "SIM(u)");
    for (const char* command : {"video", "avi"}) {
        SCOPED_TRACE(command);
        const std::string recording = out("old.avi");
        // A recording that opened its output before compiling the texts would truncate these three
        // bytes, and the last check would fail.
        std::ofstream(recording, std::ios::trunc) << "old";
        const CliRun r = run({command, broken, recording, "--size", "64x48", "--frames", "2"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "graph 1 Z: status 1\n  SIM(u)\n  ^ at 1: unknown name\n");
        EXPECT_EQ(cliFileContent(recording), "old");
    }
}

TEST_F(SceneCliTest, EveryExampleDrawsASurfaceInItsBoxWithoutAWord) {
    int examples = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ZRT_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".zrt") continue;
        ++examples;
        const std::string png = out("example.png");
        fs::remove(png);  // so that a run that writes nothing cannot show the previous picture
        const CliRun r = run({"png", entry.path().string(), png});
        EXPECT_EQ(r.exitCode, 0) << entry.path();
        // No fault and no warning: an example draws without a word.
        EXPECT_EQ(r.err, "") << entry.path();
        const QImage image = load(png);
        int box = 0, surface = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                box += c == qRgb(255, 255, 255);
                surface += c != qRgb(255, 255, 255) && c != qRgb(0, 0, 0);
            }
        EXPECT_GT(box, 0) << entry.path();
        EXPECT_GT(surface, 0) << entry.path();
    }
    EXPECT_GT(examples, 0);
}

TEST_F(SceneCliTest, DxfWritesTheFacesOrSaysWhyNot) {
    const std::string plane = settingsFile("plane.zrt", "u*2-1", "v*2-1", "0");
    const std::string broken = settingsFile("broken.zrt", "u+", "v", "0");
    struct Case {
        const char* name;
        std::string file, output;
        int exit;
        const char* err;
    };
    // Unlike png, dxf has no error picture: a graph 1 that does not compile gives exit code 1 and
    // no file.
    const Case cases[] = {
        {"written", plane, out("plane.dxf"), 0, ""},
        {"graph 1 does not compile", broken, out("broken.dxf"), 1,
         "式が誤っているので、出力できませんでした。"},
        {"missing file", out("none.zrt"), out("none.dxf"), 2, "File Cannot be opened!"},
        {"unwritable output", plane, out("no/such/dir.dxf"), 2, "File Cannot be opened!"},
    };
    for (const Case& c : cases) {
        const CliRun r = run({"dxf", c.file, c.output});
        EXPECT_EQ(r.exitCode, c.exit) << c.name << ": " << r.err;
        if (c.err[0] == '\0') {
            EXPECT_EQ(r.err, "") << c.name;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        }
        // Works in both directions: success must leave a file, and the failing cases must not
        // leave even an empty one.
        EXPECT_EQ(fs::exists(c.output), c.exit == 0) << c.name;
    }
    // Ten by ten cells, one face each, and the trailer with its empty line.
    const std::string dxf = cliFileContent(out("plane.dxf"));
    int faces = 0;
    // The line breaks on both sides count 3DFACE only as a whole line. ++at moves past the hit, or
    // find would return the same place for ever.
    for (std::size_t at = 0; (at = dxf.find("\r\n3DFACE\r\n", at)) != std::string::npos; ++at)
        ++faces;
    EXPECT_EQ(faces, 100);
    const std::string trailer = "0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n";
    // Must stop the test before the subtraction below: the sizes are unsigned, so a file shorter
    // than the trailer would wrap round to a huge position.
    ASSERT_GT(dxf.size(), trailer.size());
    EXPECT_EQ(dxf.substr(dxf.size() - trailer.size()), trailer);
}

// The number of threads that evaluate the grids changes no byte of what the commands write, and
// a count outside 1 to 64 is a usage error.
TEST_F(SceneCliTest, ThreadsChangeNothingWrittenAndTakeOneToSixtyFour) {
    // Graph 1 coloured by its orientation over many rows, so that the threads share many bands.
    std::string text =
        cliFileContent(settingsFile("sheet.zrt", "u*2-1", "COS(v*9)*u", "SIN(u*v*7)"));
    // 17 is the length of the two lines with the newline between them, 8+1+8. The first match is
    // graph 1's, which grows from 10x10 to 600x300 cells.
    text.replace(text.find("u=0,1/10\nv=0,1/10"), 17, "u=0,1/600\nv=0,1/300");
    text.replace(text.find("autocolor1=0"), 12, "autocolor1=1");
    const std::string sheet = out("sheet.zrt");
    std::ofstream(sheet, std::ios::binary) << text;

    struct Command {
        std::vector<std::string> args;  // the output file goes second
        const char* extension;
    };
    const Command commands[] = {
        {{"png", sheet}, "png"},
        {{"png", sheet, "--wire", "--size", "320x200", "--eye", "3,1,2"}, "png"},
        {{"dxf", sheet}, "dxf"},
        {{"avi", sheet, "--size", "96x64", "--frames", "3"}, "avi"},
    };
    for (const Command& command : commands) {
        // The argument count tells the two png commands apart in a failure message: "png 2" and
        // "png 7".
        const std::string name = command.args[0] + " " + std::to_string(command.args.size());
        SCOPED_TRACE(name);
        std::string written[2];
        for (int i = 0; i < 2; ++i) {
            const std::string threads = i == 0 ? "1" : "4";
            std::vector<std::string> args = command.args;
            // The thread count is part of the name, so the second run cannot pass by leaving the
            // first run's file in place.
            const std::string output = out(("threads" + threads + "." + command.extension).c_str());
            // Position 2 lies behind the command and the settings file and before the options.
            args.insert(args.begin() + 2, output);
            args.insert(args.end(), {"--threads", threads});
            const CliRun r = run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            written[i] = cliFileContent(output);
        }
        // Two empty results would compare equal, so real content is required first.
        EXPECT_GT(written[0].size(), 1000u);
        // EXPECT_TRUE on the comparison keeps a failure from printing two binary files.
        EXPECT_TRUE(written[0] == written[1]) << "1 and 4 threads wrote different files";

        // 0 and 65 lie just outside the range. "4x" must not be read as 4, nor "1e1" as ten: the
        // whole text has to be a plain count.
        for (const char* wrong : {"0", "65", "-1", "4x", "x", "", "1e1"}) {
            std::vector<std::string> args = command.args;
            args.insert(args.begin() + 2, out("wrong.out"));
            args.insert(args.end(), {"--threads", wrong});
            const CliRun r = run(args);
            EXPECT_EQ(r.exitCode, 2) << "--threads \"" << wrong << "\"";
            EXPECT_NE(r.err.find("usage: zrt-cli " + command.args[0]), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(out("wrong.out"))) << "--threads \"" << wrong << "\"";
        }
        // --threads as the very last argument has no value to read and must end as a usage error
        // too.
        std::vector<std::string> args = command.args;
        args.insert(args.begin() + 2, out("wrong.out"));
        args.push_back("--threads");
        EXPECT_EQ(run(args).exitCode, 2) << "--threads without a count";
    }
}

}  // namespace
