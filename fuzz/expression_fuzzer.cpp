// Any bytes as an expression text, uncut and cut to either capacity as the program cuts what it
// stores, compiled with and without t: the compiler takes every text without a fault, its
// diagnosing form agrees, a text without t compiles alike either way, and a program it accepts
// evaluates at zero, negative, huge, non-number and infinite points with the block evaluator
// giving the one-point evaluator's values.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "expr/expr_block.h"
#include "expr/expression.h"
#include "fuzz/fuzz_check.h"
#include "plot/plot_model.h"

namespace {

using namespace zrt;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPoints[] = {0.0,   -0.0, -2.5,  0.5,
                              1e308, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
constexpr int kCount = static_cast<int>(std::size(kPoints));

struct Work {
    ExprProgram program;
    ExprProgram diagnosed;
    ExprBlockEvaluator block;
    double u[kCount * kCount], v[kCount * kCount], values[kCount * kCount];
    double row[kCount];
};

ExprDiagnostic compileAndEvaluate(Work& w, const char* text, ExprVariables variables, double t) {
    const int16_t status = compileExpression(w.program, text, variables);
    ExprDiagnostic where;
    fuzzCheck(compileExpression(w.diagnosed, text, where, variables) == status);
    fuzzCheck(where.status == status);
    fuzzCheck((status == kExprOk) == (where.reason == ExprReason::None));
    fuzzCheck(where.position <= std::strlen(text));
    if (status != kExprOk) return where;

    for (int i = 0; i < kCount; ++i) {
        for (int k = 0; k < kCount; ++k) {
            w.u[i * kCount + k] = kPoints[i];
            w.v[i * kCount + k] = kPoints[k];
        }
    }
    w.block.evaluate(w.program, w.u, w.v, kCount * kCount, w.values, t);
    for (int i = 0; i < kCount; ++i) {
        w.block.evaluateRow(w.program, kPoints[i], kPoints, kCount, w.row, t);
        for (int k = 0; k < kCount; ++k) {
            const double one = evaluateExpression(w.program, {0, kPoints[i], kPoints[k], t});
            fuzzCheck(sameValue(one, w.values[i * kCount + k]));
            fuzzCheck(sameValue(one, w.row[k]));
        }
    }
    return where;
}

void compileBothWays(Work& w, const char* text) {
    const ExprDiagnostic withoutT = compileAndEvaluate(w, text, ExprVariables::UV, 0);
    const ExprDiagnostic withT =
        compileAndEvaluate(w, text, ExprVariables::UVT, kPoints[std::strlen(text) % kCount]);
    if (std::strchr(text, 't') == nullptr) {
        fuzzCheck(withT.status == withoutT.status && withT.position == withoutT.position &&
                  withT.reason == withoutT.reason);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Kept from run to run, as the program keeps its block evaluators: a fresh one costs more
    // than the run.
    static Work work;
    // A text that fits a capacity is stored whole, so it is compiled once for all of them.
    compileBothWays(work, bytes.c_str());
    for (std::size_t capacity : {kSurfaceTextCapacity, kColourTextCapacity}) {
        char text[kSurfaceTextCapacity];
        copyText(text, capacity, bytes.c_str());
        if (std::strcmp(text, bytes.c_str()) != 0) compileBothWays(work, text);
    }
    return 0;
}
