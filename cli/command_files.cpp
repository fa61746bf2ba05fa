#include "cli/command_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>


namespace zrt {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The folder for files aside: TMPDIR as the system's tools take it, else /tmp.
std::string asideFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// The identity of a regular file: the stream's own for "-", else the file named.
bool regularFileOf(const std::string& path, int standardStream, struct stat& info) {
    const int looked =
        path == kStandardStream ? ::fstat(standardStream, &info) : ::stat(path.c_str(), &info);
    return looked == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool writesOverSettings(const std::string& settingsPath, const std::string& outputPath) {
    if (outputPath.empty()) return false;
    if (settingsPath != kStandardStream && outputPath != kStandardStream)
        return namesSameFile(settingsPath, outputPath);
    // A terminal is often standard input and output at once; only a file can be lost.
    struct stat in, out;
    return regularFileOf(settingsPath, STDIN_FILENO, in) &&
           regularFileOf(outputPath, STDOUT_FILENO, out) && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

OutputOperand::OutputOperand(std::string operand, const std::string& extension)
    : m_path(std::move(operand)) {
    if (m_path != kStandardStream) return;
    m_aside = true;
    std::string name = asideFolder() + "/zrt-cli-XXXXXX" + extension;
    const int descriptor = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        m_asideError = errno;
        m_path.clear();
        return;
    }
    ::close(descriptor);
    m_path = name;
    m_removedOnSignal = std::make_unique<RemovedOnSignal>(
        m_path, "zrt-cli: stopped by %s; the file kept aside for standard output is "
                "removed, and standard output may be left unfinished\n");
}

OutputOperand::~OutputOperand() {
    // Released first, so that no signal removes a name that may be another file's by then.
    m_removedOnSignal.reset();
    if (m_aside && !m_path.empty()) std::remove(m_path.c_str());
}

bool OutputOperand::prepare(const char* command, CliPrompts& prompts) const {
    if (m_aside && m_path.empty()) {
        std::fprintf(stderr, "zrt-cli %s: no file aside for standard output in %s: %s\n", command,
                     asideFolder().c_str(), std::strerror(m_asideError));
        return false;
    }
    prompts.nameFile(m_path);
    // A reason left from before is none of the writer's.
    errno = 0;
    return true;
}

int OutputOperand::finish(const char* command) const {
    if (!m_aside) return 0;
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(m_path.c_str(), "rb"));
    if (!in) {
        std::fprintf(stderr, "zrt-cli %s: cannot read %s: %s\n", command, m_path.c_str(),
                     std::strerror(errno));
        return 2;
    }
    // A reader that goes away is told as EPIPE rather than by a SIGPIPE that would end the
    // process with the file aside left behind.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous);
    char buffer[1 << 16];
    std::size_t read = 0;
    errno = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (std::fwrite(buffer, 1, read, stdout) != read) break;
    }
    const bool copied = !std::ferror(in.get()) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int error = errno;
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (copied) return 0;
    if (error == EPIPE) {
        std::fprintf(stderr,
                     "zrt-cli %s: standard output was closed before all was written to it\n",
                     command);
        return kClosedOutputExit;
    }
    std::fprintf(stderr, "zrt-cli %s: cannot write to standard output: %s\n", command,
                 std::strerror(error));
    return 2;
}

}  // namespace zrt
