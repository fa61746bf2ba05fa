#pragma once
// Compiling and evaluating expression texts in u and v.

#include <string>

#include "expr/expr_program.h"

namespace zrt {

// Compiles a NUL-terminated text into program; returns kExprOk, kExprBadText or
// kExprBadOperands. After a non-zero status the program must not be evaluated. Never allocates.
int16_t compileExpression(ExprProgram& program, const char* text);

// Runs a program compiled with status 0 at vars[1] = u, vars[2] = v. Never fails, never allocates.
double evaluateExpression(const ExprProgram& program, const ExprVars& vars);

// One line per item up to the End item ("const 2", "var u", "fn add", "end"), for test messages.
std::string dumpProgram(const ExprProgram& program);

}  // namespace zrt
