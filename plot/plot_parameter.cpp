#include "plot/plot_parameter.h"

#include <algorithm>
#include <cmath>

#include "plot/mesh.h"

namespace zrt {

namespace {

// The value index steps of count into the range. Ends of opposite signs far apart have a span
// that is no number, so they are weighed instead; the grid's own formula is kept where it
// holds, so that a step lands where the walk's grid lines do.
double stepValue(const PlotParameter& t, double count, int64_t index) {
    if (std::isfinite(t.to - t.from) || !std::isfinite(t.from) || !std::isfinite(t.to))
        return gridValue(t.from, t.to, count, index);
    const double along = static_cast<double>(index) / count;
    return t.from * (1 - along) + t.to * along;
}

}  // namespace

int64_t parameterStepCount(const PlotParameter& t) {
    const double whole = wholeCount(t.steps);
    if (!(whole >= 1)) return 0;
    // Limited before the cast, which is undefined for a double too large for int64_t.
    return static_cast<int64_t>(std::min(whole, static_cast<double>(kParameterStepLimit)));
}

double parameterStepValue(const PlotParameter& t, int64_t index) {
    const int64_t count = parameterStepCount(t);
    // The last step is the range's end exactly, whatever the rounding of the steps before it.
    if (count > 0 && index == count) return t.to;
    if (count == 0) return t.from;
    return stepValue(t, static_cast<double>(count), index);
}

int64_t parameterStepNear(const PlotParameter& t, double value) {
    const int64_t count = parameterStepCount(t);
    const double span = t.to - t.from;
    if (count == 0 || !(span != 0) || !std::isfinite(span)) return 0;
    // From 1 to 0 in 10 steps, 0.34 gives -0.66 / -1 * 10 = 6.6, so step 7.
    const double step = std::round((value - t.from) / span * static_cast<double>(count));
    if (!(step > 0)) return 0;  // a non-number too
    return static_cast<int64_t>(std::min(step, static_cast<double>(count)));
}

double parameterSweepValue(const PlotParameter& t, int64_t index, int64_t frames) {
    if (frames < 2) return t.from;
    if (index >= frames - 1) return t.to;
    return stepValue(t, static_cast<double>(frames - 1), index);
}

void ParameterPlay::start(const PlotParameter& t) {
    m_step = parameterStepNear(t, t.value);
    m_direction = m_step < parameterStepCount(t) ? 1 : -1;
}

double ParameterPlay::advance(const PlotParameter& t) {
    const int64_t count = parameterStepCount(t);
    if (count == 0) {
        m_step = 0;
        return t.from;
    }
    // A range made shorter while playing turns at its new end.
    m_step = std::min(m_step, count);
    // At step 10 of 10 heading up, 11 is past the end, so the next step is 9.
    if (m_step + m_direction > count || m_step + m_direction < 0) m_direction = -m_direction;
    m_step += m_direction;
    return parameterStepValue(t, m_step);
}

}  // namespace zrt
