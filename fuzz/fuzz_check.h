#pragma once
// What the fuzz targets share: a check that stops the run as a crash, so that libFuzzer keeps
// the input, and prompts that only count what they are told.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plot/prompts.h"

namespace zrt {

inline void fuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// Bit for bit the same, or both not a number: a NaN's payload reaches no picture and no file.
inline bool sameValue(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

class CountingPrompts : public Prompts {
  public:
    void message(const char*, const char*) override { ++messages; }
    int messages = 0;
};

}  // namespace zrt
