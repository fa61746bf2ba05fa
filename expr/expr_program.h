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

// The variables' numbers: their places in ExprVars. A named parameter's place follows from its
// letter, so that a program needs no table of names to be evaluated.
constexpr int8_t kExprVarU = 1;
constexpr int8_t kExprVarV = 2;
constexpr int8_t kExprVarT = 3;
constexpr int8_t kExprVarNamed = 4;  // the place of a; b follows it, and so on to z
constexpr int kExprVarCount = kExprVarNamed + 26;

// The place of the named parameter c, a small letter.
constexpr int8_t exprNamedVar(char c) {
    return static_cast<int8_t>(kExprVarNamed + (c - 'a'));
}

// The coordinates of an implicit surface's texts take the places of their letters, which no
// named parameter can take.
constexpr int8_t kExprVarX = exprNamedVar('x');
constexpr int8_t kExprVarY = exprNamedVar('y');
constexpr int8_t kExprVarZ = exprNamedVar('z');

struct ExprItem {
    ExprKind kind;
    int8_t varIndex;    // Variable items: kExprVarU, kExprVarV, kExprVarT or exprNamedVar (x, y
                        // and z included)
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

// The variables a text may name: u and v for a parametric surface's texts, or x, y and z instead
// for an implicit one's; t too when the plot defines its parameter, and the named parameters that
// the plot defines, one small letter each. A letter that is not defined is a character outside the
// language like any other.
struct ExprVariables {
    bool t = false;
    uint32_t named = 0;  // bit c - 'a' for every defined name c
    bool xyz = false;    // x, y and z in place of u and v

    static const ExprVariables UV;
    static const ExprVariables UVT;
    static const ExprVariables XYZ;

    // Whether c may name a parameter: a small letter other than t, u, v, x, y and z, which the
    // language already gives meanings.
    static constexpr bool canName(char c) {
        return (c >= 'a' && c <= 's') || c == 'w';
    }
    constexpr bool defines(char c) const {
        return canName(c) && (named >> (c - 'a') & 1u) != 0;
    }
    // These variables and the name c, which must be one that canName allows.
    constexpr ExprVariables with(char c) const {
        return {t, named | 1u << (c - 'a'), xyz};
    }
    // These variables with x, y and z in place of u and v.
    constexpr ExprVariables inSpace() const { return {t, named, true}; }
    bool operator==(const ExprVariables&) const = default;
};

inline constexpr ExprVariables ExprVariables::UV{false, 0, false};
inline constexpr ExprVariables ExprVariables::UVT{true, 0, false};
inline constexpr ExprVariables ExprVariables::XYZ{false, 0, true};

// Variable table of one evaluation: element 1 holds u, element 2 holds v, element 3 holds t,
// kExprVarX, kExprVarY and kExprVarZ the coordinates x, y and z, and exprNamedVar(c) the named
// parameter c (each read only by programs compiled with it); element 0 and the places of the other
// letters that cannot be names are unused.
using ExprVars = std::array<double, kExprVarCount>;

// Compiler statuses; callers add the statuses of all the texts they compile.
constexpr int16_t kExprOk = 0;
constexpr int16_t kExprBadText = 1;      // a character, name or ")" outside the language
constexpr int16_t kExprBadOperands = 2;  // operators and operands do not add up to one value

}  // namespace zrt
