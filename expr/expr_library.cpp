#include "expr/expr_library.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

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

// The formula of each function, shared by its one-point function and its block kernels so
// that both give the same bits.
namespace formula {

constexpr auto abs = [](double x) { return std::fabs(x); };
constexpr auto sqrt = [](double x) { return std::sqrt(x); };
constexpr auto ln = [](double x) { return std::log(x); };
constexpr auto log10 = [](double x) { return std::log10(x); };
constexpr auto exp = [](double x) { return std::exp(x); };
constexpr auto sin = [](double x) { return std::sin(x); };
constexpr auto cos = [](double x) { return std::cos(x); };
constexpr auto tan = [](double x) { return std::tan(x); };
constexpr auto asin = [](double x) { return std::asin(x); };
constexpr auto acos = [](double x) { return std::acos(x); };
constexpr auto atan = [](double x) { return std::atan(x); };
constexpr auto sinh = [](double x) { return std::sinh(x); };
constexpr auto cosh = [](double x) { return std::cosh(x); };
constexpr auto tanh = [](double x) { return std::tanh(x); };
constexpr auto sgn = [](double x) {
    if (std::fabs(x) < kTolerance) {
        return 0.0;
    }
    if (x > 0) {
        return 1.0;
    }
    return x < 0 ? -1.0 : 0.0;
};
constexpr auto ifp = [](double x) { return x < 0 ? 0.0 : x; };
constexpr auto ifn = [](double x) { return x <= 0 ? x : 0.0; };
constexpr auto logicalNot = [](double x) { return truth(!(x >= 0.5)); };
constexpr auto floor = [](double x) { return std::floor(x); };
constexpr auto ceil = [](double x) { return std::ceil(x); };
constexpr auto mdf = [](double x) { return x - std::floor(x); };
constexpr auto rnd = [](double x) { return seededRandom(x); };
constexpr auto negate = [](double x) { return -x; };

// The C library gives pow(1, NaN) = pow(NaN, 0) = 1; a NaN operand must give NaN here.
constexpr auto pow = [](double a, double b) {
    return std::isnan(a) || std::isnan(b) ? kNaN : std::pow(a, b);
};
constexpr auto sler = [](double a, double b) { return a > b ? b : a; };
constexpr auto lger = [](double a, double b) { return a >= b ? a : b; };
// With two NaN operands the hardware gives the first one, but the compiler may swap the operands
// of + and * wherever it likes, and does so differently in a loop and in a single operation. Once
// a is a NaN both operands are a, so a sum or product of NaNs is always a's, wherever evaluated.
constexpr auto add = [](double a, double b) { return a + (std::isnan(a) ? a : b); };
constexpr auto subtract = [](double a, double b) { return a - b; };
constexpr auto multiply = [](double a, double b) { return a * (std::isnan(a) ? a : b); };
constexpr auto divide = [](double a, double b) { return a / b; };
constexpr auto equal = [](double a, double b) { return truth(!(std::fabs(a - b) >= kTolerance)); };
constexpr auto less = [](double a, double b) { return truth(!(a >= b)); };
constexpr auto lessEqual = [](double a, double b) { return truth(!(a > b)); };
constexpr auto greater = [](double a, double b) { return truth(a > b); };
constexpr auto greaterEqual = [](double a, double b) { return truth(a >= b); };
constexpr auto logicalAnd = [](double a, double b) { return truth(a + b > 1.5); };
constexpr auto logicalOr = [](double a, double b) { return truth(a + b > 0.5); };

}  // namespace formula

// Block kernels: plain loops, which the compiler vectorises where the formula allows. The block
// evaluator never lets a result overwrite an operand, so none needs an overlap check.
// On x86-64 each kernel also comes in an AVX2 build, picked when the program loads: twice the
// lanes of the SSE2 baseline, and the same bits, as it takes no fused multiply-add and calls the
// same maths functions. Clang clones no templates, so its builds keep the baseline alone. The
// choice is made by a resolver that runs before ThreadSanitizer has set itself up, so a
// ThreadSanitizer build keeps to the baseline.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ZRT_BLOCK_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ZRT_BLOCK_KERNEL
#endif

template <auto f>
ZRT_BLOCK_KERNEL void unaryBlock(const double* __restrict x, double* __restrict out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = f(x[i]);
    }
}

template <auto f>
ZRT_BLOCK_KERNEL void binaryBlock(const double* __restrict a, const double* __restrict b,
                                  double* __restrict out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = f(a[i], b[i]);
    }
}

template <auto f>
ZRT_BLOCK_KERNEL void binaryBlockFixedB(const double* __restrict a, const double* __restrict b,
                                        double* __restrict out, int count) {
    const double fixed = b[0];
    for (int i = 0; i < count; ++i) {
        out[i] = f(a[i], fixed);
    }
}

template <auto f>
ZRT_BLOCK_KERNEL void binaryBlockFixedA(const double* __restrict a, const double* __restrict b,
                                        double* __restrict out, int count) {
    const double fixed = a[0];
    for (int i = 0; i < count; ++i) {
        out[i] = f(fixed, b[i]);
    }
}

// POW(x, 2) over a block. The C library's pow works through a logarithm and an exponential, a
// call per point that costs far more than a multiplication; x * x is its result wherever the
// exact square lies well away from the midpoint between two doubles, because glibc's pow is
// documented to be within 0.54 units in the last place of the exact result. Dekker's exact
// product tells how far the rounded square x * x lies from the exact one; where it lies within
// 0.45 units (about nine points in ten), no other double is within 0.55 units of the exact
// square, so pow must give x * x. The other points, and every x outside the range where the
// exact product cannot overflow or underflow, are left to pow.
[[gnu::always_inline]] inline bool squareIsPow(double x, double square) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1 splits a double into two 26-bit halves
    constexpr uint64_t kExponent = 0x7FF0000000000000;
    constexpr uint64_t kFraction = 0x000FFFFFFFFFFFFF;
    const double split = kSplitter * x;
    const double high = split - (split - x);
    const double low = x - high;
    const double error = ((high * high - square) + 2 * high * low) + low * low;
    const uint64_t bits = std::bit_cast<uint64_t>(square);
    // The unit in the last place of the square; one binade up where the square is a power of
    // two, which the fraction test leaves to pow.
    const double unit = std::bit_cast<double>((bits & kExponent) - (uint64_t{52} << 52));
    const double magnitude = std::fabs(x);
    // Without short cuts, so that the block loop needs no branch and is vectorised.
    return (magnitude >= 0x1p-250) & (magnitude <= 0x1p250) & ((bits & kFraction) != 0) &
           (std::fabs(error) <= 0.45 * unit);
}

ZRT_BLOCK_KERNEL void squareBlock(const double* __restrict x, double* __restrict out, int count) {
    // Points left to pow are marked with a NaN, which no square taken here can be.
    for (int i = 0; i < count; ++i) {
        const double square = x[i] * x[i];
        out[i] = squareIsPow(x[i], square) ? square : kNaN;
    }
    // Read through a volatile, or the compiler turns pow(x, 2) into the x * x it must not be.
    volatile double two = 2.0;
    for (int i = 0; i < count; ++i) {
        if (std::isnan(out[i])) out[i] = formula::pow(x[i], two);
    }
}

// POW with the same exponent for the whole block.
void powerBlockFixedExponent(const double* __restrict a, const double* __restrict b,
                             double* __restrict out, int count) {
    if (b[0] == 2.0) {
        squareBlock(a, out, count);
    } else {
        binaryBlockFixedB<formula::pow>(a, b, out, count);
    }
}

template <int n>
constexpr auto arithmeticFormula() {
    if constexpr (n == 0) {
        return formula::add;
    } else if constexpr (n == 1) {
        return formula::subtract;
    } else if constexpr (n == 2) {
        return formula::multiply;
    } else {
        return formula::divide;
    }
}

template <auto first, auto second, ExprFusedOrder order, bool aFixed, bool bFixed, bool cFixed>
ZRT_BLOCK_KERNEL void fusedBlock(const double* __restrict a, const double* __restrict b,
                                 const double* __restrict c, double* __restrict out, int count) {
    const double a0 = a[0];
    const double b0 = b[0];
    const double c0 = c[0];
    for (int i = 0; i < count; ++i) {
        const double result = first(aFixed ? a0 : a[i], bFixed ? b0 : b[i]);
        const double other = cFixed ? c0 : c[i];
        out[i] =
            order == ExprFusedOrder::ResultFirst ? second(result, other) : second(other, result);
    }
}

// Four first operators, four second ones, two orders and eight ways of fixing the operands.
constexpr int kFusedKernels = 4 * 4 * 2 * 8;

template <std::size_t index>
constexpr ExprFusedKernel fusedKernelAt() {
    constexpr int first = static_cast<int>(index / 64);
    constexpr int second = static_cast<int>(index / 16 % 4);
    constexpr ExprFusedOrder order =
        index / 8 % 2 == 0 ? ExprFusedOrder::ResultFirst : ExprFusedOrder::ResultSecond;
    constexpr int fixed = static_cast<int>(index % 8);
    return fusedBlock<arithmeticFormula<first>(), arithmeticFormula<second>(), order,
                      (fixed & 4) != 0, (fixed & 2) != 0, (fixed & 1) != 0>;
}

template <std::size_t... indices>
constexpr std::array<ExprFusedKernel, kFusedKernels> fusedKernels(std::index_sequence<indices...>) {
    return {fusedKernelAt<indices>()...};
}

constexpr std::array<ExprFusedKernel, kFusedKernels> kFusedKernelTable =
    fusedKernels(std::make_index_sequence<kFusedKernels>());

template <int n>
constexpr ExprOperation arithmeticOperation(ExprFunction function, const char* name) {
    constexpr auto f = arithmeticFormula<n>();
    return {function, name, 2, nullptr, binaryBlock<f>, binaryBlockFixedB<f>, binaryBlockFixedA<f>,
            n};
}

template <auto f>
constexpr ExprOperation unaryOperation(ExprFunction function, const char* name) {
    return {function, name, 1, unaryBlock<f>, nullptr, nullptr, nullptr};
}

template <auto f>
constexpr ExprOperation binaryOperation(ExprFunction function, const char* name) {
    return {function, name, 2, nullptr, binaryBlock<f>, binaryBlockFixedB<f>, binaryBlockFixedA<f>};
}

}  // namespace

int16_t exprNoOp(double*, int16_t*, int16_t) {
    return 0;
}

int16_t exprAbs(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::abs);
}

int16_t exprSqrt(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::sqrt);
}

int16_t exprLn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::ln);
}

int16_t exprLog10(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::log10);
}

int16_t exprExp(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::exp);
}

int16_t exprSin(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::sin);
}

int16_t exprCos(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::cos);
}

int16_t exprTan(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::tan);
}

int16_t exprAsin(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::asin);
}

int16_t exprAcos(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::acos);
}

int16_t exprAtan(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::atan);
}

int16_t exprSinh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::sinh);
}

int16_t exprCosh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::cosh);
}

int16_t exprTanh(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::tanh);
}

int16_t exprSgn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::sgn);
}

int16_t exprIfp(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::ifp);
}

int16_t exprIfn(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::ifn);
}

int16_t exprNot(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::logicalNot);
}

int16_t exprFloor(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::floor);
}

int16_t exprCeil(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::ceil);
}

int16_t exprMdf(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::mdf);
}

int16_t exprRnd(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::rnd);
}

int16_t exprNegate(double* stack, int16_t* top, int16_t mode) {
    return unary(stack, top, mode, formula::negate);
}

int16_t exprPow(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::pow);
}

int16_t exprSler(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::sler);
}

int16_t exprLger(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::lger);
}

int16_t exprAdd(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::add);
}

int16_t exprSubtract(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::subtract);
}

int16_t exprMultiply(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::multiply);
}

int16_t exprDivide(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::divide);
}

int16_t exprEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::equal);
}

int16_t exprLess(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::less);
}

int16_t exprLessEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::lessEqual);
}

int16_t exprGreater(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::greater);
}

int16_t exprGreaterEqual(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::greaterEqual);
}

int16_t exprAnd(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::logicalAnd);
}

int16_t exprOr(double* stack, int16_t* top, int16_t mode) {
    return binary(stack, top, mode, formula::logicalOr);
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

constexpr ExprOperation kOperations[] = {
    {exprNoOp, "noop", 0, nullptr, nullptr, nullptr, nullptr},
    unaryOperation<formula::abs>(exprAbs, "abs"),
    unaryOperation<formula::sqrt>(exprSqrt, "sqrt"),
    unaryOperation<formula::ln>(exprLn, "ln"),
    unaryOperation<formula::log10>(exprLog10, "log10"),
    unaryOperation<formula::exp>(exprExp, "exp"),
    unaryOperation<formula::sin>(exprSin, "sin"),
    unaryOperation<formula::cos>(exprCos, "cos"),
    unaryOperation<formula::tan>(exprTan, "tan"),
    unaryOperation<formula::asin>(exprAsin, "asin"),
    unaryOperation<formula::acos>(exprAcos, "acos"),
    unaryOperation<formula::atan>(exprAtan, "atan"),
    unaryOperation<formula::sinh>(exprSinh, "sinh"),
    unaryOperation<formula::cosh>(exprCosh, "cosh"),
    unaryOperation<formula::tanh>(exprTanh, "tanh"),
    unaryOperation<formula::sgn>(exprSgn, "sgn"),
    unaryOperation<formula::ifp>(exprIfp, "ifp"),
    unaryOperation<formula::ifn>(exprIfn, "ifn"),
    unaryOperation<formula::logicalNot>(exprNot, "not"),
    unaryOperation<formula::floor>(exprFloor, "floor"),
    unaryOperation<formula::ceil>(exprCeil, "ceil"),
    unaryOperation<formula::mdf>(exprMdf, "mdf"),
    unaryOperation<formula::rnd>(exprRnd, "rnd"),
    unaryOperation<formula::negate>(exprNegate, "negate"),
    {exprPow, "power", 2, nullptr, binaryBlock<formula::pow>, powerBlockFixedExponent,
     binaryBlockFixedA<formula::pow>},
    binaryOperation<formula::sler>(exprSler, "smaller"),
    binaryOperation<formula::lger>(exprLger, "larger"),
    arithmeticOperation<0>(exprAdd, "add"),
    arithmeticOperation<1>(exprSubtract, "subtract"),
    arithmeticOperation<2>(exprMultiply, "multiply"),
    arithmeticOperation<3>(exprDivide, "divide"),
    binaryOperation<formula::equal>(exprEqual, "equal"),
    binaryOperation<formula::less>(exprLess, "less"),
    binaryOperation<formula::lessEqual>(exprLessEqual, "less_equal"),
    binaryOperation<formula::greater>(exprGreater, "greater"),
    binaryOperation<formula::greaterEqual>(exprGreaterEqual, "greater_equal"),
    binaryOperation<formula::logicalAnd>(exprAnd, "and"),
    binaryOperation<formula::logicalOr>(exprOr, "or"),
};

}  // namespace

std::span<const ExprOperation> exprOperations() {
    return kOperations;
}

int exprOperationIndex(ExprFunction function) {
    for (int i = 0; i < static_cast<int>(std::size(kOperations)); ++i) {
        if (kOperations[i].function == function) {
            return i;
        }
    }
    return -1;
}

ExprFusedKernel exprFusedKernel(int first, int second, ExprFusedOrder order,
                                ExprFixedOperands fixed) {
    const int index =
        ((first * 4 + second) * 2 + (order == ExprFusedOrder::ResultFirst ? 0 : 1)) * 8 +
        (fixed.a ? 4 : 0) + (fixed.b ? 2 : 0) + (fixed.c ? 1 : 0);
    return kFusedKernelTable[static_cast<std::size_t>(index)];
}

ExprFunction findExprKeyword(std::string_view name) {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.name == name) {
            return keyword.function;
        }
    }
    return nullptr;
}

const char* exprFunctionName(ExprFunction function) {
    const int index = exprOperationIndex(function);
    return index >= 0 ? kOperations[index].name : nullptr;
}

}  // namespace zrt
