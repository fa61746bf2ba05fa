#pragma once
// Numbers as the settings file holds them, read the one way that the file reader and the dialogs'
// fields share: what the C library's "%lg" input takes in the C locale.

#include <cstddef>
#include <string_view>

namespace zrt {

// Reads the number at the start of text as "%lg" input does in the C locale: blanks skipped, then
// the longest prefix that is a decimal or hexadecimal floating-point number, "inf", "infinity" or
// "nan"; overflow reads as an infinity. Stores it and the characters taken (blanks included) and
// returns true; returns false and leaves both alone when text starts with no number.
bool scanNumber(std::string_view text, double& value, std::size_t& length);

}  // namespace zrt
