#include "plot/utf8.h"

namespace zrt {

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isLead(char c) {
    return static_cast<unsigned char>(c) >= 0xC0;
}

// A character is at most four bytes: a lead byte and up to three continuation bytes.
constexpr std::size_t kMostContinuations = 3;

}  // namespace

std::string_view cutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit || !isContinuation(text[limit])) return text.substr(0, limit);
    std::size_t start = limit;
    while (start > 0 && limit - start < kMostContinuations && isContinuation(text[start - 1]))
        --start;
    if (start > 0 && isLead(text[start - 1])) return text.substr(0, start - 1);
    return text.substr(0, limit);
}

}  // namespace zrt
