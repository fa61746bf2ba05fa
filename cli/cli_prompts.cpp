#include "cli/cli_prompts.h"

#include <cstdio>

namespace zrt {

void CliPrompts::message(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "ZRT", text);
}

}  // namespace zrt
