#include "plot/axis_ticks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace zrt {

namespace {

// Multiples of step within [low, high], found from their indices.
AxisTicks ticksOf(double low, double high, double step) {
    AxisTicks ticks;
    ticks.step = step;
    // A tick that rounding puts a hair outside the range still marks its end.
    const double slack = step * 1e-9;
    const double first = std::ceil((low - slack) / step);
    const double last = std::floor((high + slack) / step);
    ticks.firstIndex = static_cast<int64_t>(first);
    ticks.count = last >= first ? static_cast<int>(last - first) + 1 : 0;
    return ticks;
}

int distanceFromBand(int count) {
    if (count < kFewestTicks) return kFewestTicks - count;
    if (count > kMostTicks) return count - kMostTicks;
    return 0;
}

}  // namespace

AxisTicks roundTicks(double a, double b) {
    const double low = std::fmin(a, b), high = std::fmax(a, b);
    const double width = high - low;
    if (!(width > 0) || !std::isfinite(width) ||
        !(std::fabs(high) / width < 1e12 && std::fabs(low) / width < 1e12))
        return {};
    // Below width / kMostTicks no step gives few enough ticks; the search starts a decade under
    // it and ends where a step is wider than the range.
    // Each power of ten is made afresh, so that 0.1 is 0.1 and not ten thousandths added up.
    const int firstExponent = static_cast<int>(std::floor(std::log10(width / kMostTicks))) - 1;
    AxisTicks best;
    int bestDistance = std::numeric_limits<int>::max();
    for (int exponent = firstExponent; exponent <= firstExponent + 3; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const AxisTicks ticks = ticksOf(low, high, mantissa * power);
            const int distance = distanceFromBand(ticks.count);
            if (distance == 0) return ticks;
            if (distance < bestDistance || (distance == bestDistance && ticks.count > best.count)) {
                best = ticks;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void formatTick(double value, double step, char* text, std::size_t size) {
    if (size == 0) return;
    // Zero, however rounding left it, is written as the other ticks are: "0.0" among "0.5"s.
    if (std::fabs(value) < step / 2) value = 0;
    if (std::fabs(value) >= 1e12 || step < 1e-6) {
        std::snprintf(text, size, "%.6g", value);
        return;
    }
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    std::snprintf(text, size, "%.*f", decimals, value);
}

}  // namespace zrt
