#include "expr/expr_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace zrt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

double callUnary(ExprFunction function, double x) {
    double stack[3] = {-100, x, -200};
    int16_t top = 1;
    EXPECT_EQ(function(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(stack[0], -100);
    EXPECT_EQ(stack[2], -200);
    return stack[1];
}

double callBinary(ExprFunction function, double a, double b) {
    double stack[4] = {-100, a, b, -300};
    int16_t top = 2;
    EXPECT_EQ(function(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(stack[0], -100);
    EXPECT_EQ(stack[3], -300);
    return stack[1];
}

void expectSame(double actual, double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

double rnd(double x) {
    return callUnary(exprRnd, x);
}

struct UnaryCase {
    const char* name;
    ExprFunction function;
    double x;
    double result;
};

TEST(ExprLibrary, OneArgumentFunctions) {
    const UnaryCase cases[] = {
        {"ABS", exprAbs, -2.5, 2.5},
        {"ABS", exprAbs, kNaN, kNaN},
        {"SQR", exprSqrt, 4, 2},
        {"SQR", exprSqrt, -1, kNaN},
        {"SQR", exprSqrt, kNaN, kNaN},
        {"LN", exprLn, 1, 0},
        {"LN", exprLn, 0, -kInf},
        {"LN", exprLn, -1, kNaN},
        {"LN", exprLn, kNaN, kNaN},
        {"LOG", exprLog10, 100, 2},
        {"LOG", exprLog10, 0, -kInf},
        {"LOG", exprLog10, -1, kNaN},
        {"LOG", exprLog10, kNaN, kNaN},
        {"EXP", exprExp, 0, 1},
        {"EXP", exprExp, 1000, kInf},
        {"EXP", exprExp, -1000, 0},
        {"EXP", exprExp, kNaN, kNaN},
        {"SIN", exprSin, 0, 0},
        {"SIN", exprSin, kInf, kNaN},
        {"SIN", exprSin, kNaN, kNaN},
        {"COS", exprCos, 0, 1},
        {"COS", exprCos, kNaN, kNaN},
        {"TAN", exprTan, 0, 0},
        {"TAN", exprTan, kNaN, kNaN},
        {"ASIN", exprAsin, 1, kPi / 2},
        {"ASIN", exprAsin, -2, kNaN},
        {"ASIN", exprAsin, kNaN, kNaN},
        {"ACOS", exprAcos, 1, 0},
        {"ACOS", exprAcos, -1, kPi},
        {"ACOS", exprAcos, 2, kNaN},
        {"ACOS", exprAcos, kNaN, kNaN},
        {"ATAN", exprAtan, kInf, kPi / 2},
        {"ATAN", exprAtan, -kInf, -kPi / 2},
        {"ATAN", exprAtan, kNaN, kNaN},
        {"SINH", exprSinh, 0, 0},
        {"SINH", exprSinh, kNaN, kNaN},
        {"COSH", exprCosh, 0, 1},
        {"COSH", exprCosh, kNaN, kNaN},
        {"TANH", exprTanh, kInf, 1},
        {"TANH", exprTanh, -kInf, -1},
        {"TANH", exprTanh, kNaN, kNaN},
        {"SGN", exprSgn, 0.00001, 1},
        {"SGN", exprSgn, 0.0000099, 0},
        {"SGN", exprSgn, -0.0000099, 0},
        {"SGN", exprSgn, 0, 0},
        {"SGN", exprSgn, -2 * 0.00001, -1},
        {"SGN", exprSgn, 7, 1},
        {"SGN", exprSgn, -kInf, -1},
        {"SGN", exprSgn, kNaN, 0},
        {"IFP", exprIfp, -2, 0},
        {"IFP", exprIfp, 3, 3},
        {"IFP", exprIfp, kNaN, kNaN},
        {"IFN", exprIfn, 3, 0},
        {"IFN", exprIfn, -2, -2},
        {"IFN", exprIfn, kNaN, 0},
        {"NOT", exprNot, 0.4, 1},
        {"NOT", exprNot, 0.5, 0},
        {"NOT", exprNot, -7, 1},
        {"NOT", exprNot, 1, 0},
        {"NOT", exprNot, kNaN, 1},
        {"FLR", exprFloor, 1.5, 1},
        {"FLR", exprFloor, -1.5, -2},
        {"FLR", exprFloor, kNaN, kNaN},
        {"CIL", exprCeil, 1.5, 2},
        {"CIL", exprCeil, -1.5, -1},
        {"CIL", exprCeil, kNaN, kNaN},
        {"MDF", exprMdf, -1.25, 0.75},
        {"MDF", exprMdf, 2.5, 0.5},
        {"MDF", exprMdf, 3, 0},
        {"MDF", exprMdf, kNaN, kNaN},
        {"negate", exprNegate, 2, -2},
        {"negate", exprNegate, -kInf, kInf},
        {"negate", exprNegate, kNaN, kNaN},
    };
    for (const UnaryCase& c : cases) {
        expectSame(callUnary(c.function, c.x), c.result,
                   std::string(c.name) + "(" + std::to_string(c.x) + ")");
    }
}

struct BinaryCase {
    const char* name;
    ExprFunction function;
    double a;
    double b;
    double result;
};

TEST(ExprLibrary, TwoArgumentFunctions) {
    const BinaryCase cases[] = {
        {"POW", exprPow, 2, 10, 1024},
        {"POW", exprPow, 2, -1, 0.5},
        {"POW", exprPow, -3, 2, 9},
        {"POW", exprPow, 1e200, 2, kInf},
        {"POW", exprPow, -kInf, 2, kInf},
        {"POW", exprPow, -8, 1.0 / 3, kNaN},
        {"POW", exprPow, 1, kNaN, kNaN},
        {"POW", exprPow, kNaN, 0, kNaN},
        {"SLER", exprSler, 2, 1, 1},
        {"SLER", exprSler, 1, 2, 1},
        {"SLER", exprSler, kNaN, 1, kNaN},
        {"SLER", exprSler, 1, kNaN, 1},
        {"LGER", exprLger, 2, 1, 2},
        {"LGER", exprLger, 1, 2, 2},
        {"LGER", exprLger, kNaN, 1, 1},
        {"LGER", exprLger, 1, kNaN, kNaN},
        {"+", exprAdd, 1, 2, 3},
        {"+", exprAdd, kInf, -kInf, kNaN},
        {"+", exprAdd, kNaN, 1, kNaN},
        {"-", exprSubtract, 5, 3, 2},
        {"-", exprSubtract, 1, kNaN, kNaN},
        {"*", exprMultiply, 2, 3, 6},
        {"*", exprMultiply, 0, kInf, kNaN},
        {"/", exprDivide, 6, 3, 2},
        {"/", exprDivide, 1, 0, kInf},
        {"/", exprDivide, -1, 0, -kInf},
        {"/", exprDivide, 0, 0, kNaN},
        {"=", exprEqual, 1, 1 + 0.5 * 0.00001, 1},
        {"=", exprEqual, 1, 1 + 2 * 0.00001, 0},
        {"=", exprEqual, 1e10, 1e10 + 1, 0},
        {"=", exprEqual, kInf, kInf, 1},
        {"=", exprEqual, kInf, -kInf, 0},
        {"=", exprEqual, kNaN, 1, 1},
        {"=", exprEqual, 1, kNaN, 1},
        {"<", exprLess, 1, 2, 1},
        {"<", exprLess, 2, 1, 0},
        {"<", exprLess, 1, 1, 0},
        {"<", exprLess, kNaN, 1, 1},
        {"<", exprLess, 1, kNaN, 1},
        {"<=", exprLessEqual, 1, 1, 1},
        {"<=", exprLessEqual, 2, 1, 0},
        {"<=", exprLessEqual, kNaN, 1, 1},
        {">", exprGreater, 2, 1, 1},
        {">", exprGreater, 1, 1, 0},
        {">", exprGreater, kNaN, 1, 0},
        {">", exprGreater, 1, kNaN, 0},
        {">=", exprGreaterEqual, 1, 1, 1},
        {">=", exprGreaterEqual, 1, 2, 0},
        {">=", exprGreaterEqual, kNaN, 1, 0},
        {"&", exprAnd, 1, 1, 1},
        {"&", exprAnd, 1, 0, 0},
        {"&", exprAnd, 2, 0, 1},
        {"&", exprAnd, 0.75, 0.75, 0},
        {"&", exprAnd, kNaN, 1, 0},
        {"|", exprOr, 1, 0, 1},
        {"|", exprOr, 0, 0, 0},
        {"|", exprOr, 1, -1, 0},
        {"|", exprOr, 0.25, 0.25, 0},
        {"|", exprOr, 0.3, 0.3, 1},
        {"|", exprOr, kNaN, 1, 0},
    };
    for (const BinaryCase& c : cases) {
        expectSame(callBinary(c.function, c.a, c.b), c.result,
                   std::to_string(c.a) + " " + c.name + " " + std::to_string(c.b));
    }
}

struct ArityCase {
    ExprFunction function;
    int arguments;
};

TEST(ExprLibrary, DryRunOnlyCountsTwoArgumentFunctions) {
    const ArityCase cases[] = {
        {exprNoOp, 0},         {exprAbs, 1},   {exprSqrt, 1}, {exprLn, 1},        {exprLog10, 1},
        {exprExp, 1},          {exprSin, 1},   {exprCos, 1},  {exprTan, 1},       {exprAsin, 1},
        {exprAcos, 1},         {exprAtan, 1},  {exprSinh, 1}, {exprCosh, 1},      {exprTanh, 1},
        {exprSgn, 1},          {exprIfp, 1},   {exprIfn, 1},  {exprNot, 1},       {exprFloor, 1},
        {exprCeil, 1},         {exprMdf, 1},   {exprRnd, 1},  {exprNegate, 1},    {exprPow, 2},
        {exprSler, 2},         {exprLger, 2},  {exprAdd, 2},  {exprSubtract, 2},  {exprMultiply, 2},
        {exprDivide, 2},       {exprEqual, 2}, {exprLess, 2}, {exprLessEqual, 2}, {exprGreater, 2},
        {exprGreaterEqual, 2}, {exprAnd, 2},   {exprOr, 2},
    };
    std::set<std::string> names;
    for (const ArityCase& c : cases) {
        const char* name = exprFunctionName(c.function);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(names.insert(name).second) << "two functions named " << name;
        int16_t top = 5;
        EXPECT_EQ(c.function(nullptr, &top, kExprDryRun), 0) << name;
        EXPECT_EQ(top, c.arguments == 2 ? 4 : 5) << name;
    }
}

TEST(ExprLibrary, NoOpLeavesTheStackAlone) {
    double stack[3] = {1, 2, 3};
    int16_t top = 2;
    EXPECT_EQ(exprNoOp(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(stack[1], 2);
    EXPECT_EQ(stack[2], 3);
}

struct KeywordCase {
    const char* name;
    ExprFunction function;
};

TEST(ExprLibrary, KeywordsBindExactly) {
    const KeywordCase cases[] = {
        {"ABS", exprAbs},     {"SQR", exprSqrt},    {"LN", exprLn},     {"LOG", exprLog10},
        {"LOG10", exprLog10}, {"EXP", exprExp},     {"POW", exprPow},   {"SIN", exprSin},
        {"COS", exprCos},     {"TAN", exprTan},     {"ASIN", exprAsin}, {"ARCSIN", exprAsin},
        {"ACOS", exprAcos},   {"ARCCOS", exprAcos}, {"ATAN", exprAtan}, {"ARCTAN", exprAtan},
        {"SGN", exprSgn},     {"IFP", exprIfp},     {"IFN", exprIfn},   {"NOT", exprNot},
        {"FLR", exprFloor},   {"FLOOR", exprFloor}, {"CIL", exprCeil},  {"INT", exprCeil},
        {"CEIL", exprCeil},   {"MDF", exprMdf},     {"SINH", exprSinh}, {"COSH", exprCosh},
        {"TANH", exprTanh},   {"RND", exprRnd},     {"SLER", exprSler}, {"LGER", exprLger},
        {"", nullptr},        {"sin", nullptr},     {"Sin", nullptr},   {"SIN ", nullptr},
        {"LOG1", nullptr},    {"LOG100", nullptr},  {"ARC", nullptr},   {"SQRT", nullptr},
        {"MAX", nullptr},     {"ABS(", nullptr},
    };
    for (const KeywordCase& c : cases) {
        EXPECT_EQ(findExprKeyword(c.name), c.function) << '"' << c.name << '"';
    }
}

// Two draws of the generator state = state * 214013 + 2531011, draw = (state >> 16) & 0x7FFF,
// worked out by hand; seed 1 gives the familiar first draws 41 and 18467.
TEST(ExprLibrary, RandomValuesFollowTheGenerator) {
    const double scale = 1.0 / 1073741824.0;
    EXPECT_EQ(rnd(0), (38 * 32768 + 7719) * scale);
    EXPECT_EQ(rnd(1), (41 * 32768 + 18467) * scale);
    // 40000 keeps its low 16 bits as a negative 16-bit number, so the generator starts from
    // 0xFFFF9C40.
    EXPECT_EQ(rnd(40000), (14952 * 32768 + 1182) * scale);
    EXPECT_NE(rnd(40000), (32357 * 32768 + 27815) * scale);
}

struct SameRandomCase {
    double x;
    double same;
};

TEST(ExprLibrary, RandomValueDependsOnTheWholePartOfTheMagnitudeModulo65536) {
    const double twoTo62 = 4611686018427387904.0;
    const SameRandomCase cases[] = {
        {3.7, 3},
        {-3.2, 3},
        {-0.5, 0},
        {5 + 65536, 5},
        {5 + 3 * 65536.0, 5},
        {-(7 + 65536.0), 7},
        {twoTo62 + 1024, 1024},
        {2 * twoTo62, 0},
        {1e300, 0},
        {kInf, 0},
        {-kInf, 0},
        {kNaN, 0},
    };
    for (const SameRandomCase& c : cases) {
        EXPECT_EQ(rnd(c.x), rnd(c.same)) << "RND(" << c.x << ") against RND(" << c.same << ")";
    }
    EXPECT_NE(rnd(1), rnd(2));
}

TEST(ExprLibrary, RandomValuesRepeatEvery65536AndStayBelowOne) {
    std::set<double> distinct;
    for (int k = 0; k < 65536; ++k) {
        const double value = rnd(k);
        ASSERT_GE(value, 0) << k;
        ASSERT_LT(value, 1) << k;
        ASSERT_EQ(rnd(k + 65536), value) << k;
        distinct.insert(value);
    }
    EXPECT_GT(distinct.size(), 60000u);
}

}  // namespace
