// The window's DXF, mesh and AVI commands on a recording host: their guards, questions, file
// dialogs, messages, invalidations and what they hand on to the writers.

#include "document/export_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/mesh_export.h"
#include "io/web_page.h"
#include "plot/plot_owner.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

// Holds one call of writeAviFile as it stood at that moment. The fake fills it by position with a
// braced list, so the members must keep the order path, width, height, frame count, rate, file
// gone, waiting.
struct AviCall {
    std::string path;
    int width, height, frameCount, framesPerSecond;
    bool fileGone;  // the chosen file no longer existed when recording began
    bool waiting;   // the wait cursor was on
};

// The window as the export commands see it, holding the plot and the prompts of the document.
class RecordingHost : public DocumentHost {
  public:
    // The model the test sets up; the commands find it compiled as it then stands.
    PlotModel& model() { return m_model; }
    RecordingPrompts& prompts() { return m_prompts; }
    bool isPlaying() const override { return playing; }
    // Runs command on the host's plot as the document does, counting the repaints it asks for.
    void run(bool (*command)(const ExportContext&)) {
        // setPlane changes only the formula texts, so the model is compiled here, just before each
        // command. A test may therefore go on changing the model until it calls run.
        m_plot.compile();
        // The command returns true when it wants a repaint. This is separate from success: an AVI
        // output answered with No still returns true, while a refused DXF output returns false.
        if (command({m_plot, m_prompts, *this})) ++invalidations;
    }

    // The exports ask for none of the dialogs and pictures of the Set and Edit menus.
    bool runGraphDialog(Graph&, int) override { return false; }
    bool runDrawingDialog(PlotModel&) override { return false; }
    bool writePicture(const std::string&) override { return false; }
    void copyPicture() override {}
    void recordVideo() override {}

    int clientWidth() const override { return width; }
    int clientHeight() const override { return height; }
    // Begin and end move a counter instead of setting a flag, so a missing end leaves it above 0
    // and a surplus end takes it below. The tests expect exactly 0 once a command has returned.
    void beginWaitCursor() override { ++waitCursor; }
    void endWaitCursor() override { --waitCursor; }
    // Only the first background component is set; the others keep the values the view came with.
    // The web page test then expects the page to hold "[255, 0, 0, 1]" with lighting on and ink 0.
    void describeWebPage(WebPageView& view) const override {
        view.lighting = true;
        view.background[0] = 255;
        view.lightInk = false;
    }
    // The format is recorded and the text STL choice filled in even when false is returned, so a
    // cancelled choice still shows which format was asked about.
    bool chooseMeshOptions(MeshFormat format, MeshOptions& options) override {
        meshChoices.push_back(format);
        options.asciiStl = chosenAscii;
        return meshChosen;
    }
    // Records the call and returns the prepared result without touching the file. Whether the path
    // exists and whether exactly one wait cursor is on are read here, during the call, because
    // both may differ once the command has finished.
    AviResult writeAviFile(const std::string& path, int w, int h, int frameCount,
                           int framesPerSecond) override {
        aviCalls.push_back({path, w, h, frameCount, framesPerSecond, !std::filesystem::exists(path),
                            waitCursor == 1});
        return aviResult;
    }

    bool playing = false;
    // Neither default is a multiple of 8, so the rounding of the AVI size shows: 405 becomes 400
    // and 302 becomes 296. The web page takes them unrounded.
    int width = 405, height = 302;
    int invalidations = 0;
    int waitCursor = 0;
    AviResult aviResult = AviResult::Written;
    std::vector<AviCall> aviCalls;
    std::vector<MeshFormat> meshChoices;  // the formats Export Mesh asked its choices for
    bool meshChosen = true;
    bool chosenAscii = false;

  private:
    PlotModel m_model;
    RecordingPrompts m_prompts;
    // Must stay below m_model and m_prompts: members are initialised in the order of declaration,
    // and this one is built from both.
    ModelOwner m_plot{m_model, m_prompts};
};

// Makes the first graph the plane x = u, y = v, z = 0, a surface that compiles. The refusal tests
// leave this call out to get a graph that does not.
void setPlane(PlotModel& model) {
    copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u");
    copyText(model.graphs[0].yText, kSurfaceTextCapacity, "v");
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, "0");
}

// Checks what the save dialogs of all the exports share, namely the "*.*" initial name and the
// overwrite prompt, along with the extension and filter that differ. The texts are compared by
// content, not by pointer.
void expectSaveDialog(const FileDialogRequest& request, const char* extension, const char* filter) {
    EXPECT_TRUE(request.save);
    EXPECT_STREQ(request.defaultExtension, extension);
    EXPECT_STREQ(request.initialName, "*.*");
    EXPECT_STREQ(request.filter, filter);
    EXPECT_TRUE(request.overwritePrompt);
}

// Gives each test a folder named after it. Tests that run one command use m_host; those that loop
// over cases make a fresh RecordingHost each time, since its counters and lists only grow.
class ExportCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_directory = std::filesystem::path(ZRT_BINARY_DIR) / "export_commands_test" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run must go first, or the checks that a file is absent or the
        // folder empty would fail for the wrong reason.
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
    }
    std::string pathOf(const std::string& name) const { return (m_directory / name).string(); }

    std::filesystem::path m_directory;
    RecordingHost m_host;
    // Refers into m_host, so it must be declared after it.
    RecordingPrompts& m_prompts = m_host.prompts();
};

constexpr const char* kDxfFilter = "DXF-format file (*.DXF)| *.DXF ||";
constexpr const char* kAviFilter = "AVI-format file (*.AVI)| *.AVI ||";
// The order of the entries matters: the mesh cases pick a filter by its position from 0, so 0 is
// STL, 2 is PLY and 4 is 3MF.
constexpr const char* kMeshFilter =
    "STL file (*.stl)| *.stl *.STL |OBJ file (*.obj)| *.obj *.OBJ |"
    "PLY file (*.ply)| *.ply *.PLY |glTF binary file (*.glb)| *.glb *.GLB |"
    "3MF file (*.3mf)| *.3mf *.3MF ||";

TEST_F(ExportCommandsTest, DxfOutputWritesTheChosenFile) {
    setPlane(m_host.model());
    const std::string path = pathOf("plane.dxf");
    m_prompts.paths.push_back(path);
    m_host.run(runDxfExport);

    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    expectSaveDialog(m_prompts.fileRequests[0], "*.DXF", kDxfFilter);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(m_host.invalidations, 1);
    // Opened as binary so that the \r\n line ends are compared as they were written, with no
    // translation on Windows.
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the file begins with this text.
    EXPECT_EQ(file.rfind("0\r\nSECTION\r\n2\r\nENTITIES\r\n", 0), 0u);
    EXPECT_TRUE(file.ends_with("0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n"));
}

TEST_F(ExportCommandsTest, ExportMeshTakesTheFormatOfTheNameOrElseOfTheFilter) {
    struct Case {
        const char* name;
        int filter;  // the filter left selected: STL, OBJ, PLY, glTF, 3MF
        const char* begins;
        MeshFormat format;
    };
    // A known extension wins over the filter, in either case of letters: "plane.STL" with the PLY
    // filter gives STL. With no extension, or one that is no mesh format such as .txt or .dxf, the
    // filter decides, so "plane.txt" with filter 1 gives OBJ.
    const Case cases[] = {
        {"plane.obj", 0, "# ZRT mesh\n", MeshFormat::Obj},
        {"plane.STL", 2, "ZRT mesh, binary STL", MeshFormat::Stl},
        {"plane", 2, "ply\n", MeshFormat::Ply},
        {"plane.txt", 1, "# ZRT mesh\n", MeshFormat::Obj},
        {"plane.dxf", 0, "ZRT mesh, binary STL", MeshFormat::Stl},
        {"plane.glb", 0, "glTF", MeshFormat::Glb},
        {"plane.3MF", 1, "PK", MeshFormat::ThreeMf},
        {"plane", 3, "glTF", MeshFormat::Glb},
        {"plane", 4, "PK", MeshFormat::ThreeMf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        setPlane(host.model());
        const std::string path = pathOf(c.name);
        host.prompts().paths.push_back(path);
        host.prompts().filters.push_back(c.filter);
        host.run(runMeshExport);
        ASSERT_EQ(host.prompts().fileRequests.size(), 1u);
        expectSaveDialog(host.prompts().fileRequests[0], "*.stl", kMeshFilter);
        EXPECT_EQ(host.meshChoices, std::vector<MeshFormat>{c.format});
        EXPECT_TRUE(host.prompts().messages.empty());
        EXPECT_EQ(host.invalidations, 1);
        EXPECT_EQ(host.waitCursor, 0);
        // Reads back the very name that was chosen, so "plane" must be written without an added
        // extension. Three cases share that name, and the opening bytes show that each replaced
        // the file of the one before.
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(file.rfind(c.begins, 0), 0u);
    }
}

TEST_F(ExportCommandsTest, ExportMeshWritesWhatItsChoicesSay) {
    // Text STL chosen; then the choices cancelled, which writes nothing.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        RecordingHost host;
        setPlane(host.model());
        host.meshChosen = chosen;
        host.chosenAscii = true;
        // The two rounds use different names, so the file written by the first cannot be taken for
        // output of the cancelled one.
        const std::string path = pathOf(chosen ? "chosen.stl" : "cancelled.stl");
        host.prompts().paths.push_back(path);
        host.run(runMeshExport);
        EXPECT_EQ(host.meshChoices, std::vector<MeshFormat>{MeshFormat::Stl});
        EXPECT_EQ(host.invalidations, chosen ? 1 : 0);
        EXPECT_EQ(host.waitCursor, 0);
        std::ifstream in(path, std::ios::binary);
        // When the file does not exist the stream fails to open and the text stays empty, which is
        // why the cancelled round expects npos below.
        const std::string file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(file.rfind("solid zrt\n", 0), chosen ? 0u : std::string::npos);
        EXPECT_EQ(std::filesystem::exists(path), chosen);
    }
}

// DXF output and Export Mesh refuse and fail alike, and leave no file behind.
TEST_F(ExportCommandsTest, ExportWebPageStartsAsTheViewShows) {
    setPlane(m_host.model());
    const std::string path = pathOf("plane.html");
    m_prompts.paths.push_back(path);
    m_host.run(runWebPageExport);

    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    expectSaveDialog(m_prompts.fileRequests[0], "*.html", kWebPageFilter);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(m_host.invalidations, 1);
    EXPECT_EQ(m_host.waitCursor, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.rfind("<!DOCTYPE html>\n", 0), 0u);
    // The title matches the chosen file name without its extension, and the size is the client
    // size as it stands. The last two texts come from what describeWebPage filled in.
    for (const char* said : {"<title>plane</title>", "width=\"405\" height=\"302\"",
                             "\"lighting\": true", "\"background\": [255, 0, 0, 1], \"ink\": 0"})
        EXPECT_NE(file.find(said), std::string::npos) << said;
}

// Runs three commands through the same four cases, twelve runs in all, each expecting the same
// dialogs and messages and no repaint.
TEST_F(ExportCommandsTest, DxfAndMeshRefusalsAndFailures) {
    struct Command {
        const char* name;
        bool (*run)(const ExportContext&);
        const char* extension;
    };
    const Command commands[] = {{"DXF output", runDxfExport, ".dxf"},
                                {"Export Mesh", runMeshExport, ".ply"},
                                {"Export Web Page", runWebPageExport, ".html"}};
    struct Case {
        const char* what;
        bool plane;
        bool playing;
        const char* chosen;  // in the test's folder, without the extension; "": cancel the dialog
        // The number of save dialogs expected: 0 shows that the command gave up before asking for
        // a name, 1 that it stopped afterwards.
        std::size_t dialogs;
        std::vector<std::string> messages;
    };
    // The cases follow the order of the guards. A playing host is refused silently, a graph that
    // does not compile gets a message before any dialog, a cancelled dialog ends quietly, and
    // "missing/plane" fails to open because its folder was never made.
    const Case cases[] = {
        {"playing", true, true, "x", 0, {}},
        {"graph 1 does not compile, before any dialog",
         false,
         false,
         "x",
         0,
         {"式が誤っているので、出力できませんでした。"}},
        {"dialog cancelled", true, false, "", 1, {}},
        {"file cannot be opened", true, false, "missing/plane", 1, {"File Cannot be opened!"}},
    };
    for (const Command& command : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.name) + ": " + c.what);
            RecordingHost host;
            if (c.plane) setPlane(host.model());
            host.playing = c.playing;
            host.prompts().paths.push_back(
                *c.chosen ? pathOf(c.chosen + std::string(command.extension)) : std::string());
            host.run(command.run);
            EXPECT_EQ(host.prompts().fileRequests.size(), c.dialogs);
            EXPECT_EQ(host.prompts().messages, c.messages);
            for (const std::string& caption : host.prompts().captions) EXPECT_EQ(caption, "ZRT");
            EXPECT_EQ(host.invalidations, 0);
            // The folder is shared by all twelve runs and must be empty after each, so neither a
            // partial file nor the "missing" folder may be left behind.
            EXPECT_TRUE(std::filesystem::is_empty(m_directory));
        }
    }
}

TEST_F(ExportCommandsTest, AviQuestionIsTheFullWarning) {
    // No answer and no path are prepared, since only the text of the question matters here.
    m_host.run(runAviExport);
    ASSERT_EQ(m_prompts.questions.size(), 1u);
    EXPECT_EQ(
        m_prompts.questions[0],
        "ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。\n"
        "動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにして"
        "ください。\n"
        "また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになります"
        "ので、最小限の\n"
        "大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。\n"
        "また、画面の色数を 16bits/pixel以上にしてください。");
}

TEST_F(ExportCommandsTest, AviOutputRecordsAtTheClientSizeInMultiplesOfEight) {
    const std::string path = pathOf("motion.avi");
    // The old file gives fileGone its meaning: it would be true if the command deleted the chosen
    // file before recording. The temporary stream closes at the end of this statement, so the file
    // is complete before the command runs.
    std::ofstream(path) << "an old recording";
    m_prompts.answers.push_back(true);
    m_prompts.paths.push_back(path);
    m_host.run(runAviExport);

    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    expectSaveDialog(m_prompts.fileRequests[0], "*.AVI", kAviFilter);
    ASSERT_EQ(m_host.aviCalls.size(), 1u);
    const AviCall& call = m_host.aviCalls[0];
    EXPECT_EQ(call.path, path);
    // Whole division drops the remainder: 405 / 8 = 50 and 50 * 8 = 400; likewise 302 / 8 = 37 and
    // 37 * 8 = 296.
    EXPECT_EQ(call.width, 400);
    EXPECT_EQ(call.height, 296);
    // At 2 frames a second, 120 frames play for 60 seconds.
    EXPECT_EQ(call.frameCount, 120);
    EXPECT_EQ(call.framesPerSecond, 2);
    EXPECT_FALSE(call.fileGone) << "the old file stays until a whole recording replaces it";
    EXPECT_TRUE(call.waiting);
    EXPECT_EQ(m_host.waitCursor, 0);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(m_host.invalidations, 1);
}

TEST_F(ExportCommandsTest, AviOutputRefusalsAndFailures) {
    struct Case {
        const char* what;
        bool playing;
        bool yes;
        bool choose;
        int width, height;
        AviResult result;
        // The number of writeAviFile calls expected. It is 0 when the command stops earlier, and 1
        // even when the recording itself is cancelled or fails.
        std::size_t recordings;
        bool failed;
        int invalidations;
    };
    // Only a playing host gives no repaint; once the question has been asked, every outcome asks
    // for one, even No. A side under 8 rounds down to 0 and counts as an error without recording,
    // while 8 by 15 is recorded as 8 by 8. Cancelling the compression is not an error and shows no
    // message.
    const Case cases[] = {
        {"playing", true, true, true, 405, 302, AviResult::Written, 0, false, 0},
        {"question answered No", false, false, true, 405, 302, AviResult::Written, 0, false, 1},
        {"file dialog cancelled", false, true, false, 405, 302, AviResult::Written, 0, false, 1},
        {"compression cancelled", false, true, true, 405, 302, AviResult::Cancelled, 1, false, 1},
        {"capture failed", false, true, true, 405, 302, AviResult::Stopped, 1, true, 1},
        {"writing error", false, true, true, 405, 302, AviResult::WritingFailed, 1, true, 1},
        {"client narrower than 8", false, true, true, 7, 302, AviResult::Written, 0, true, 1},
        {"client lower than 8", false, true, true, 405, 7, AviResult::Written, 0, true, 1},
        {"smallest frame", false, true, true, 8, 15, AviResult::Written, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHost host;
        host.playing = c.playing;
        host.width = c.width;
        host.height = c.height;
        host.aviResult = c.result;
        host.prompts().answers.push_back(c.yes);
        const std::string path = pathOf("case.avi");
        std::ofstream(path) << "old";
        // An empty path stands for a cancelled file dialog.
        host.prompts().paths.push_back(c.choose ? path : "");
        host.run(runAviExport);

        EXPECT_EQ(host.aviCalls.size(), c.recordings);
        if (c.failed) {
            EXPECT_EQ(host.prompts().messages,
                      std::vector<std::string>{"AVIファイル書き込み中にエラーが発生しました。"});
            EXPECT_EQ(host.prompts().captions, std::vector<std::string>{"ZRT"});
        } else {
            EXPECT_TRUE(host.prompts().messages.empty());
        }
        EXPECT_EQ(host.invalidations, c.invalidations);
        EXPECT_EQ(host.waitCursor, 0);
        EXPECT_TRUE(std::filesystem::exists(path)) << "only the recording replaces the file";
        // The playing check comes before the question, so that case asks nothing.
        EXPECT_EQ(host.prompts().questions.size(), c.playing ? 0u : 1u);
        if (c.recordings) {
            EXPECT_EQ(host.aviCalls[0].width, c.width / 8 * 8);
            EXPECT_EQ(host.aviCalls[0].height, c.height / 8 * 8);
        }
    }
}

}  // namespace
