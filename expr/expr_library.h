#pragma once
// The function library: one row per function of the language, from which the compiler takes the
// keywords that name it, the one-point evaluator the function it calls and the block evaluator
// its kernels. Every function follows the ExprFunction contract of expr_program.h.

#include <array>
#include <span>
#include <string_view>

#include "expr/expr_program.h"

namespace zrt {

// Block kernels run a function's formula over count points at once and give, point by point, the
// bits of the one-point function. A value that is the same for every point of the block is
// passed as a single element. The result must not overlap an operand.
using ExprUnaryKernel = void (*)(const double* x, double* out, int count);
using ExprBinaryKernel = void (*)(const double* a, const double* b, double* out, int count);

// The names of one function in a text (a function has one to three; operators have none).
using ExprKeywords = std::array<std::string_view, 3>;

struct ExprOperation {
    const char* name;               // a short stable name ("add", "sin") for test messages
    ExprKeywords keywords;          // exact and case-sensitive; empty places at the end
    int8_t arguments;               // 0 for the no-op, else 1 or 2
    ExprFunction function;          // the one-point function
    ExprUnaryKernel unary;          // out[i] = f(x[i])
    ExprBinaryKernel binary;        // out[i] = f(a[i], b[i])
    ExprBinaryKernel binaryFixedB;  // out[i] = f(a[i], b[0])
    ExprBinaryKernel binaryFixedA;  // out[i] = f(a[0], b[i])
    // Which of the four arithmetic operators + - * / (0 to 3), -1 for any other function.
    int8_t arithmetic = -1;
};

// The rows that the compiler's operators and punctuation stand for: the first rows of
// exprOperations(), in this order.
enum class ExprOperator : uint8_t {
    NoOp,  // parentheses, commas and the bottom of the compiler's pending stack: changes nothing
    Negate,
    Power,  // also named by a keyword
    Add,
    Subtract,
    Multiply,
    Divide,
    Equal,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
};

// Every library function, one row each.
std::span<const ExprOperation> exprOperations();

// The row of an operator.
const ExprOperation& exprOperator(ExprOperator op);

// The row that a keyword names (exact, case-sensitive), or nullptr for any other name.
const ExprOperation* findExprKeyword(std::string_view name);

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

}  // namespace zrt
