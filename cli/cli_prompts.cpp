/*
 * Prints prompts as single lines on stderr, choosing by the message text whether the file named
 * last and the system's reason are added.
 */
#include "cli/cli_prompts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/settings_file.h"

namespace zrt {

void CliPrompts::message(const char* text, const char* caption) {
    // Messages are compared by content, and only without a caption; others print unchanged below.
    if (!caption && std::strcmp(text, kFileCannotBeOpenedMessage) == 0)
        return fileMessage(text, true);
    if (!caption && std::strcmp(text, kNotZrtFileMessage) == 0) return fileMessage(text, false);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "ZRT", text);
}

void CliPrompts::fileMessage(const char* text, bool reason) {
    // The reason is that of the call that failed just before the message.
    const int error = errno;
    // From here on errno may change with each print, so only the copy is used.
    std::fprintf(stderr, "ZRT: %s", text);
    if (!m_file.empty()) std::fprintf(stderr, " %s", m_file.c_str());
    if (reason && error != 0) std::fprintf(stderr, ": %s", std::strerror(error));
    std::fputc('\n', stderr);
}

}  // namespace zrt
