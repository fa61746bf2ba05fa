#pragma once
// What the process writes on standard error while a piece of a test runs: the descriptor itself
// points into a scratch file meanwhile, so that what libraries write with their own calls is
// caught too, FFmpeg's log and the encoders' chatter among them.

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zrt {

// What act wrote on standard error; nullopt when no scratch file could be made to catch it.
inline std::optional<std::string> standardErrorWhile(const std::function<void()>& act) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    if (!file) return std::nullopt;
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    if (kept < 0) return std::nullopt;
    dup2(fileno(file.get()), STDERR_FILENO);
    act();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    std::rewind(file.get());
    std::string caught;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        caught.append(buffer, n);
    return caught;
}

}  // namespace zrt
