/*
 * Creates a uniquely named file, keeps it reachable only through an open stream, and copies byte
 * ranges out of such a stream.
 */
#include "io/scratch_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zrt {

ScratchFile::ScratchFile(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const std::string pattern = (folder / ".zrt-scratch-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, so it needs a writable, terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        m_stream.setstate(std::ios::failbit);
        return;
    }
    // A standard fstream opens by name, so the descriptor served only to create the file.
    close(fd);
    m_stream.open(name.data(), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    // The open stream keeps the file while it lives; the name goes now.
    unlink(name.data());
}

bool copyStreamBytes(std::iostream& from, uint64_t offset, uint64_t bytes, std::ostream& to) {
    from.flush();
    from.seekg(static_cast<std::streamoff>(offset));
    char block[16384];
    for (uint64_t left = bytes; left > 0;) {
        // 40000 bytes go as 16384, 16384 and 7232; a range past the end fails after earlier blocks
        // were written.
        const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, sizeof block));
        if (!from.read(block, n) || !to.write(block, n)) return false;
        left -= static_cast<uint64_t>(n);
    }
    // With zero bytes the loop is skipped, so a failed flush or seek shows only here.
    return static_cast<bool>(from) && static_cast<bool>(to);
}

}  // namespace zrt
