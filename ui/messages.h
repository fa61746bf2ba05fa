#pragma once
// The texts that the layers below the window hand to the prompts and to the error picture. They
// are plain UTF-8 there; the window looks them up in its translations where the user sees them.

#include <QString>
#include <span>

namespace zrt {

// The translation context of those texts.
constexpr const char* kMessageContext = "zrt::Messages";

// Every such text, each once, exactly as its constant spells it.
std::span<const char* const> messageSourceTexts();

// text in the language of the window; text itself when no translation knows it, as for a text
// composed already in the window's language.
QString translatedMessage(const char* text);
// A text of several lines, each translated as translatedMessage translates it.
QString translatedLines(const char* text);

}  // namespace zrt
