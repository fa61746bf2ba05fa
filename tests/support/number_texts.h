#pragma once
// Number texts as a settings file or a dialog's field may hold them, with what "%lg" input makes
// of each: one table for every reader of numbers.

#include <cmath>
#include <cstddef>
#include <vector>

namespace zrt::test {

struct NumberText {
    const char* text;
    bool found;
    double value;        // meaningful when found; NAN for a NaN
    std::size_t length;  // characters taken, blanks included
};

inline const std::vector<NumberText>& numberTexts() {
    static const std::vector<NumberText> cases = {
        {"2.5", true, 2.5, 3},         {"2.5abc", true, 2.5, 3},     {" 3", true, 3, 2},
        {"\t\n 3 4", true, 3, 4},      {"-7", true, -7, 2},          {"+7", true, 7, 2},
        {".5", true, 0.5, 2},          {"5.", true, 5, 2},           {"1e3", true, 1000, 3},
        {"1E-2x", true, 0.01, 4},      {"1e", true, 1, 2},           {"1e+", true, 1, 3},
        {"2.5e+x", true, 2.5, 5},      {"1,5", true, 1, 1},          {"12.7", true, 12.7, 4},
        {"1e999", true, HUGE_VAL, 5},  {"-1e999", true, -HUGE_VAL, 6},
        {"0x10", true, 16, 4},         {"0X1p3", true, 8, 5},        {"-0x.8", true, -0.5, 5},
        {"inf", true, HUGE_VAL, 3},    {"-Infinity", true, -HUGE_VAL, 9},
        {"infx", true, HUGE_VAL, 3},   {"nan", true, NAN, 3},        {" NaN(7)", true, NAN, 4},
        {"", false, 0, 0},             {"abc", false, 0, 0},         {"   ", false, 0, 0},
        {"-", false, 0, 0},            {".", false, 0, 0},           {"+.e5", false, 0, 0},
        {"x1", false, 0, 0},           {"0x", false, 0, 0},          {"in", false, 0, 0},
    };
    return cases;
}

// Whether a read value is the table's, NaN matching NaN.
inline bool sameNumber(double read, double expected) {
    return std::isnan(expected) ? std::isnan(read) : read == expected;
}

}  // namespace zrt::test
