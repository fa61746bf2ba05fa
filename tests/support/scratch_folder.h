#pragma once
// Folders for tests that write files: an empty one that goes with everything in it, and one on
// a small file system that is full, where the system lets the test mount one.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zrt {

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::perms permissionsOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

// Whether name is that of a hidden temporary file of target: ".NAME.XXXXXX".
inline bool isTemporaryOf(const std::string& name, const std::string& target) {
    const std::string stem = "." + target + ".";
    return name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zrt-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        EXPECT_FALSE(m_path.empty()) << "cannot make a folder in " << pattern;
    }
    ~ScratchFolder() {
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    // Puts a file system of bytes on the folder (a tmpfs, which needs the right to mount, as
    // root has); false when it cannot be had.
    bool mountSmall(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return m_mounted;
    }

    // Takes every byte left on the folder's file system.
    void fill() {
        std::ofstream filler(m_path / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

    // The names in the folder, hidden ones too.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            found.insert(entry.path().filename().string());
        return found;
    }

  private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

// Limits the size of the files this process writes for its lifetime: a write beyond it fails
// as on a full disk (EFBIG rather than ENOSPC) instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    void (*m_previous)(int) = SIG_DFL;
};

}  // namespace zrt
