#include "io/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "plot/utf8.h"

namespace zrt {

namespace {

// The temporary files that a signal must remove. A signal handler reaches nothing but globals,
// so these slots are the one piece of state that the whole process shares; everything in them
// is claimed and released through one lock-free atomic each, which a handler may touch.
enum SlotState : int { kFree, kFilling, kPending, kClaimed };

struct PendingSlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
    char note[kSignalNoteLimit];  // told on standard error when a signal removes the file
};

static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kPendingSlots = 64;
std::array<PendingSlot, kPendingSlots> pendingSlots;

// The signals that remove the pending files, each with the name a note tells it by.
struct EndingSignal {
    int signal;
    const char* name;
};
constexpr EndingSignal kEndingSignals[] = {
    {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};

void writeToStandardError(const char* text, std::size_t length) {
    if (length == 0) return;
    const ssize_t written = ::write(STDERR_FILENO, text, length);
    static_cast<void>(written);  // nothing more can be done about stderr here
}

// Tells note with its "%s" as the name of signal; only what a signal handler may call.
void tellNote(const char* note, int signal) {
    const char* name = "a signal";
    for (const EndingSignal& ending : kEndingSignals)
        if (ending.signal == signal) name = ending.name;
    const char* mark = std::strstr(note, "%s");
    if (!mark) {
        writeToStandardError(note, std::strlen(note));
        return;
    }
    writeToStandardError(note, static_cast<std::size_t>(mark - note));
    writeToStandardError(name, std::strlen(name));
    writeToStandardError(mark + 2, std::strlen(mark + 2));
}

extern "C" void removePendingFilesAndEnd(int signal) {
    for (PendingSlot& slot : pendingSlots) {
        int expected = kPending;
        if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
        ::unlink(slot.path);
        tellNote(slot.note, signal);
    }
    // The process then ends by the signal as it would have without this handler.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// Takes the ending signals where they would end the process anyway; a program that handles
// them itself, or ignores them (nohup ignores SIGHUP), keeps its own way.
bool installSignalHandlers() {
    for (const EndingSignal& ending : kEndingSignals) {
        const int signal = ending.signal;
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction removing {};
        removing.sa_handler = removePendingFilesAndEnd;
        sigemptyset(&removing.sa_mask);
        for (const EndingSignal& other : kEndingSignals) sigaddset(&removing.sa_mask, other.signal);
        sigaction(signal, &removing, nullptr);
    }
    return true;
}

// The slot that now holds path, or -1 when none is free or the path is too long; the file is
// then simply not removed by a signal.
int registerPending(const std::string& path, std::string_view note = {}) {
    static const bool installed = installSignalHandlers();
    (void)installed;
    if (path.size() >= PATH_MAX || note.size() >= kSignalNoteLimit) return -1;
    for (int i = 0; i < kPendingSlots; ++i) {
        PendingSlot& slot = pendingSlots[static_cast<std::size_t>(i)];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // An empty view may have no bytes to copy from at all.
        if (!note.empty()) std::memcpy(slot.note, note.data(), note.size());
        slot.note[note.size()] = '\0';
        slot.state.store(kPending);
        return i;
    }
    return -1;
}

// A slot that a handler has claimed stays claimed: its process is ending.
void releasePending(int index) {
    if (index < 0) return;
    int expected = kPending;
    pendingSlots[static_cast<std::size_t>(index)].state.compare_exchange_strong(expected, kFree);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that path names once every symbolic link is followed, also a dangling one's, so
// that a link stays a link. A loop of links is left as it is; opening it fails.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::array<char, PATH_MAX> link;
        const ssize_t length = readlink(path.c_str(), link.data(), link.size() - 1);
        if (length <= 0) return path;
        const std::string named(link.data(), static_cast<std::size_t>(length));
        path = named.front() == '/' ? named : folderOf(path) + "/" + named;
    }
    return path;
}

// Creates a new file named after path in its folder, hidden (".NAME.XXXXXX", the name cut so
// that the whole stays within a name's length), with flags added to O_CREAT | O_EXCL. The
// kernel gives it a new file's permissions, the umask and the folder's default ACL applied.
int createBeside(const std::string& path, int flags, std::string& made) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string stem =
        folderOf(path) + "/." + std::string(cutUtf8(nameOf(path), NAME_MAX - 16)) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<unsigned char, 6> random{};
        if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
            return -1;
        made = stem;
        for (const unsigned char byte : random) made += kLetters[byte % (sizeof kLetters - 1)];
        const int fd = ::open(made.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool closeDescriptor(int fd) {
    // Linux closes the descriptor even when close is interrupted; it must not be closed again.
    return ::close(fd) == 0 || errno == EINTR;
}

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

FileReplacement::DescriptorBuffer::DescriptorBuffer(FileReplacement& owner)
    : m_owner(owner), m_buffer(kBufferBytes) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

bool FileReplacement::DescriptorBuffer::drain() {
    const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return count == 0 || m_owner.writeAll(m_buffer.data(), count);
}

FileReplacement::DescriptorBuffer::int_type FileReplacement::DescriptorBuffer::overflow(
    int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FileReplacement::DescriptorBuffer::sync() {
    return drain() ? 0 : -1;
}

std::streamsize FileReplacement::DescriptorBuffer::xsputn(const char* data, std::streamsize count) {
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, wanted);
        pbump(static_cast<int>(wanted));
        return count;
    }
    // Too much for what is left: out with the buffer, then straight to the file.
    if (!drain()) return 0;
    return m_owner.writeAll(data, wanted) ? count : 0;
}

std::streambuf::pos_type FileReplacement::DescriptorBuffer::seekoff(off_type offset,
                                                                    std::ios::seekdir direction,
                                                                    std::ios::openmode) {
    if (!drain()) return pos_type(off_type(-1));
    const int whence = direction == std::ios::beg   ? SEEK_SET
                       : direction == std::ios::cur ? SEEK_CUR
                                                    : SEEK_END;
    const off_t position = ::lseek(m_owner.m_fd, offset, whence);
    return pos_type(off_type(position));
}

std::streambuf::pos_type FileReplacement::DescriptorBuffer::seekpos(pos_type position,
                                                                    std::ios::openmode which) {
    return seekoff(off_type(position), std::ios::beg, which);
}

FileReplacement::FileReplacement(const std::string& path) : m_buffer(*this), m_stream(&m_buffer) {
    start(path);
}

void FileReplacement::start(const std::string& path) {
    m_target = followLinks(path);
    struct stat target;
    const bool exists = ::stat(m_target.c_str(), &target) == 0;
    if (!exists && errno != ENOENT) return fail(errno);
    if (exists && S_ISDIR(target.st_mode)) return fail(EISDIR);
    if (exists && !S_ISREG(target.st_mode)) {
        m_inPlace = true;
        m_writtenPath = m_target;
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) fail(errno);
        return;
    }
    // Renaming needs only the folder: without this the replacement would overrule a file
    // that its owner made read-only.
    if (exists && (::access(m_target.c_str(), W_OK) != 0 || (target.st_mode & 0222) == 0))
        return fail(EACCES);
    m_fd = createBeside(m_target, O_WRONLY, m_writtenPath);
    if (m_fd < 0) return fail(errno);
    m_temporary = true;
    m_pendingSlot = registerPending(m_writtenPath);
    if (!exists) return;
    struct stat made;
    // The owner first, as changing it clears the set-user-ID bits; only a privileged user may
    // give a file away, so for the rest it stays theirs.
    if (::fstat(m_fd, &made) == 0 &&
        (made.st_uid != target.st_uid || made.st_gid != target.st_gid)) {
        // Refused for the rest, which is no failure; fortified builds want the result taken.
        const int given = ::fchown(m_fd, target.st_uid, target.st_gid);
        static_cast<void>(given);
    }
    if (::fchmod(m_fd, target.st_mode & 07777) != 0) fail(errno);
}

FileReplacement::~FileReplacement() {
    abandon();
}

bool FileReplacement::commit() {
    if (m_fd < 0) {
        abandon();
        return false;
    }
    m_stream.flush();
    if (m_stream.fail()) fail(EIO);
    if (!m_error && !m_inPlace && ::fsync(m_fd) != 0) fail(errno);
    if (!closeDescriptor(m_fd)) fail(errno);
    m_fd = -1;
    if (m_error) {
        abandon();
        return false;
    }
    if (m_inPlace) return true;
    if (std::rename(m_writtenPath.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        abandon();
        return false;
    }
    m_temporary = false;
    releasePending(m_pendingSlot);
    m_pendingSlot = -1;
    // The new name lasts once the folder is synced too; the contents already are.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        closeDescriptor(folder);
    }
    return true;
}

bool FileReplacement::writeAll(const char* data, std::size_t count) {
    if (m_fd < 0 || m_error) return false;
    while (count > 0) {
        const ssize_t written = ::write(m_fd, data, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            fail(written < 0 ? errno : EIO);
            return false;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void FileReplacement::fail(int error) {
    if (!m_error) m_error = std::error_code(error, std::generic_category());
}

void FileReplacement::abandon() {
    if (m_fd >= 0) closeDescriptor(m_fd);
    m_fd = -1;
    if (m_temporary) ::unlink(m_writtenPath.c_str());
    m_temporary = false;
    releasePending(m_pendingSlot);
    m_pendingSlot = -1;
}

std::error_code replaceFileWith(const std::string& path, std::string_view bytes) {
    FileReplacement file(path);
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.commit();
    return file.error();
}

RemovedOnSignal::RemovedOnSignal(const std::string& path, std::string_view note)
    : m_pendingSlot(registerPending(path, note)) {}

RemovedOnSignal::~RemovedOnSignal() {
    releasePending(m_pendingSlot);
}

bool namesSameFile(const std::string& first, const std::string& second) {
    struct stat one, other;
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

ScratchFile::ScratchFile(const std::string& path) {
    std::string name;
    const int fd = createBeside(followLinks(path), O_RDWR, name);
    if (fd < 0) {
        m_stream.setstate(std::ios::failbit);
        return;
    }
    closeDescriptor(fd);
    m_stream.open(name, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    // The open stream keeps the file while it lives; the name goes now.
    ::unlink(name.c_str());
}

}  // namespace zrt
