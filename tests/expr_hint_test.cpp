// The hints beside a fault: each slip a newcomer makes gets its way forward, every other fault
// none, and the fault itself is the compiler's as before.

#include "expr/expr_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/expression.h"

using namespace zrt;

namespace {

// The hint is compared with the full English wording that describe returns, so rewording a hint
// means changing the rows here too.
struct HintCase {
    const char* text;
    ExprVariables variables;
    const char* hint;  // in English; empty for none
};

constexpr ExprVariables UV = ExprVariables::UV;
constexpr ExprVariables UVT = ExprVariables::UVT;

TEST(ExprHint, EachSlipGetsItsWayForward) {
    // The digits after a small-letter name count only where such a function exists: "log10" leads
    // to LOG10, but "sin2" leads to SIN. "2t" is compiled with UVT, because without t the fault
    // would be the unknown letter and not the two values side by side.
    const HintCase cases[] = {
        {"sin(u)", UV, "functions are upper case: SIN"},
        {"Sin(u)", UV, "functions are upper case: SIN"},
        {"u+cos(v)", UV, "functions are upper case: COS"},
        {"log10(u)", UV, "functions are upper case: LOG10"},
        {"arcsin(u)", UV, "functions are upper case: ARCSIN"},
        {"sin2(u)", UV, "functions are upper case: SIN"},
        {"2*sinh(u)", UV, "functions are upper case: SINH"},
        {"tan(u)", UV, "functions are upper case: TAN"},
        {"t", UV, "define t under Parameter t"},
        {"u*t+1", UV, "define t under Parameter t"},
        {"SIN(t)", UV, "define t under Parameter t"},
        {"2u", UV, "write 2*u"},
        {"2x", UV, "write 2*x"},
        {"3.5v", UV, "write 3.5*v"},
        {"2 u", UV, "write 2*u"},
        {"2(u+1)", UV, "write 2*("},
        {"1+2SIN(u)", UV, "write 2*SIN"},
        {"2t", UVT, "write 2*t"},
        {"SIN(u,v)", UV, "SIN takes one value"},
        {"ATAN(u,2*(v+1))", UV, "ATAN takes one value"},
        {"SLER(u)", UV, "SLER takes two values"},
        {"LGER(u,v,2)", UV, "LGER takes two values"},
        // Faults with nothing to add.
        {"u?", UV, ""},
        {"", UV, ""},
        {"(u))", UV, ""},
        {"u)", UV, ""},
        {"u v", UV, ""},
        {"u2", UV, ""},
        {"SIN", UV, ""},
        {"FOO(u)", UV, ""},
        {"foo(u)", UV, ""},
        {"x", UV, ""},
        {"u+", UV, ""},
        {"SIN()", UV, ""},
        {"t?", UVT, ""},
        {"time", UV, ""},
    };
    for (const HintCase& c : cases) {
        ExprProgram program;
        ExprDiagnostic where;
        // Each text has to fail, since a hint needs a fault to start from; one that compiles ends
        // the whole test.
        ASSERT_NE(compileExpression(program, c.text, where, c.variables), kExprOk) << c.text;
        // Copied before hintFor runs, so the two checks after it can tell whether asking for a
        // hint changed the status or the position.
        const ExprDiagnostic kept = where;
        EXPECT_EQ(describe(hintFor(c.text, where, c.variables)), c.hint) << c.text;
        EXPECT_EQ(where.status, kept.status) << c.text;
        EXPECT_EQ(where.position, kept.position) << c.text;
    }
}

TEST(ExprHint, ATextThatCompilesHasNone) {
    // "t" compiles only because the set is UVT; with UV it would be a fault with a hint of its
    // own.
    for (const char* text : {"SIN(u)", "2*u", "t", "SLER(u,v)", "LOG10(u)"}) {
        ExprProgram program;
        ExprDiagnostic where;
        ASSERT_EQ(compileExpression(program, text, where, ExprVariables::UVT), kExprOk) << text;
        // The diagnostic handed over here is that of a successful compile, and the kind is checked
        // directly instead of the wording.
        EXPECT_EQ(hintFor(text, where, ExprVariables::UVT).kind, ExprHintKind::None) << text;
    }
}

}  // namespace
