#pragma once
// The compiled form of an expression: a postfix sequence of items, closed by an End item.

#include <array>
#include <cstdint>

namespace zrt {

// Every library function works in place on the value stack. In compute mode it reads its
// arguments from the top and leaves its result there; in dry-run mode it touches no value and
// only lowers the top index by one when it takes two arguments. It always returns 0.
using ExprFunction = int16_t (*)(double* stack, int16_t* top, int16_t mode);

constexpr int16_t kExprCompute = 0;
constexpr int16_t kExprDryRun = 1;

enum class ExprKind : uint8_t { End = 0, Function = 1, Constant = 2, Variable = 3 };

// The variables' numbers: their places in ExprVars.
constexpr int8_t kExprVarU = 1;
constexpr int8_t kExprVarV = 2;
constexpr int8_t kExprVarT = 3;

struct ExprItem {
    ExprKind kind;
    int8_t varIndex;    // Variable items: kExprVarU, kExprVarV or kExprVarT
    uint8_t operation;  // Function items: the function's row of exprOperations()
    union {
        ExprFunction function;  // Function items
        double value;           // Constant items
    };
};

// Room for the longest program that a 999-character text can give: at most one item per
// character, the bottom marker and the End item.
constexpr int kExprProgramItems = 1001;

static_assert(sizeof(ExprItem) == 16, "an item keeps to two words");

struct ExprProgram {
    ExprItem items[kExprProgramItems];
};

// The variables a text may name: u and v always; t too when the plot defines its parameter,
// and otherwise t is a character outside the language like any other small letter.
enum class ExprVariables : uint8_t { UV, UVT };

// Variable table of one evaluation: element 1 holds u, element 2 holds v, element 3 holds t
// (read only by programs compiled with t), element 0 is unused.
using ExprVars = std::array<double, 4>;

// Compiler statuses; callers add the statuses of all the texts they compile.
constexpr int16_t kExprOk = 0;
constexpr int16_t kExprBadText = 1;      // a character, name or ")" outside the language
constexpr int16_t kExprBadOperands = 2;  // operators and operands do not add up to one value

}  // namespace zrt
