/*
 * Converts between field texts and doubles; std::to_chars ignores the locale, so the decimal point
 * is "." in every language.
 */
#include "ui/dialog_numbers.h"

#include <charconv>
#include <cmath>

#include "io/scan_number.h"

namespace zrt {

bool readNumberField(std::string_view text, double& target) {
    std::size_t length = 0;
    return scanNumber(text, target, length);
}

std::string formatNumber(double value) {
    // Ample for six digits: a long case such as "-1.23457e+308" takes 13 characters.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string formatDivisions(double value) {
    if (!std::isfinite(value)) return formatNumber(value);
    // Adding 0.0 turns the -0 of values in (-1, 0) into the 0 that "%ld" shows.
    const double whole = std::trunc(value) + 0.0;
    // The largest double has 309 digits before the point, plus a sign.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

}  // namespace zrt
