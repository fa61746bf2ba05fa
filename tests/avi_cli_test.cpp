// zrt-cli avi run as a user would, without a display: exit codes, messages and the recording
// that it leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/avi_reader.h"
#include "tests/support/cli_run.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own under the build tree, named after the test, so
// that tests do not meet each other's files.
class AviCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::path(ZRT_BINARY_DIR) / "avi_cli_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would make the checks for a file's existence meaningless,
        // so the directory is cleared before the test and not after it; the last recordings stay
        // for inspection.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    // Takes the arguments by value because it puts the subcommand in front of them; tests pass
    // only what follows "avi".
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "avi");
        return runCli(args);
    }

    std::string pathOf(const std::string& name) const { return (m_dir / name).string(); }

    const std::string m_torus = std::string(ZRT_SOURCE_DIR) + "/examples/torus.zrt";
    fs::path m_dir;
};

TEST_F(AviCliTest, RecordsTheExample) {
    struct Case {
        std::vector<std::string> options;
        AVCodecID codec;
        int width, height, frames, rate;
    };
    // Frame sizes are rounded down to multiples of 8: 85x61 becomes 80x56, as 85 / 8 is 10 and 61
    // / 8 is 7. The last two cases leave out --fps and so expect the default rate of 2.
    const Case cases[] = {
        {{"--size", "85x61", "--frames", "3", "--fps", "4"}, AV_CODEC_ID_RAWVIDEO, 80, 56, 3, 4},
        {{"--size", "64x48", "--codec", "mjpeg", "--frames", "2"}, AV_CODEC_ID_MJPEG, 64, 48, 2, 2},
        {{"--size", "40x40", "--codec", "mpeg4", "--frames", "4"}, AV_CODEC_ID_MPEG4, 40, 40, 4, 2},
    };
    for (const Case& c : cases) {
        // The third option from the end tells the cases apart: "3" for the first, then "mjpeg" and
        // "mpeg4".
        SCOPED_TRACE(c.options[c.options.size() - 3]);
        const std::string out = pathOf("torus.avi");
        // The target already exists, so the recording has to replace it; leftover text would keep
        // the file from being read back as an AVI.
        std::ofstream(out) << "an older file";
        std::vector<std::string> args{m_torus, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "") << "no progress lines when stderr is no terminal";
        const AviContents contents = readAvi(out);
        ASSERT_TRUE(contents.opened);
        EXPECT_EQ(contents.codec, c.codec);
        EXPECT_EQ(contents.width, c.width);
        EXPECT_EQ(contents.height, c.height);
        EXPECT_EQ(contents.packets, c.frames);
        EXPECT_EQ(contents.keyPackets, c.frames);
        // av_cmp_q gives 0 for equal rationals, so the rate need not be stored in lowest terms.
        EXPECT_EQ(av_cmp_q(contents.frameRate, AVRational{c.rate, 1}), 0);
    }
}

// The view switches show the frames as they show png's picture; without them the frames are
// the plain ones.
TEST_F(AviCliTest, ViewSwitchesChangeTheFrames) {
    // Records two frames with the given switches and returns the file's bytes, so that whole
    // recordings can be compared.
    const auto record = [&](const std::string& name, std::vector<std::string> view) {
        std::vector<std::string> args{m_torus, pathOf(name), "--size", "96x64", "--frames", "2"};
        args.insert(args.end(), view.begin(), view.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(readAvi(pathOf(name)).packets, 2) << name;
        return cliFileContent(pathOf(name));
    };
    const std::string plain = record("plain.avi", {});
    // Asking for 0 samples must give the same bytes as leaving the switch out. This also needs two
    // runs with the same settings to write identical files.
    EXPECT_EQ(record("none.avi", {"--samples", "0"}), plain);
    for (const char* view : {"--light", "--axes"}) EXPECT_NE(record("view.avi", {view}), plain);
    EXPECT_NE(record("smooth.avi", {"--samples", "4"}), plain);
}

// With no options the recording is 120 frames at 2 a second, which plays for 60 seconds. 640x480
// needs no rounding, both sides being multiples of 8.
TEST_F(AviCliTest, DefaultsAreTheWindowsRecording) {
    const std::string out = pathOf("default.avi");
    const CliRun r = run({m_torus, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const AviContents contents = readAvi(out);
    EXPECT_EQ(contents.codec, AV_CODEC_ID_RAWVIDEO);
    EXPECT_EQ(contents.width, 640);
    EXPECT_EQ(contents.height, 480);
    EXPECT_EQ(contents.packets, 120);
    EXPECT_EQ(av_cmp_q(contents.frameRate, AVRational{2, 1}), 0);
}

TEST_F(AviCliTest, Failures) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;  // a part of stderr
    };
    const std::string out = pathOf("x.avi");
    const std::string folder = pathOf("folder.avi");
    fs::create_directory(folder);
    // Bad usage and failures while recording share exit code 2, so only the message tells them
    // apart. It is searched for as a part of stderr because the usage text goes on after "usage:".
    const Case cases[] = {
        {"unknown encoder", {m_torus, out, "--codec", "nope"}, "\"nope\""},
        {"audio encoder", {m_torus, out, "--codec", "pcm_s16le"}, "\"pcm_s16le\""},
        {"settings file missing", {pathOf("none.zrt"), out}, "File Cannot be opened!"},
        {"output directory missing",
         {m_torus, pathOf("no/x.avi"), "--frames", "2"},
         "AVI ERR: WritingERR\nZRT: AVIファイル書き込み中にエラーが発生しました。 " +
             pathOf("no/x.avi") + "\n"},
        {"output is a directory",
         {m_torus, folder, "--frames", "2"},
         "AVI ERR: WritingERR\nZRT: AVIファイル書き込み中にエラーが発生しました。 " + folder +
             "\n"},
        {"no frames", {m_torus, out, "--frames", "0"}, "usage:"},
        {"bad size", {m_torus, out, "--size", "640"}, "usage:"},
        {"too many samples", {m_torus, out, "--samples", "17"}, "usage:"},
        {"one argument", {m_torus}, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The failed recording must not have removed or replaced the directory that stood at the
    // output path.
    EXPECT_TRUE(fs::is_directory(folder));
}

// A client size that rounds down to no frame is refused by name, before anything is recorded.
TEST_F(AviCliTest, FramesNarrowerOrLowerThanEightPixels) {
    const std::string out = pathOf("small.avi");
    // One side below 8 is enough for a refusal: 7x100 would round down to 0x96. The message names
    // the size as it was typed, not the rounded one.
    const char* sizes[] = {"5x5", "7x100", "100x7", "1x1"};
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const CliRun r = run({m_torus, out, "--size", size});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("zrt-cli avi: a frame must be at least 8 pixels wide and "
                                     "high, not ") +
                             size + "\n");
        EXPECT_FALSE(fs::exists(out));
    }
    // 8x8 is the smallest size accepted, which pins the limit from the other side and shows that
    // the path itself was usable.
    const CliRun smallest = run({m_torus, out, "--size", "8x8", "--frames", "1"});
    EXPECT_EQ(smallest.exitCode, 0) << smallest.err;
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(AviCliTest, HelpListsTheEncoders) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("  rawvideo   Full Frames (Uncompressed)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  mjpeg      Motion JPEG (quality 75)\n"), std::string::npos) << r.out;
}

}  // namespace
