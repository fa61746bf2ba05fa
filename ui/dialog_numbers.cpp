#include "ui/dialog_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "io/c_locale.h"

namespace zrt {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of text that is a decimal floating-point number, 0 for none.
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

bool readNumberField(std::string_view text, double& target) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    const std::string number(text.substr(start, numberLength(text.substr(start))));
    if (number.empty()) return false;
    // strtod rounds correctly and turns overflow into infinity, as the runtime's input does.
    target = strtod_l(number.c_str(), nullptr, cLocale());
    return true;
}

std::string formatNumber(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string formatDivisions(double value) {
    if (!std::isfinite(value)) return formatNumber(value);
    // Adding 0.0 turns the -0 of values in (-1, 0) into the 0 that "%ld" shows.
    const double whole = std::trunc(value) + 0.0;
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

}  // namespace zrt
