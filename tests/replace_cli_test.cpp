// Each file that zrt-cli writes, replacing an old one as a user would meet it: over a file of
// its own permissions, on a full disk, killed half way, two runs at once, over a read-only
// file, through a link and onto the settings file it reads. The old file's bytes are checked
// after each.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/scratch_folder.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// The tests that begin with an old file compare it byte for byte with this text, so a shortened or
// partly overwritten file shows as well as a lost one.
const std::string kOld = "the old file, which must never be lost\n";

// The torus of the examples at a grid of rows x columns.
std::string torus(int rows, int columns, const char* z = "SIN(v)") {
    // rows and columns become the divisions of u and v: torus(24, 16) writes "u=0,6.28319/24" and
    // "v=0,6.28319/16". z changes the formula of z1 and nothing else, so two files of the same
    // grid can give different output. The formulas of the second surface stay blank.
    return "ZRT_DOC-version 1.0\nxrange:-3.2~3.2\nyrange:-3.2~3.2\nzrange:-3.2~3.2\nscale:1.2\n"
           "camera:(2.2,-3.2,2.6)\nx1=(2+COS(v))*COS(u)\ny1=(2+COS(v))*SIN(u)\nz1=" +
           std::string(z) + "\nu=0,6.28319/" + std::to_string(rows) + "\nv=0,6.28319/" +
           std::to_string(columns) +
           "\nred=0.5+0.5*COS(u)\ngreen=0.5+0.5*SIN(v)\nblue=0.8\nx2=\ny2=\nz2=\nu=0,1/10\n"
           "v=0,1/10\nred=1\ngreen=0\nblue=0\ndraw=0\nwire=0\nautocolor1=0\nautocolor2=0\n"
           "EOF......\n";
}

// One command and output format, with a quick job and a slow one. The tests loop over a table of
// these, so a new row is covered by all of them.
struct Writer {
    const char* command;
    const char* extension;
    std::vector<std::string> options;  // a small file, written at once
    // What takes long enough to be killed half way: a grid of millions of points, or a
    // small grid in very many frames.
    const char* slowFile;
    // These take the place of options in a slow run and are not added to them.
    std::vector<std::string> slowOptions;
    // Where this is false there is no temporary file to wait for half way, and none is expected
    // after SIGKILL either.
    bool growsWhileWorking;  // its temporary file fills while it works, not at the end
};

// The mesh formats and the picture are slowed by their input, a grid of 3000 x 3000, and the films
// by their options, 99999 frames instead of 8 on the small grid.
const Writer kWriters[] = {
    {"dxf", "dxf", {}, "slow.zrt", {}, true},
    {"mesh", "stl", {}, "slow.zrt", {}, true},
    {"mesh", "obj", {}, "slow.zrt", {}, true},
    {"mesh", "ply", {}, "slow.zrt", {}, true},
    {"png", "png", {"--size", "320x240"}, "slow.zrt", {"--size", "320x240"}, false},
    {"video",
     "mp4",
     {"--size", "64x48", "--frames", "8"},
     "small.zrt",
     {"--size", "64x48", "--frames", "99999"},
     true},
    {"video",
     "gif",
     {"--size", "64x48", "--frames", "8"},
     "small.zrt",
     {"--size", "64x48", "--frames", "99999"},
     true},
    {"avi",
     "avi",
     {"--size", "64x48", "--frames", "8"},
     "small.zrt",
     {"--size", "64x48", "--frames", "99999"},
     true},
};

// The extension is part of the trace because "mesh" and "video" each occur with more than one
// format.
std::string traceOf(const Writer& writer) {
    return std::string(writer.command) + " ." + writer.extension;
}

// Waits until target's temporary file in folder holds bytes; false after a minute without.
bool waitForTemporary(const ScratchFolder& folder, const std::string& target) {
    // The steady clock keeps the minute right even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& name : folder.names()) {
            std::error_code error;
            // The file can be gone between the listing and this call. file_size then sets error
            // and returns the largest value of its type, which would pass as "> 0", so error has
            // to be looked at too.
            if (isTemporaryOf(name, target) && fs::file_size(folder / name, error) > 0 && !error)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Waits until a file in folder holds bytes; false after a minute without.
bool waitForBytes(const ScratchFolder& folder) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& name : folder.names()) {
            std::error_code error;
            if (fs::is_regular_file(folder.path() / name, error) &&
                fs::file_size(folder.path() / name, error) > 0 && !error)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class ReplaceCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeBytes(m_inputs / "small.zrt", torus(24, 16));
        writeBytes(m_inputs / "other.zrt", torus(24, 16, "SIN(2*v)"));
        // 3000 x 3000 makes nine million grid cells, against 24 x 16 = 384 in the small file.
        writeBytes(m_inputs / "slow.zrt", torus(3000, 3000));
    }

    std::string input(const char* name) const { return (m_inputs / name).string(); }

    std::vector<std::string> commandLine(const Writer& writer, const std::string& file,
                                         const std::string& out, bool slow = false) const {
        // The order is command, FILE, OUT, then the options.
        std::vector<std::string> args = {writer.command, file, out};
        const std::vector<std::string>& options = slow ? writer.slowOptions : writer.options;
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    // What the writer writes from file into a fresh name.
    std::string reference(const Writer& writer, const char* file) {
        // The name depends on the extension alone, so a second call for the same writer writes
        // over the first result. That is why the bytes are returned and not the path.
        const fs::path out = m_inputs / (std::string("reference.") + writer.extension);
        const CliRun run = runCli(commandLine(writer, input(file), out.string()));
        // ASSERT_EQ would need a function without a return value, so a failed run is noted here
        // and the callers go on with whatever was written.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return fileBytes(out);
    }

    // The same for OUT "-", with the format that OUT's extension would give.
    std::vector<std::string> standardOutputLine(const Writer& writer, const std::string& file,
                                                bool slow = false) const {
        std::vector<std::string> args = commandLine(writer, file, "-", slow);
        if (std::string(writer.command) == "mesh" || std::string(writer.command) == "video")
            args.insert(args.end(), {"--format", writer.extension});
        return args;
    }

    ScratchFolder m_inputs;
};

TEST_F(ReplaceCliTest, AFileIsReplacedWholeKeepingItsPermissions) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        const std::string expected = reference(writer, "small.zrt");
        // An empty reference would let a run that merely emptied the old file pass.
        ASSERT_FALSE(expected.empty());
        ScratchFolder folder;
        const std::string name = std::string("old.") + writer.extension;
        writeBytes(folder / name, kOld);
        // A new file under the common umask 022 would get 0644, so 0640 shows that the mode was
        // taken from the old file.
        fs::permissions(folder / name, fs::perms(0640));
        const CliRun run =
            runCli(commandLine(writer, input("small.zrt"), (folder / name).string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / name), expected);
        EXPECT_EQ(permissionsOf(folder / name), fs::perms(0640));
        // Exactly one name means that no temporary file was left behind.
        EXPECT_EQ(folder.names(), std::set<std::string>{name});
    }
}

TEST_F(ReplaceCliTest, AFullDiskLeavesTheOldFile) {
    enum Fault { DiskFull, FileSizeLimited };
    for (const Fault fault : {DiskFull, FileSizeLimited}) {
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(traceOf(writer) +
                         (fault == DiskFull ? " on a full disk" : " beyond the file size limit"));
            ScratchFolder folder;
            if (fault == DiskFull && !folder.mountSmall(256 * 1024)) {
                std::fprintf(stderr,
                             "note: no tmpfs can be mounted here; the full disk is left out\n");
                // This leaves the loop over the writers only; the outer loop goes on with the file
                // size limit, which needs no mount.
                break;
            }
            const std::string name = std::string("old.") + writer.extension;
            // The old file is written before the disk is filled, while there is still room for it.
            // The names are listed after the filling, so whatever fill() adds counts as having
            // been there.
            writeBytes(folder / name, kOld);
            if (fault == DiskFull) folder.fill();
            const std::set<std::string> before = folder.names();
            const std::vector<std::string> args =
                commandLine(writer, input("small.zrt"), (folder / name).string());
            // The limit holds for what the program writes; its messages are shorter.
            const CliRun run = fault == DiskFull ? runCli(args) : [&] {
                // The limit object lives inside this lambda, around the one run, and is gone
                // before the checks below.
                FileSizeLimit limit(1024);
                return runCli(args);
            }();
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_FALSE(run.err.empty());
            EXPECT_EQ(fileBytes(folder / name), kOld);
            EXPECT_EQ(folder.names(), before);
        }
    }
}

TEST_F(ReplaceCliTest, AKillHalfWayLeavesTheOldFile) {
    struct Case {
        int signal;
        bool temporaryLeft;  // nothing can remove it after SIGKILL
    };
    const Case cases[] = {{SIGHUP, false}, {SIGTERM, false}, {SIGINT, false}, {SIGKILL, true}};
    for (const Writer& writer : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(traceOf(writer) + " " + strsignal(c.signal));
            ScratchFolder folder;
            const std::string name = std::string("old.") + writer.extension;
            writeBytes(folder / name, kOld);
            const pid_t pid = startCli(
                commandLine(writer, input(writer.slowFile), (folder / name).string(), true));
            // A picture is written whole at its end, so a kill at any moment before, here at once
            // as it starts, must leave the old file; the others are caught with their file half
            // written.
            if (writer.growsWhileWorking) {
                EXPECT_TRUE(waitForTemporary(folder, name));
            }
            kill(pid, c.signal);
            EXPECT_EQ(waitForCli(pid), 128 + c.signal);
            EXPECT_EQ(fileBytes(folder / name), kOld);
            std::set<std::string> left = folder.names();
            left.erase(name);
            if (c.temporaryLeft && writer.growsWhileWorking) {
                ASSERT_EQ(left.size(), 1u);
                EXPECT_TRUE(isTemporaryOf(*left.begin(), name)) << *left.begin();
            } else {
                EXPECT_EQ(left, std::set<std::string>{});
            }
        }
    }
}

TEST_F(ReplaceCliTest, TwoRunsAtOnceLeaveOneWholeFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        const std::string one = reference(writer, "small.zrt");
        const std::string other = reference(writer, "other.zrt");
        // If both inputs gave the same bytes, the test could not tell one whole file from a
        // mixture of the two.
        ASSERT_NE(one, other);
        ScratchFolder folder;
        const std::string name = std::string("old.") + writer.extension;
        writeBytes(folder / name, kOld);
        const std::string out = (folder / name).string();
        // Both runs are started before either is waited for, so that they overlap on the same
        // target.
        const pid_t first = startCli(commandLine(writer, input("small.zrt"), out));
        const pid_t second = startCli(commandLine(writer, input("other.zrt"), out));
        EXPECT_EQ(waitForCli(first), 0);
        EXPECT_EQ(waitForCli(second), 0);
        const std::string result = fileBytes(out);
        // Which run finishes last is open, so either result will do. A mixture, a cut-off file or
        // the old bytes would match neither.
        EXPECT_TRUE(result == one || result == other) << result.size() << " bytes";
        EXPECT_EQ(folder.names(), std::set<std::string>{name});
    }
}

TEST_F(ReplaceCliTest, AReadOnlyFileIsRefusedAndALinkStaysALink) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        const std::string expected = reference(writer, "small.zrt");
        ScratchFolder folder;
        const std::string name = std::string("old.") + writer.extension;

        writeBytes(folder / name, kOld);
        // Renaming over a file needs rights on its folder, not on the file, so a replacement could
        // succeed in spite of 0444. The refusal has to come from looking at the file's own mode.
        fs::permissions(folder / name, fs::perms(0444));
        CliRun run = runCli(commandLine(writer, input("small.zrt"), (folder / name).string()));
        EXPECT_EQ(run.exitCode, 2) << "read-only";
        EXPECT_EQ(fileBytes(folder / name), kOld);
        EXPECT_EQ(permissionsOf(folder / name), fs::perms(0444));

        const std::string link = std::string("link.") + writer.extension;
        // "real" has no extension: the one that fits the command is in the link's name, which is
        // what the command line gives.
        writeBytes(folder / "real", kOld);
        fs::permissions(folder / "real", fs::perms(0640));
        fs::create_symlink("real", folder / link);
        run = runCli(commandLine(writer, input("small.zrt"), (folder / link).string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(folder / link));
        EXPECT_EQ(fileBytes(folder / "real"), expected);
        EXPECT_EQ(permissionsOf(folder / "real"), fs::perms(0640));
        // The read-only file of the first half is still in the folder, so three names are
        // expected.
        EXPECT_EQ(folder.names(), (std::set<std::string>{name, link, "real"}));
    }
}

// OUT naming FILE itself, by its own name or through a link, would lose the settings.
TEST_F(ReplaceCliTest, TheSettingsFileIsNeverTheOutput) {
    // Here the settings are themselves the file in danger, so they are kept to compare with after
    // each run.
    const std::string settings = torus(24, 16);
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        ScratchFolder folder;
        // FILE may have any name, also the one OUT must have.
        const fs::path file = folder / (std::string("plot.") + writer.extension);
        const fs::path link = folder / (std::string("link.") + writer.extension);
        writeBytes(file, settings);
        fs::create_symlink(file.filename(), link);
        // The link has another path than FILE, so comparing the two names as text would let it
        // through.
        for (const fs::path& out : {file, link}) {
            const CliRun run = runCli(commandLine(writer, file.string(), out.string()));
            EXPECT_EQ(run.exitCode, 2) << out;
            // The message gives OUT as it was typed: for the link that is the link's path, not the
            // path of the file behind it.
            EXPECT_EQ(run.err, "zrt-cli " + std::string(writer.command) + ": " + out.string() +
                                   " is the settings file FILE itself; it stays as it is\n");
            EXPECT_EQ(fileBytes(file), settings);
        }
        EXPECT_EQ(folder.names(), (std::set<std::string>{file.filename(), link.filename()}));
    }
}

// zrt-cli with standard input read from inPath (none: /dev/null) and standard output written to
// outPath, appended to or written from its start without cutting it, as `<` and `>>` give them.
CliRun runCliOnFiles(const std::vector<std::string>& args, const std::string& inPath,
                     const std::string& outPath, bool append) {
    ScratchFolder caught;
    const std::string errPath = (caught.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.empty() ? "/dev/null" : inPath.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : 0), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    CliRun run;
    run.exitCode = waitForCli(spawnCli(args, actions));
    posix_spawn_file_actions_destroy(&actions);
    run.err = fileBytes(errPath);
    return run;
}

// The settings file that reaches zrt-cli as its standard input, as its standard output, or as
// both, is refused as when OUT names it, whether the output appends to it or not.
TEST_F(ReplaceCliTest, TheSettingsFileIsNeverTheOutputThroughStandardStreams) {
    const std::string settings = torus(24, 16);
    struct Case {
        std::vector<std::string> args;  // "FILE" for the settings file's path
        bool stdinIsFile, stdoutIsFile;
        const char* named;  // what the message names as the output
    };
    const Case cases[] = {
        {{"dxf", "-", "FILE"}, true, false, "FILE"},
        {{"mesh", "-", "FILE"}, true, false, "FILE"},
        {{"png", "FILE", "-"}, false, true, "standard output"},
        {{"dxf", "FILE", "-"}, false, true, "standard output"},
        {{"check", "FILE"}, false, true, "standard output"},
        {{"check", "-"}, true, true, "standard output"},
        {{"dxf", "-", "-"}, true, true, "standard output"},
        {{"video", "-", "-", "--format", "mp4", "--size", "64x48", "--frames", "2"},
         true,
         true,
         "standard output"},
    };
    for (const Case& c : cases) {
        for (const bool append : {true, false}) {
            ScratchFolder folder;
            const std::string file = (folder.path() / "plot.stl").string();
            writeBytes(file, settings);
            std::vector<std::string> args = c.args;
            std::string shown;
            for (std::string& arg : args) {
                if (arg == "FILE") arg = file;
                shown += arg + " ";
            }
            SCOPED_TRACE(shown + (append ? ">>" : "1<>"));
            const CliRun run =
                runCliOnFiles(args, c.stdinIsFile ? file : "",
                              c.stdoutIsFile ? file : (folder.path() / "out").string(), append);
            EXPECT_EQ(run.exitCode, 2);
            const std::string named = std::string(c.named) == "FILE" ? file : c.named;
            EXPECT_EQ(run.err, "zrt-cli " + args[0] + ": " + named +
                                   " is the settings file FILE itself; it stays as it is\n");
            EXPECT_EQ(fileBytes(file), settings);
        }
    }
    // A terminal or a pipe may be standard input and output at once; only a file is refused.
    ScratchFolder folder;
    writeBytes(folder / "plot.zrt", settings);
    const CliRun run = runCli({"check", "-"}, settings);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, settings);
}

// TMPDIR, where zrt-cli keeps a file aside for standard output, for as long as this lives.
class AsideFolder {
  public:
    AsideFolder() {
        const char* previous = std::getenv("TMPDIR");
        if (previous) m_previous = previous;
        m_hadOne = previous != nullptr;
        setenv("TMPDIR", m_folder.path().c_str(), 1);
    }
    ~AsideFolder() {
        if (m_hadOne)
            setenv("TMPDIR", m_previous.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // What is left in it but the runtime folder Qt makes there for a program without one.
    std::set<std::string> left() const {
        std::set<std::string> names = m_folder.names();
        std::erase_if(names, [](const std::string& name) { return name.starts_with("runtime-"); });
        return names;
    }
    const ScratchFolder& folder() const { return m_folder; }

  private:
    ScratchFolder m_folder;
    std::string m_previous;
    bool m_hadOne = false;
};

// Standard output closed by its reader before all was written (`| head -c 10`): the command
// says so and exits with 141, as a tool that SIGPIPE ends does, and leaves nothing aside.
TEST_F(ReplaceCliTest, AClosedPipeLeavesNothingAside) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        ScratchFolder caught;
        const AsideFolder aside;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        close(pipeEnds[0]);
        const std::string errPath = (caught.path() / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
        const int status =
            waitForCli(spawnCli(standardOutputLine(writer, input("small.zrt")), actions));
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        EXPECT_EQ(status, 141);
        EXPECT_EQ(fileBytes(errPath), "zrt-cli " + std::string(writer.command) +
                                          ": standard output was closed before all was written "
                                          "to it\n");
        EXPECT_EQ(aside.left(), std::set<std::string>{});
    }
}

// SIGHUP, SIGINT or SIGTERM while OUT "-" is being written aside removes the file aside and says
// so, naming the signal.
TEST_F(ReplaceCliTest, AKillHalfWayLeavesNothingAside) {
    for (const Writer& writer : kWriters) {
        if (!writer.growsWhileWorking) continue;
        for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
            SCOPED_TRACE(traceOf(writer) + " " + strsignal(signal));
            ScratchFolder caught;
            const AsideFolder aside;
            const std::string errPath = (caught.path() / "err").string();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT,
                                             0644);
            const pid_t pid =
                spawnCli(standardOutputLine(writer, input(writer.slowFile), true), actions);
            posix_spawn_file_actions_destroy(&actions);
            // The writer fills its temporary file beside the file aside.
            EXPECT_TRUE(waitForBytes(aside.folder()));
            kill(pid, signal);
            EXPECT_EQ(waitForCli(pid), 128 + signal);
            EXPECT_EQ(aside.left(), std::set<std::string>{});
            EXPECT_EQ(fileBytes(errPath), "zrt-cli: stopped by SIG" +
                                              std::string(sigabbrev_np(signal)) +
                                              "; the file kept aside for standard output is "
                                              "removed, and standard output may be left "
                                              "unfinished\n");
        }
    }
}

}  // namespace
