#pragma once
// A way forward for a text that does not compile, where the fault looks like a common slip: a
// function spelt in lower case, t in a plot without t, a number written before a name without
// "*", a function given the wrong number of values. The fault itself stays as the compiler
// reports it; the hint is told beside it.

#include <cstdint>
#include <string>

#include "expr/expr_diagnostic.h"
#include "expr/expr_program.h"

namespace zrt {

enum class ExprHintKind : uint8_t {
    None,
    UpperCase,  // "sin(u)": the name in capitals is a function's
    DefineT,    // "t" in a plot that does not define t
    Multiply,   // "2u", "2x", "2(u)": a number before a name or "(" with nothing between
    OneValue,   // "SIN(u,v)": a function of one value given another count
    TwoValues,  // "SLER(u)": a function of two values given another count
};

struct ExprHint {
    ExprHintKind kind = ExprHintKind::None;
    // What the pattern's %1 and %2 stand for: the function's name in capitals (UpperCase, and
    // the two kinds of values), or the number and what follows it (Multiply).
    std::string first, second;
};

// The hint for text, compiled with variables, that failed as where says; kind None when no
// hint helps.
ExprHint hintFor(const char* text, const ExprDiagnostic& where,
                 ExprVariables variables = ExprVariables::UV);

// The English pattern of kind, with %1 and %2 for the hint's first and second; empty for None.
const char* hintPattern(ExprHintKind kind);

// The hint in English, its pattern filled in; empty for None.
std::string describe(const ExprHint& hint);

}  // namespace zrt
