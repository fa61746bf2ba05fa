/*
 * Checks how a plot is written to and read from its text form. The first 27 lines are found by
 * position, the lines after them by key; further tests cover replacing files on disk, the process
 * locale and the command line. Most tests take the default lines, change or append a few, read
 * them through a file in a temporary directory, and compare single fields or the whole model
 * written out again. Reading into a model filled with other values shows whether a field was
 * really set, and the recorded prompts show which message the user got.
 */
#include "io/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/number_texts.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Tests index into these 27 lines from 0, so file line n is entry n - 1: the scale is entry 4, the
// four flags are entries 22 to 25 and the end mark is entry 26. Inserting a line here shifts all
// those numbers.
const char* const kDefaultsText =
    "ZRT_DOC-version 1.0\n"
    "xrange:-1~1\n"
    "yrange:-1~1\n"
    "zrange:-1~1\n"
    "scale:1\n"
    "camera:(2,-4,4)\n"
    "x1=\n"
    "y1=\n"
    "z1=\n"
    "u=0,1/10\n"
    "v=0,1/10\n"
    "red=1\n"
    "green=0\n"
    "blue=0\n"
    "x2=\n"
    "y2=\n"
    "z2=\n"
    "u=0,1/10\n"
    "v=0,1/10\n"
    "red=1\n"
    "green=0\n"
    "blue=0\n"
    "draw=0\n"
    "wire=0\n"
    "autocolor1=0\n"
    "autocolor2=0\n"
    "EOF......\n";

std::unique_ptr<PlotModel> freshModel() {
    return std::make_unique<PlotModel>();
}

// Serves as a comparison of whole models, but it sees just what the writer puts out: the near and
// far planes, for instance, are not in it, and numbers that agree to six digits look equal.
std::string settingsOf(const PlotModel& model) {
    std::ostringstream out;
    EXPECT_TRUE(writeSettings(out, model));
    return out.str();
}

// A line end at the very end of the text adds no empty line, and a CR stays part of its line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ends the last line too, so joining the split default lines gives back exactly the same text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A model in which every stored number and flag differs from its default and its fallback, so
// that a reader that keeps an old value instead of taking a fallback shows.
std::unique_ptr<PlotModel> primedModel() {
    // Within the box, the camera and one graph no two numbers are alike, so a value stored in the
    // wrong field shows as well. Both graphs get the same numbers, and the fields of the extension
    // lines stay at their defaults.
    auto model = freshModel();
    model->box.xMin = 71, model->box.xMax = 72, model->box.yMin = 73, model->box.yMax = 74;
    model->box.zMin = 75, model->box.zMax = 76, model->camera.scale = 77;
    model->camera.eye[0] = 78, model->camera.eye[1] = 79, model->camera.eye[2] = 80;
    for (int g = 0; g < 2; ++g) {
        model->graphs[g].uMin = 81, model->graphs[g].uMax = 82, model->graphs[g].uDivisions = 83;
        model->graphs[g].vMin = 84, model->graphs[g].vMax = 85, model->graphs[g].vDivisions = 86;
        model->graphs[g].autoColor = 87;
        for (int part = 0; part < kGraphParts; ++part)
            std::strcpy(model->graphs[g].text(part), "old");
    }
    model->graphs[1].show = 88, model->wireframe = 89;
    return model;
}

// GoogleTest builds a new fixture for each test, so each has its own directory and an empty list
// of messages.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X in place, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "zrt-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code keeps a failed clean-up from throwing out of the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Replaces a file of that name. Binary mode and std::string keep CR and NUL bytes as given,
    // and the temporary stream is closed at the end of its statement, so the bytes are in the file
    // before the path is returned.
    std::string put(const std::string& name, const std::string& content) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A file that cannot be opened gives an empty string, so a comparison with expected content
    // fails and does not throw.
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Sorted, since a directory is listed in no particular order. Entries of subdirectories are
    // not included.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads content as a settings file into model; the messages land in prompts.
    // saved written by Save As to a file of that name and read back: every line read, and the
    // file what the plot read writes.
    std::unique_ptr<PlotModel> savedAndOpened(const PlotModel& saved, const char* name) {
        const std::string path = (dir / name).string();
        // Uses EXPECT throughout, because ASSERT returns without a value and cannot stand in a
        // function that returns one. A failed save therefore still goes on to the read and fails
        // there too.
        EXPECT_TRUE(saveSettingsFile(path, saved, prompts));
        auto read = freshModel();
        std::vector<UnreadLine> unread;
        EXPECT_EQ(
            readSettingsFile(*read, path.c_str(), prompts, SettingsSource::RegularFile, unread),
            ReadResult::Read);
        EXPECT_TRUE(unread.empty());
        EXPECT_EQ(contentOf(path), settingsOf(*read));
        return read;
    }

    // The name is the same for each call, so a second read in one test replaces the file of the
    // first. Refusals land in prompts, which a loop over cases has to clear by itself.
    ReadResult readText(PlotModel& model, const std::string& content) {
        return readSettingsFile(model, put("in.zrt", content).c_str(), prompts);
    }
    // Reads the default lines and after them the lines after (from line 28 on) into model, the
    // lines not read into unread.
    ReadResult readAfterEndMark(PlotModel& model, const std::vector<std::string>& after,
                                std::vector<UnreadLine>& unread) {
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), after.begin(), after.end());
        return readSettingsFile(model, put("in.zrt", joinLines(lines)).c_str(), prompts,
                                SettingsSource::RegularFile, unread);
    }

    fs::path dir;
    RecordingPrompts prompts;
};

// ---- writing

TEST(SettingsWrite, DefaultsGiveTheTwentySevenLines) {
    auto model = freshModel();
    EXPECT_EQ(settingsOf(*model), kDefaultsText);
}

// Numbers keep six significant digits and change to an exponent where %g does: 1234567 becomes
// 1.23457e+06, 0.0001 stays as it is and 0.00001 becomes 1e-05. The sign of a negative zero is
// kept, and the product that overflows is written as inf.
TEST(SettingsWrite, NumbersAsPercentLg) {
    struct Case {
        double value;
        const char* line;
    } cases[] = {
        {10, "scale:10"},
        {-1, "scale:-1"},
        {1.5, "scale:1.5"},
        {123456, "scale:123456"},
        {1234567, "scale:1.23457e+06"},
        {0.0001, "scale:0.0001"},
        {0.00001, "scale:1e-05"},
        {1.0000004, "scale:1"},
        {-0.0, "scale:-0"},
        {1e300 * 1e300, "scale:inf"},
    };
    for (const Case& c : cases) {
        auto model = freshModel();
        model->camera.scale = c.value;
        EXPECT_EQ(splitLines(settingsOf(*model))[4], c.line);
    }
}

// Flags are numbers and not folded to 0 or 1. The smallest value is spelt as a difference because
// 2147483648 does not fit an int, so its negation would not be an int either.
TEST(SettingsWrite, FlagsAsTheValuesStored) {
    const std::pair<Flag, const char*> cases[] = {
        {0, "0"}, {1, "1"}, {2, "2"}, {-7, "-7"}, {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        auto model = freshModel();
        model->graphs[1].show = value;
        model->wireframe = value;
        model->graphs[0].autoColor = value;
        model->graphs[1].autoColor = value;
        const auto lines = splitLines(settingsOf(*model));
        EXPECT_EQ(lines[22], std::string("draw=") + text);
        EXPECT_EQ(lines[23], std::string("wire=") + text);
        EXPECT_EQ(lines[24], std::string("autocolor1=") + text);
        EXPECT_EQ(lines[25], std::string("autocolor2=") + text);
    }
}

// Takes the first bytes offered and then refuses, as a full disk does.
class ShortStreamBuf : public std::streambuf {
  public:
    explicit ShortStreamBuf(std::size_t room) : m_room(room) {}

  protected:
    // No buffer is ever set, so the characters written to the stream arrive here one by one.
    // Returning the end-of-file value tells the stream that the write failed, which is what
    // writeSettings has to notice.
    int_type overflow(int_type c) override {
        if (m_room == 0 || traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::eof();
        // One byte of room is used up per accepted character.
        --m_room;
        return c;
    }

  private:
    std::size_t m_room;
};

// Room for nothing, for a part, and for all but the last byte: the last case shows that a failure
// on the final line end is noticed too. Exactly enough room then succeeds, so the writer puts out
// no byte more than the text.
TEST(SettingsWrite, StreamThatRefusesBytesIsAFailure) {
    auto model = freshModel();
    for (std::size_t room : {std::size_t{0}, std::size_t{100}, std::strlen(kDefaultsText) - 1}) {
        ShortStreamBuf buffer(room);
        std::ostream out(&buffer);
        EXPECT_FALSE(writeSettings(out, *model)) << "room " << room;
    }
    ShortStreamBuf enough(std::strlen(kDefaultsText));
    std::ostream out(&enough);
    EXPECT_TRUE(writeSettings(out, *model));
}

// ---- round trip

TEST_F(SettingsFileTest, SaveThenOpenRestoresEveryField) {
    // The numbers have at most six significant digits, which is what the file keeps, so they can
    // be compared for exact equality after the round trip. The texts fill their buffers to the
    // last byte.
    auto saved = freshModel();
    saved->box.xMin = -2.5, saved->box.xMax = 3.25, saved->box.yMin = -0.001,
    saved->box.yMax = 123456;
    saved->box.zMin = -1e-7, saved->box.zMax = 6.02e23, saved->camera.scale = 0.75;
    saved->camera.eye[0] = 1.23456, saved->camera.eye[1] = -654321, saved->camera.eye[2] = 0.5;
    const std::string utf8 = "あ=u ";  // several bytes per character, a "=" and a blank
    for (int g = 0; g < 2; ++g) {
        for (int part = 0; part < kGraphParts; ++part) {
            // Pairs are added until the length reaches capacity - 1 and the resize cuts what is
            // over. With a capacity of 200 the text starts at 10 bytes, grows in twos to 200 and
            // is cut to 199, which leaves one byte for the terminating NUL.
            std::string text = " " + utf8 + std::to_string(g) + std::to_string(part) + " ";
            while (text.size() < Graph::textCapacity(part) - 1) text += "+u";
            text.resize(Graph::textCapacity(part) - 1, 'v');
            std::strcpy(saved->graphs[g].text(part), text.c_str());
        }
        saved->graphs[g].uMin = -3.14159 - g, saved->graphs[g].uMax = 6.28318,
        saved->graphs[g].uDivisions = 40 + g;
        saved->graphs[g].vMin = 1e-5, saved->graphs[g].vMax = 99999.9,
        saved->graphs[g].vDivisions = 7.5;
        saved->graphs[g].autoColor = g;
    }
    saved->graphs[1].show = true, saved->wireframe = true;
    const std::string path = (dir / "saved.zrt").string();
    ASSERT_TRUE(saveSettingsFile(path, *saved, prompts));

    auto read = freshModel();
    ASSERT_EQ(readSettingsFile(*read, path.c_str(), prompts), ReadResult::Read);
    EXPECT_TRUE(prompts.messages.empty());
    const double expected[] = {-2.5,    3.25, -0.001,  123456,  -1e-7,
                               6.02e23, 0.75, 1.23456, -654321, 0.5};
    const double actual[] = {read->box.xMin,     read->box.xMax,      read->box.yMin,
                             read->box.yMax,     read->box.zMin,      read->box.zMax,
                             read->camera.scale, read->camera.eye[0], read->camera.eye[1],
                             read->camera.eye[2]};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(actual[i], expected[i]) << "number " << i;
    for (int g = 0; g < 2; ++g) {
        for (int part = 0; part < kGraphParts; ++part)
            EXPECT_STREQ(read->graphs[g].text(part), saved->graphs[g].text(part))
                << g << "/" << part;
        EXPECT_EQ(read->graphs[g].uMin, saved->graphs[g].uMin);
        EXPECT_EQ(read->graphs[g].uMax, saved->graphs[g].uMax);
        EXPECT_EQ(read->graphs[g].uDivisions, saved->graphs[g].uDivisions);
        EXPECT_EQ(read->graphs[g].vMin, saved->graphs[g].vMin);
        EXPECT_EQ(read->graphs[g].vMax, saved->graphs[g].vMax);
        EXPECT_EQ(read->graphs[g].vDivisions, saved->graphs[g].vDivisions);
        EXPECT_EQ(read->graphs[g].autoColor, saved->graphs[g].autoColor);
    }
    EXPECT_TRUE(read->graphs[1].show);
    EXPECT_TRUE(read->wireframe);
    // Writing the plot that was read gives the same bytes, so opening and saving again does not
    // change a file.
    EXPECT_EQ(contentOf(path), settingsOf(*read));
}

// The loss happens in writing: 1.2345678 goes into the file as 1.23457, -9876543.21 as
// -9.87654e+06 and 10.0000001 as 10. These rounded numbers are then read back exactly.
TEST_F(SettingsFileTest, NumbersComeBackRoundedToSixDigits) {
    auto saved = freshModel();
    saved->camera.eye[0] = 1.2345678;
    saved->camera.eye[1] = -9876543.21;
    saved->graphs[0].uDivisions = 10.0000001;
    auto read = freshModel();
    ASSERT_EQ(readText(*read, settingsOf(*saved)), ReadResult::Read);
    EXPECT_EQ(read->camera.eye[0], 1.23457);
    EXPECT_EQ(read->camera.eye[1], -9.87654e6);
    EXPECT_EQ(read->graphs[0].uDivisions, 10);
}

// The clip planes, field of view and aspect have no line in the file. The reader fills the model
// it is given, so it must leave them as they are and not reset the camera as a whole.
TEST_F(SettingsFileTest, ReadLeavesWhatTheFileDoesNotStore) {
    auto model = freshModel();
    model->camera.zNear = 0.5, model->camera.zFar = 50, model->camera.fovY = 45,
    model->camera.aspect = 1.75;
    ASSERT_EQ(readText(*model, kDefaultsText), ReadResult::Read);
    EXPECT_EQ(model->camera.zNear, 0.5);
    EXPECT_EQ(model->camera.zFar, 50);
    EXPECT_EQ(model->camera.fovY, 45);
    EXPECT_EQ(model->camera.aspect, 1.75);
}

// ---- the first line

TEST_F(SettingsFileTest, MagicLine) {
    // The line must start with the exact key, with no blank before it and in the same case, and a
    // number must follow. Blanks before the number are optional, its value does not matter, and
    // what comes after it is ignored.
    struct Case {
        const char* line;
        bool accepted;
    } cases[] = {
        {"ZRT_DOC-version 1.0", true},
        {"ZRT_DOC-version 2.5", true},
        {"ZRT_DOC-version1", true},
        {"ZRT_DOC-version   -3e2 tail", true},
        {"ZRT_DOC-version 1.0\r", true},
        {"ZRT_DOC-version", false},
        {"ZRT_DOC-version x", false},
        {" ZRT_DOC-version 1.0", false},
        {"zrt_doc-version 1.0", false},
        {"ZRT_DOC version 1.0", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines[0] = c.line;
        auto model = primedModel();
        prompts.messages.clear();
        const ReadResult result = readText(*model, joinLines(lines));
        if (c.accepted) {
            EXPECT_EQ(result, ReadResult::Read);
            EXPECT_TRUE(prompts.messages.empty());
            // Also shows that the version read is not kept: a file marked 2.5 is written back as
            // 1.0.
            EXPECT_EQ(settingsOf(*model), kDefaultsText);
        } else {
            EXPECT_EQ(result, ReadResult::NotZrt);
            EXPECT_EQ(prompts.messages, std::vector<std::string>{"not ZRT file format..."});
            // Compared with a second primed model, since a refused file must leave all fields as
            // they were.
            EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
        }
    }
}

// A missing first line is a matter of format, so the message differs from the one for a file that
// cannot be opened.
TEST_F(SettingsFileTest, EmptyFileIsNotASettingsFile) {
    auto model = primedModel();
    EXPECT_EQ(readText(*model, ""), ReadResult::NotZrt);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"not ZRT file format..."});
    EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
}

// Also what is not a regular file: a pipe without a writer and a device are refused at once,
// never waited on (the alarm ends a test that would wait for ever).
TEST_F(SettingsFileTest, FileThatCannotBeReadChangesNothing) {
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does so here.
    const std::string pipe = (dir / "pipe.zrt").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The signal's default action ends the whole process, so a hang shows as a broken run after 20
    // seconds.
    alarm(20);
    for (const std::string& path :
         {(dir / "missing.zrt").string(), dir.string(), pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        auto model = primedModel();
        prompts.messages.clear();
        prompts.captions.clear();
        EXPECT_EQ(readSettingsFile(*model, path.c_str(), prompts), ReadResult::CannotOpen);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        EXPECT_EQ(prompts.captions, std::vector<std::string>{"ZRT"});
        EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
    }
    // Takes the pending alarm back, or it would end whichever test is running 20 seconds later.
    alarm(0);
}

// ---- numeric lines

enum class Field { XRange, Scale, Camera, U1, V2, Draw, Wire, AutoColor2 };

// Turns the fields of one line into doubles, so a single table can hold cases of one, two or three
// values. Flags fit without loss, down to -2147483648.
std::vector<double> fieldValues(const PlotModel& m, Field field) {
    switch (field) {
        case Field::XRange: return {m.box.xMin, m.box.xMax};
        case Field::Scale: return {m.camera.scale};
        case Field::Camera: return {m.camera.eye[0], m.camera.eye[1], m.camera.eye[2]};
        case Field::U1: return {m.graphs[0].uMin, m.graphs[0].uMax, m.graphs[0].uDivisions};
        case Field::V2: return {m.graphs[1].vMin, m.graphs[1].vMax, m.graphs[1].vDivisions};
        case Field::Draw: return {double(m.graphs[1].show)};
        case Field::Wire: return {double(m.wireframe)};
        case Field::AutoColor2: return {double(m.graphs[1].autoColor)};
    }
    return {};
}

// A line is read by its position but must also carry its own key. If a part does not read, the
// whole line takes its fallback: "xrange:0~" gives -1 and 1, not 0 and 1. The fallback need not be
// the default: a broken camera line gives (4,2,4), while a new plot has (2,-4,4).
TEST_F(SettingsFileTest, NumericLinesAndTheirFallbacks) {
    // Blanks may stand before a number but not before a separator, so "3~ -4e1" reads and "3 ~4"
    // does not. Text after the last number is ignored, and with it the camera's closing bracket.
    // Flags drop their fraction, 1.9 giving 1, and stop at the ends of 32 bits, so 2147483648
    // gives 2147483647.
    struct Case {
        // Counted from 1 as in the file; the index into the lines is one less.
        int line;
        const char* text;
        Field field;
        std::vector<double> values;
    } cases[] = {
        {2, "xrange:0.5~2", Field::XRange, {0.5, 2}},
        {2, "xrange: 3~ -4e1", Field::XRange, {3, -40}},
        {2, "xrange:0~", Field::XRange, {-1, 1}},
        {2, "xrange:3 ~4", Field::XRange, {-1, 1}},
        {2, "yrange:3~4", Field::XRange, {-1, 1}},
        {5, "scale: 2.5", Field::Scale, {2.5}},
        {5, "scale:2.5\r", Field::Scale, {2.5}},
        {5, "scale:3xyz", Field::Scale, {3}},
        {5, "scale :2.5", Field::Scale, {1}},
        {5, "scale:abc", Field::Scale, {1}},
        {5, " scale:2", Field::Scale, {1}},
        {6, "camera:(1,2,3)", Field::Camera, {1, 2, 3}},
        {6, "camera:(1,2,3", Field::Camera, {1, 2, 3}},
        {6, "camera:( 1, -2, 3.5]", Field::Camera, {1, -2, 3.5}},
        {6, "camera:(1,2)", Field::Camera, {4, 2, 4}},
        {6, "camera:(1 ,2,3)", Field::Camera, {4, 2, 4}},
        {6, "camera:1,2,3", Field::Camera, {4, 2, 4}},
        {10, "u=-1,1/20", Field::U1, {-1, 1, 20}},
        {10, "u=1,2/3.7", Field::U1, {1, 2, 3.7}},
        {10, "u=-1,1", Field::U1, {0, 1, 10}},
        {10, "u=-1;1/20", Field::U1, {0, 1, 10}},
        {19, "v=2,3/4", Field::V2, {2, 3, 4}},
        {19, "u=2,3/4", Field::V2, {0, 1, 10}},
        {2, "xrange:0x10~inf", Field::XRange, {16, HUGE_VAL}},
        {5, "scale:-infinity", Field::Scale, {-HUGE_VAL}},
        {5, "scale:0x1p-2", Field::Scale, {0.25}},
        {5, "scale:0x", Field::Scale, {1}},
        {6, "camera:(1e,2e+,3)", Field::Camera, {1, 2, 3}},
        {23, "draw=2", Field::Draw, {2}},
        {23, "draw=-1", Field::Draw, {-1}},
        {23, "draw=0", Field::Draw, {0}},
        {23, "draw= 1", Field::Draw, {1}},
        {23, "draw=1.9", Field::Draw, {1}},
        {23, "draw=x", Field::Draw, {0}},
        {23, "draw=2147483648", Field::Draw, {2147483647}},
        {23, "draw=99999999999", Field::Draw, {2147483647}},
        {23, "draw=-99999999999", Field::Draw, {-2147483648.0}},
        {24, "wire=1", Field::Wire, {1}},
        {24, "wire:1", Field::Wire, {0}},
        {26, "autocolor2=1", Field::AutoColor2, {1}},
        {26, "autocolor1=1", Field::AutoColor2, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines[c.line - 1] = c.text;
        // Primed, so that a line which is skipped leaves 71 to 89 behind and not a value that
        // looks like a fallback.
        auto model = primedModel();
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_EQ(fieldValues(*model, c.field), c.values);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// The scale line reads its number as every reader of numbers does.
TEST_F(SettingsFileTest, NumbersReadAsTheSharedTableSays) {
    for (const test::NumberText& c : test::numberTexts()) {
        if (std::strchr(c.text, '\n')) continue;  // a line cannot hold its own end
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines[4] = std::string("scale:") + c.text;
        auto model = primedModel();
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        // A text without a number must give the scale's fallback of 1, not the 77 the primed model
        // holds.
        EXPECT_TRUE(test::sameNumber(model->camera.scale, c.found ? c.value : 1));
    }
}

// A flag reads as the number the file holds, held to 32 bits, and is written back as read.
TEST_F(SettingsFileTest, FlagsKeepTheirValuesFromReadingToWriting) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"1", "1"},
        {"2", "2"},
        {"-7", "-7"},
        {"2147483647", "2147483647"},
        {"2147483648", "2147483647"},
        {"99999999999", "2147483647"},
        {"-99999999999", "-2147483648"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        // Keeps the key up to and including the equals sign and puts the case's text after it, for
        // the four flag lines at once.
        for (int i = 22; i < 26; ++i) lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + text;
        auto model = freshModel();
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        const auto back = splitLines(settingsOf(*model));
        for (int i = 22; i < 26; ++i)
            EXPECT_EQ(back[i], lines[i].substr(0, lines[i].find('=') + 1) + written);
    }
}

// ---- text lines

TEST_F(SettingsFileTest, TextLines) {
    struct Case {
        int line;
        const char* text;
        int graph;
        int part;
        const char* value;
    } cases[] = {
        {8, "y1=  u + v  ", 0, kPartY, "  u + v  "},
        {7, "x1=a=b", 0, kPartX, "a=b"},
        {7, "key=u*v", 0, kPartX, "u*v"},
        {7, "=u", 0, kPartX, "u"},
        {7, "x1", 0, kPartX, ""},
        {7, "", 0, kPartX, ""},
        {7, "x1=u\r+v\r", 0, kPartX, "u+v"},
        {9, "z1=SIN(u)", 0, kPartZ, "SIN(u)"},
        {12, "red=u", 0, kPartRed, "u"},
        {14, "blue=", 0, kPartBlue, ""},
        {15, "x2=COS(v)", 1, kPartX, "COS(v)"},
        {20, "red=v ", 1, kPartRed, "v "},
        {22, "blue=1-u", 1, kPartBlue, "1-u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines[c.line - 1] = c.text;
        auto model = primedModel();
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_STREQ(model->graphs[c.graph].text(c.part), c.value);
    }
}

// The capacity counts the terminating NUL. With 4, "a" and a character of three bytes would need
// 5, so the character is left out whole; with 5 it fits. CR goes before the length is counted.
// Bytes that form no valid character are cut at the byte, and an incomplete one at the very end
// stays when nothing had to be cut.
TEST(SettingsText, ValueIsCutToItsBufferOnACharacterBoundary) {
    struct Case {
        const char* line;
        std::size_t capacity;
        const char* value;
    } cases[] = {
        {"k=abcdef", 4, "abc"},
        {"k=abc\r\n", 4, "abc"},
        {"k=abc", 1, ""},
        {"k=ab\xC3\xA9", 4, "ab"},
        {"k=ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"k=a\xE3\x81\x82", 3, "a"},
        {"k=a\xE3\x81\x82", 4, "a"},
        {"k=a\xE3\x81\x82", 5, "a\xE3\x81\x82"},
        {"k=\xE3\x81\x82\xE3\x81\x84", 6, "\xE3\x81\x82"},
        {"k=\xE9\xE9\xE9", 3, "\xE9\xE9"},
        {"k=\x81\x81\x81\x81\x81\x81", 3, "\x81\x81"},
        {"k=a\xE3\x81\r\x82", 4, "a"},
        {"k=ab\xC3\r\n", 4, "ab\xC3"},
    };
    for (const Case& c : cases) {
        // Filled with a marker byte. The largest capacity in the table is 6, so the byte just past
        // it lies inside these 16 and shows whether the function wrote too far.
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        readTextValue(c.line, buffer, c.capacity);
        EXPECT_STREQ(buffer, c.value) << c.line << " into " << c.capacity;
        EXPECT_EQ(buffer[c.capacity], '#') << "wrote past the buffer";
    }
}

// What does not fit is dropped and does not run over into the next line: after 200000 characters
// for X, cut to 999, Y still reads "v". Colour texts have the smaller buffer and keep 199.
TEST_F(SettingsFileTest, LongTextLinesFillTheirBuffers) {
    std::vector<std::string> lines = splitLines(kDefaultsText);
    lines[6] = "x1=" + std::string(200000, 'u');
    lines[7] = "y1=v";
    lines[11] = "red=" + std::string(500, 'w');
    auto model = freshModel();
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_EQ(std::string(model->graphs[0].xText), std::string(999, 'u'));
    EXPECT_STREQ(model->graphs[0].yText, "v");
    EXPECT_EQ(std::string(model->graphs[0].redText), std::string(199, 'w'));
    EXPECT_STREQ(model->graphs[0].greenText, "0");
}

// ---- damaged files

TEST_F(SettingsFileTest, BlankLineAfterTheScaleShiftsTheRest) {
    auto saved = freshModel();
    saved->camera.eye[0] = 1, saved->camera.eye[1] = 2, saved->camera.eye[2] = 3;
    std::strcpy(saved->graphs[0].xText, "u");
    std::strcpy(saved->graphs[0].yText, "v");
    std::strcpy(saved->graphs[0].zText, "u*v");
    saved->graphs[0].vMin = -2, saved->graphs[0].vMax = 2, saved->graphs[0].vDivisions = 30;
    saved->graphs[0].autoColor = 1;
    std::vector<std::string> lines = splitLines(settingsOf(*saved));
    lines.insert(lines.begin() + 5, "");

    auto model = primedModel();
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_EQ(fieldValues(*model, Field::Camera), (std::vector<double>{4, 2, 4}));
    EXPECT_STREQ(model->graphs[0].xText, "");
    EXPECT_STREQ(model->graphs[0].yText, "u");
    EXPECT_STREQ(model->graphs[0].zText, "v");
    // Here the u line finds "z1=u*v" and falls back to 0,1/10.
    EXPECT_EQ(fieldValues(*model, Field::U1), (std::vector<double>{0, 1, 10}));
    // The v line has moved to the place of red, which takes any text after an equals sign.
    EXPECT_STREQ(model->graphs[0].redText, "-2,2/30");
    EXPECT_EQ(model->graphs[1].show, 0);
    // The last flag line finds "autocolor1=1"; the key is not its own, so the 1 does not count.
    EXPECT_EQ(model->graphs[1].autoColor, 0);
    EXPECT_EQ(model->camera.scale, 1);
}

TEST_F(SettingsFileTest, CrLfFileReadsAsTheLfFile) {
    auto saved = freshModel();
    std::strcpy(saved->graphs[0].xText, "(2+COS(v))*COS(u)");
    std::strcpy(saved->graphs[1].redText, "u ");
    saved->camera.scale = 1.5, saved->graphs[1].vDivisions = 25, saved->wireframe = 1;
    const std::string lf = settingsOf(*saved);
    std::string crlf;
    // Puts a CR before each line end and leaves the other characters alone. The blank at the end
    // of "u " must survive, so the reader may strip the CR but not blanks.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    auto model = primedModel();
    ASSERT_EQ(readText(*model, crlf), ReadResult::Read);
    EXPECT_EQ(settingsOf(*model), lf);
}

// All lines after the first are missing and read as empty: numbers take their fallbacks and texts
// become empty. So the colours end up empty and not at the 1, 0, 0 of a new plot, and the camera
// at (4,2,4).
TEST_F(SettingsFileTest, FileWithOnlyTheMagicLine) {
    auto model = primedModel();
    ASSERT_EQ(readText(*model, "ZRT_DOC-version 1.0"), ReadResult::Read);
    std::vector<std::string> expected = splitLines(kDefaultsText);
    expected[5] = "camera:(4,2,4)";
    // The file line numbers of the twelve text lines; each is cut just after its equals sign.
    for (int line : {7, 8, 9, 12, 13, 14, 15, 16, 17, 20, 21, 22}) {
        expected[line - 1].resize(expected[line - 1].find('=') + 1);
    }
    EXPECT_EQ(settingsOf(*model), joinLines(expected));
}

TEST_F(SettingsFileTest, MissingLinesReadAsEmptyLines) {
    auto saved = primedModel();
    const std::vector<std::string> full = splitLines(settingsOf(*saved));
    // Cuts after an early number line, the camera, a colour in graph 1, and just before and after
    // the last flag.
    for (std::size_t kept : {2u, 6u, 13u, 25u, 26u}) {
        SCOPED_TRACE("lines kept: " + std::to_string(kept));
        std::vector<std::string> cut(full.begin(), full.begin() + kept);
        std::vector<std::string> padded = cut;
        // Fills up with empty strings, so both files should read alike.
        padded.resize(27);
        auto fromCut = freshModel();
        auto fromPadded = freshModel();
        ASSERT_EQ(readText(*fromCut, joinLines(cut)), ReadResult::Read);
        ASSERT_EQ(readText(*fromPadded, joinLines(padded)), ReadResult::Read);
        EXPECT_EQ(settingsOf(*fromCut), settingsOf(*fromPadded));
    }
    // The end mark is not needed: 26 lines hold all values, and the writer adds the mark again.
    auto withoutEndMark = freshModel();
    ASSERT_EQ(readText(*withoutEndMark,
                       joinLines(std::vector<std::string>(full.begin(), full.begin() + 26))),
              ReadResult::Read);
    EXPECT_EQ(settingsOf(*withoutEndMark), joinLines(full));
}

TEST_F(SettingsFileTest, WhatFollowsLineTwentySixIsNotRead) {
    std::vector<std::string> lines = splitLines(kDefaultsText);
    lines[26] = "garbage";
    lines.push_back("x1=u");
    auto model = freshModel();
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_EQ(settingsOf(*model), kDefaultsText);
}

// A line end never comes: every line is bounded, and the first past the bound refuses the file.
TEST_F(SettingsFileTest, LineLongerThanTheBoundRefusesTheFile) {
    // The bound counts the characters before the line end: a line of exactly this length is read,
    // one character more refuses the file.
    const std::size_t limit = kSettingsLineLimit;
    // Pads with blanks, which a number line ignores after its value, so length is the one thing
    // that differs.
    const auto padded = [](std::string line, std::size_t length) {
        line.resize(length, ' ');
        return line;
    };
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    std::vector<std::string> lines = splitLines(kDefaultsText);
    // Works on a copy, so the cases do not add up.
    const auto withLine = [&](std::size_t index, std::string line) {
        std::vector<std::string> changed = lines;
        changed[index] = std::move(line);
        return joinLines(changed);
    };
    const Case cases[] = {
        {"line 2 just under the bound", withLine(1, padded("xrange:-3~3", limit - 1)), true},
        {"line 2 at the bound", withLine(1, padded("xrange:-3~3", limit)), true},
        {"line 2 over the bound", withLine(1, padded("xrange:-3~3", limit + 1)), false},
        {"line 26 over the bound", withLine(25, padded("autocolor2=1", limit + 1)), false},
        {"end mark over the bound, never read", withLine(26, padded("EOF", 3 * limit)), true},
        {"no line end, at the bound", padded("ZRT_DOC-version 1.0", limit), true},
        {"no line end, over the bound", padded("ZRT_DOC-version 1.0", limit + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = primedModel();
        prompts.messages.clear();
        const ReadResult result = readText(*model, c.text);
        if (c.accepted) {
            EXPECT_EQ(result, ReadResult::Read);
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            EXPECT_EQ(result, ReadResult::NotZrt);
            EXPECT_EQ(prompts.messages, std::vector<std::string>{"not ZRT file format..."});
            EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
        }
    }
    // A line at the bound is not just let through; its value is used.
    auto model = freshModel();
    ASSERT_EQ(readText(*model, withLine(1, padded("xrange:-3~3", limit))), ReadResult::Read);
    EXPECT_EQ(fieldValues(*model, Field::XRange), (std::vector<double>{-3, 3}));
}

// A stream that sends a first line and then bytes without end, as a pipe may; counts what it
// has sent.
struct EndlessLine {
    std::string first;
    std::size_t sent = 0;

    // Read function for fopencookie. It fills the buffer each time and never returns 0, so the
    // stream has no end of file, and after the first line there is no line end either.
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto& stream = *static_cast<EndlessLine*>(cookie);
        for (std::size_t i = 0; i < size; ++i, ++stream.sent)
            buffer[i] = stream.sent < stream.first.size() ? stream.first[stream.sent] : 'x';
        return static_cast<ssize_t>(size);
    }
};

// Lets a unique_ptr close the stream when a test leaves early at a failed ASSERT.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

TEST_F(SettingsFileTest, StreamsThatNeverEndALineAreRefused) {
    {
        // The same device is refused as unopenable when a regular file is asked for. Allowed as
        // any file, it opens, and its first line goes on without end until the bound refuses it.
        auto model = primedModel();
        EXPECT_EQ(readSettingsFile(*model, "/dev/zero", prompts, SettingsSource::AnyFile),
                  ReadResult::NotZrt);
        EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
    }
    // Declared before file, so it is destroyed after it: the open stream holds a pointer to this
    // object.
    EndlessLine stream{"ZRT_DOC-version 1.0\n"};
    const std::unique_ptr<std::FILE, FileCloser> file(
        fopencookie(&stream, "rb", {EndlessLine::read, nullptr, nullptr, nullptr}));
    ASSERT_TRUE(file);
    auto model = primedModel();
    EXPECT_EQ(readSettings(file.get(), *model, prompts), ReadResult::NotZrt);
    EXPECT_EQ(settingsOf(*model), settingsOf(*primedModel()));
    // Two messages, one for the device and one for the cookie stream.
    EXPECT_EQ(prompts.messages, std::vector<std::string>(2, "not ZRT file format..."));
    // What the reader takes past the bound is no more than one buffer of the stream.
    EXPECT_LT(stream.sent, stream.first.size() + kSettingsLineLimit + 65536);
}

// ---- extension lines

// The parameter t as the file's extension lines give it: {defined, from, to, steps, value}.
std::vector<double> parameterOf(const PlotModel& m) {
    return {m.t.defined ? 1.0 : 0.0, m.t.from, m.t.to, m.t.steps, m.t.value};
}

// Written when t is defined: first "t=from,to/steps", then its value on a line of its own. Steps
// keep their fraction, as 7.5 shows, and the numbers are rounded to six digits like those above
// the end mark.
TEST(SettingsWrite, ParameterFollowsTheEndMark) {
    struct Case {
        PlotParameter t;
        const char* lines;
    } cases[] = {
        {{true, 0, 1, 10, 0}, "t=0,1/10\ntvalue=0\n"},
        {{true, -0.5, 6.28319, 40, 1.25}, "t=-0.5,6.28319/40\ntvalue=1.25\n"},
        {{true, 1.2345678, 1e-7, 7.5, -2}, "t=1.23457,1e-07/7.5\ntvalue=-2\n"},
        // The range and value a plot without t still holds are not written.
        {{false, -3, 3, 60, 2}, ""},
    };
    for (const Case& c : cases) {
        auto model = freshModel();
        model->t = c.t;
        EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) + c.lines);
    }
}

TEST_F(SettingsFileTest, ExtensionLinesInAnyOrderEachOptional) {
    // The value is applied once the lines are read, so "tvalue" may come before "t". Without a
    // value t starts at the lower end of its range, and a value without a range defines nothing. A
    // range that does not read is passed over, and a later good one still counts; of several good
    // ones the last wins. Keys must match exactly, without blanks and in small letters.
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::vector<double> parameter;
    } cases[] = {
        {"none", {}, {0, 0, 1, 10, 0}},
        {"range and value", {"t=-1,2/30", "tvalue=0.5"}, {1, -1, 2, 30, 0.5}},
        {"value first", {"tvalue=0.5", "t=-1,2/30"}, {1, -1, 2, 30, 0.5}},
        {"range alone starts at from", {"t=-1,2/30"}, {1, -1, 2, 30, -1}},
        {"value alone defines nothing", {"tvalue=0.5"}, {0, 0, 1, 10, 0}},
        {"unknown lines between", {"colour=7", "", "t=2,4/8", "# x", "tvalue=3"}, {1, 2, 4, 8, 3}},
        {"a range short of a number is left", {"t=-1,2", "tvalue=0.5"}, {0, 0, 1, 10, 0}},
        {"a range with blanks before , is left", {"t=-1 ,2/3"}, {0, 0, 1, 10, 0}},
        {"a range after a bad one", {"t=-1,2", "t=5,6/2"}, {1, 5, 6, 2, 5}},
        {"a bad value keeps from", {"t=-1,2/3", "tvalue=x"}, {1, -1, 2, 3, -1}},
        {"the last of two counts", {"t=0,1/2", "tvalue=1", "t=3,4/5", "tvalue=2"}, {1, 3, 4, 5, 2}},
        {"keys are not trimmed", {" t=0,1/2", "T=0,1/2"}, {0, 0, 1, 10, 0}},
        {"blanks before numbers", {"t= 1, 2/ 3", "tvalue= 4"}, {1, 1, 2, 3, 4}},
        {"CR LF", {"t=1,2/3\r", "tvalue=1.5\r"}, {1, 1, 2, 3, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        model->t = {true, 7, 8, 9, 7.5};  // what the file does not define goes
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_EQ(parameterOf(*model), c.parameter);
    }
}

// Extension lines begin after line 27, whatever it holds; a file shorter than that has none.
TEST_F(SettingsFileTest, ExtensionLinesFollowLineTwentySeven) {
    std::vector<std::string> lines = splitLines(kDefaultsText);
    auto model = freshModel();
    // Looks like an extension line but stands in the place of the end mark, so it is not read.
    lines[26] = "t=1,2/3";
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_FALSE(model->t.defined);
    lines.push_back("t=4,5/6");
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_EQ(parameterOf(*model), (std::vector<double>{1, 4, 5, 6, 4}));
    lines.resize(26);
    lines.push_back("t=4,5/6");
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_FALSE(model->t.defined);
}

TEST_F(SettingsFileTest, ParameterComesBackFromSaveAndOpen) {
    auto saved = freshModel();
    saved->t = {true, -3.14159, 2.71828, 120, 0.333333};
    const std::string path = (dir / "t.zrt").string();
    ASSERT_TRUE(saveSettingsFile(path, *saved, prompts));
    auto read = freshModel();
    ASSERT_EQ(readSettingsFile(*read, path.c_str(), prompts), ReadResult::Read);
    // The numbers have at most six significant digits, so they come back equal and not just close.
    EXPECT_EQ(parameterOf(*read), parameterOf(*saved));
    EXPECT_EQ(contentOf(path), settingsOf(*read));
}

// A graph's colour map as a text to compare: name, quantity and, when ranged, the range.
std::string colourMapOf(const Graph& graph) {
    // Numbers appear with six decimals, so an end of -2 reads "-2.000000" in the tables. Ends
    // given by a parameter's letter do not appear here; a test of those looks at the fields.
    const ColourMap& map = graph.colourMap;
    if (!map.isSet()) return "none";
    std::string text = std::string(colourMapText(map.name)) + "," + colourQuantityLetter(map.quantity);
    if (map.ranged) text += "," + std::to_string(map.from) + "," + std::to_string(map.to);
    return text;
}

// Graph 1's line comes before graph 2's, and a graph without a map adds none. A map of t is
// written even while the plot has no t, although the reader would leave such a line out.
TEST(SettingsWrite, ColourMapsFollowTheParameter) {
    struct Case {
        ColourMap first, second;
        const char* lines;
    } cases[] = {
        {{ColourMapName::Viridis, ColourQuantity::Z}, {}, "colormap1=viridis,z\n"},
        {{}, {ColourMapName::Grey, ColourQuantity::U}, "colormap2=grey,u\n"},
        {{ColourMapName::Coolwarm, ColourQuantity::X, true, -1.5, 2.25},
         {ColourMapName::Turbo, ColourQuantity::T, true, 0, 1.2345678},
         "colormap1=coolwarm,x,-1.5,2.25\ncolormap2=turbo,t,0,1.23457\n"},
        // A range a map without one still holds is not written.
        {{ColourMapName::Magma, ColourQuantity::V, false, 3, 4}, {}, "colormap1=magma,v\n"},
    };
    for (const Case& c : cases) {
        auto model = freshModel();
        model->graphs[0].colourMap = c.first;
        model->graphs[1].colourMap = c.second;
        EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) + c.lines);
        // The same maps once more with t defined: the two lines of t come first.
        model->t = {true, 0, 1, 10, 0};
        EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) + "t=0,1/10\ntvalue=0\n" + c.lines);
    }
}

// A line counts whole or not at all: one end, a third number, a blank before the name or an end
// that is not finite leaves the map as an earlier good line set it. Whether a map of t may stand
// is decided after all lines, so "t=" can follow it. Refusing one graph's line does not touch the
// other's.
TEST_F(SettingsFileTest, ColourMapLines) {
    struct Case {
        const char* name;
        std::vector<std::string> after;
        const char* first;
        const char* second;
    } cases[] = {
        {"none", {}, "none", "none"},
        {"both", {"colormap2=plasma,y", "colormap1=cividis,v"}, "cividis,v", "plasma,y"},
        {"with a range", {"colormap1=inferno,t,-2,0.5", "t=0,1/4"}, "inferno,t,-2.000000,0.500000",
         "none"},
        {"among the parameter", {"t=0,1/4", "colormap1=grey,z", "tvalue=1"}, "grey,z", "none"},
        {"CR LF", {"colormap1=turbo,x,1,2\r"}, "turbo,x,1.000000,2.000000", "none"},
        {"the last of two counts", {"colormap1=grey,z", "colormap1=magma,u"}, "magma,u", "none"},
        {"a bad line after a good one is left", {"colormap1=grey,z", "colormap1=gray,z"}, "grey,z",
         "none"},
        {"unknown map", {"colormap1=jet,z"}, "none", "none"},
        {"names are not folded", {"colormap1=Viridis,z"}, "none", "none"},
        {"unknown quantity", {"colormap1=viridis,w"}, "none", "none"},
        {"quantity missing", {"colormap1=viridis", "colormap2=viridis,"}, "none", "none"},
        {"two letters", {"colormap1=viridis,zz"}, "none", "none"},
        {"one end only", {"colormap1=viridis,z,1"}, "none", "none"},
        {"an end not a number", {"colormap1=viridis,z,1,x"}, "none", "none"},
        {"something after the range", {"colormap1=viridis,z,1,2,3"}, "none", "none"},
        {"blank before the name", {"colormap1= viridis,z"}, "none", "none"},
        {"no such graph", {"colormap3=viridis,z"}, "none", "none"},
        {"an end not finite", {"colormap1=viridis,z,1,inf", "colormap2=grey,x,nan,1"}, "none",
         "none"},
        {"an end beyond a number", {"colormap1=viridis,z,-1e999,1"}, "none", "none"},
        {"a map of t without t", {"colormap1=viridis,t", "colormap2=grey,z"}, "none", "grey,z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        // What the file does not define goes.
        model->graphs[0].colourMap = {ColourMapName::Plasma, ColourQuantity::X};
        model->graphs[1].colourMap = {ColourMapName::Plasma, ColourQuantity::X};
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_EQ(colourMapOf(model->graphs[0]), c.first);
        EXPECT_EQ(colourMapOf(model->graphs[1]), c.second);
    }
}

// An end of a map's range may be the letter of a named parameter that a param= line defines,
// before the map's line or after it, and is written back as that letter; a letter the plot does
// not define, or that can name no parameter, leaves the line unread.
TEST_F(SettingsFileTest, ColourMapRangesMayNameParameters) {
    using enum UnreadReason;
    // The check of a letter has to wait until the lines are read, as the second case defines b and
    // a after the map that uses them. The letter t fails even with t defined, because it can name
    // no such parameter.
    struct Case {
        const char* name;
        std::vector<std::string> after;  // the lines from line 28 on
        // Zero means that the end is a plain number.
        char fromName, toName;           // of graph 1's map, read
        std::vector<UnreadLine> unread;
    };
    const Case cases[] = {
        {"the top named", {"param=a,0,2/20,1", "colormap1=viridis,z,-1,a"}, 0, 'a', {}},
        {"both named, defined after", {"colormap1=viridis,z,b,a", "param=a,0,2/20,1",
                                       "param=b,-2,0/20,-1"}, 'b', 'a', {}},
        {"a name the plot lacks", {"param=a,0,2/20,1", "colormap1=viridis,z,0,q"}, 0, 0,
         {{29, BadValue}}},
        {"two letters", {"param=a,0,2/20,1", "colormap1=viridis,z,0,aa"}, 0, 0, {{29, BadValue}}},
        {"t, which names no such parameter", {"t=0,1/4", "colormap1=viridis,z,0,t"}, 0, 0,
         {{29, BadValue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = freshModel();
        std::vector<UnreadLine> unread;
        ASSERT_EQ(readAfterEndMark(*model, c.after, unread), ReadResult::Read);
        EXPECT_EQ(unread, c.unread);
        const ColourMap& map = model->graphs[0].colourMap;
        // The table refuses the map's own line in each failing case, so an unread line and an
        // unset map go together.
        EXPECT_EQ(map.isSet(), c.unread.empty());
        EXPECT_EQ(map.fromName, c.fromName);
        EXPECT_EQ(map.toName, c.toName);
        if (!map.isSet()) continue;
        // Written back with its letters, and read again as it was.
        const std::string written = settingsOf(*model);
        // Rebuilds the line expected in the file. The one good case with a number at the lower end
        // uses -1, and the upper end is a letter in both good cases.
        const std::string expected = std::string("colormap1=viridis,z,") +
                                     (c.fromName ? std::string(1, c.fromName) : "-1") + "," +
                                     c.toName + "\n";
        EXPECT_NE(written.find(expected), std::string::npos) << written;
        auto again = freshModel();
        ASSERT_EQ(readText(*again, written), ReadResult::Read);
        EXPECT_EQ(again->graphs[0].colourMap, map);
    }
}

// Each line after the end mark that is not read is named by its number and why; the plot is
// read without it, and blank lines are none of them.
TEST_F(SettingsFileTest, LinesAfterTheEndMarkThatDoNotReadAreNamed) {
    using enum UnreadReason;
    // Reasons are told apart because the user is to learn what is wrong with which line. A range
    // end of inf is a number, so it gets its own reason and not BadValue.
    struct Case {
        const char* name;
        std::vector<std::string> after;  // the lines from line 28 on
        std::vector<UnreadLine> unread;
    };
    // The case with a NUL gives its length of 9, seven characters, the NUL and one more, because a
    // plain literal would end at the NUL and look like a good line.
    const Case cases[] = {
        {"all read", {"t=0,1/4", "tvalue=0.5", "colormap1=viridis,t"}, {}},
        {"blank lines and notes", {"", "\r", "# a note", "t=0,1/4", ""}, {}},
        {"an unknown map", {"colormap1=rainbow,z"}, {{28, BadValue}}},
        {"an unknown quantity", {"t=0,1/4", "colormap2=grey,w"}, {{29, BadValue}}},
        {"numbers that do not read", {"t=0,1", "tvalue=x"}, {{28, BadValue}, {29, BadValue}}},
        {"an unknown key", {"colour7=0.5"}, {{28, UnknownKey}}},
        {"a range end not finite", {"colormap1=viridis,z,0,inf"}, {{28, RangeNotFinite}}},
        {"a NUL byte", {std::string("t=0,1/4\0x", 9)}, {{28, NulByte}}},
        {"a map of t without t, t's line later absent",
         {"colormap2=plasma,z", "colormap1=viridis,t"},
         {{29, MapOfTWithoutT}}},
        {"a bad line among good ones",
         {"t=0,1/4", "colormap1=viridis,q", "tvalue=1"},
         {{29, BadValue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = freshModel();
        // Starts with an entry that is wrong for each case, so a reader that adds to the list
        // without clearing it fails.
        std::vector<UnreadLine> unread = {{1, TooLong}};
        ASSERT_EQ(readAfterEndMark(*model, c.after, unread), ReadResult::Read);
        EXPECT_EQ(unread, c.unread);
        EXPECT_TRUE(prompts.messages.empty());
    }
    // Past the lines that are read only the first is named, and a line too long ends them.
    std::vector<std::string> far = splitLines(kDefaultsText);
    far.insert(far.end(), 1030, "");
    far.push_back(std::string(kSettingsLineLimit + 1, 'x'));
    auto model = freshModel();
    std::vector<UnreadLine> unread;
    ASSERT_EQ(readSettingsFile(*model, put("far.zrt", joinLines(far)).c_str(), prompts,
                               SettingsSource::RegularFile, unread),
              ReadResult::Read);
    EXPECT_EQ(unread, (std::vector<UnreadLine>{{27 + 1025, BeyondLastRead}}));
    std::vector<std::string> cut = splitLines(kDefaultsText);
    // A line over the bound at this place does not refuse the file as it would in the first 26
    // lines. It ends the reading: the good "t=" after it is neither used nor named.
    cut.push_back(std::string(kSettingsLineLimit + 1, 'x'));
    cut.push_back("t=0,1/4");
    ASSERT_EQ(readSettingsFile(*model, put("cut.zrt", joinLines(cut)).c_str(), prompts,
                               SettingsSource::RegularFile, unread),
              ReadResult::Read);
    EXPECT_EQ(unread, (std::vector<UnreadLine>{{28, TooLong}}));
    EXPECT_FALSE(model->t.defined);
}

TEST_F(SettingsFileTest, ColourMapsComeBackFromSaveAndOpen) {
    auto saved = freshModel();
    saved->graphs[0].colourMap = {ColourMapName::Coolwarm, ColourQuantity::Z, true, -0.75, 1e-7};
    saved->graphs[1].colourMap = {ColourMapName::Viridis, ColourQuantity::V};
    const std::string path = (dir / "maps.zrt").string();
    ASSERT_TRUE(saveSettingsFile(path, *saved, prompts));
    auto read = freshModel();
    ASSERT_EQ(readSettingsFile(*read, path.c_str(), prompts), ReadResult::Read);
    for (int g = 0; g < 2; ++g)
        EXPECT_EQ(colourMapOf(read->graphs[g]), colourMapOf(saved->graphs[g])) << "graph " << g + 1;
    // This also covers the range end of 1e-7, which the text comparison above shows as 0.000000 on
    // both sides.
    EXPECT_EQ(contentOf(path), settingsOf(*read));
}

// The named parameters as a text to compare: name, range and value of each, in order.
std::string namedOf(const PlotModel& m) {
    // Keeps the order of the list, which is part of what the tests check. Numbers have six
    // significant digits, as in the file.
    std::string text;
    for (const NamedParameter& p : m.named) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%c %g %g %g %g;", p.name, p.range.from, p.range.to,
                      p.range.steps, p.range.value);
        text += buffer;
    }
    return text;
}

// The list's own order is kept, b before a, and not sorted. The lines come after those of t and
// the colour maps.
TEST(SettingsWrite, NamedParametersFollowTheColourMapsInTheirOrder) {
    auto model = freshModel();
    model->named = {{'b', {true, 0, 1, 10, 0.5}}, {'a', {true, -1.2345678, 1e-7, 7.5, -2}}};
    EXPECT_EQ(settingsOf(*model),
              std::string(kDefaultsText) + "param=b,0,1/10,0.5\nparam=a,-1.23457,1e-07/7.5,-2\n");
    model->t = {true, 0, 1, 10, 0};
    model->graphs[1].colourMap = {ColourMapName::Grey, ColourQuantity::U};
    EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) +
                                      "t=0,1/10\ntvalue=0\ncolormap2=grey,u\n"
                                      "param=b,0,1/10,0.5\nparam=a,-1.23457,1e-07/7.5,-2\n");
}

TEST_F(SettingsFileTest, NamedParameterLines) {
    // The sixteen letters a to p contain none of the reserved ones, and q would be a valid name
    // too, so the seventeenth is left out because of the count alone.
    std::vector<std::string> sixteen, seventeen;
    for (char c : std::string("abcdefghijklmnop")) sixteen.push_back(std::string("param=") + c + ",0,1/2,1");
    seventeen = sixteen;
    seventeen.push_back("param=q,0,1/2,1");
    std::string sixteenRead;
    for (char c : std::string("abcdefghijklmnop")) sixteenRead += std::string(1, c) + " 0 1 2 1;";
    // A name is one small letter other than t, u, v, x, y and z. Unlike the range of t, the first
    // good line for a name wins. A line that does not read leaves its name free, so a later good
    // line can still take it.
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::string named;
    } cases[] = {
        {"none", {}, ""},
        {"one", {"param=a,0,2/20,1.5"}, "a 0 2 20 1.5;"},
        {"in the order read", {"param=w,1,2/3,4", "t=0,1/2", "param=c,-1,1/8,0"},
         "w 1 2 3 4;c -1 1 8 0;"},
        {"blanks before numbers, CR LF", {"param=s, 1, 2/ 3, 4\r"}, "s 1 2 3 4;"},
        {"a taken name keeps the first", {"param=a,0,1/2,1", "param=a,5,6/7,8"}, "a 0 1 2 1;"},
        {"the letters with a meaning are no names",
         {"param=t,0,1/2,1", "param=u,0,1/2,1", "param=v,0,1/2,1", "param=x,0,1/2,1",
          "param=y,0,1/2,1", "param=z,0,1/2,1"},
         ""},
        {"capitals, digits and two letters are no names",
         {"param=A,0,1/2,1", "param=1,0,1/2,1", "param=ab,0,1/2,1"}, ""},
        {"the value missing", {"param=a,0,1/2"}, ""},
        {"a number that does not read", {"param=a,0,x/2,1", "param=b,0,1/2,y"}, ""},
        {"the range as u's: a slash before the steps", {"param=a,0,1,2,1"}, ""},
        {"no comma after the name", {"param=a0,1/2,1"}, ""},
        {"nothing after the key", {"param=", "param"}, ""},
        {"a bad line does not take the name", {"param=a,0,x/2,1", "param=a,3,4/5,6"}, "a 3 4 5 6;"},
        {"sixteen", sixteen, sixteenRead},
        {"the seventeenth is left", seventeen, sixteenRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        model->named = {{'r', {true, 1, 2, 3, 4}}};  // what the file does not define goes
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_EQ(namedOf(*model), c.named);
    }
}

// Checks the text of the list and the bytes of the file; k before a shows that the order survives
// as well.
TEST_F(SettingsFileTest, NamedParametersComeBackFromSaveAndOpen) {
    auto saved = freshModel();
    saved->named = {{'k', {true, -3.14159, 2.71828, 120, 0.333333}}, {'a', {true, 0, 1, 4, 1}}};
    const std::string path = (dir / "named.zrt").string();
    ASSERT_TRUE(saveSettingsFile(path, *saved, prompts));
    auto read = freshModel();
    ASSERT_EQ(readSettingsFile(*read, path.c_str(), prompts), ReadResult::Read);
    EXPECT_EQ(namedOf(*read), namedOf(*saved));
    EXPECT_EQ(contentOf(path), settingsOf(*read));
}

// ---- graphs 3 and on, and opacities

// A graph's stored fields as a text to compare: texts, ranges, flags, map and opacity.
std::string graphOf(const Graph& g) {
    // The six texts come first, each followed by a bar, in the order X, Y, Z, red, green, blue.
    // The implicit fields are not included; implicitOf gives those.
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "u%g,%g/%g v%g,%g/%g auto%d show%d a%g", g.uMin,
                  g.uMax, g.uDivisions, g.vMin, g.vMax, g.vDivisions, int(g.autoColor),
                  int(g.show), g.opacity);
    std::string text;
    for (int part = 0; part < kGraphParts; ++part) text += std::string(g.text(part)) + "|";
    return text + numbers + " " + colourMapOf(g);
}

// The graphs after the first two, each as graphOf gives it.
std::vector<std::string> graphsAfterTwo(const PlotModel& m) {
    // Empty for a plot of two graphs or fewer.
    std::vector<std::string> graphs;
    for (std::size_t g = 2; g < m.graphs.size(); ++g) graphs.push_back(graphOf(m.graphs[g]));
    return graphs;
}

// Graphs 1 and 2 have their texts and numbers in the first 27 lines, so here they add an opacity
// at most, and only when it is not 1. From graph 3 on a graph writes all its lines with its number
// in the key, and its opacity under the same rule.
TEST(SettingsWrite, GraphLinesFollowGraphByGraph) {
    struct Case {
        const char* name;
        std::vector<double> opacities;  // of graphs 1, 2, ...; a graph from the third on each
        const char* lines;
    } cases[] = {
        {"opaque graphs 1 and 2 add nothing", {1, 1}, ""},
        {"see-through graphs 1 and 2", {0.5, 0}, "opacity1=0.5\nopacity2=0\n"},
        {"a third graph, its lines in their order", {1, 1, 1},
         "x3=u\ny3=v\nz3=0\nu3=0,1/10\nv3=0,1/10\nred3=1\ngreen3=0\nblue3=0\n"
         "autocolor3=0\nshow3=1\n"},
        {"graph by graph", {0.25, 1, 0.125, 1},
         "opacity1=0.25\n"
         "x3=u\ny3=v\nz3=0\nu3=0,1/10\nv3=0,1/10\nred3=1\ngreen3=0\nblue3=0\n"
         "autocolor3=0\nshow3=1\nopacity3=0.125\n"
         "x4=u\ny4=v\nz4=0\nu4=0,1/10\nv4=0,1/10\nred4=1\ngreen4=0\nblue4=0\n"
         "autocolor4=0\nshow4=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = freshModel();
        model->graphs.resize(c.opacities.size());
        for (std::size_t g = 0; g < c.opacities.size(); ++g) {
            model->graphs[g].opacity = c.opacities[g];
            // The texts of graphs 1 and 2 stay empty, or they would change the first 27 lines that
            // the test compares with.
            if (g < 2) continue;
            std::strcpy(model->graphs[g].xText, "u");
            std::strcpy(model->graphs[g].yText, "v");
            std::strcpy(model->graphs[g].zText, "0");
        }
        EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) + c.lines);
    }
    // Graph 3's lines come after graph 2's and before the plot's own named parameters; its
    // values as stored.
    auto model = freshModel();
    model->t = {true, 0, 1, 10, 0};
    model->named = {{'a', {true, 0, 1, 2, 1}}};
    model->graphs[1].colourMap = {ColourMapName::Grey, ColourQuantity::U};
    Graph third;
    copyText(third.xText, kSurfaceTextCapacity, "COS(u)");
    // An empty text differs from the default of 1 and must be written as "red3=", or reading would
    // bring the default back.
    copyText(third.redText, kColourTextCapacity, "");
    third.uMin = -1.5, third.uMax = 2, third.uDivisions = 7.5, third.vDivisions = 1e7;
    third.autoColor = 2, third.show = 0, third.opacity = 1e-7;
    third.colourMap = {ColourMapName::Turbo, ColourQuantity::T, true, -1, 1};
    model->graphs.push_back(third);
    EXPECT_EQ(settingsOf(*model), std::string(kDefaultsText) +
                                      "t=0,1/10\ntvalue=0\ncolormap2=grey,u\n"
                                      "x3=COS(u)\ny3=\nz3=\nu3=-1.5,2/7.5\nv3=0,1/1e+07\n"
                                      "red3=\ngreen3=0\nblue3=0\nautocolor3=2\nshow3=0\n"
                                      "colormap3=turbo,t,-1,1\nopacity3=1e-07\n"
                                      "param=a,0,1/2,1\n");
}

TEST_F(SettingsFileTest, GraphLines) {
    using enum UnreadReason;
    // What graphOf gives after the X text for a graph that has nothing but its X line: empty Y and
    // Z, colours 1, 0, 0, ranges 0 to 1 in 10 parts, shown and opaque. Tests put the X text in
    // front.
    const std::string fresh = "|||1|0|0|u0,1/10 v0,1/10 auto0 show1 a1 none";
    std::vector<std::string> sixtyTwo, sixtyTwoRead;
    // 64 is the highest number a graph may have, so these 62 lines fill the plot; x65 in the table
    // is an unknown key.
    for (int k = 3; k <= 64; ++k) {
        sixtyTwo.push_back("x" + std::to_string(k) + "=" + std::to_string(k));
        sixtyTwoRead.push_back(std::to_string(k) + fresh);
    }
    // Numbers in keys may skip, but the graphs are stored without gaps: x4 and x7 become the third
    // and fourth graph. Without its X line a graph is dropped and each of its lines is named. A
    // number with a leading zero, as in x03, is no known key.
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::vector<std::string> graphs;  // from graph 3 on
        std::vector<UnreadLine> unread;
    } cases[] = {
        {"none", {}, {}, {}},
        {"every line",
         {"x3=u", "y3=v", "z3=u*v", "u3=-1,2/3", "v3=4,5/6", "red3=u", "green3=v", "blue3=0.5",
          "autocolor3=1", "show3=0", "colormap3=magma,z,0,1", "opacity3=0.75"},
         {"u|v|u*v|u|v|0.5|u-1,2/3 v4,5/6 auto1 show0 a0.75 magma,z,0.000000,1.000000"},
         {}},
        {"the x line alone takes the fresh start", {"x3=u"}, {"u" + fresh}, {}},
        {"in any order, the x line last", {"show3=0", "z3=1", "x3=u"},
         {"u||1|1|0|0|u0,1/10 v0,1/10 auto0 show0 a1 none"}, {}},
        {"numbers skip, kept in order", {"x7=seven", "x4=four", "y7=v"},
         {"four" + fresh, "seven|v||1|0|0|u0,1/10 v0,1/10 auto0 show1 a1 none"}, {}},
        {"a graph without its x line is none", {"y5=v", "x3=u", "opacity5=0.5", "colormap5=grey,z"},
         {"u" + fresh},
         {{28, GraphWithoutX}, {30, GraphWithoutX}, {31, GraphWithoutX}}},
        {"numbers no graph has",
         {"x1=u", "x2=u", "x65=u", "x0=u", "x03=u", "x100=u", "opacity0=1", "opacity65=1",
          "colormap99=grey,z"},
         {},
         {{28, UnknownKey}, {29, UnknownKey}, {30, UnknownKey}, {31, UnknownKey},
          {32, UnknownKey}, {33, UnknownKey}, {34, UnknownKey}, {35, UnknownKey},
          {36, UnknownKey}}},
        {"keys without a number", {"x=u", "opacity=1", "show=1", "x3 =u"}, {},
         {{28, UnknownKey}, {29, UnknownKey}, {30, UnknownKey}, {31, UnknownKey}}},
        {"values that do not read leave the fresh start",
         {"x3=u", "u3=0,1", "v3=a,1/2", "autocolor3=", "show3=yes", "colormap3=jet,z",
          "colormap3=grey,z,0,inf"},
         {"u" + fresh},
         {{29, BadValue}, {30, BadValue}, {31, BadValue}, {32, BadValue}, {33, BadValue},
          {34, RangeNotFinite}}},
        {"opacities outside 0 to 1",
         {"x3=u", "opacity3=1.5", "opacity3=-0.1", "opacity3=nan", "opacity3=inf", "opacity3=x",
          "opacity3=-0"},
         {"u|||1|0|0|u0,1/10 v0,1/10 auto0 show1 a-0 none"},
         {{29, BadValue}, {30, BadValue}, {31, BadValue}, {32, BadValue}, {33, BadValue}}},
        {"the last of two counts",
         {"x3=a", "x3=b", "opacity3=0.5", "opacity3=0.25", "show3=0", "show3=7"},
         {"b|||1|0|0|u0,1/10 v0,1/10 auto0 show7 a0.25 none"}, {}},
        {"blanks before numbers, CR LF", {"x3=u\r", "u3= 1, 2/ 3\r", "opacity3= 0.5\r"},
         {"u|||1|0|0|u1,2/3 v0,1/10 auto0 show1 a0.5 none"}, {}},
        {"a map of t without t", {"x3=u", "colormap3=viridis,t"}, {"u" + fresh},
         {{29, MapOfTWithoutT}}},
        {"graphs 3 to 64", sixtyTwo, sixtyTwoRead, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        // Two graphs too many, so a reader that adds to the old ones or forgets to drop them fails
        // even in the case without lines.
        model->graphs.resize(4);  // what the file does not define goes
        std::vector<UnreadLine> unread;
        ASSERT_EQ(readSettingsFile(*model, put("in.zrt", joinLines(lines)).c_str(), prompts,
                                   SettingsSource::RegularFile, unread),
                  ReadResult::Read);
        EXPECT_EQ(graphsAfterTwo(*model), c.graphs);
        EXPECT_EQ(unread, c.unread);
        EXPECT_EQ(model->graphs[0].opacity, 1);
    }
}

// No opacity line means 1, whatever the model held before. A value outside 0 to 1 is passed over
// and leaves the last good one, here 0.5.
TEST_F(SettingsFileTest, OpacitiesOfGraphsOneAndTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> after;
        double first, second;
    } cases[] = {
        {"none", {}, 1, 1},
        {"both", {"opacity2=0", "opacity1=0.5"}, 0.5, 0},
        {"the ends", {"opacity1=1", "opacity2=0"}, 1, 0},
        {"a bad one leaves the last read", {"opacity1=0.5", "opacity1=2"}, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        // What the file does not define goes.
        model->graphs[0].opacity = model->graphs[1].opacity = 0.125;
        ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
        EXPECT_EQ(model->graphs[0].opacity, c.first);
        EXPECT_EQ(model->graphs[1].opacity, c.second);
        EXPECT_EQ(model->graphs.size(), 2u);
    }
    // A file of fewer than 27 lines has no lines after them: graphs 1 and 2 alone, opaque.
    auto model = freshModel();
    model->graphs.resize(3);
    model->graphs[0].opacity = 0.5;
    std::vector<std::string> lines = splitLines(kDefaultsText);
    // Cut to 20 lines, the file has no place for extension lines, yet the old third graph and the
    // old opacity must still go.
    lines.resize(20);
    ASSERT_EQ(readText(*model, joinLines(lines)), ReadResult::Read);
    EXPECT_EQ(model->graphs.size(), 2u);
    EXPECT_EQ(model->graphs[0].opacity, 1);
}

TEST_F(SettingsFileTest, GraphsComeBackFromSaveAndOpen) {
    auto saved = freshModel();
    // Needed for graph 5 below: its map is of t, and the reader drops such a map when the plot has
    // no t.
    saved->t = {true, 0, 1, 4, 0};
    saved->graphs[1].show = 1;
    saved->graphs[0].opacity = 0.5;
    for (int k = 3; k <= 5; ++k) {
        Graph graph;
        for (int part = 0; part < kGraphParts; ++part)
            copyText(graph.text(part), Graph::textCapacity(part),
                     ("あ" + std::to_string(k * 10 + part)).c_str());
        // Values depend on the number of the graph, so two graphs that change places show. Graph 4
        // alone is hidden.
        graph.uMin = -k, graph.vDivisions = k, graph.autoColor = k % 2, graph.show = k != 4;
        // Eighths such as 0.375 and 0.625 fit in six digits and come back exactly.
        graph.opacity = k / 8.0;
        if (k == 5) graph.colourMap = {ColourMapName::Viridis, ColourQuantity::T};
        saved->graphs.push_back(graph);
    }
    const std::unique_ptr<PlotModel> read = savedAndOpened(*saved, "graphs.zrt");
    ASSERT_EQ(read->graphs.size(), saved->graphs.size());
    for (std::size_t g = 0; g < saved->graphs.size(); ++g)
        EXPECT_EQ(graphOf(read->graphs[g]), graphOf(saved->graphs[g])) << "graph " << g + 1;
}

// An implicit graph as the lines give it: "-" for a parametric one, else F, the box (or "view")
// and the cells (or "64").
std::string implicitOf(const Graph& g) {
    // A box or a cell count that a parametric graph still holds is not shown. "view" and "64"
    // stand for values that are not set, and a cell count that is set has six decimals, so a
    // stored 64 would read "64.000000".
    if (!g.implicit) return "-";
    std::string text = std::string(g.implicitText) + "|";
    char numbers[160] = "view";
    if (g.implicitBox) {
        const ImplicitBox& b = *g.implicitBox;
        std::snprintf(numbers, sizeof numbers, "%g~%g,%g~%g,%g~%g", b.min[0], b.max[0], b.min[1],
                      b.max[1], b.min[2], b.max[2]);
    }
    text += numbers;
    text += "|" + (g.implicitCells ? std::to_string(*g.implicitCells) : std::string("64"));
    return text;
}

TEST_F(SettingsFileTest, ImplicitLines) {
    using enum UnreadReason;
    // The implicit line alone makes a graph implicit, even with an empty text, and from graph 3 on
    // it can make the graph in place of the X line. Box and cells without it still count as read.
    // A cell count is stored as it stands, 1e9 included, so its range is no matter of the reader.
    // A box needs all three pairs.
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::vector<std::string> graphs;  // implicitOf each graph of the plot
        std::vector<UnreadLine> unread;
    } cases[] = {
        {"none", {}, {"-", "-"}, {}},
        {"graph 1 implicit, box and cells", {"implicit1=x*x+y*y+z*z-1", "box1=-2~2,-1~1,0~3", "cells1=100"},
         {"x*x+y*y+z*z-1|-2~2,-1~1,0~3|100.000000", "-"}, {}},
        {"the implicit line alone samples the view box", {"implicit2=x-y"}, {"-", "x-y|view|64"}, {}},
        {"an empty text is an implicit graph still", {"implicit1="}, {"|view|64", "-"}, {}},
        {"the implicit line alone makes graph 3", {"implicit3=z", "cells3=8"},
         {"-", "-", "z|view|8.000000"}, {}},
        {"box and cells without an implicit line are kept unused", {"box1=0~1,0~1,0~1", "cells2=9"},
         {"-", "-"}, {}},
        {"cells as read, out of range too", {"implicit1=x", "cells1=1e9"}, {"x|view|1000000000.000000", "-"}, {}},
        {"values that do not read",
         {"implicit1=x", "box1=0~1,0~1", "box1=a~1,0~1,0~1", "cells1=", "cells1=many",
          "implicit65=x", "implicit0=x"},
         {"x|view|64", "-"},
         {{29, BadValue}, {30, BadValue}, {31, BadValue}, {32, BadValue}, {33, UnknownKey},
          {34, UnknownKey}}},
        {"graph 3's other lines with its implicit line", {"red3=x", "implicit3=y"},
         {"-", "-", "y|view|64"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = splitLines(kDefaultsText);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        auto model = freshModel();
        model->graphs[0].implicit = true;  // what the file does not define goes
        std::vector<UnreadLine> unread;
        ASSERT_EQ(readSettingsFile(*model, put("in.zrt", joinLines(lines)).c_str(), prompts,
                                   SettingsSource::RegularFile, unread),
                  ReadResult::Read);
        std::vector<std::string> graphs;
        for (const Graph& g : model->graphs) graphs.push_back(implicitOf(g));
        EXPECT_EQ(graphs, c.graphs);
        EXPECT_EQ(unread, c.unread);
    }
}

// From graph 3 on the implicit lines stand between the surface lines and the colours; for graphs 1
// and 2 they follow the first 27 lines. Box and cells are written only when set.
TEST(SettingsWrite, ImplicitLinesFollowTheirGraphsParametricLines) {
    auto model = freshModel();
    model->graphs[0].implicit = true;
    copyText(model->graphs[0].implicitText, kSurfaceTextCapacity, "x^4+y^4+z^4-1");
    // The text stays empty, and "implicit2=" must still be written, since that line is what makes
    // the graph implicit.
    model->graphs[1].implicit = true;
    model->graphs[1].implicitBox = ImplicitBox{{-1.5, -2, -0.25}, {1.5, 2, 0.25}};
    model->graphs[1].implicitCells = 128;
    Graph bare;  // made by its implicit line alone: no X, Y, Z, u and v lines
    bare.implicit = true;
    copyText(bare.implicitText, kSurfaceTextCapacity, "z");
    // One surface text that is not empty is enough to bring all five lines x, y, z, u and v back,
    // with the empty ones written as empty.
    Graph kept = bare;  // its surface lines kept as they are
    copyText(kept.xText, kSurfaceTextCapacity, "u");
    model->graphs.push_back(bare);
    model->graphs.push_back(kept);
    const std::string written = settingsOf(*model);
    EXPECT_EQ(written, std::string(kDefaultsText) +
                           "implicit1=x^4+y^4+z^4-1\n"
                           "implicit2=\nbox2=-1.5~1.5,-2~2,-0.25~0.25\ncells2=128\n"
                           "implicit3=z\nred3=1\ngreen3=0\nblue3=0\nautocolor3=0\nshow3=1\n"
                           "x4=u\ny4=\nz4=\nu4=0,1/10\nv4=0,1/10\nimplicit4=z\nred4=1\ngreen4=0\n"
                           "blue4=0\nautocolor4=0\nshow4=1\n");
}

TEST_F(SettingsFileTest, ImplicitGraphsComeBackFromSaveAndOpen) {
    auto saved = freshModel();
    saved->graphs[0].implicit = true;
    copyText(saved->graphs[0].implicitText, kSurfaceTextCapacity, "SIN(x)*COS(y)+SIN(y)*COS(z)");
    saved->graphs[0].implicitBox = ImplicitBox{{-3, -3, -3}, {3, 3, 3.5}};
    saved->graphs[0].implicitCells = 200;
    Graph third;
    third.implicit = true;
    copyText(third.implicitText, kSurfaceTextCapacity, "x*x-y");
    third.autoColor = 1;
    saved->graphs.push_back(third);
    // Compares the models themselves and not a text made from them, so a box or cell count that is
    // not set must come back as not set.
    EXPECT_TRUE(*savedAndOpened(*saved, "implicit.zrt") == *saved);
}

// A stream may go on after the end mark for ever, in lines or in one line: the reader stops
// after a bounded number of lines, and a line too long for a settings file ends them.
TEST_F(SettingsFileTest, ExtensionLinesAreBounded) {
    std::vector<std::string> lines = splitLines(kDefaultsText);
    std::vector<std::string> far = lines;
    // Two thousand lines of an unknown key put "t=" far beyond the last line that is read.
    far.insert(far.end(), 2000, "x");
    far.push_back("t=1,2/3");
    auto model = freshModel();
    ASSERT_EQ(readText(*model, joinLines(far)), ReadResult::Read);
    EXPECT_FALSE(model->t.defined);

    std::vector<std::string> afterLong = lines;
    // Too long for a line, but after the end mark this stops the reading without a message and the
    // file still counts as read.
    afterLong.push_back(std::string(kSettingsLineLimit + 1, 'x'));
    afterLong.push_back("t=1,2/3");
    ASSERT_EQ(readText(*model, joinLines(afterLong)), ReadResult::Read);
    EXPECT_FALSE(model->t.defined);
    EXPECT_TRUE(prompts.messages.empty());

    // After its start this stream alternates between "t" and a line end by the parity of the byte
    // count, so it gives short lines without end. No line is too long, so the limit on their
    // number has to stop the reader.
    struct EndlessLines {
        std::string start;
        std::size_t sent = 0;
        static ssize_t read(void* cookie, char* buffer, std::size_t size) {
            auto& stream = *static_cast<EndlessLines*>(cookie);
            for (std::size_t i = 0; i < size; ++i, ++stream.sent)
                buffer[i] = stream.sent < stream.start.size() ? stream.start[stream.sent]
                            : stream.sent % 2                 ? '\n'
                                                              : 't';
            return static_cast<ssize_t>(size);
        }
    } stream{std::string(kDefaultsText) + "t=1,2/3\n"};
    const std::unique_ptr<std::FILE, FileCloser> file(
        fopencookie(&stream, "rb", {EndlessLines::read, nullptr, nullptr, nullptr}));
    ASSERT_TRUE(file);
    ASSERT_EQ(readSettings(file.get(), *model, prompts), ReadResult::Read);
    // The good line before the endless ones is kept, and its value starts at the lower end, 1.
    EXPECT_EQ(parameterOf(*model), (std::vector<double>{1, 1, 2, 3, 1}));
    // Little more than two bytes per line read plus what the stream buffers, so the bound leaves
    // ample room.
    EXPECT_LT(stream.sent, stream.start.size() + 65536);
}

// ---- saving

TEST_F(SettingsFileTest, SaveWritesTheFileAndLeavesNothingElse) {
    auto model = freshModel();
    const std::string path = put("plot.zrt", "old content\n");
    ASSERT_TRUE(saveSettingsFile(path, *model, prompts));
    EXPECT_EQ(contentOf(path), kDefaultsText);
    EXPECT_TRUE(prompts.messages.empty());
    // Nothing but the saved file may be left, so a helper file used while saving has to be gone.
    EXPECT_EQ(entries(), std::vector<std::string>{"plot.zrt"});
}

TEST_F(SettingsFileTest, SaveKeepsThePermissionsOfTheFileItReplaces) {
    const std::string path = put("plot.zrt", "old\n");
    // A mode that differs from what a newly created file commonly gets, so it shows whether the
    // old one was carried over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(saveSettingsFile(path, *freshModel(), prompts));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Replacing the link itself would leave the old content in the file it points at, so the test
// looks at both: the link is still a link, and its target has the new text.
TEST_F(SettingsFileTest, SaveThroughALinkReplacesTheFileItPointsAt) {
    const std::string target = put("real.zrt", "old\n");
    const std::string link = (dir / "link.zrt").string();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(saveSettingsFile(link, *freshModel(), prompts));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(target), kDefaultsText);
}

TEST_F(SettingsFileTest, FailedSaveKeepsWhatWasThere) {
    const std::string old = "old content\n";
    fs::create_directory(dir / "folder.zrt");
    // With a file inside, the directory cannot be replaced as an empty one could, and its content
    // shows that it was left alone.
    put("folder.zrt/inside", old);
    const std::string existing = put("plot.zrt", old);
    const auto before = entries();

    struct Case {
        const char* what;
        std::string path;
        rlim_t fileSizeLimit;
    } cases[] = {
        {"the target is a directory", (dir / "folder.zrt").string(), RLIM_INFINITY},
        {"the directory does not exist", (dir / "none" / "plot.zrt").string(), RLIM_INFINITY},
        {"the disk takes only some bytes", existing, 100},
    };
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error, much as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
        // again.
        limited.rlim_cur = c.fileSizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        // The limit holds for the whole process, so it is in force for this call and lifted before
        // the checks, whose own output might go to a file.
        const bool saved_ok = saveSettingsFile(c.path, *freshModel(), prompts);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

        EXPECT_FALSE(saved_ok);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        // The same entries as before: a save that fails halfway must clear away what it had begun.
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(contentOf(existing), old);
        EXPECT_EQ(contentOf((dir / "folder.zrt" / "inside").string()), old);
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

// Root may write every file, but one without any write permission is left as its owner made it.
TEST_F(SettingsFileTest, SaveDoesNotReplaceAFileTheUserMayNotWrite) {
    const std::string path = put("locked.zrt", "old\n");
    // Run as root, opening this file for writing would succeed, so the refusal has to come from
    // its permissions and not from a failed open.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(saveSettingsFile(path, *freshModel(), prompts));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
    EXPECT_EQ(contentOf(path), "old\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"locked.zrt"});
}

// ---- locale

// Makes the process locale one with a decimal comma, as a desktop environment may; builds one
// into dir when the system has none installed.
bool switchToCommaLocale(const fs::path& dir) {
    // setlocale changes the whole process, so the caller has to set it back.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return true;
    // The locale is built in the test's own directory and goes with it at the end. Where the tool
    // or its sources are not installed the command fails, and the caller skips the test.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // glibc looks for locales in this directory. It is unset again straight after the call, and a
    // locale that has been loaded stays in use without it.
    setenv("LOCPATH", dir.c_str(), 1);
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return switched;
}

TEST_F(SettingsFileTest, NumbersUseAPointInAnyLocale) {
    // A system without such a locale cannot run the check, which is no failure.
    if (!switchToCommaLocale(dir)) GTEST_SKIP() << "no locale with a decimal comma can be had";
    char probe[16];
    // Makes sure that plain printf really writes "2,5" here; otherwise the checks below would pass
    // without proving anything.
    std::snprintf(probe, sizeof probe, "%g", 2.5);
    const bool commaLocale = std::string(probe) == "2,5";
    auto model = freshModel();
    model->camera.scale = 2.5;
    const std::string written = settingsOf(*model);
    std::vector<std::string> lines = splitLines(kDefaultsText);
    lines[1] = "xrange:-0.5~1.5";
    auto read = freshModel();
    const ReadResult result = readText(*read, joinLines(lines));
    // Reset before the first ASSERT, which leaves the test when it fails and would pass the
    // decimal comma on to the tests after it. That is why the results are collected above and
    // checked below.
    std::setlocale(LC_ALL, "C");

    ASSERT_TRUE(commaLocale) << "the locale writes " << probe;
    EXPECT_EQ(splitLines(written)[4], "scale:2.5");
    ASSERT_EQ(result, ReadResult::Read);
    EXPECT_EQ(read->box.xMin, -0.5);
    EXPECT_EQ(read->box.xMax, 1.5);
}

// ---- command line

TEST(SettingsCommandLine, FirstArgumentNamesTheFile) {
    // The first argument alone counts. If it starts with a dash there is no path, even when a file
    // name follows, and "./-p" is the way to name such a file. An empty argument is returned as an
    // empty path and not as none.
    struct Case {
        std::vector<std::string> args;
        const char* path;  // nullptr: nothing is read
    } cases[] = {
        {{"zrt"}, nullptr},
        {{"/usr/bin/zrt"}, nullptr},
        {{"zrt", "plot.zrt"}, "plot.zrt"},
        {{"zrt", "/home/a user/my plot.zrt"}, "/home/a user/my plot.zrt"},
        {{"zrt", "first.zrt", "second.zrt"}, "first.zrt"},
        {{"zrt", "first.zrt", "-p"}, "first.zrt"},
        {{"zrt", "-p"}, nullptr},
        {{"zrt", "--platform", "plot.zrt"}, nullptr},
        {{"zrt", "-"}, nullptr},
        {{"zrt", "./-p"}, "./-p"},
        {{"zrt", ""}, ""},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // A copy that may be changed, because argv holds pointers to non-const characters. It must
        // not grow after the pointers are taken, and it lives until the returned path has been
        // compared.
        std::vector<std::string> storage = c.args;
        for (std::string& arg : storage) argv.push_back(arg.data());
        // The list ends with a null pointer that the count leaves out, as main receives it.
        argv.push_back(nullptr);
        const char* path = commandLineSettingsPath(int(storage.size()), argv.data());
        const std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        if (c.path == nullptr) {
            EXPECT_EQ(path, nullptr) << shown;
        } else {
            ASSERT_NE(path, nullptr) << shown;
            EXPECT_STREQ(path, c.path);
        }
    }
}

}  // namespace
