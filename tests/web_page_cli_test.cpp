// zrt-cli html: the page opened in headless Chromium (WebGL on SwiftShader) as a reader would,
// its screenshot against zrt-cli png's picture of the same plot with the same switches, its
// drag against the picture from the eye that the drag turns to, what it may load, its size.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plot/camera.h"
#include "plot/plot_model.h"
#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// The browser as Debian installs it; none where it is not installed.
std::string chromiumPath() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return "";
}

// A plot's settings file: graph 1 over u, v divisions, coloured by its red, green, blue texts.
struct Plot {
    const char* name;
    const char* x;
    const char* y;
    const char* z;
    const char* colours;  // "red=...\ngreen=...\nblue=..."
    int divisions;
    const char* box;     // the three range lines
    const char* camera;  // "scale:...\ncamera:(...)"
};

const Plot kTorus{"torus",
                  "(2+COS(v))*COS(u)",
                  "(2+COS(v))*SIN(u)",
                  "SIN(v)",
                  "red=0.5+0.5*COS(u)\ngreen=0.5+0.5*SIN(v)\nblue=0.8",
                  48,
                  "xrange:-3.2~3.2\nyrange:-3.2~3.2\nzrange:-3.2~3.2",
                  "scale:1.2\ncamera:(2.2,-3.2,2.6)"};
// No symmetry about any axis, so that every turn shows.
const Plot kSaddle{"saddle",
                   "u",
                   "v",
                   "u*u*u/3-u*v*v/2+0.3*v",
                   "red=0.5+0.5*u\ngreen=0.5-0.4*v\nblue=0.6",
                   30,
                   "xrange:-1~1\nyrange:-1~1\nzrange:-0.6~0.6",
                   "scale:1\ncamera:(3,-3.5,2.5)"};

class WebPageCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zrt-web-page-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    std::string settings(const Plot& plot, int divisions = 0) {
        const int n = divisions > 0 ? divisions : plot.divisions;
        const bool torus = plot.name == std::string("torus");
        const std::string range = torus ? "0,6.28319/" : "-1,1/";
        const std::string file = path(std::string(plot.name) + ".zrt");
        std::ofstream(file) << "ZRT_DOC-version 1.0\n"
                            << plot.box << "\n"
                            << plot.camera << "\nx1=" << plot.x << "\ny1=" << plot.y
                            << "\nz1=" << plot.z << "\nu=" << range << n << "\nv=" << range << n
                            << "\n"
                            << plot.colours
                            << "\nx2=\ny2=\nz2=\nu=0,1/10\nv=0,1/10\nred=1\ngreen=0\nblue=0\n"
                               "draw=0\nwire=0\nautocolor1=0\nautocolor2=0\nEOF......\n";
        return file;
    }

    // The screenshot of page in a fresh headless Chromium whose window is width x height, the
    // URL ending in fragment; a null image when the browser wrote none.
    QImage screenshot(const std::string& page, int width, int height,
                      const std::string& fragment = "") {
        const std::string shot = path("shot.png");
        fs::remove(shot);
        const std::string profile = path("profile-" + std::to_string(m_runs++));
        std::vector<std::string> args = {chromiumPath(),
                                         "--headless",
                                         "--disable-gpu",
                                         "--use-angle=swiftshader",
                                         "--enable-unsafe-swiftshader",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--disable-quic",
                                         "--hide-scrollbars",
                                         "--user-data-dir=" + profile,
                                         "--window-size=" + std::to_string(width) + "," +
                                             std::to_string(height),
                                         "--screenshot=" + shot};
        // The sandbox needs user namespaces, which root does not get in a container.
        if (geteuid() == 0) args.push_back("--no-sandbox");
        args.push_back("file://" + page + fragment);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = path("chromium.log");
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
        if (spawned != 0) return {};
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cliFileContent(log);
        return QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB888);
    }

    QImage picture(const std::string& file, const std::vector<std::string>& switches) {
        std::vector<std::string> args = {"png", file, path("picture.png")};
        args.insert(args.end(), switches.begin(), switches.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return QImage(QString::fromStdString(path("picture.png")))
            .convertToFormat(QImage::Format_RGB888);
    }

    std::string page(const std::string& file, const std::vector<std::string>& switches) {
        const std::string out = path("page.html");
        std::vector<std::string> args = {"html", file, out};
        args.insert(args.end(), switches.begin(), switches.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return out;
    }

    fs::path m_dir;
    int m_runs = 0;
};

// How two pictures of one size agree: the share of the pixels drawn (not the background) in
// either that are drawn in both, and the mean and the 90th percentile, over the pixels drawn in
// both, of the largest difference of a colour part.
struct Agreement {
    double overlap = 0;
    double meanDifference = 255;
    int difference90 = 255;
};

Agreement compare(const QImage& a, const QImage& b, QRgb background) {
    Agreement agreement;
    if (a.isNull() || a.size() != b.size()) return agreement;
    const auto drawn = [background](QRgb p) {
        return std::abs(qRed(p) - qRed(background)) > 24 ||
               std::abs(qGreen(p) - qGreen(background)) > 24 ||
               std::abs(qBlue(p) - qBlue(background)) > 24;
    };
    long both = 0, either = 0;
    std::vector<int> differences;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const bool inA = drawn(p), inB = drawn(q);
            either += inA || inB;
            if (!(inA && inB)) continue;
            ++both;
            differences.push_back(std::max({std::abs(qRed(p) - qRed(q)),
                                            std::abs(qGreen(p) - qGreen(q)),
                                            std::abs(qBlue(p) - qBlue(q))}));
        }
    }
    if (either == 0 || differences.empty()) return agreement;
    agreement.overlap = double(both) / double(either);
    double sum = 0;
    for (const int d : differences) sum += d;
    agreement.meanDifference = sum / double(differences.size());
    std::nth_element(differences.begin(), differences.begin() + differences.size() * 9 / 10,
                     differences.end());
    agreement.difference90 = differences[differences.size() * 9 / 10];
    return agreement;
}

struct FirstFrameCase {
    const Plot* plot;
    std::vector<std::string> switches;
    QRgb background;
};

TEST_F(WebPageCliTest, FirstFrameIsThePicture) {
    if (chromiumPath().empty()) GTEST_SKIP() << "chromium is not installed; the page is not opened";
    const FirstFrameCase cases[] = {
        {&kTorus, {}, qRgb(0, 0, 0)},
        {&kTorus, {"--light"}, qRgb(0, 0, 0)},
        {&kSaddle, {"--light", "--background", "white", "--size", "400x300"}, qRgb(255, 255, 255)},
        {&kSaddle, {"--eye", "-3,2,1.5", "--background", "#203040"}, qRgb(0x20, 0x30, 0x40)},
        // The tick marks, their numbers and the axes' names on the edges that face the eye.
        {&kSaddle, {"--axes", "--light"}, qRgb(0, 0, 0)},
        {&kTorus, {"--axes", "--background", "white", "--eye", "-2,3,-1.5"}, qRgb(255, 255, 255)},
        // The wire frame's lines, which the lamp leaves as they are.
        {&kTorus, {"--wire", "--light"}, qRgb(0, 0, 0)},
    };
    for (const FirstFrameCase& c : cases) {
        std::string said = c.plot->name;
        for (const std::string& s : c.switches) said += " " + s;
        SCOPED_TRACE(said);
        const std::string file = settings(*c.plot);
        const QImage expected = picture(file, c.switches);
        const QImage shot = screenshot(page(file, c.switches), expected.width(), expected.height());
        ASSERT_EQ(shot.size(), expected.size());
        const Agreement agreement = compare(shot, expected, c.background);
        std::printf("%s: overlap %.3f, colours apart by %.1f on average, %d at the 90th percentile\n",
                    said.c_str(), agreement.overlap, agreement.meanDifference,
                    agreement.difference90);
        EXPECT_GE(agreement.overlap, 0.85);
        EXPECT_LE(agreement.meanDifference, 25);
        EXPECT_LE(agreement.difference90, 25);
    }
}

// A drag of the page turns the eye as a drag of the window turns it: the page after the drag is
// the picture from the turned eye, and not the picture from where it started.
TEST_F(WebPageCliTest, DragTurnsTheSurface) {
    if (chromiumPath().empty()) GTEST_SKIP() << "chromium is not installed; the page is not opened";
    struct Drag {
        int dx, dy;
    };
    const Drag drags[] = {{64, 0}, {0, -48}, {-80, 40}};
    const std::string file = settings(kSaddle);
    const std::string html = page(file, {"--light"});
    const QImage start = picture(file, {"--light"});
    for (const Drag& drag : drags) {
        SCOPED_TRACE(std::to_string(drag.dx) + "," + std::to_string(drag.dy));
        Camera camera;
        camera.eye[0] = 3;
        camera.eye[1] = -3.5;
        camera.eye[2] = 2.5;
        // The window turns by half a turn across its width.
        const double perPixel = 3.141592653589793 / 640;
        turnCamera(camera, drag.dx * perPixel);
        tiltCamera(camera, -drag.dy * perPixel);
        const std::string eye = std::to_string(camera.eye[0]) + "," +
                                std::to_string(camera.eye[1]) + "," +
                                std::to_string(camera.eye[2]);
        const QImage turned = picture(file, {"--light", "--eye", eye});
        const QImage shot =
            screenshot(html, 640, 480,
                       "#drag=" + std::to_string(drag.dx) + "," + std::to_string(drag.dy));
        const Agreement withTurned = compare(shot, turned, qRgb(0, 0, 0));
        const double withStart = compare(shot, start, qRgb(0, 0, 0)).overlap;
        std::printf("drag %d,%d: overlap %.3f with the turned picture, %.3f with the start\n",
                    drag.dx, drag.dy, withTurned.overlap, withStart);
        EXPECT_GE(withTurned.overlap, 0.85);
        EXPECT_LE(withTurned.meanDifference, 25);
        EXPECT_LT(withStart, withTurned.overlap - 0.05);
    }
}

// A half-opaque blue sheet over a red ball: where the sheet hides the ball in the page of the
// opaque sheet, the page of the see-through one shows both, the ball's red under the sheet's blue;
// the sheet over the black shows dimmed, and the ball below it stays as it was; and the page is
// the picture.
TEST_F(WebPageCliTest, BallShowsThroughTheSeeThroughSheet) {
    if (chromiumPath().empty()) GTEST_SKIP() << "chromium is not installed; the page is not opened";
    const std::string sheet = std::string(ZRT_SOURCE_DIR) + "/examples/see-through-sheet.zrt";
    std::string text = cliFileContent(sheet);
    const std::size_t line = text.find("opacity2=0.5\n");
    ASSERT_NE(line, std::string::npos);
    const std::string opaque = path("opaque-sheet.zrt");
    std::ofstream(opaque) << text.erase(line);
    const QImage seeThrough = screenshot(page(sheet, {"--light"}), 640, 480);
    const QImage solid = screenshot(page(opaque, {"--light"}), 640, 480);
    ASSERT_EQ(seeThrough.size(), solid.size());
    long ballThrough = 0, dimmed = 0, ball = 0, same = 0;
    for (int y = 0; y < solid.height(); ++y) {
        for (int x = 0; x < solid.width(); ++x) {
            const QRgb s = solid.pixel(x, y), t = seeThrough.pixel(x, y);
            if (qRed(s) > 120 && qBlue(s) < 60) {
                ++ball;
                same += std::abs(qRed(s) - qRed(t)) < 8 && std::abs(qBlue(s) - qBlue(t)) < 8;
            }
            if (!(qBlue(s) > 150 && qRed(s) < 80)) continue;
            if (qRed(t) > 80 && qBlue(t) > 60) {
                ++ballThrough;
            } else if (qRed(t) < 40 && qBlue(t) < qBlue(s) - 40) {
                ++dimmed;
            }
        }
    }
    std::printf("the sheet shows the ball at %ld pixels and is dimmed over the black at %ld; the "
                "ball below it is the same at %ld of %ld\n",
                ballThrough, dimmed, same, ball);
    EXPECT_GT(ballThrough, 5000);
    EXPECT_GT(dimmed, 12000);
    EXPECT_GT(same, ball * 9 / 10);

    // And as the picture blends them: the sheet alone see-through, and the ball too, whose near
    // and far sides the sort puts in order.
    const std::string both = path("see-through-both.zrt");
    std::ofstream(both) << cliFileContent(sheet) << "opacity1=0.6\n";
    for (const std::string& file : {sheet, both}) {
        SCOPED_TRACE(file);
        const QImage expected = picture(file, {"--light"});
        const Agreement agreement = compare(screenshot(page(file, {"--light"}), 640, 480),
                                            expected, qRgb(0, 0, 0));
        std::printf("overlap %.3f with the picture, colours apart by %.1f on average, %d at the "
                    "90th percentile\n",
                    agreement.overlap, agreement.meanDifference, agreement.difference90);
        EXPECT_GE(agreement.overlap, 0.85);
        EXPECT_LE(agreement.meanDifference, 25);
        EXPECT_LE(agreement.difference90, 25);
    }
}

// Everything is in the one file: nothing names a place to load from, nor asks for anything.
TEST_F(WebPageCliTest, PageLoadsNothing) {
    const std::string html = cliFileContent(page(settings(kTorus), {"--light"}));
    ASSERT_NE(html.find("<canvas"), std::string::npos);
    for (const char* loader : {"http:", "https:", "ftp:", "src=", "href=", "<link", "@import",
                               "url(", "fetch(", "XMLHttpRequest", "WebSocket", "import(",
                               "new Worker"}) {
        EXPECT_EQ(html.find(loader), std::string::npos) << loader;
    }
}

TEST_F(WebPageCliTest, LargeTorusPageStaysSmall) {
    const std::string out = page(settings(kTorus, 200), {});
    EXPECT_LE(fs::file_size(out), 4u << 20);
    // A torus over 200 x 200 cells has 201 x 201 grid points and two triangles a cell.
    const std::string html = cliFileContent(out);
    EXPECT_NE(html.find("\"corners\": 40401, \"triangles\": 80000"), std::string::npos);
}

TEST_F(WebPageCliTest, FailuresLeaveNoPage) {
    struct Failure {
        std::vector<std::string> switches;
        const char* z;  // graph 1's Z text
        int status;
    };
    const Failure failures[] = {
        {{}, "SIN(", 1},
        {{"--size", "0x10"}, "u", 2},
        {{"--eye", "1,2"}, "u", 2},
        {{"--background", "grey"}, "u", 2},
        {{"--t", "1"}, "u", 2},  // the plot defines no t
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.z);
        Plot plot = kSaddle;
        plot.z = f.z;
        const std::string out = path("failed.html");
        std::vector<std::string> args = {"html", settings(plot), out};
        args.insert(args.end(), f.switches.begin(), f.switches.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, f.status) << run.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
