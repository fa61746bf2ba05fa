#pragma once
// Conversions between the settings dialogs' field texts and the model: numbers read as the
// settings file reads them and shown as "%lg" writes them in the C locale, and texts cut to what
// a model buffer takes.

#include <cstddef>
#include <string>
#include <string_view>

#include "plot/plot_model.h"
// The dialogs cut their texts with cutUtf8.
#include "plot/utf8.h"

namespace zrt {

// The bytes of a field's text that the graph dialog and the editor store: a surface text (X, Y,
// Z, an implicit graph's F) and a colour text of GraphPart part, and a number of the graph or the
// drawing settings.
constexpr std::size_t kSurfaceFieldLimit = 989;
constexpr std::size_t kColourFieldLimit = 189;
constexpr std::size_t kGraphNumberLimit = 189;
constexpr std::size_t kDrawingNumberLimit = 199;
constexpr std::size_t fieldTextLimit(int part) {
    return part <= kPartZ || part == kPartImplicit ? kSurfaceFieldLimit : kColourFieldLimit;
}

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
