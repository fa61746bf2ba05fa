// Any bytes as an expression text, uncut and cut to either capacity as the program cuts what it
// stores, compiled with and without t and in x, y and z: the compiler takes every text without a
// fault, its diagnosing form agrees, a text without t compiles alike either way, a text without
// u, v, x, y and z alike in either set of coordinates, and a program it accepts evaluates at zero,
// negative, huge, non-number and infinite points with the block evaluator giving the one-point
// evaluator's values.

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
    double x[kCount * kCount * kCount], y[kCount * kCount * kCount], z[kCount * kCount * kCount];
    double spaceValues[kCount * kCount * kCount];
};

ExprDiagnostic compileAndEvaluate(Work& w, const char* text, ExprVariables variables,
                                  const ExprVars& fixed) {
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
    w.block.evaluate(w.program, w.u, w.v, kCount * kCount, w.values, fixed);
    ExprVars at = fixed;
    for (int i = 0; i < kCount; ++i) {
        w.block.evaluateRow(w.program, kPoints[i], kPoints, kCount, w.row, fixed);
        for (int k = 0; k < kCount; ++k) {
            at[kExprVarU] = kPoints[i];
            at[kExprVarV] = kPoints[k];
            const double one = evaluateExpression(w.program, at);
            fuzzCheck(sameValue(one, w.values[i * kCount + k]));
            fuzzCheck(sameValue(one, w.row[k]));
        }
    }
    return where;
}

ExprDiagnostic compileAndEvaluateInSpace(Work& w, const char* text, ExprVariables variables,
                                         const ExprVars& fixed) {
    const int16_t status = compileExpression(w.program, text, variables);
    ExprDiagnostic where;
    fuzzCheck(compileExpression(w.diagnosed, text, where, variables) == status);
    fuzzCheck(where.status == status);
    if (status != kExprOk) return where;
    int n = 0;
    for (int i = 0; i < kCount; ++i) {
        for (int j = 0; j < kCount; ++j) {
            for (int k = 0; k < kCount; ++k, ++n) {
                w.x[n] = kPoints[k];
                w.y[n] = kPoints[j];
                w.z[n] = kPoints[i];
            }
        }
    }
    w.block.evaluateXyz(w.program, w.x, w.y, w.z, n, w.spaceValues, fixed);
    ExprVars at = fixed;
    for (int line = 0; line < kCount * kCount; ++line) {
        const int first = line * kCount;
        w.block.evaluateXRow(w.program, kPoints, w.y[first], w.z[first], kCount, w.row, fixed);
        for (int k = 0; k < kCount; ++k) {
            at[kExprVarX] = w.x[first + k];
            at[kExprVarY] = w.y[first + k];
            at[kExprVarZ] = w.z[first + k];
            const double one = evaluateExpression(w.program, at);
            fuzzCheck(sameValue(one, w.spaceValues[first + k]));
            fuzzCheck(sameValue(one, w.row[k]));
        }
    }
    return where;
}

bool sameDiagnostic(const ExprDiagnostic& a, const ExprDiagnostic& b) {
    return a.status == b.status && a.position == b.position && a.reason == b.reason;
}

// Without t, with t, and with t and the named parameters a, b and w: a text that does not name
// a variable reads the same whether it is defined or not.
void compileBothWays(Work& w, const char* text) {
    const ExprDiagnostic withoutT = compileAndEvaluate(w, text, ExprVariables::UV, ExprVars{});
    const std::size_t length = std::strlen(text);
    ExprVars fixed{0, 0, 0, kPoints[length % kCount]};
    const ExprDiagnostic withT = compileAndEvaluate(w, text, ExprVariables::UVT, fixed);
    if (std::strchr(text, 't') == nullptr) fuzzCheck(sameDiagnostic(withT, withoutT));
    fixed[exprNamedVar('a')] = kPoints[(length + 1) % kCount];
    fixed[exprNamedVar('b')] = kPoints[(length + 2) % kCount];
    fixed[exprNamedVar('w')] = kPoints[(length + 3) % kCount];
    const ExprDiagnostic named =
        compileAndEvaluate(w, text, ExprVariables::UVT.with('a').with('b').with('w'), fixed);
    if (std::strpbrk(text, "abw") == nullptr) fuzzCheck(sameDiagnostic(named, withT));
    const ExprDiagnostic inSpace = compileAndEvaluateInSpace(
        w, text, ExprVariables::UVT.with('a').with('b').with('w').inSpace(), fixed);
    if (std::strpbrk(text, "uvxyz") == nullptr) fuzzCheck(sameDiagnostic(inSpace, named));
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
