// zrt-cli video run as a user would, without a display: the videos it leaves as ffprobe reads
// them, its defaults, and its refusals with their messages.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and a short way to run the video command. Tests write
// their files through pathOf and read them back with probeVideo, for the stream's properties, or
// decodeVideoFrames, for the pixels.
class VideoCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not overwrite each other's files, even
        // when run at the same time.
        m_dir = fs::path(ZRT_BINARY_DIR) / "video_cli_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run must go first: some tests check that a refused command
        // leaves no file, and an old one would fail them.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    // Takes the arguments by value, so putting the subcommand in front changes only this copy.
    // Tests that need a still picture call runCli directly with "png" instead.
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "video");
        return runCli(args);
    }

    // Builds the path without creating anything, so a name such as "no/x.gif" can point into a
    // folder that does not exist.
    std::string pathOf(const std::string& name) const { return (m_dir / name).string(); }

    const std::string m_torus = std::string(ZRT_SOURCE_DIR) + "/examples/torus.zrt";
    fs::path m_dir;
};

TEST_F(VideoCliTest, TheOptionsMakeTheVideo) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* codec;
        int width, height, frames;
        const char* rate;
    };
    // Rows without --fps expect the default 30/1. The upper-case extension of d.APNG must still
    // choose its container, and its 17x9 frames show that odd sizes pass where the encoder takes
    // them.
    const Case cases[] = {
        {"a.gif", {"--size", "40x30", "--frames", "5", "--fps", "20"}, "gif", 40, 30, 5, "20/1"},
        {"b.mkv",
         {"--size", "32x24", "--frames", "3", "--codec", "mpeg4"},
         "mpeg4",
         32,
         24,
         3,
         "30/1"},
        {"c.webm",
         {"--size", "32x32", "--frames", "2", "--turn", "-90", "--quality", "20"},
         "vp9",
         32,
         32,
         2,
         "30/1"},
        {"d.APNG", {"--size", "17x9", "--frames", "3", "--fps", "25"}, "apng", 17, 9, 3, "25/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = pathOf(c.name);
        std::vector<std::string> args{m_torus, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "") << "no progress line when stderr is no terminal";
        // The file is read back rather than trusting the exit code, so an option that was accepted
        // but not applied shows up here.
        const ProbedVideo probed = probeVideo(out);
        EXPECT_EQ(probed.codec, c.codec);
        EXPECT_EQ(probed.width, c.width);
        EXPECT_EQ(probed.height, c.height);
        EXPECT_EQ(probed.frames, c.frames);
        EXPECT_EQ(probed.frameRate, c.rate);
    }
}

// A GIF lasts as long as its frames at their rate, in whole hundredths: each frame starts at its
// own time rounded, and the last one ends at the video's end (rather than repeating the delay
// before it).
TEST_F(VideoCliTest, GifLastsAsLongAsItsFrames) {
    struct Case {
        const char* frames;
        const char* fps;
        const char* duration;
    };
    const Case cases[] = {
        {"120", "30", "4.000000"},   // delays of 3 and 4 hundredths
        {"7", "29.97", "0.230000"},  // 0.2336 s
        {"3", "7", "0.430000"},      // 0.4286 s
        {"1", "30", "0.030000"},
        {"4", "25", "0.160000"},     // whole hundredths throughout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frames) + " frames at " + c.fps);
        const std::string out = pathOf(std::string(c.frames) + ".gif");
        const CliRun r = run({m_torus, out, "--size", "8x8", "--frames", c.frames, "--fps", c.fps});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const ProbedVideo probed = probeVideo(out);
        EXPECT_EQ(probed.frames, std::stoi(c.frames));
        EXPECT_EQ(probed.duration, c.duration);
    }
}

// What phones, browsers and Apple's players play: H.264 High in 4:2:0 at the best quality too,
// HEVC tagged hvc1, 4:2:0 from encoders ZRT knows nothing of, RGB kept by the lossless ones;
// the NTSC rate exact; the encoders quiet.
TEST_F(VideoCliTest, VideosEveryPlayerPlays) {
    // An empty profile or tag means that the row does not check it.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* encoder;  // needed in this FFmpeg; nullptr: always there
        const char* codec;
        const char* profile;
        const char* tag;
        const char* pixelFormat;
        const char* rate;
    };
    // 29.97 has to come out as the fraction 30000/1001, not as 2997/100. The best.mp4 row guards
    // against quality 100 switching H.264 to another profile or pixel format.
    const Case cases[] = {
        {"best.mp4", {"--quality", "100"}, nullptr, "h264", "High", "avc1", "yuv420p", "30/1"},
        {"ntsc.mp4", {"--fps", "29.97"}, nullptr, "h264", "High", "avc1", "yuv420p", "30000/1001"},
        {"film.mkv", {"--fps", "24000/1001"}, nullptr, "h264", "High", "", "yuv420p", "24000/1001"},
        {"hevc.mp4", {"--codec", "libx265"}, "libx265", "hevc", "Main", "hvc1", "yuv420p", "30/1"},
        {"av1.mkv", {"--codec", "libaom-av1"}, "libaom-av1", "av1", "Main", "", "yuv420p", "30/1"},
        {"lossless.avi", {}, nullptr, "ffv1", "", "FFV1", "bgr0", "30/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FFmpeg builds differ in their optional encoders, so a row whose encoder is absent is
        // passed over instead of failing.
        if (c.encoder && !avcodec_find_encoder_by_name(c.encoder)) continue;
        const std::string out = pathOf(c.name);
        std::vector<std::string> args{m_torus, out, "--size", "64x48", "--frames", "3"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const ProbedVideo probed = probeVideo(out);
        EXPECT_EQ(probed.codec, c.codec);
        // Compares the first character with the terminator, which tells an empty string from a
        // filled one without a length.
        if (*c.profile) {
            EXPECT_EQ(probed.profile, c.profile);
        }
        if (*c.tag) {
            EXPECT_EQ(probed.tag, c.tag);
        }
        EXPECT_EQ(probed.pixelFormat, c.pixelFormat);
        EXPECT_EQ(probed.frameRate, c.rate);
        EXPECT_EQ(probed.frames, 3);
    }
    // Asked for, the encoders tell what they do.
    const CliRun told =
        run({m_torus, pathOf("told.mp4"), "--size", "64x48", "--frames", "2", "-v"});
    EXPECT_EQ(told.exitCode, 0);
    EXPECT_NE(told.err.find("libx264"), std::string::npos) << told.err;
}

// The view switches reach the frames, and only the sample counts the drivers offer are taken.
TEST_F(VideoCliTest, ViewSwitchesAndSampleCounts) {
    const std::string plain = pathOf("plain.mkv"), lit = pathOf("lit.mkv");
    // ffv1 is lossless, so a difference between the two decoded videos comes from the drawn frames
    // and not from compression.
    const std::vector<std::string> common = {"--size", "64x48", "--frames", "2", "--codec", "ffv1"};
    std::vector<std::string> plainArgs{m_torus, plain},
        litArgs{m_torus,        lit,     "--light",     "--axes", "--samples", "4",
                "--background", "white", "--grid-lines"};
    plainArgs.insert(plainArgs.end(), common.begin(), common.end());
    litArgs.insert(litArgs.end(), common.begin(), common.end());
    // Both videos must exist before they are decoded, so a failed run ends the test here.
    ASSERT_EQ(run(plainArgs).exitCode, 0);
    ASSERT_EQ(run(litArgs).exitCode, 0);
    EXPECT_NE(decodeVideoFrames(plain), decodeVideoFrames(lit));
    // Besides a word and a count that is no power of two, this tries the values just outside the
    // offered ones: 1, which is not the same as 0 for off, and 32, twice the largest.
    for (const char* samples : {"1", "3", "32", "four"}) {
        const CliRun r = run({m_torus, pathOf("x.mkv"), "--samples", samples});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--samples wants 0, 2, 4, 8 or 16, not \"" + std::string(samples)),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(VideoCliTest, DefaultsAreOneOrbitOfH264) {
    const std::string out = pathOf("orbit.mp4");
    const CliRun r = run({m_torus, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const ProbedVideo probed = probeVideo(out);
    EXPECT_EQ(probed.codec, "h264");
    EXPECT_EQ(probed.width, 640);
    EXPECT_EQ(probed.height, 480);
    EXPECT_EQ(probed.frames, 120);
    EXPECT_EQ(probed.frameRate, "30/1");
    // One orbit ends where it began: the last frame is the picture at the file's camera, the
    // first one a step away from it.
    const std::string start = pathOf("start.png");
    ASSERT_EQ(runCli({"png", m_torus, start}).exitCode, 0);
    const std::vector<std::vector<uint8_t>> picture = decodeVideoFrames(start);
    const std::vector<std::vector<uint8_t>> frames = decodeVideoFrames(out);
    ASSERT_EQ(picture.size(), 1u);
    // The loop below indexes frame 119 and walks both pictures by the size of one, so the counts
    // and sizes must be right before it starts.
    ASSERT_EQ(frames.size(), 120u);
    ASSERT_EQ(picture[0].size(), frames[0].size());
    long last = 0, first = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
        last += std::abs(int(frames[119][i]) - int(picture[0][i]));
        first += std::abs(int(frames[0][i]) - int(picture[0][i]));
    }
    // H.264 is lossy, so the last frame cannot be expected to equal the PNG. It has to be more
    // than three times nearer to it than the first: with last at 100, first must be at least 301.
    EXPECT_LT(last * 3, first);
}

// How far apart two pictures of the same size are: the sum of the differences of their bytes.
long distance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // The sum is zero for equal pictures and grows with each differing byte. Where the sizes
    // differ, only the bytes that both have are counted.
    long sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum;
}

// A sweep runs t from the start of its range in the first frame to its end in the last, the
// camera still unless --orbit turns it too; a plot without t has nothing to sweep.
TEST_F(VideoCliTest, SweepRunsTFromItsStartToItsEnd) {
    const std::string wave = std::string(ZRT_SOURCE_DIR) + "/examples/travelling-wave.zrt";
    const std::vector<std::string> size = {"--size", "64x48", "--frames", "10", "--codec", "ffv1"};
    // Records ten small lossless frames with the given switches added and returns them decoded. A
    // failed run is reported but does not end the test, so callers check the frame count before
    // indexing.
    const auto record = [&](const char* name, std::vector<std::string> more) {
        std::vector<std::string> args = {wave, pathOf(name)};
        args.insert(args.end(), size.begin(), size.end());
        args.insert(args.end(), more.begin(), more.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return decodeVideoFrames(pathOf(name));
    };
    // Draws a still of the same plot at a fixed t and the same size, so that its bytes can be
    // compared with a video frame one by one.
    const auto picture = [&](const char* name, const char* t) {
        EXPECT_EQ(runCli({"png", wave, pathOf(name), "--size", "64x48", "--t", t}).exitCode, 0);
        return decodeVideoFrames(pathOf(name))[0];
    };
    const std::vector<std::vector<uint8_t>> swept = record("sweep.mkv", {"--sweep"});
    ASSERT_EQ(swept.size(), 10u);
    for (std::size_t i = 1; i < swept.size(); ++i)
        EXPECT_GT(distance(swept[i], swept[i - 1]), 0) << "frame " << i + 1 << " is the one before";
    const std::vector<uint8_t> start = picture("start.png", "0");
    const std::vector<uint8_t> end = picture("end.png", "6.28319");
    // Half of 6.28319, the farthest point in t from both ends of the sweep, which makes it the
    // yardstick for the comparisons below.
    const std::vector<uint8_t> middle = picture("middle.png", "3.14159");
    // The first frame must be more than four times nearer to the still at the start than to the
    // one halfway; the last frame is held to the same for the end. A sweep that ran backwards or
    // stood still halfway would be told apart by its frame order or by these distances.
    EXPECT_LT(distance(swept[0], start) * 4, distance(swept[0], middle));
    EXPECT_LT(distance(swept[9], end) * 4, distance(swept[9], middle));

    // With both switches, the first frame has the same t as swept[0] but a camera one step along
    // the orbit. Their distance is therefore the effect of the camera alone.
    const std::vector<std::vector<uint8_t>> turning = record("orbit.mkv", {"--sweep", "--orbit"});
    ASSERT_EQ(turning.size(), 10u);
    // One orbit ends at the file's camera, where the sweep ends too.
    EXPECT_LT(distance(turning[9], end) * 4, distance(turning[0], swept[0]));

    // The torus has no t, so the command must refuse before it creates the output file.
    const CliRun refused = run({m_torus, pathOf("none.mkv"), "--sweep"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
              "zrt-cli video: --sweep: the plot defines no parameter t (no t= line)\n");
    EXPECT_FALSE(fs::exists(pathOf("none.mkv")));
}

// --sweep=P runs a named parameter over its range as --sweep runs t, "--sweep" before FILE still
// sweeps t, and a sweep refuses a name the plot lacks and a value that --t or --set fixes.
TEST_F(VideoCliTest, SweepOfANamedParameterRunsItFromItsStartToItsEnd) {
    const std::string shape =
        std::string(ZRT_SOURCE_DIR) + "/examples/classic/superellipsoid-exponents.zrt";
    const std::string wave = std::string(ZRT_SOURCE_DIR) + "/examples/travelling-wave.zrt";
    const std::vector<std::string> size = {"--size", "64x48", "--frames", "5", "--codec", "ffv1"};
    const auto record = [&](std::vector<std::string> args, const char* name) {
        args.push_back(pathOf(name));
        args.insert(args.end(), size.begin(), size.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return decodeVideoFrames(pathOf(name));
    };
    const auto picture = [&](const char* name, const char* set) {
        EXPECT_EQ(runCli({"png", shape, pathOf(name), "--size", "64x48", "--set", set}).exitCode,
                  0);
        return decodeVideoFrames(pathOf(name))[0];
    };
    const std::vector<std::vector<uint8_t>> swept = record({"--sweep=e", shape}, "e.mkv");
    ASSERT_EQ(swept.size(), 5u);
    const std::vector<uint8_t> start = picture("start.png", "e=0.1");
    const std::vector<uint8_t> end = picture("end.png", "e=3");
    EXPECT_LT(distance(swept[0], start) * 4, distance(swept[0], end));
    EXPECT_LT(distance(swept[4], end) * 4, distance(swept[4], start));
    // Another parameter stays at the file's value, as t does.
    EXPECT_GT(distance(record({shape, "--sweep=n"}, "n.mkv")[0], swept[0]), 0);
    EXPECT_EQ(record({"--sweep", wave}, "t.mkv"), record({wave, "--sweep=t"}, "t2.mkv"));

    const struct {
        std::vector<std::string> args;
        std::string err;
    } refusals[] = {
        {{shape, pathOf("none.mkv"), "--sweep=q"},
         "zrt-cli video: --sweep=q: パラメータqは定義されていません（param=qの行がありません）\n"},
        {{"--lang", "en", "video", shape, pathOf("none.mkv"), "--sweep=q"},
         "zrt-cli video: --sweep=q: the plot defines no parameter q (no param=q line)\n"},
        {{shape, pathOf("none.mkv"), "--sweep=e", "--set", "e=1"},
         "zrt-cli video: --sweep=e runs e over its range; --set gives it one value\n"},
        {{wave, pathOf("none.mkv"), "--sweep", "--t", "1"},
         "zrt-cli video: --sweep=t runs t over its range; --t gives it one value\n"},
        {{shape, pathOf("none.mkv"), "--sweep=uv"},
         "zrt-cli video: --sweep wants t or a named parameter's letter, not \"uv\"\n"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.args.back());
        const CliRun r = refusal.args[0] == "--lang" ? runCli(refusal.args) : run(refusal.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find("usage:")), refusal.err);
        EXPECT_FALSE(fs::exists(pathOf("none.mkv")));
    }
}

// On a terminal the count of frames written stands on one line, each count over the one before.
TEST_F(VideoCliTest, ProgressLineOnATerminal) {
    // script runs the command on a pseudo-terminal, which a plain pipe would not be. The order of
    // the redirections matters: stderr is first sent to the terminal, then stdout alone is
    // dropped. With -e, script returns the command's own exit status, which pclose then reports.
    const std::string command = std::string("script -qec \"") + ZRT_CLI_PATH + " video " + m_torus +
                                " " + pathOf("t.gif") +
                                " --size 16x16 --frames 3 2>&1 >/dev/null\" /dev/null </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string terminal;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) terminal += buffer;
    // Closing comes after reading to the end, since a pipe closed early could stop the command
    // while it still writes.
    EXPECT_EQ(pclose(pipe), 0);
    // The terminal turns the line end into CR LF.
    EXPECT_EQ(terminal, "\rframe 1/3\rframe 2/3\rframe 3/3\r\n");
    // The progress text alone would not show that the frames reached the file, so they are counted
    // there too.
    EXPECT_EQ(probeVideo(pathOf("t.gif")).frames, 3);
}

TEST_F(VideoCliTest, Refusals) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;  // a part of stderr
    };
    const std::string out = pathOf("x.mp4");
    const Case cases[] = {
        {"missing encoder",
         {m_torus, pathOf("x.webm"), "--codec", "libx264"},
         "zrt-cli video: no encoder \"libx264\" for WebM in this FFmpeg; it has: "},
        {"odd size for H.264",
         {m_torus, out, "--size", "33x24"},
         "zrt-cli video: libx264 writes half as many colour samples as pixels, so its MP4 frames "
         "need an even width and height\n"},
        {"unknown extension", {m_torus, pathOf("x.mov")}, "ends in none of mp4, mkv, webm"},
        {"settings file missing", {pathOf("none.zrt"), out}, "File Cannot be opened!"},
        {"output folder missing",
         {m_torus, pathOf("no/x.gif"), "--size", "8x8", "--frames", "1"},
         "zrt-cli video: " + pathOf("no/x.gif") +
             ": FFmpeg could not write the file: No such file or directory\n"},
        {"no frames", {m_torus, out, "--frames", "0"}, "--frames wants 1 to 1000000, not \"0\""},
        {"rate of zero",
         {m_torus, out, "--fps", "0"},
         "--fps wants a rate from 1/600 to 1000 (30, 29.97, 30000/1001), not \"0\""},
        {"turn not a number",
         {m_torus, out, "--turn", "once"},
         "--turn wants -36000 to 36000 degrees, not \"once\""},
        {"turn too far",
         {m_torus, out, "--turn", "1e9"},
         "--turn wants -36000 to 36000 degrees, not \"1e9\""},
        {"quality above 100",
         {m_torus, out, "--quality", "101"},
         "--quality wants 0 to 100, not \"101\""},
        {"bad size", {m_torus, out, "--size", "640"}, "--size wants WxH in pixels, each 1 to 32768, not \"640\""},
        {"unknown option", {m_torus, out, "--loop"}, "unexpected argument \"--loop\""},
        {"one argument", {m_torus}, "usage: zrt-cli video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(pathOf("x.webm")));
}

TEST_F(VideoCliTest, HelpNamesTheContainersAndTheirEncoders) {
    // Help that was asked for is a success and goes to stdout, whereas the usage text after too
    // few arguments goes to stderr with exit code 2.
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The lines are matched with their column spacing and line end, so a change to the layout of
    // the table fails here as well as a changed default encoder.
    for (const char* line :
         {"  .mp4   MP4       default libx264\n", "  .webm  WebM      default libvpx-vp9\n",
          "  .avi   AVI       default ffv1\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("right steps of 2.998 degrees"), std::string::npos) << r.out;
}

}  // namespace
