#pragma once
// Compiling and evaluating expression texts in u and v (or x, y and z) and, when the plot defines
// them, t and the named parameters.

#include <string>

#include "expr/expr_diagnostic.h"
#include "expr/expr_program.h"

namespace zrt {

// Compiles a NUL-terminated text into program; returns kExprOk, kExprBadText or
// kExprBadOperands. After a non-zero status the program must not be evaluated. Never allocates.
int16_t compileExpression(ExprProgram& program, const char* text,
                          ExprVariables variables = ExprVariables::UV);

// The same compilation, which also fills where with the status and, when it is not kExprOk, the
// position and reason of the first fault: the first token that cannot be read for status 1, the
// token where the operands first run short (or the first value left over) for status 2. Never
// allocates.
int16_t compileExpression(ExprProgram& program, const char* text, ExprDiagnostic& where,
                          ExprVariables variables = ExprVariables::UV);

// Runs a program compiled with status 0 at vars[1] = u, vars[2] = v, vars[3] = t,
// vars[kExprVarX..kExprVarZ] = x, y and z and vars[exprNamedVar(c)] = the named parameter c.
// Never fails, never allocates.
double evaluateExpression(const ExprProgram& program, const ExprVars& vars);

// One line per item of a program compiled with status 0 up to the End item ("const 2", "var u",
// "fn add", "end"), for test messages.
std::string dumpProgram(const ExprProgram& program);

}  // namespace zrt
