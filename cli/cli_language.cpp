#include "cli/cli_language.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zrt {

namespace {

constexpr const char* kLanguageSwitch = "--lang";

bool isLanguageCode(const char* code) {
    return std::strcmp(code, "en") == 0 || std::strcmp(code, "ja") == 0;
}

// The switch, with its code glued on by "=" or not.
bool isLanguageSwitch(const char* argument) {
    const std::size_t length = std::strlen(kLanguageSwitch);
    return std::strncmp(argument, kLanguageSwitch, length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

}  // namespace

int takeCliLanguage(int argc, char** argv) {
    if (argc < 2 || !isLanguageSwitch(argv[1])) return 0;
    const char* glued = argv[1] + std::strlen(kLanguageSwitch);
    const char* code = *glued == '=' ? glued + 1 : (argc > 2 ? argv[2] : nullptr);
    if (!code || !isLanguageCode(code)) {
        std::fprintf(stderr, "zrt-cli: --lang takes en or ja\n");
        return -1;
    }
    // The prompts read the language where they print, as from the environment it came.
    setenv("LANGUAGE", code, 1);
    return *glued == '=' ? 1 : 2;
}

const char* inCliLanguage(const char* japanese, const char* english) {
    const char* language = std::getenv("LANGUAGE");
    return language && std::strncmp(language, "en", 2) == 0 ? english : japanese;
}

}  // namespace zrt
