// Each file that zrt-cli writes, replacing an old one as a user would meet it: over a file of
// its own permissions, on a full disk, killed half way, two runs at once, over a read-only
// file, through a link and onto the settings file it reads. The old file's bytes are checked
// after each.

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

const std::string kOld = "the old file, which must never be lost\n";

// The torus of the examples at a grid of rows x columns.
std::string torus(int rows, int columns, const char* z = "SIN(v)") {
    return "ZRT_DOC-version 1.0\nxrange:-3.2~3.2\nyrange:-3.2~3.2\nzrange:-3.2~3.2\nscale:1.2\n"
           "camera:(2.2,-3.2,2.6)\nx1=(2+COS(v))*COS(u)\ny1=(2+COS(v))*SIN(u)\nz1=" +
           std::string(z) + "\nu=0,6.28319/" + std::to_string(rows) + "\nv=0,6.28319/" +
           std::to_string(columns) +
           "\nred=0.5+0.5*COS(u)\ngreen=0.5+0.5*SIN(v)\nblue=0.8\nx2=\ny2=\nz2=\nu=0,1/10\n"
           "v=0,1/10\nred=1\ngreen=0\nblue=0\ndraw=0\nwire=0\nautocolor1=0\nautocolor2=0\n"
           "EOF......\n";
}

struct Writer {
    const char* command;
    const char* extension;
    std::vector<std::string> options;  // a small file, written at once
    // What takes long enough to be killed half way: a grid of millions of points, or a
    // small grid in very many frames.
    const char* slowFile;
    std::vector<std::string> slowOptions;
    bool growsWhileWorking;  // its temporary file fills while it works, not at the end
};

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

std::string traceOf(const Writer& writer) {
    return std::string(writer.command) + " ." + writer.extension;
}

// Waits until target's temporary file in folder holds bytes; false after a minute without.
bool waitForTemporary(const ScratchFolder& folder, const std::string& target) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& name : folder.names()) {
            std::error_code error;
            if (isTemporaryOf(name, target) && fs::file_size(folder / name, error) > 0 && !error)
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
        writeBytes(m_inputs / "slow.zrt", torus(3000, 3000));
    }

    std::string input(const char* name) const { return (m_inputs / name).string(); }

    std::vector<std::string> commandLine(const Writer& writer, const std::string& file,
                                         const std::string& out, bool slow = false) const {
        std::vector<std::string> args = {writer.command, file, out};
        const std::vector<std::string>& options = slow ? writer.slowOptions : writer.options;
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    // What the writer writes from file into a fresh name.
    std::string reference(const Writer& writer, const char* file) {
        const fs::path out = m_inputs / (std::string("reference.") + writer.extension);
        const CliRun run = runCli(commandLine(writer, input(file), out.string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return fileBytes(out);
    }

    ScratchFolder m_inputs;
};

TEST_F(ReplaceCliTest, AFileIsReplacedWholeKeepingItsPermissions) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        const std::string expected = reference(writer, "small.zrt");
        ASSERT_FALSE(expected.empty());
        ScratchFolder folder;
        const std::string name = std::string("old.") + writer.extension;
        writeBytes(folder / name, kOld);
        fs::permissions(folder / name, fs::perms(0640));
        const CliRun run =
            runCli(commandLine(writer, input("small.zrt"), (folder / name).string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(folder / name), expected);
        EXPECT_EQ(permissionsOf(folder / name), fs::perms(0640));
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
                break;
            }
            const std::string name = std::string("old.") + writer.extension;
            writeBytes(folder / name, kOld);
            if (fault == DiskFull) folder.fill();
            const std::set<std::string> before = folder.names();
            const std::vector<std::string> args =
                commandLine(writer, input("small.zrt"), (folder / name).string());
            // The limit holds for what the program writes; its messages are shorter.
            const CliRun run = fault == DiskFull ? runCli(args) : [&] {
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
    const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGKILL, true}};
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
        ASSERT_NE(one, other);
        ScratchFolder folder;
        const std::string name = std::string("old.") + writer.extension;
        writeBytes(folder / name, kOld);
        const std::string out = (folder / name).string();
        const pid_t first = startCli(commandLine(writer, input("small.zrt"), out));
        const pid_t second = startCli(commandLine(writer, input("other.zrt"), out));
        EXPECT_EQ(waitForCli(first), 0);
        EXPECT_EQ(waitForCli(second), 0);
        const std::string result = fileBytes(out);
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
        fs::permissions(folder / name, fs::perms(0444));
        CliRun run = runCli(commandLine(writer, input("small.zrt"), (folder / name).string()));
        EXPECT_EQ(run.exitCode, 2) << "read-only";
        EXPECT_EQ(fileBytes(folder / name), kOld);
        EXPECT_EQ(permissionsOf(folder / name), fs::perms(0444));

        const std::string link = std::string("link.") + writer.extension;
        writeBytes(folder / "real", kOld);
        fs::permissions(folder / "real", fs::perms(0640));
        fs::create_symlink("real", folder / link);
        run = runCli(commandLine(writer, input("small.zrt"), (folder / link).string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(folder / link));
        EXPECT_EQ(fileBytes(folder / "real"), expected);
        EXPECT_EQ(permissionsOf(folder / "real"), fs::perms(0640));
        EXPECT_EQ(folder.names(), (std::set<std::string>{name, link, "real"}));
    }
}

// OUT naming FILE itself, by its own name or through a link, would lose the settings.
TEST_F(ReplaceCliTest, TheSettingsFileIsNeverTheOutput) {
    const std::string settings = torus(24, 16);
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(traceOf(writer));
        ScratchFolder folder;
        // FILE may have any name, also the one OUT must have.
        const fs::path file = folder / (std::string("plot.") + writer.extension);
        const fs::path link = folder / (std::string("link.") + writer.extension);
        writeBytes(file, settings);
        fs::create_symlink(file.filename(), link);
        for (const fs::path& out : {file, link}) {
            const CliRun run = runCli(commandLine(writer, file.string(), out.string()));
            EXPECT_EQ(run.exitCode, 2) << out;
            EXPECT_EQ(run.err, "zrt-cli " + std::string(writer.command) + ": " + out.string() +
                                   " is the settings file FILE itself; it stays as it is\n");
            EXPECT_EQ(fileBytes(file), settings);
        }
        EXPECT_EQ(folder.names(), (std::set<std::string>{file.filename(), link.filename()}));
    }
}

}  // namespace
