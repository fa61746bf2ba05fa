#include "expr/expr_library.h"

#include <algorithm>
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

// The formulas that the kernels of POW(x, 2) and of two fused operators share with their rows.
namespace formula {

// The C library gives pow(1, NaN) = pow(NaN, 0) = 1; a NaN operand must give NaN here.
constexpr auto pow = [](double a, double b) {
    return std::isnan(a) || std::isnan(b) ? kNaN : std::pow(a, b);
};
// With two NaN operands the hardware gives the first one, but the compiler may swap the operands
// of + and * wherever it likes, and does so differently in a loop and in a single operation. Once
// a is a NaN both operands are a, so a sum or product of NaNs is always a's, wherever evaluated.
constexpr auto add = [](double a, double b) { return a + (std::isnan(a) ? a : b); };
constexpr auto subtract = [](double a, double b) { return a - b; };
constexpr auto multiply = [](double a, double b) { return a * (std::isnan(a) ? a : b); };
constexpr auto divide = [](double a, double b) { return a / b; };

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

// POW(x, 2) and POW(x, 3) over a block. The C library's pow works through a logarithm and an
// exponential, a call per point that costs far more than a multiplication or two; the rounded
// product is its result wherever the exact power lies well away from the midpoint between two
// doubles, because glibc's pow is documented to be within 0.54 units in the last place of the
// exact result. Dekker's exact product tells how far the rounded power lies from the exact one;
// where it lies within 0.45 units (about nine points in ten), no other double is within 0.55
// units of the exact power, so pow must give the rounded one. The other points, and every x
// outside the range where the exact products cannot overflow or underflow, are left to pow.

// x in two halves of 26 bits, whose products with other halves are exact.
struct Halves {
    double high;
    double low;
};
[[gnu::always_inline]] inline Halves halves(double x) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double split = kSplitter * x;
    const double high = split - (split - x);
    return {high, x - high};
}

// The exact a * b less its rounding product, exactly (Dekker).
[[gnu::always_inline]] inline double productError(double a, double b, double product) {
    const Halves x = halves(a), y = halves(b);
    return (((x.high * y.high - product) + x.high * y.low) + x.low * y.high) + x.low * y.low;
}

// Whether rounded must be pow's result, the exact power being rounded + error. Its unit in the
// last place is one binade up where rounded is a power of two, which the fraction test leaves
// to pow.
[[gnu::always_inline]] inline bool isPowOf(double x, double limit, double rounded, double error) {
    constexpr uint64_t kExponent = 0x7FF0000000000000;
    constexpr uint64_t kFraction = 0x000FFFFFFFFFFFFF;
    const uint64_t bits = std::bit_cast<uint64_t>(rounded);
    const double unit = std::bit_cast<double>((bits & kExponent) - (uint64_t{52} << 52));
    const double magnitude = std::fabs(x);
    // Without short cuts, so that the block loop needs no branch and is vectorised.
    return (magnitude >= 1 / limit) & (magnitude <= limit) & ((bits & kFraction) != 0) &
           (std::fabs(error) <= 0.45 * unit);
}

// The square's error is exact. The cube's is the error of (x * x) * x plus that of x * x carried
// through the last multiplication, which two roundings leave wrong by a few 2^-53 of a unit: far
// inside the margin between 0.45 and 0.46 units.
[[gnu::always_inline]] inline double powerOrNaN(double x, int exponent) {
    const double square = x * x;
    const double squareError = productError(x, x, square);
    if (exponent == 2) return isPowOf(x, 0x1p250, square, squareError) ? square : kNaN;
    const double cube = square * x;
    const double cubeError = productError(square, x, cube) + squareError * x;
    return isPowOf(x, 0x1p160, cube, cubeError) ? cube : kNaN;
}

template <int exponent>
ZRT_BLOCK_KERNEL void smallPowerBlock(const double* __restrict x, double* __restrict out,
                                      int count) {
    // Points left to pow are marked with a NaN, which no power taken here can be.
    for (int i = 0; i < count; ++i) out[i] = powerOrNaN(x[i], exponent);
    // Read through a volatile, or the compiler turns pow(x, 2) into the x * x it must not be.
    volatile double power = exponent;
    for (int i = 0; i < count; ++i) {
        if (std::isnan(out[i])) out[i] = formula::pow(x[i], power);
    }
}

// POW with the same exponent for the whole block.
void powerBlockFixedExponent(const double* __restrict a, const double* __restrict b,
                             double* __restrict out, int count) {
    if (b[0] == 2.0) {
        smallPowerBlock<2>(a, out, count);
    } else if (b[0] == 3.0) {
        smallPowerBlock<3>(a, out, count);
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

// The one-point functions: a function's formula on the value stack.
int16_t noOp(double*, int16_t*, int16_t) {
    return 0;
}

template <auto f>
int16_t onePointUnary(double* stack, int16_t* top, int16_t mode) {
    if (mode == kExprCompute) {
        stack[*top] = f(stack[*top]);
    }
    return 0;
}

template <auto f>
int16_t onePointBinary(double* stack, int16_t* top, int16_t mode) {
    if (mode == kExprCompute) {
        stack[*top - 1] = f(stack[*top - 1], stack[*top]);
    }
    --*top;
    return 0;
}

// A row of one argument x, or of two arguments a = stack[top-1] and b = stack[top]: its
// one-point function and its block kernels all run the formula f.
template <auto f>
constexpr ExprOperation function1(const char* name, ExprKeywords keywords = {}) {
    return {name, keywords, 1, onePointUnary<f>, unaryBlock<f>, nullptr, nullptr, nullptr};
}

template <auto f>
constexpr ExprOperation function2(const char* name, ExprKeywords keywords = {}) {
    return {name,
            keywords,
            2,
            onePointBinary<f>,
            nullptr,
            binaryBlock<f>,
            binaryBlockFixedB<f>,
            binaryBlockFixedA<f>};
}

// One of + - * /, which the block evaluator may fuse with the next one.
template <int n>
constexpr ExprOperation arithmetic(const char* name) {
    ExprOperation row = function2<arithmeticFormula<n>()>(name);
    row.arithmetic = n;
    return row;
}

constexpr ExprOperation power() {
    ExprOperation row = function2<formula::pow>("power", {"POW"});
    row.binaryFixedB = powerBlockFixedExponent;
    return row;
}

// 0 within the tolerance of zero (and for NaN), else the sign.
double sign(double x) {
    if (std::fabs(x) < kTolerance) {
        return 0.0;
    }
    if (x > 0) {
        return 1.0;
    }
    return x < 0 ? -1.0 : 0.0;
}

constexpr ExprOperation kOperations[] = {
    // The operators, in ExprOperator's order.
    {"noop", {}, 0, noOp, nullptr, nullptr, nullptr, nullptr},
    function1<[](double x) { return -x; }>("negate"),
    power(),
    arithmetic<0>("add"),
    arithmetic<1>("subtract"),
    arithmetic<2>("multiply"),
    arithmetic<3>("divide"),
    // 1 when |a - b| < the tolerance or the difference is NaN, else 0.
    function2<[](double a, double b) { return truth(!(std::fabs(a - b) >= kTolerance)); }>("equal"),
    // Comparisons give 1 or 0; with a NaN operand "<" and "<=" give 1, ">" and ">=" give 0.
    function2<[](double a, double b) { return truth(!(a >= b)); }>("less"),
    function2<[](double a, double b) { return truth(!(a > b)); }>("less_equal"),
    function2<[](double a, double b) { return truth(a > b); }>("greater"),
    function2<[](double a, double b) { return truth(a >= b); }>("greater_equal"),
    // 1 when a + b > 1.5 (and) or 0.5 (or), else 0 (also for NaN).
    function2<[](double a, double b) { return truth(a + b > 1.5); }>("and"),
    function2<[](double a, double b) { return truth(a + b > 0.5); }>("or"),

    // The functions that keywords name.
    function1<[](double x) { return std::fabs(x); }>("abs", {"ABS"}),
    function1<[](double x) { return std::sqrt(x); }>("sqrt", {"SQR"}),
    function1<[](double x) { return std::log(x); }>("ln", {"LN"}),
    function1<[](double x) { return std::log10(x); }>("log10", {"LOG", "LOG10"}),
    function1<[](double x) { return std::exp(x); }>("exp", {"EXP"}),
    function1<[](double x) { return std::sin(x); }>("sin", {"SIN"}),
    function1<[](double x) { return std::cos(x); }>("cos", {"COS"}),
    function1<[](double x) { return std::tan(x); }>("tan", {"TAN"}),
    function1<[](double x) { return std::asin(x); }>("asin", {"ASIN", "ARCSIN"}),
    function1<[](double x) { return std::acos(x); }>("acos", {"ACOS", "ARCCOS"}),
    function1<[](double x) { return std::atan(x); }>("atan", {"ATAN", "ARCTAN"}),
    function1<[](double x) { return std::sinh(x); }>("sinh", {"SINH"}),
    function1<[](double x) { return std::cosh(x); }>("cosh", {"COSH"}),
    function1<[](double x) { return std::tanh(x); }>("tanh", {"TANH"}),
    function1<sign>("sgn", {"SGN"}),
    // x if x >= 0, else 0; NaN stays NaN.
    function1<[](double x) { return x < 0 ? 0.0 : x; }>("ifp", {"IFP"}),
    // x if x <= 0, else 0; NaN gives 0.
    function1<[](double x) { return x <= 0 ? x : 0.0; }>("ifn", {"IFN"}),
    // 1 below 0.5 (and for NaN), else 0.
    function1<[](double x) { return truth(!(x >= 0.5)); }>("not", {"NOT"}),
    function1<[](double x) { return std::floor(x); }>("floor", {"FLR", "FLOOR"}),
    function1<[](double x) { return std::ceil(x); }>("ceil", {"CIL", "INT", "CEIL"}),
    function1<[](double x) { return x - std::floor(x); }>("mdf", {"MDF"}),
    // A value in [0, 1) that depends on the integer part of |x| modulo 2^16 alone.
    function1<seededRandom>("rnd", {"RND"}),
    // b if a > b, else a (so a when either is NaN).
    function2<[](double a, double b) { return (a > b) ? b : a; }>("smaller", {"SLER"}),
    // b if a < b, else a; b when either is NaN.
    function2<[](double a, double b) { return (a >= b) ? a : b; }>("larger", {"LGER"}),
};

// ExprOperator numbers the first rows, and its last number is the last operator's row.
static_assert(std::string_view(kOperations[static_cast<int>(ExprOperator::Or)].name) == "or");

}  // namespace

std::span<const ExprOperation> exprOperations() {
    return kOperations;
}

const ExprOperation& exprOperator(ExprOperator op) {
    return kOperations[static_cast<int>(op)];
}

const ExprOperation* findExprKeyword(std::string_view name) {
    // The empty places of the keyword columns name nothing.
    if (name.empty()) {
        return nullptr;
    }
    for (const ExprOperation& row : kOperations) {
        if (std::ranges::find(row.keywords, name) != row.keywords.end()) {
            return &row;
        }
    }
    return nullptr;
}

ExprFusedKernel exprFusedKernel(int first, int second, ExprFusedOrder order,
                                ExprFixedOperands fixed) {
    const int index =
        ((first * 4 + second) * 2 + (order == ExprFusedOrder::ResultFirst ? 0 : 1)) * 8 +
        (fixed.a ? 4 : 0) + (fixed.b ? 2 : 0) + (fixed.c ? 1 : 0);
    return kFusedKernelTable[static_cast<std::size_t>(index)];
}

}  // namespace zrt
