/*
 * Lets a command write to standard output through a named file that can be sought in. The
 * constructor makes the file aside, prepare() reports a failure to do so, the writer fills path(),
 * finish() copies it out and the destructor removes it. For an ordinary operand the path passes
 * through untouched and is never removed.
 */
#include "cli/command_files.h"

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

}  // namespace

OutputOperand::OutputOperand(std::string operand, const std::string& extension)
    : m_path(std::move(operand)) {
    if (m_path != kStandardStream) return;
    m_aside = true;
    // mkstemps replaces the six X in place and needs the length of what follows them, 4 for
    // ".avi".
    std::string name = asideFolder() + "/zrt-cli-XXXXXX" + extension;
    const int descriptor = mkstemps(name.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        // The constructor prints nothing: an empty path together with m_aside marks the failure,
        // and errno is kept for prepare() to tell.
        m_asideError = errno;
        m_path.clear();
        return;
    }
    ::close(descriptor);
    m_path = name;
}

OutputOperand::~OutputOperand() {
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

bool OutputOperand::finish(const char* command) const {
    if (!m_aside) return true;
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(m_path.c_str(), "rb"));
    if (!in) {
        std::fprintf(stderr, "zrt-cli %s: cannot read %s: %s\n", command, m_path.c_str(),
                     std::strerror(errno));
        return false;
    }
    char buffer[1 << 16];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (std::fwrite(buffer, 1, read, stdout) != read) break;
    }
    // Flushing brings out write errors that buffering would otherwise hide until exit, such as a
    // full disk.
    if (std::ferror(in.get()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zrt-cli %s: cannot write to standard output: %s\n", command,
                     std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace zrt
