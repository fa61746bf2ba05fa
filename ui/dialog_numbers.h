#pragma once
// Conversions between the settings dialogs' field texts and the model: numbers read as the
// settings file reads them and shown as "%lg" writes them in the C locale, and texts cut to what
// a model buffer takes.

#include <string>
#include <string_view>

// The dialogs cut their texts with cutUtf8.
#include "plot/utf8.h"

namespace zrt {

// Reads the number at the start of text as the settings file reads one (scanNumber: leading
// blanks skipped, the longest "%lg" prefix, hexadecimal, "inf" and "nan" included), the rest
// ignored. Returns false and leaves target alone without one.
bool readNumberField(std::string_view text, double& target);

// The value as "%lg" prints it: six significant digits, "." as decimal point.
std::string formatNumber(double value);

// A division count as a whole number: the value truncated toward zero, written in full (for
// every value a 32-bit integer holds this is its "%ld" text); "inf" and "nan" as "%lg" writes.
std::string formatDivisions(double value);

}  // namespace zrt
