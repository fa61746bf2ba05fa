#include "cli/cli_prompts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/settings_file.h"

#if ZRT_CLI_TRANSLATIONS
#include <QTranslator>

#include "ui/language.h"
#include "ui/messages.h"
#endif

namespace zrt {

namespace {

// text in the language of the messages: in English as the window's translations give it; as it
// stands in Japanese, and where no translation knows it. The build without Qt has no
// translations.
std::string translated(const char* text) {
#if ZRT_CLI_TRANSLATIONS
    QTranslator translator;
    if (environmentLanguage() == Language::English &&
        translator.load(translationsPath(Language::English))) {
        const QString english = translator.translate(kMessageContext, text);
        if (!english.isEmpty()) return english.toStdString();
    }
#endif
    return text;
}

}  // namespace

void CliPrompts::message(const char* text, const char* caption) {
    if (!caption && std::strcmp(text, kFileCannotBeOpenedMessage) == 0)
        return fileMessage(text, true);
    if (!caption && std::strcmp(text, kNotZrtFileMessage) == 0) return fileMessage(text, false);
    std::fprintf(stderr, "%s: %s\n", caption ? translated(caption).c_str() : "ZRT",
                 translated(text).c_str());
}

void CliPrompts::fileMessage(const char* text, bool reason) {
    // The reason is that of the call that failed just before the message.
    const int error = errno;
    std::fprintf(stderr, "ZRT: %s", translated(text).c_str());
    if (!m_file.empty()) std::fprintf(stderr, " %s", m_file.c_str());
    if (reason && error != 0) std::fprintf(stderr, ": %s", std::strerror(error));
    std::fputc('\n', stderr);
}

}  // namespace zrt
