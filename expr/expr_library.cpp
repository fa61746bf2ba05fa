#include "expr/expr_library.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zrt {

namespace {

// Absolute tolerance of SGN and of the equality, whatever the size of the numbers.
constexpr double kTolerance = 0.00001;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename F>
int16_t unary(double* stack, const int16_t* top, int16_t mode, F f) {
    if (mode == kExprCompute) {
        stack[*top] = f(stack[*top]);
    }
    return 0;
}

template <typename F>
int16_t binary(double* stack, int16_t* top, int16_t mode, F f) {
    if (mode == kExprCompute) {
        stack[*top - 1] = f(stack[*top - 1], stack[*top]);
    }
    --*top;
    return 0;
}

double truth(bool value) {
    return value ? 1.0 : 0.0;
}

// The classic linear congruential generator of C runtimes, private to RND and seeded on every
// call, so that a surface that uses RND looks the same on every repaint and on every machine.
struct Lcg {
    uint32_t state;
    uint32_t draw() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    }
};

uint32_t randomSeed(double x) {
    const double magnitude = std::fabs(x);
    // 2^63 is the first magnitude that a signed 64-bit integer cannot hold; NaN fails the test.
    if (!(magnitude < 9223372036854775808.0)) {
        return 0;
    }
    const auto whole = static_cast<int64_t>(magnitude);
    const auto low = static_cast<int16_t>(static_cast<uint16_t>(whole & 0xFFFF));
    return static_cast<uint32_t>(static_cast<int32_t>(low));
}

// The result of RND for the argument x.
double seededRandom(double x) {
    Lcg generator{randomSeed(x)};
    const uint32_t high = generator.draw();
    const uint32_t low = generator.draw();
    return static_cast<double>(high * 32768u + low) * 0x1p-30;
}

}  // namespace

int16_t exprNoOp(double*, int16_t*, int16_t) {
    return 0;
}

int16_t exprAbs(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::fabs(x); });
}

int16_t exprSqrt(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::sqrt(x); });
}

int16_t exprLn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::log(x); });
}

int16_t exprLog10(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::log10(x); });
}

int16_t exprExp(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::exp(x); });
}

int16_t exprSin(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::sin(x); });
}

int16_t exprCos(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::cos(x); });
}

int16_t exprTan(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::tan(x); });
}

int16_t exprAsin(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::asin(x); });
}

int16_t exprAcos(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::acos(x); });
}

int16_t exprAtan(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::atan(x); });
}

int16_t exprSinh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::sinh(x); });
}

int16_t exprCosh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::cosh(x); });
}

int16_t exprTanh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::tanh(x); });
}

int16_t exprSgn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) {
        if (std::fabs(x) < kTolerance) {
            return 0.0;
        }
        if (x > 0) {
            return 1.0;
        }
        return x < 0 ? -1.0 : 0.0;
    });
}

int16_t exprIfp(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return x < 0 ? 0.0 : x; });
}

int16_t exprIfn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return x <= 0 ? x : 0.0; });
}

int16_t exprNot(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return truth(!(x >= 0.5)); });
}

int16_t exprFloor(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::floor(x); });
}

int16_t exprCeil(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return std::ceil(x); });
}

int16_t exprMdf(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return x - std::floor(x); });
}

int16_t exprRnd(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return seededRandom(x); });
}

int16_t exprNegate(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, [](double x) { return -x; });
}

int16_t exprPow(double* stack, int16_t* top, int16_t mode) {
    // The C library gives pow(1, NaN) = pow(NaN, 0) = 1; a NaN operand must give NaN here.
    return binary(stack, top, mode, [](double a, double b) {
        return std::isnan(a) || std::isnan(b) ? kNaN : std::pow(a, b);
    });
}

int16_t exprSler(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a > b ? b : a; });
}

int16_t exprLger(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a >= b ? a : b; });
}

int16_t exprAdd(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a + b; });
}

int16_t exprSubtract(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a - b; });
}

int16_t exprMultiply(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a * b; });
}

int16_t exprDivide(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return a / b; });
}

int16_t exprEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode,
                  [](double a, double b) { return truth(!(std::fabs(a - b) >= kTolerance)); });
}

int16_t exprLess(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(!(a >= b)); });
}

int16_t exprLessEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(!(a > b)); });
}

int16_t exprGreater(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(a > b); });
}

int16_t exprGreaterEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(a >= b); });
}

int16_t exprAnd(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(a + b > 1.5); });
}

int16_t exprOr(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, [](double a, double b) { return truth(a + b > 0.5); });
}

namespace {

struct Keyword {
    std::string_view name;
    ExprFunction function;
};

constexpr Keyword kKeywords[] = {
    {"ABS", exprAbs},     {"SQR", exprSqrt},    {"LN", exprLn},     {"LOG", exprLog10},
    {"LOG10", exprLog10}, {"EXP", exprExp},     {"POW", exprPow},   {"SIN", exprSin},
    {"COS", exprCos},     {"TAN", exprTan},     {"ASIN", exprAsin}, {"ARCSIN", exprAsin},
    {"ACOS", exprAcos},   {"ARCCOS", exprAcos}, {"ATAN", exprAtan}, {"ARCTAN", exprAtan},
    {"SGN", exprSgn},     {"IFP", exprIfp},     {"IFN", exprIfn},   {"NOT", exprNot},
    {"FLR", exprFloor},   {"FLOOR", exprFloor}, {"CIL", exprCeil},  {"INT", exprCeil},
    {"CEIL", exprCeil},   {"MDF", exprMdf},     {"SINH", exprSinh}, {"COSH", exprCosh},
    {"TANH", exprTanh},   {"RND", exprRnd},     {"SLER", exprSler}, {"LGER", exprLger},
};

struct Named {
    ExprFunction function;
    const char* name;
};

constexpr Named kNames[] = {
    {exprNoOp, "noop"},         {exprAbs, "abs"},
    {exprSqrt, "sqrt"},         {exprLn, "ln"},
    {exprLog10, "log10"},       {exprExp, "exp"},
    {exprSin, "sin"},           {exprCos, "cos"},
    {exprTan, "tan"},           {exprAsin, "asin"},
    {exprAcos, "acos"},         {exprAtan, "atan"},
    {exprSinh, "sinh"},         {exprCosh, "cosh"},
    {exprTanh, "tanh"},         {exprSgn, "sgn"},
    {exprIfp, "ifp"},           {exprIfn, "ifn"},
    {exprNot, "not"},           {exprFloor, "floor"},
    {exprCeil, "ceil"},         {exprMdf, "mdf"},
    {exprRnd, "rnd"},           {exprNegate, "negate"},
    {exprPow, "power"},         {exprSler, "smaller"},
    {exprLger, "larger"},       {exprAdd, "add"},
    {exprSubtract, "subtract"}, {exprMultiply, "multiply"},
    {exprDivide, "divide"},     {exprEqual, "equal"},
    {exprLess, "less"},         {exprLessEqual, "less_equal"},
    {exprGreater, "greater"},   {exprGreaterEqual, "greater_equal"},
    {exprAnd, "and"},           {exprOr, "or"},
};

}  // namespace

ExprFunction findExprKeyword(std::string_view name) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.name == name) {
            return keyword.function;
        }
    }
    return nullptr;
}

const char* exprFunctionName(ExprFunction function) {
    for (const Named& named : kNames) {
        if (named.function == function) {
            return named.name;
        }
    }
    return nullptr;
}

}  // namespace zrt
