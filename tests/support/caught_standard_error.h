#pragma once
// What the process writes on standard error while a CaughtStandardError lives: the descriptor
// itself points into a scratch file, so that what libraries write with their own calls is caught
// too, FFmpeg's log and the encoders' chatter among them.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace zrt {

class CaughtStandardError {
  public:
    CaughtStandardError() : m_file(std::tmpfile()) {
        std::fflush(stderr);
        m_kept = dup(STDERR_FILENO);
        if (m_file) dup2(fileno(m_file), STDERR_FILENO);
    }
    ~CaughtStandardError() {
        release();
        if (m_file) std::fclose(m_file);
    }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

    // Whether standard error goes into the scratch file (there was one to make).
    bool catching() const { return m_file != nullptr; }

    // Gives standard error back and answers what was written on it meanwhile.
    std::string text() {
        release();
        std::string caught;
        if (!m_file) return caught;
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            caught.append(buffer, n);
        return caught;
    }

  private:
    void release() {
        if (m_kept < 0) return;
        std::fflush(stderr);
        dup2(m_kept, STDERR_FILENO);
        close(m_kept);
        m_kept = -1;
    }

    std::FILE* m_file;
    int m_kept = -1;
};

}  // namespace zrt
