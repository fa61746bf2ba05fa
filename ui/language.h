#pragma once
// The language of the window: Japanese, the program's own, or English. The choice is kept in
// QSettings; the program's translations are built into it as resources.

#include <QString>
#include <optional>
#include <vector>

namespace zrt {

enum class Language { Japanese, English };

constexpr const char* kLanguageKey = "language";

// "ja" or "en", as the command line, QSettings and the translations' file names spell it.
QString languageCode(Language language);
// The language of such a code; nothing for any other text.
std::optional<Language> languageOfCode(const QString& code);

// Takes "--lang CODE" or "--lang=CODE" out of a command line, the program's name first, which
// then holds only what the view reads; the language given, nothing when none or an unknown one.
std::optional<Language> takeLanguageOption(std::vector<char*>& arguments);

// English when the environment's LANGUAGE starts with "en", else Japanese.
Language environmentLanguage();
// The command line's language, else the one kept in QSettings, else environmentLanguage().
Language chosenLanguage(std::optional<Language> commandLine);

// Keeps the choice in QSettings for the next start.
void storeLanguage(Language language);

// Installs the translations of language in place of those before; every widget receives
// QEvent::LanguageChange. False when the translations cannot be loaded.
bool applyLanguage(Language language);
// The language applyLanguage installed last; Japanese before any.
Language currentLanguage();

// The resource holding the compiled translations of language.
QString translationsPath(Language language);

}  // namespace zrt
