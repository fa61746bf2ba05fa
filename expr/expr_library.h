#pragma once
// The functions that compiled Function items call, and the keyword table that binds names to
// them. Each follows the ExprFunction contract of expr_program.h.

#include <span>
#include <string_view>

#include "expr/expr_program.h"

namespace zrt {

// Parentheses, commas and the bottom of the compiler's pending stack: changes nothing.
int16_t exprNoOp(double* stack, int16_t* top, int16_t mode);

// One argument: replace stack[top] by the result.
int16_t exprAbs(double* stack, int16_t* top, int16_t mode);
int16_t exprSqrt(double* stack, int16_t* top, int16_t mode);
int16_t exprLn(double* stack, int16_t* top, int16_t mode);
int16_t exprLog10(double* stack, int16_t* top, int16_t mode);
int16_t exprExp(double* stack, int16_t* top, int16_t mode);
int16_t exprSin(double* stack, int16_t* top, int16_t mode);
int16_t exprCos(double* stack, int16_t* top, int16_t mode);
int16_t exprTan(double* stack, int16_t* top, int16_t mode);
int16_t exprAsin(double* stack, int16_t* top, int16_t mode);
int16_t exprAcos(double* stack, int16_t* top, int16_t mode);
int16_t exprAtan(double* stack, int16_t* top, int16_t mode);
int16_t exprSinh(double* stack, int16_t* top, int16_t mode);
int16_t exprCosh(double* stack, int16_t* top, int16_t mode);
int16_t exprTanh(double* stack, int16_t* top, int16_t mode);
// 0 within 1e-5 of zero (and for NaN), else the sign.
int16_t exprSgn(double* stack, int16_t* top, int16_t mode);
// x if x >= 0, else 0; NaN stays NaN.
int16_t exprIfp(double* stack, int16_t* top, int16_t mode);
// x if x <= 0, else 0; NaN gives 0.
int16_t exprIfn(double* stack, int16_t* top, int16_t mode);
// 1 below 0.5 (and for NaN), else 0.
int16_t exprNot(double* stack, int16_t* top, int16_t mode);
int16_t exprFloor(double* stack, int16_t* top, int16_t mode);
int16_t exprCeil(double* stack, int16_t* top, int16_t mode);
// x - floor(x).
int16_t exprMdf(double* stack, int16_t* top, int16_t mode);
// A value in [0, 1) that depends on the integer part of |x| modulo 2^16 alone.
int16_t exprRnd(double* stack, int16_t* top, int16_t mode);
int16_t exprNegate(double* stack, int16_t* top, int16_t mode);

// Two arguments a = stack[top-1], b = stack[top]: the result goes to stack[top-1], top drops.
int16_t exprPow(double* stack, int16_t* top, int16_t mode);
// b if a > b, else a (so a when either is NaN).
int16_t exprSler(double* stack, int16_t* top, int16_t mode);
// b if a < b, else a; b when either is NaN.
int16_t exprLger(double* stack, int16_t* top, int16_t mode);
int16_t exprAdd(double* stack, int16_t* top, int16_t mode);
int16_t exprSubtract(double* stack, int16_t* top, int16_t mode);
int16_t exprMultiply(double* stack, int16_t* top, int16_t mode);
int16_t exprDivide(double* stack, int16_t* top, int16_t mode);
// 1 when |a - b| < 1e-5 or the difference is NaN, else 0.
int16_t exprEqual(double* stack, int16_t* top, int16_t mode);
// Comparisons give 1 or 0; with a NaN operand "<" and "<=" give 1, ">" and ">=" give 0.
int16_t exprLess(double* stack, int16_t* top, int16_t mode);
int16_t exprLessEqual(double* stack, int16_t* top, int16_t mode);
int16_t exprGreater(double* stack, int16_t* top, int16_t mode);
int16_t exprGreaterEqual(double* stack, int16_t* top, int16_t mode);
// 1 when a + b > 1.5, else 0 (also for NaN).
int16_t exprAnd(double* stack, int16_t* top, int16_t mode);
// 1 when a + b > 0.5, else 0 (also for NaN).
int16_t exprOr(double* stack, int16_t* top, int16_t mode);

// The function that a keyword names (exact, case-sensitive), or nullptr for any other name.
ExprFunction findExprKeyword(std::string_view name);

// A short stable name of a library function ("add", "sin"), or nullptr for a foreign pointer.
const char* exprFunctionName(ExprFunction function);

// Block kernels run a function's formula over count points at once and give, point by point, the
// bits of the one-point function. A value that is the same for every point of the block is
// passed as a single element. The result must not overlap an operand.
using ExprUnaryKernel = void (*)(const double* x, double* out, int count);
using ExprBinaryKernel = void (*)(const double* a, const double* b, double* out, int count);

struct ExprOperation {
    ExprFunction function;
    const char* name;               // what exprFunctionName gives
    int8_t arguments;               // 0 for the no-op, else 1 or 2
    ExprUnaryKernel unary;          // out[i] = f(x[i])
    ExprBinaryKernel binary;        // out[i] = f(a[i], b[i])
    ExprBinaryKernel binaryFixedB;  // out[i] = f(a[i], b[0])
    ExprBinaryKernel binaryFixedA;  // out[i] = f(a[0], b[i])
    // Which of the four arithmetic operators + - * / (0 to 3), -1 for any other function.
    int8_t arithmetic = -1;
};

// Two arithmetic operators in one pass over a block, so that the first one's result never goes
// to memory: r = first(a, b), then out = second(r, c), or out = second(c, r) where the result
// is the second operand. Each operand may be fixed (one element for the whole block). Gives the
// bits of the two operators run one after the other.
using ExprFusedKernel = void (*)(const double* a, const double* b, const double* c, double* out,
                                 int count);

enum class ExprFusedOrder : uint8_t { ResultFirst, ResultSecond };

struct ExprFixedOperands {
    bool a, b, c;
};

// The fused kernel of two operators given by their arithmetic numbers (0 to 3).
ExprFusedKernel exprFusedKernel(int first, int second, ExprFusedOrder order,
                                ExprFixedOperands fixed);

// Every library function, one row each; row 0 is the no-op.
std::span<const ExprOperation> exprOperations();

// The row of function in exprOperations(), or -1 for a foreign pointer.
int exprOperationIndex(ExprFunction function);

}  // namespace zrt
