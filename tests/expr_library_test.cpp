/*
 * Runs the rows of the expression library's operation table directly, without the compiler, and
 * pins their numeric results, spellings and argument counts. Case tables name an operation by its
 * spelling; rowSpelled finds the row, functionOf takes its function, and callUnary or callBinary
 * runs it on a small stack between marker values. The calling rule they hold it to is that top is
 * the index of the last value, the arguments end there in reading order, and the result replaces
 * the first argument. RND is checked separately, against generator values worked out by hand and
 * over its whole range of seeds.
 */
#include "expr/expr_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>

using namespace zrt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

// The row of a keyword, or of the operator that the compiler reads from a token ("negate" for
// the minus of negation, "(" for the no-op).
const ExprOperation* rowSpelled(std::string_view spelling) {
    struct Token {
        std::string_view spelling;
        ExprOperator op;
    };
    // These spellings go through exprOperator because findExprKeyword knows only words: it returns
    // nullptr for "+", which KeywordsBindExactly pins.
    constexpr Token kTokens[] = {
        {"(", ExprOperator::NoOp},     {"negate", ExprOperator::Negate},
        {"^", ExprOperator::Power},    {"+", ExprOperator::Add},
        {"-", ExprOperator::Subtract}, {"*", ExprOperator::Multiply},
        {"/", ExprOperator::Divide},   {"=", ExprOperator::Equal},
        {"<", ExprOperator::Less},     {"<=", ExprOperator::LessEqual},
        {">", ExprOperator::Greater},  {">=", ExprOperator::GreaterEqual},
        {"&", ExprOperator::And},      {"|", ExprOperator::Or},
    };
    for (const Token& token : kTokens) {
        if (token.spelling == spelling) return &exprOperator(token.op);
    }
    // Anything else is tried as a keyword, so an unknown spelling comes back as nullptr and
    // callers check before they use the row.
    return findExprKeyword(spelling);
}

// The one-point function that spelling stands for; a failure and the no-op where none does.
ExprFunction functionOf(std::string_view spelling) {
    const ExprOperation* row = rowSpelled(spelling);
    if (row == nullptr) {
        // The no-op gives the caller something to call after the failure is recorded. It leaves
        // the stack alone, so callUnary then returns x itself.
        ADD_FAILURE() << "no function is spelled " << spelling;
        return exprOperator(ExprOperator::NoOp).function;
    }
    return row->function;
}

// x sits at index 1 and top points at it. The function must overwrite x with its result, leave top
// at 1 and return 0; the markers -100 below and -200 above reveal a write to a neighbouring slot.
double callUnary(ExprFunction function, double x) {
    double stack[3] = {-100, x, -200};
    int16_t top = 1;
    EXPECT_EQ(function(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(stack[0], -100);
    EXPECT_EQ(stack[2], -200);
    return stack[1];
}

// a lies below b, so the case {"-", 5, 3} computes 5 - 3. The result lands in a's slot and top
// falls from 2 to 1. The old slot of b is not checked, because it now lies above top.
double callBinary(ExprFunction function, double a, double b) {
    double stack[4] = {-100, a, b, -300};
    int16_t top = 2;
    EXPECT_EQ(function(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(stack[0], -100);
    EXPECT_EQ(stack[3], -300);
    return stack[1];
}

// NaN is unequal even to itself, so an expected NaN needs isnan. Other values must match exactly,
// without a tolerance, although 0.0 and -0.0 count as equal.
void expectSame(double actual, double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

double rnd(double x) {
    return callUnary(functionOf("RND"), x);
}

struct UnaryCase {
    const char* spelling;
    double x;
    double result;
};

// Arguments outside a function's domain give NaN or an infinity, not an error: callUnary demands
// the return value 0 even for SQR(-1) and LN(0). NaN mostly passes through, but SGN and IFN turn
// it into 0 and NOT turns it into 1.
TEST(ExprLibrary, OneArgumentFunctions) {
    // SGN has a dead band around zero: 0.00001 gives 1, while 0.0000099 gives 0. NOT takes 0.5 as
    // true already, and both 0.4 and -7 as false. MDF measures upwards from the whole number
    // below, so -1.25 gives -1.25 - (-2) = 0.75 and not -0.25.
    const UnaryCase cases[] = {
        {"ABS", -2.5, 2.5},
        {"ABS", kNaN, kNaN},
        {"SQR", 4, 2},
        {"SQR", -1, kNaN},
        {"SQR", kNaN, kNaN},
        {"LN", 1, 0},
        {"LN", 0, -kInf},
        {"LN", -1, kNaN},
        {"LN", kNaN, kNaN},
        {"LOG", 100, 2},
        {"LOG", 0, -kInf},
        {"LOG", -1, kNaN},
        {"LOG", kNaN, kNaN},
        {"EXP", 0, 1},
        {"EXP", 1000, kInf},
        {"EXP", -1000, 0},
        {"EXP", kNaN, kNaN},
        {"SIN", 0, 0},
        {"SIN", kInf, kNaN},
        {"SIN", kNaN, kNaN},
        {"COS", 0, 1},
        {"COS", kNaN, kNaN},
        {"TAN", 0, 0},
        {"TAN", kNaN, kNaN},
        {"ASIN", 1, kPi / 2},
        {"ASIN", -2, kNaN},
        {"ASIN", kNaN, kNaN},
        {"ACOS", 1, 0},
        {"ACOS", -1, kPi},
        {"ACOS", 2, kNaN},
        {"ACOS", kNaN, kNaN},
        {"ATAN", kInf, kPi / 2},
        {"ATAN", -kInf, -kPi / 2},
        {"ATAN", kNaN, kNaN},
        {"SINH", 0, 0},
        {"SINH", kNaN, kNaN},
        {"COSH", 0, 1},
        {"COSH", kNaN, kNaN},
        {"TANH", kInf, 1},
        {"TANH", -kInf, -1},
        {"TANH", kNaN, kNaN},
        {"SGN", 0.00001, 1},
        {"SGN", 0.0000099, 0},
        {"SGN", -0.0000099, 0},
        {"SGN", 0, 0},
        {"SGN", -2 * 0.00001, -1},
        {"SGN", 7, 1},
        {"SGN", -kInf, -1},
        {"SGN", kNaN, 0},
        {"IFP", -2, 0},
        {"IFP", 3, 3},
        {"IFP", kNaN, kNaN},
        {"IFN", 3, 0},
        {"IFN", -2, -2},
        {"IFN", kNaN, 0},
        {"NOT", 0.4, 1},
        {"NOT", 0.5, 0},
        {"NOT", -7, 1},
        {"NOT", 1, 0},
        {"NOT", kNaN, 1},
        {"FLR", 1.5, 1},
        {"FLR", -1.5, -2},
        {"FLR", kNaN, kNaN},
        {"CIL", 1.5, 2},
        {"CIL", -1.5, -1},
        {"CIL", kNaN, kNaN},
        {"MDF", -1.25, 0.75},
        {"MDF", 2.5, 0.5},
        {"MDF", 3, 0},
        {"MDF", kNaN, kNaN},
        {"negate", 2, -2},
        {"negate", -kInf, kInf},
        {"negate", kNaN, kNaN},
    };
    for (const UnaryCase& c : cases) {
        expectSame(callUnary(functionOf(c.spelling), c.x), c.result,
                   std::string(c.spelling) + "(" + std::to_string(c.x) + ")");
    }
}

struct BinaryCase {
    const char* spelling;
    double a;
    double b;
    double result;
};

// POW gives NaN once either argument is NaN, even for 1 and NaN or NaN and 0, where std::pow
// returns 1. With a NaN on either side SLER gives its first argument and LGER its second, so their
// order matters. Against NaN the operators =, < and <= yield 1, while > and >= yield 0.
TEST(ExprLibrary, TwoArgumentFunctions) {
    // The tolerance of = is absolute: 1 equals 1.000005 but not 1.00002, and 1e10 differs from
    // 1e10 + 1. The rows for & and | behave as thresholds on the sum of both operands: 2 & 0 is 1
    // (sum 2), 0.75 & 0.75 is 0 (sum 1.5), 0.3 | 0.3 is 1 (sum 0.6) and 1 | -1 is 0 (sum 0).
    const BinaryCase cases[] = {
        {"POW", 2, 10, 1024},
        {"POW", 2, -1, 0.5},
        {"POW", -3, 2, 9},
        {"POW", 1e200, 2, kInf},
        {"POW", -kInf, 2, kInf},
        {"POW", -8, 1.0 / 3, kNaN},
        {"POW", 1, kNaN, kNaN},
        {"POW", kNaN, 0, kNaN},
        {"SLER", 2, 1, 1},
        {"SLER", 1, 2, 1},
        {"SLER", kNaN, 1, kNaN},
        {"SLER", 1, kNaN, 1},
        {"LGER", 2, 1, 2},
        {"LGER", 1, 2, 2},
        {"LGER", kNaN, 1, 1},
        {"LGER", 1, kNaN, kNaN},
        {"+", 1, 2, 3},
        {"+", kInf, -kInf, kNaN},
        {"+", kNaN, 1, kNaN},
        {"-", 5, 3, 2},
        {"-", 1, kNaN, kNaN},
        {"*", 2, 3, 6},
        {"*", 0, kInf, kNaN},
        {"/", 6, 3, 2},
        {"/", 1, 0, kInf},
        {"/", -1, 0, -kInf},
        {"/", 0, 0, kNaN},
        {"=", 1, 1 + 0.5 * 0.00001, 1},
        {"=", 1, 1 + 2 * 0.00001, 0},
        {"=", 1e10, 1e10 + 1, 0},
        {"=", kInf, kInf, 1},
        {"=", kInf, -kInf, 0},
        {"=", kNaN, 1, 1},
        {"=", 1, kNaN, 1},
        {"<", 1, 2, 1},
        {"<", 2, 1, 0},
        {"<", 1, 1, 0},
        {"<", kNaN, 1, 1},
        {"<", 1, kNaN, 1},
        {"<=", 1, 1, 1},
        {"<=", 2, 1, 0},
        {"<=", kNaN, 1, 1},
        {">", 2, 1, 1},
        {">", 1, 1, 0},
        {">", kNaN, 1, 0},
        {">", 1, kNaN, 0},
        {">=", 1, 1, 1},
        {">=", 1, 2, 0},
        {">=", kNaN, 1, 0},
        {"&", 1, 1, 1},
        {"&", 1, 0, 0},
        {"&", 2, 0, 1},
        {"&", 0.75, 0.75, 0},
        {"&", kNaN, 1, 0},
        {"|", 1, 0, 1},
        {"|", 0, 0, 0},
        {"|", 1, -1, 0},
        {"|", 0.25, 0.25, 0},
        {"|", 0.3, 0.3, 1},
        {"|", kNaN, 1, 0},
    };
    for (const BinaryCase& c : cases) {
        expectSame(callBinary(functionOf(c.spelling), c.a, c.b), c.result,
                   std::to_string(c.a) + " " + c.spelling + " " + std::to_string(c.b));
    }
}

struct ArityCase {
    const char* spelling;
    int arguments;
};

// The arguments column, which the block evaluator follows, and the dry run, which the compiler's
// validation follows, agree with what each function takes; every row has one case.
TEST(ExprLibrary, DryRunOnlyCountsTwoArgumentFunctions) {
    const ArityCase cases[] = {
        {"(", 0},    {"ABS", 1}, {"SQR", 1},    {"LN", 1},   {"LOG", 1},  {"EXP", 1},  {"SIN", 1},
        {"COS", 1},  {"TAN", 1}, {"ASIN", 1},   {"ACOS", 1}, {"ATAN", 1}, {"SINH", 1}, {"COSH", 1},
        {"TANH", 1}, {"SGN", 1}, {"IFP", 1},    {"IFN", 1},  {"NOT", 1},  {"FLR", 1},  {"CIL", 1},
        {"MDF", 1},  {"RND", 1}, {"negate", 1}, {"POW", 2},  {"SLER", 2}, {"LGER", 2}, {"+", 2},
        {"-", 2},    {"*", 2},   {"/", 2},      {"=", 2},    {"<", 2},    {"<=", 2},   {">", 2},
        {">=", 2},   {"&", 2},   {"|", 2},
    };
    std::set<std::string> names;
    for (const ArityCase& c : cases) {
        const ExprOperation* row = rowSpelled(c.spelling);
        ASSERT_NE(row, nullptr) << c.spelling;
        // The set holds row names, not spellings, so listing both LOG and LOG10, which share a
        // row, would be reported as two cases.
        EXPECT_TRUE(names.insert(row->name).second) << "two cases for " << row->name;
        EXPECT_EQ(row->arguments, c.arguments) << row->name;
        int16_t top = 5;
        // The stack is null, so a function may not touch values in a dry run. From top = 5, two
        // arguments that become one result leave 4; the no-op and the one-argument functions leave
        // 5.
        EXPECT_EQ(row->function(nullptr, &top, kExprDryRun), 0) << row->name;
        EXPECT_EQ(top, c.arguments == 2 ? 4 : 5) << row->name;
    }
    // The reverse check: a row added to the table without a case above fails here.
    for (const ExprOperation& row : exprOperations()) {
        EXPECT_TRUE(names.contains(row.name)) << "no case for " << row.name;
    }
}

// Compiled programs carry no-ops for parentheses, commas and the end of the text, so a no-op that
// moved top or changed a value would spoil their results.
TEST(ExprLibrary, NoOpLeavesTheStackAlone) {
    double stack[3] = {1, 2, 3};
    int16_t top = 2;
    EXPECT_EQ(functionOf("(")(stack, &top, kExprCompute), 0);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(stack[1], 2);
    EXPECT_EQ(stack[2], 3);
}

struct KeywordCase {
    const char* keyword;
    const char* function;  // the row's name, nullptr where the keyword names nothing
};

// The whole word must match, case included: LOG1 is not cut down to LOG, and a trailing blank is
// enough to miss. INT shares its row with CEIL, so it rounds up and does not truncate.
TEST(ExprLibrary, KeywordsBindExactly) {
    const KeywordCase cases[] = {
        {"ABS", "abs"},     {"SQR", "sqrt"},     {"LN", "ln"},        {"LOG", "log10"},
        {"LOG10", "log10"}, {"EXP", "exp"},      {"POW", "power"},    {"SIN", "sin"},
        {"COS", "cos"},     {"TAN", "tan"},      {"ASIN", "asin"},    {"ARCSIN", "asin"},
        {"ACOS", "acos"},   {"ARCCOS", "acos"},  {"ATAN", "atan"},    {"ARCTAN", "atan"},
        {"SGN", "sgn"},     {"IFP", "ifp"},      {"IFN", "ifn"},      {"NOT", "not"},
        {"FLR", "floor"},   {"FLOOR", "floor"},  {"CIL", "ceil"},     {"INT", "ceil"},
        {"CEIL", "ceil"},   {"MDF", "mdf"},      {"SINH", "sinh"},    {"COSH", "cosh"},
        {"TANH", "tanh"},   {"RND", "rnd"},      {"SLER", "smaller"}, {"LGER", "larger"},
        {"", nullptr},      {"sin", nullptr},    {"Sin", nullptr},    {"SIN ", nullptr},
        {"LOG1", nullptr},  {"LOG100", nullptr}, {"ARC", nullptr},    {"SQRT", nullptr},
        {"MAX", nullptr},   {"ABS(", nullptr},   {"+", nullptr},      {"noop", nullptr},
    };
    for (const KeywordCase& c : cases) {
        const ExprOperation* row = findExprKeyword(c.keyword);
        // Both sides turn nullptr into "none", so a wrong hit and a wrong miss print as text, and
        // no std::string is built from a null pointer.
        EXPECT_EQ(row != nullptr ? std::string(row->name) : "none",
                  c.function != nullptr ? c.function : "none")
            << '"' << c.keyword << '"';
    }
}

// Two draws of the generator state = state * 214013 + 2531011, draw = (state >> 16) & 0x7FFF,
// worked out by hand; seed 1 gives the familiar first draws 41 and 18467.
TEST(ExprLibrary, RandomValuesFollowTheGenerator) {
    // The divisor is 2^30: the first draw supplies the upper 15 bits and the second the lower 15.
    // From seed 0 the first state is 2531011, and 2531011 >> 16 is 38, the first number below.
    const double scale = 1.0 / 1073741824.0;
    EXPECT_EQ(rnd(0), (38 * 32768 + 7719) * scale);
    EXPECT_EQ(rnd(1), (41 * 32768 + 18467) * scale);
    // 40000 keeps its low 16 bits as a negative 16-bit number, so the generator starts from
    // 0xFFFF9C40.
    EXPECT_EQ(rnd(40000), (14952 * 32768 + 1182) * scale);
    // 32357 is the first draw when the generator starts from plain 40000, without the sign
    // extension, so this line tells the two starting states apart.
    EXPECT_NE(rnd(40000), (32357 * 32768 + 27815) * scale);
}

struct SameRandomCase {
    double x;
    double same;
};

TEST(ExprLibrary, RandomValueDependsOnTheWholePartOfTheMagnitudeModulo65536) {
    // Doubles just above 2^62 are 1024 apart, so twoTo62 + 1024 is exact, and since 2^62 is a
    // multiple of 65536 the remainder is 1024. 2 * twoTo62 is 2^63, already too large for a signed
    // 64-bit integer, so the remainder cannot come from a plain cast to one.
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
    // A function that returned one constant would pass all the rows above; this line rules it out.
    EXPECT_NE(rnd(1), rnd(2));
}

TEST(ExprLibrary, RandomValuesRepeatEvery65536AndStayBelowOne) {
    std::set<double> distinct;
    // k takes each remainder modulo 65536 once. The assertions end the test at the first bad k
    // instead of reporting thousands.
    for (int k = 0; k < 65536; ++k) {
        const double value = rnd(k);
        ASSERT_GE(value, 0) << k;
        ASSERT_LT(value, 1) << k;
        ASSERT_EQ(rnd(k + 65536), value) << k;
        distinct.insert(value);
    }
    // Different seeds may share a value, so the count is not held to 65536, yet a generator stuck
    // on few values still fails.
    EXPECT_GT(distinct.size(), 60000u);
}

}  // namespace
