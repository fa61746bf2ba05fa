#pragma once
// Writing a file so that what was there is never lost: the new contents go into a hidden
// temporary file in the target's folder (".NAME.XXXXXX"), which is flushed, synced and renamed
// over the target only when every byte is there. A failure removes the temporary file and leaves
// the target as it was; so do SIGHUP, SIGINT and SIGTERM, and after SIGKILL at most the hidden
// temporary file is left beside a whole target. Every writer of a file goes through here.

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zrt {

// What the reader of a file and every writer that replaces one tell when it cannot be opened or
// written.
constexpr const char* kFileCannotBeOpenedMessage = "File Cannot be opened!";

class FileReplacement {
  public:
    // Starts replacing path. A symbolic link stays a link: the file it names is replaced. The
    // replacement keeps the target's permission bits (and owner, where that may be given), or
    // gets a new file's. Refused (permission denied) when the target is read-only, also for a
    // user who could write it anyway: its owner marked it so. A target that is a device or a
    // pipe is written in place, as nothing can take its place; a folder is refused.
    explicit FileReplacement(const std::string& path);
    // Abandons the replacement unless it was committed: the temporary file goes.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The first failure, none while there is none.
    std::error_code error() const { return m_error; }

    // The new contents, buffered.
    std::ostream& stream() { return m_stream; }
    // The file that takes the new contents, for a writer that opens it by name itself (and has
    // closed it again before commit).
    const std::string& writtenPath() const { return m_writtenPath; }

    // Flushes and syncs what was written and puts it in the target's place; false, with the
    // target as it was and the temporary file removed, when any of it failed.
    bool commit();

  private:
    class DescriptorBuffer : public std::streambuf {
      public:
        explicit DescriptorBuffer(FileReplacement& owner);

      protected:
        int_type overflow(int_type c) override;
        int sync() override;
        std::streamsize xsputn(const char* data, std::streamsize count) override;
        // Writers fill in counts in a header once they are known.
        pos_type seekoff(off_type offset, std::ios::seekdir direction,
                         std::ios::openmode which) override;
        pos_type seekpos(pos_type position, std::ios::openmode which) override;

      private:
        bool drain();

        FileReplacement& m_owner;
        std::vector<char> m_buffer;
    };

    void start(const std::string& path);
    bool writeAll(const char* data, std::size_t count);
    void fail(int error);
    void abandon();

    std::string m_target;       // the file replaced, links followed
    std::string m_writtenPath;  // the temporary file, or the target written in place
    int m_fd = -1;
    int m_pendingSlot = -1;  // where a signal finds the temporary file, -1 for none
    bool m_inPlace = false;
    bool m_temporary = false;  // whether the temporary file is there to remove
    std::error_code m_error;
    DescriptorBuffer m_buffer;
    std::ostream m_stream;
};

// Replaces the file at path by bytes through a FileReplacement; none when it was written.
std::error_code replaceFileWith(const std::string& path, std::string_view bytes);

// The longest note, its end included, that a signal tells when it removes a file.
constexpr std::size_t kSignalNoteLimit = 256;

// While it lives, SIGHUP, SIGINT and SIGTERM remove the file at path as they remove the
// temporary files of replacements, before the process ends by them, and tell note on standard
// error, its "%s" as the signal's name ("SIGTERM"); for a file the program makes and removes
// itself (a file aside).
class RemovedOnSignal {
  public:
    explicit RemovedOnSignal(const std::string& path, std::string_view note = {});
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  private:
    int m_pendingSlot;  // -1 when no slot was free or the path or note too long
};

// Whether both paths name one existing file (the same device and inode), so that writing one
// would destroy what is read from the other.
bool namesSameFile(const std::string& first, const std::string& second);

// A file that a writer fills and reads back while it writes another: made in the folder of the
// file it helps to write, so that it takes room where the user expects it and not in a /tmp
// that may be memory, and unlinked at once, so that it leaves nothing behind.
class ScratchFile {
  public:
    // Makes the file beside path; stream() has failed when it could not be made.
    explicit ScratchFile(const std::string& path);

    std::fstream& stream() { return m_stream; }

  private:
    std::fstream m_stream;
};

}  // namespace zrt
