#pragma once
// Cutting UTF-8 text to a byte limit without leaving half a character at the end.

#include <cstddef>
#include <string_view>

namespace zrt {

// The longest prefix of text of at most limit bytes that does not end inside a character. When
// the first byte left out continues a character, the cut moves back before that character's
// lead byte; continuation bytes without a lead byte (text that is not UTF-8) stay as they are.
std::string_view cutUtf8(std::string_view text, std::size_t limit);

}  // namespace zrt
