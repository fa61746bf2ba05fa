/*
 * Settles the window's language and installs its translations. What takeLanguageOption returns is
 * what chosenLanguage expects, and the language chosen there can go to applyLanguage. The
 * translator and the current language live in one shared state that applyLanguage alone changes;
 * storeLanguage writes only the settings.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>
#include <cstring>

namespace zrt {

namespace {

constexpr const char* kLanguageOption = "--lang";

// Without translations the texts are the sources, which are Japanese.
struct Installed {
    QTranslator translator;
    Language language = Language::Japanese;
};

// Qt keeps a pointer to an installed translator, so this one object stays at its address until the
// program ends.
Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

QString languageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ja");
}

std::optional<Language> languageOfCode(const QString& code) {
    if (code == QLatin1String("en")) return Language::English;
    if (code == QLatin1String("ja")) return Language::Japanese;
    return std::nullopt;
}

std::optional<Language> takeLanguageOption(std::vector<char*>& arguments) {
    std::optional<Language> chosen;
    const std::size_t optionLength = std::strlen(kLanguageOption);
    // Erasing moves the next argument to i, so i advances only past arguments that are kept. From
    // "zrt --lang en a.zrt" both words go at i = 1, and "a.zrt" is looked at there next.
    for (std::size_t i = 1; i < arguments.size();) {
        const char* argument = arguments[i];
        if (argument && std::strcmp(argument, kLanguageOption) == 0) {
            const bool hasCode = i + 1 < arguments.size() && arguments[i + 1];
            // The last code given decides, even an unknown one, which clears an earlier choice. A
            // "--lang" at the very end is removed and leaves the choice as it was.
            if (hasCode) chosen = languageOfCode(QString::fromLocal8Bit(arguments[i + 1]));
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                            arguments.begin() + static_cast<std::ptrdiff_t>(i + (hasCode ? 2 : 1)));
        } else if (argument && std::strncmp(argument, kLanguageOption, optionLength) == 0 &&
                   argument[optionLength] == '=') {
            chosen = languageOfCode(QString::fromLocal8Bit(argument + optionLength + 1));
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return chosen;
}

Language environmentLanguage() {
    if (qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("en"))) return Language::English;
    return Language::Japanese;
}

Language chosenLanguage(std::optional<Language> commandLine) {
    if (commandLine) return *commandLine;
    // A missing or unknown stored code gives nothing here and falls through to the environment.
    if (auto stored = languageOfCode(QSettings().value(kLanguageKey).toString())) return *stored;
    return environmentLanguage();
}

void storeLanguage(Language language) {
    QSettings().setValue(kLanguageKey, languageCode(language));
}

QString translationsPath(Language language) {
    return QStringLiteral(":/i18n/zrt_%1.qm").arg(languageCode(language));
}

bool applyLanguage(Language language) {
    Installed& state = installed();
    QCoreApplication::removeTranslator(&state.translator);
    const bool loaded = state.translator.load(translationsPath(language));
    if (loaded) QCoreApplication::installTranslator(&state.translator);
    // After a failed load no translator is installed, so the Japanese sources show and the state
    // has to say so.
    state.language = loaded ? language : Language::Japanese;
    return loaded;
}

Language currentLanguage() {
    return installed().language;
}

}  // namespace zrt
