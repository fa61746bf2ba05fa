#pragma once
// Tick marks at round numbers along a range of the view box.

#include <cstddef>
#include <cstdint>

namespace zrt {

// The ticks (firstIndex + i) * step for i from 0 to count - 1, all within the range.
struct AxisTicks {
    double step = 0;
    int64_t firstIndex = 0;
    int count = 0;

    double value(int i) const { return static_cast<double>(firstIndex + i) * step; }
};

constexpr int kFewestTicks = 4;
constexpr int kMostTicks = 8;

// Ticks for the range from a to b (either way round) at 1, 2 or 5 times a power of ten: the
// smallest such step that gives kFewestTicks to kMostTicks of them. Where none does, the step
// whose count comes nearest, the more ticks on a tie. No ticks for a range without width or with
// a non-number.
AxisTicks roundTicks(double a, double b);

// The value of a tick as the axis writes it: as many decimals as the step needs and no more, zero
// too, so that every number of an axis has one form ("-0.5", "0.0", "0.5"); a power of ten form
// for values of twelve digits or more, or steps below 1e-6.
// Writes at most size bytes, NUL included.
void formatTick(double value, double step, char* text, std::size_t size);

}  // namespace zrt
