#pragma once
// The plot's parameter t: a range that a slider, Play t and a sweep run through in steps, and
// the value the surfaces are drawn at. While it is not defined no expression may name t.

#include <cstddef>
#include <cstdint>

#include "expr/expr_program.h"

namespace zrt {

struct PlotParameter {
    bool defined = false;
    double from = 0, to = 1, steps = 10;
    double value = 0;

    // What the expressions of a plot with this parameter may name.
    ExprVariables variables() const { return defined ? ExprVariables::UVT : ExprVariables::UV; }

    bool operator==(const PlotParameter&) const = default;
};

// A parameter that the plot names with a letter of its own (one that ExprVariables::canName
// allows): a range and a value as t has, and always defined.
struct NamedParameter {
    char name = 'a';
    PlotParameter range{true};
    bool operator==(const NamedParameter&) const = default;
};

// The most named parameters a plot holds.
constexpr std::size_t kNamedParameterLimit = 16;

// More steps than a slider has positions are taken as this many.
constexpr int64_t kParameterStepLimit = 1000000;

// The parameter's steps as a whole number from 0 to kParameterStepLimit; 0 (the range's start
// alone) for a count below 1 or not a number.
int64_t parameterStepCount(const PlotParameter& t);

// The value at step index of the range: from at 0, to at the step count.
double parameterStepValue(const PlotParameter& t, int64_t index);

// The step whose value lies nearest to value, within 0 and the step count.
int64_t parameterStepNear(const PlotParameter& t, double value);

// The value of frame index of a sweep over frames: from at the first frame, to at the last; from
// alone for a single frame.
double parameterSweepValue(const PlotParameter& t, int64_t index, int64_t frames);

// Play t: from the step nearest the current value to the end of the range and back, one step
// per call, for as long as it runs.
class ParameterPlay {
  public:
    // Starts at the step nearest t's value, heading towards `to` unless already there.
    void start(const PlotParameter& t);
    // The value of the next step, turning at either end of the range.
    double advance(const PlotParameter& t);

  private:
    int64_t m_step = 0;
    int m_direction = 1;
};

}  // namespace zrt
