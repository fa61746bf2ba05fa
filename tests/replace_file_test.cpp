// Replacing files: what each kind of target becomes, what a failure, a signal or a full disk
// leaves, and that every writer of the library goes through the replacement.

#include "io/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "io/dxf_writer.h"
#include "io/mesh_export.h"
#include "io/settings_file.h"
#include "tests/support/model_setup.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/scratch_folder.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// Exercises FileReplacement directly first, then through the writers of settings, DXF and mesh
// files. Most tests follow one path: put old bytes in a scratch folder, note the names in it,
// write through the stream and commit, then compare bytes, permissions and names with what was
// there. Failures are provoked for real, with permissions, a file size limit, a small filled mount
// or a signal to a child process. The order of setup matters throughout, because the list of names
// must be taken after the target is prepared and before the replacement starts.
constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
// Differs on purpose from the 0644 that a new file gets under the test's umask, so kept
// permissions cannot be mistaken for default ones.
constexpr fs::perms kKept = kOwnerReadWrite | fs::perms::group_read;  // 0640
constexpr fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;  // 0444

const std::string kOld = "the old file's bytes";
const std::string kNew = "the new contents\n";

TEST(FileReplacement, EachKindOfTarget) {
    enum Kind { Absent, Regular, ReadOnly, Link, DanglingLink, Folder };
    struct Case {
        const char* what;
        Kind kind;
        bool replaced;
        int error;  // when refused
    };
    const Case cases[] = {
        {"no file yet", Absent, true, 0},
        {"a file, its permissions kept", Regular, true, 0},
        {"a read-only file", ReadOnly, false, EACCES},
        {"a link: it stays a link", Link, true, 0},
        {"a link to nothing yet", DanglingLink, true, 0},
        {"a folder", Folder, false, EISDIR},
    };
    // The umask belongs to the whole process. Fixing it at 022 makes the mode of a new file
    // predictable (0666 & ~022 = 0644), and the old value is put back after the loop. The checks
    // in between are EXPECTs, which do not return early, so the restoring call is reached.
    const mode_t mask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const fs::path target = folder / "out.txt";
        const fs::path real = folder / "real.txt";  // what a link names
        switch (c.kind) {
            case Absent: break;
            case Regular:
                writeBytes(target, kOld);
                fs::permissions(target, kKept);
                break;
            case ReadOnly:
                writeBytes(target, kOld);
                fs::permissions(target, kReadOnly);
                break;
            case Link:
                writeBytes(real, kOld);
                fs::permissions(real, kKept);
                // The link's text is relative, so it resolves against the folder that holds the
                // link and stays inside the scratch folder.
                fs::create_symlink("real.txt", target);
                break;
            case DanglingLink: fs::create_symlink("real.txt", target); break;
            case Folder: fs::create_directory(target); break;
        }
        const std::set<std::string> before = folder.names();

        FileReplacement file(target.string());
        file.stream() << kNew;
        // The object stays in scope for the checks below, so whatever temporary it used must be
        // gone once commit returns, not merely after the destructor. This holds for the refused
        // targets too.
        const bool committed = file.commit();

        EXPECT_EQ(committed, c.replaced);
        EXPECT_EQ(file.error().value(), c.error);
        const bool linked = c.kind == Link || c.kind == DanglingLink;
        EXPECT_EQ(fs::is_symlink(target), linked);
        // Through a link, the new bytes and the permissions belong to real.txt, while out.txt must
        // remain the link.
        const fs::path written = linked ? real : target;
        if (c.replaced) {
            EXPECT_EQ(fileBytes(written), kNew);
            const fs::perms expected = c.kind == Absent || c.kind == DanglingLink
                                           ? kOwnerReadWrite | fs::perms::group_read |
                                                 fs::perms::others_read  // 0666 less the umask
                                           : kKept;
            EXPECT_EQ(permissionsOf(written), expected);
        } else if (c.kind == ReadOnly) {
            EXPECT_EQ(fileBytes(target), kOld);
            EXPECT_EQ(permissionsOf(target), kReadOnly);
        }
        std::set<std::string> after = before;
        // For the dangling link the added name is real.txt, giving {out.txt, real.txt}, since the
        // link itself was already counted. With no file yet, the result is {out.txt}.
        if (c.kind == Absent || c.kind == DanglingLink) after.insert(written.filename().string());
        EXPECT_EQ(folder.names(), after) << "nothing but the target is left";
    }
    umask(mask);
}

// Renaming a temporary over a device node would put an ordinary file in its place, which is what
// the final check would notice.
TEST(FileReplacement, ADeviceIsWrittenInPlace) {
    FileReplacement file("/dev/null");
    file.stream() << kNew;
    EXPECT_TRUE(file.commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Every way a replacement can fail before its end leaves the old bytes and nothing beside them.
TEST(FileReplacement, AFailureLeavesTheOldFile) {
    enum Failure { NotCommitted, FileSizeLimited, DiskFull };
    struct Case {
        const char* what;
        Failure failure;
    };
    const Case cases[] = {
        {"abandoned", NotCommitted},
        {"a write beyond the file size limit", FileSizeLimited},
        {"a full disk", DiskFull},
    };
    // 262144 bytes, more than both the 4096-byte limit and the 131072-byte mount, so neither
    // failing case can hold the data.
    const std::string big(256 * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (c.failure == DiskFull && !folder.mountSmall(128 * 1024)) {
            std::fprintf(stderr, "note: no tmpfs can be mounted here; the full disk is left out\n");
            continue;
        }
        const fs::path target = folder / "old.bin";
        writeBytes(target, kOld);
        // Filling comes after the old file is written, which needs room itself, and before the
        // names are listed, so that anything the filling adds counts as already there.
        if (c.failure == DiskFull) folder.fill();
        const std::set<std::string> before = folder.names();
        {
            // Declared before the replacement and therefore destroyed after it, so the limit still
            // applies while the replacement cleans up. A null pointer means no limit. Both are
            // gone before the old bytes are checked, and in the abandoned case leaving this block
            // is what gives the replacement up.
            const std::unique_ptr<FileSizeLimit> limit(
                c.failure == FileSizeLimited ? new FileSizeLimit(4096) : nullptr);
            FileReplacement file(target.string());
            // Opening has to succeed even on the full disk, so that the failure under test comes
            // from writing the data.
            ASSERT_TRUE(file.isOpen());
            // The stream's state is not looked at here: a failed write has to be reported by
            // commit, with its error code.
            file.stream().write(big.data(), static_cast<std::streamsize>(big.size()));
            if (c.failure != NotCommitted) {
                EXPECT_FALSE(file.commit());
                EXPECT_EQ(file.error().value(), c.failure == DiskFull ? ENOSPC : EFBIG);
            }
        }
        EXPECT_EQ(fileBytes(target), kOld);
        EXPECT_EQ(folder.names(), before);
    }
}

// A child starts a replacement, says so through a pipe and waits for its end.
pid_t startReplacingChild(const fs::path& target) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        FileReplacement file(target.string());
        // Flushed before the parent is told, so the signal arrives with the new bytes already out
        // of the stream's buffer.
        file.stream() << kNew << std::flush;
        const char byte = file.isOpen() ? 'y' : 'n';
        // _exit skips destructors and exit handlers, which in this forked copy would belong to the
        // parent's test run.
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        // pause returns when a signal has been handled, so the loop keeps the child here until a
        // signal really ends it. The child must not return into the test code.
        for (;;) pause();
    }
    // Without closing the parent's copy of the write end, the read below would block forever if
    // the child died before writing. With it closed, the read returns 0 and the check fails.
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    close(ready[0]);
    return child;
}

TEST(FileReplacement, SignalsThatEndTheProcess) {
    struct Case {
        int signal;
        bool temporaryLeft;  // after SIGKILL nothing can remove it
    };
    const Case cases[] = {{SIGHUP, false}, {SIGINT, false}, {SIGTERM, false}, {SIGKILL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        ScratchFolder folder;
        const fs::path target = folder / "old.dxf";
        writeBytes(target, kOld);
        const pid_t child = startReplacingChild(target);
        std::set<std::string> during = folder.names();
        // The old file and one temporary beside it. Erasing the old name leaves the temporary's
        // name as the sole element for the next check.
        ASSERT_EQ(during.size(), 2u);
        during.erase("old.dxf");
        EXPECT_TRUE(isTemporaryOf(*during.begin(), "old.dxf")) << *during.begin();

        kill(child, c.signal);
        int status = 0;
        // Waiting reaps the child and also ensures that its cleanup has finished before the folder
        // is examined.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // A handler that cleaned up and then called exit would fail here, since the parent must
        // still see a death by signal.
        EXPECT_EQ(WTERMSIG(status), c.signal) << "the process ends by the signal as before";
        EXPECT_EQ(fileBytes(target), kOld);
        EXPECT_EQ(folder.names().size(), c.temporaryLeft ? 2u : 1u);
    }
}

// The writers of the library each go through the replacement.
class WritersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setSurface(*model, 0, "u", "v", "u*v");
        setGrid(*model, 0, 0, 1, 30, 0, 1, 30);
    }

    // Brings writers with different result types to one shape: true means written. The name
    // doubles as the file name used in the scratch folders.
    struct Writer {
        const char* name;
        std::function<bool(const std::string&)> write;
    };

    // The callables capture the fixture, so they must not outlive it. The format is captured by
    // value because the outer lambda's parameter is gone once that lambda returns.
    std::vector<Writer> writers() {
        auto mesh = [this](MeshFormat format) {
            return [this, format](const std::string& path) {
                return writeMeshFile(path, format, *model, compilePlot(*model), prompts).result ==
                       MeshResult::Written;
            };
        };
        return {
            {"settings.zrt",
             [this](const std::string& path) { return saveSettingsFile(path, *model, prompts); }},
            {"mesh.dxf",
             [this](const std::string& path) {
                 return writeDxfFile(path, *model, compilePlot(*model), prompts).result ==
                        DxfResult::Written;
             }},
            {"mesh.stl", mesh(MeshFormat::Stl)},
            {"mesh.obj", mesh(MeshFormat::Obj)},
            {"mesh.ply", mesh(MeshFormat::Ply)},
        };
    }

    std::unique_ptr<PlotModel> model = std::make_unique<PlotModel>();
    RecordingPrompts prompts;
};

TEST_F(WritersTest, EachKeepsTheOldFileUnlessItWroteAWholeOne) {
    enum Setting { Writable, ReadOnly, Link, FileSizeLimited, DiskFull };
    struct Case {
        const char* what;
        Setting setting;
        bool written;
    };
    const Case cases[] = {
        {"over a file of 0640", Writable, true},
        {"over a read-only file", ReadOnly, false},
        {"through a link", Link, true},
        {"beyond the file size limit", FileSizeLimited, false},
        {"on a full disk", DiskFull, false},
    };
    for (const Writer& writer : writers()) {
        // An unhindered run of the same writer supplies the expected bytes, so the test needs no
        // knowledge of the formats but relies on equal input giving equal output.
        ScratchFolder reference;
        ASSERT_TRUE(writer.write((reference / writer.name).string()));
        const std::string expected = fileBytes(reference / writer.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " " + c.what);
            ScratchFolder folder;
            if (c.setting == DiskFull && !folder.mountSmall(64 * 1024)) continue;
            const fs::path target = folder / writer.name;
            const fs::path real = c.setting == Link ? folder / "real" : target;
            writeBytes(real, kOld);
            fs::permissions(real, c.setting == ReadOnly ? kReadOnly : kKept);
            if (c.setting == Link) fs::create_symlink("real", target);
            if (c.setting == DiskFull) folder.fill();
            const std::set<std::string> before = folder.names();
            // The prompts are shared by all writers and cases, so a message from an earlier
            // refusal would otherwise be counted again.
            prompts.messages.clear();
            bool written = false;
            {
                // The settings file is small: a limit of a few bytes stops it.
                const std::unique_ptr<FileSizeLimit> limit(
                    c.setting == FileSizeLimited ? new FileSizeLimit(100) : nullptr);
                written = writer.write(target.string());
            }
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(fileBytes(real), c.written ? expected : kOld);
            // The permissions set beforehand must survive success and failure alike, as the target
            // exists in all of these cases.
            EXPECT_EQ(permissionsOf(real), c.setting == ReadOnly ? kReadOnly : kKept);
            EXPECT_EQ(fs::is_symlink(target), c.setting == Link);
            // Even a successful write adds no name here, because the target was already present.
            EXPECT_EQ(folder.names(), before);
            EXPECT_EQ(prompts.messages, c.written
                                            ? std::vector<std::string>{}
                                            : std::vector<std::string>{"File Cannot be opened!"});
        }
    }
}

// Identity is judged by the file, not its name or contents: a.zrt and b.zrt hold equal bytes yet
// differ, while a symbolic or hard link to a.zrt counts as the same. A missing file matches
// nothing, not even its own name given twice.
TEST(NamesSameFile, DeviceAndInode) {
    ScratchFolder folder;
    writeBytes(folder / "a.zrt", kOld);
    writeBytes(folder / "b.zrt", kOld);
    fs::create_symlink("a.zrt", folder / "link.zrt");
    fs::create_hard_link(folder / "a.zrt", folder / "hard.zrt");
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"a.zrt", "a.zrt", true},  {"a.zrt", "link.zrt", true}, {"a.zrt", "hard.zrt", true},
        {"a.zrt", "b.zrt", false}, {"a.zrt", "none", false},    {"none", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(namesSameFile((folder / c.first).string(), (folder / c.second).string()), c.same);
    }
}

}  // namespace
