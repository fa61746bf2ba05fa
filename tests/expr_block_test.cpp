#include "expr/expr_block.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expr/expr_library.h"
#include "expr/expression.h"
#include "tests/support/allocation_count.h"

using namespace zrt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Arguments where the library's functions change their behaviour or the hardware its rules:
// NaNs of both signs and with a payload, infinities, signed zeros, denormals, the tolerance of
// SGN and "=", the truth thresholds, the edges of RND's seed and the overflow of EXP and COSH.
const std::vector<double>& awkwardValues() {
    static const std::vector<double> values = {
        kNaN,
        -kNaN,
        std::bit_cast<double>(uint64_t{0x7FF8000000000123}),
        kInf,
        -kInf,
        0.0,
        -0.0,
        1e-310,
        -1e-310,
        0.00001,
        -0.00001,
        0.0000099999,
        0.0000100001,
        0.5,
        0.49999999999999994,
        1.5,
        1.4999999999999998,
        1,
        -1,
        2,
        -2.5,
        3,
        1.5707963267948966,
        65535.75,
        65536,
        -65537.5,
        2147483648.0,
        9223372036854775808.0,
        9223372036854774784.0,
        -9223372036854775808.0,
        1e22,
        1e308,
        -1e308,
        710,
        -745,
        0.1,
    };
    return values;
}

std::vector<double> evenlySpaced(double from, double to, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(from + (to - from) * i / (count - 1));
    }
    return values;
}

std::string hexBits(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return text;
}

// Block evaluation is kept big and out of the way: one store serves every check.
ExprBlockEvaluator& blockEvaluator() {
    static const std::unique_ptr<ExprBlockEvaluator> evaluator =
        std::make_unique<ExprBlockEvaluator>();
    return *evaluator;
}

// Compares the bits of both evaluators over every (u, v) of us x vs, through evaluate over all
// the points at once (runs of many lengths) and evaluateRow along each u, with t and the named
// parameters of fixed; reports the first difference only. Without named parameters the block
// evaluators are given t alone, as a plot without them gives it.
void expectSameBitsWith(const std::string& text, const std::vector<double>& us,
                        const std::vector<double>& vs, ExprVariables variables,
                        const ExprVars& fixed) {
    ExprProgram program;
    ASSERT_EQ(compileExpression(program, text.c_str(), variables), kExprOk) << '"' << text << '"';
    std::vector<double> u, v, expected;
    ExprVars at = fixed;
    for (double a : us) {
        for (double b : vs) {
            u.push_back(a);
            v.push_back(b);
            at[kExprVarU] = a;
            at[kExprVarV] = b;
            expected.push_back(evaluateExpression(program, at));
        }
    }
    const int count = static_cast<int>(u.size());
    std::vector<double> points(u.size()), rows(u.size());
    const bool tAlone = variables.named == 0;
    ExprBlockEvaluator& block = blockEvaluator();
    if (tAlone) {
        block.evaluate(program, u.data(), v.data(), count, points.data(), fixed[kExprVarT]);
    } else {
        block.evaluate(program, u.data(), v.data(), count, points.data(), fixed);
    }
    const int rowLength = static_cast<int>(vs.size());
    for (std::size_t row = 0; row < us.size(); ++row) {
        double* const out = rows.data() + row * rowLength;
        if (tAlone) {
            block.evaluateRow(program, us[row], vs.data(), rowLength, out, fixed[kExprVarT]);
        } else {
            block.evaluateRow(program, us[row], vs.data(), rowLength, out, fixed);
        }
    }
    for (int i = 0; i < count; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(expected[i]);
        if (std::bit_cast<uint64_t>(points[i]) != bits ||
            std::bit_cast<uint64_t>(rows[i]) != bits) {
            ADD_FAILURE() << '"' << text << "\" at u = " << u[i] << " (" << hexBits(u[i])
                          << "), v = " << v[i] << " (" << hexBits(v[i]) << "), t = "
                          << fixed[kExprVarT] << " (" << hexBits(fixed[kExprVarT])
                          << "), a = " << hexBits(fixed[exprNamedVar('a')])
                          << ", b = " << hexBits(fixed[exprNamedVar('b')])
                          << ": one point gives " << hexBits(expected[i]) << ", a block "
                          << hexBits(points[i]) << ", a row " << hexBits(rows[i]);
            return;
        }
    }
}

// The same where the text is compiled with t as a variable of that value, or without t.
void expectSameBits(const std::string& text, const std::vector<double>& us,
                    const std::vector<double>& vs, std::optional<double> t = std::nullopt) {
    expectSameBitsWith(text, us, vs, t ? ExprVariables::UVT : ExprVariables::UV,
                       ExprVars{0, 0, 0, t.value_or(0)});
}

void expectSameBitsAtAwkwardPoints(const std::string& text) {
    expectSameBits(text, awkwardValues(), awkwardValues());
}

// How each function and operator is written, with a and b standing for its arguments.
struct Spelling {
    const char* operation;
    const char* before;
    const char* between;
    const char* after;
};

const Spelling kSpellings[] = {
    {"noop", "(", "", ")"},        {"abs", "ABS(", "", ")"},
    {"sqrt", "SQR(", "", ")"},     {"ln", "LN(", "", ")"},
    {"log10", "LOG(", "", ")"},    {"exp", "EXP(", "", ")"},
    {"sin", "SIN(", "", ")"},      {"cos", "COS(", "", ")"},
    {"tan", "TAN(", "", ")"},      {"asin", "ASIN(", "", ")"},
    {"acos", "ACOS(", "", ")"},    {"atan", "ATAN(", "", ")"},
    {"sinh", "SINH(", "", ")"},    {"cosh", "COSH(", "", ")"},
    {"tanh", "TANH(", "", ")"},    {"sgn", "SGN(", "", ")"},
    {"ifp", "IFP(", "", ")"},      {"ifn", "IFN(", "", ")"},
    {"not", "NOT(", "", ")"},      {"floor", "FLR(", "", ")"},
    {"ceil", "CIL(", "", ")"},     {"mdf", "MDF(", "", ")"},
    {"rnd", "RND(", "", ")"},      {"negate", "-(", "", ")"},
    {"power", "POW(", ",", ")"},   {"smaller", "SLER(", ",", ")"},
    {"larger", "LGER(", ",", ")"}, {"add", "(", "+", ")"},
    {"subtract", "(", "-", ")"},   {"multiply", "(", "*", ")"},
    {"divide", "(", "/", ")"},     {"equal", "(", "=", ")"},
    {"less", "(", "<", ")"},       {"less_equal", "(", "<=", ")"},
    {"greater", "(", ">", ")"},    {"greater_equal", "(", ">=", ")"},
    {"and", "(", "&", ")"},        {"or", "(", "|", ")"},
};

const Spelling* spellingOf(const ExprOperation& operation) {
    for (const Spelling& spelling : kSpellings) {
        if (std::string(spelling.operation) == operation.name) return &spelling;
    }
    return nullptr;
}

// Variables (computed per point, or fixed along a row) and constants at the thresholds, so
// every operand shape of the block kernels meets every awkward value.
const char* const kOperands[] = {"u", "v", "0.5", "1.5", "0.00001", "0", "65536"};

TEST(ExprBlock, EveryLibraryFunctionGivesTheSameBits) {
    for (const ExprOperation& operation : exprOperations()) {
        const Spelling* spelling = spellingOf(operation);
        ASSERT_NE(spelling, nullptr) << "no spelling for " << operation.name;
        for (const char* a : kOperands) {
            if (operation.arguments < 2) {
                expectSameBitsAtAwkwardPoints(std::string(spelling->before) + a + spelling->after);
                continue;
            }
            for (const char* b : kOperands) {
                expectSameBitsAtAwkwardPoints(std::string(spelling->before) + a +
                                              spelling->between + b + spelling->after);
            }
        }
    }
}

// Two arithmetic operators in a row run as one pass: the first one's result is the second
// operand of the next ("c-(a*b)") or its first, with a constant or variable after it
// ("(a*b)-c"), over every way of fixing the operands.
TEST(ExprBlock, FusedOperatorsGiveTheSameBits) {
    const char* const operators[] = {"+", "-", "*", "/"};
    const char* const operands[] = {"u", "v", "0.5"};
    for (const char* first : operators) {
        for (const char* second : operators) {
            for (const char* a : operands) {
                for (const char* b : operands) {
                    for (const char* c : operands) {
                        const std::string inner = std::string("(") + a + first + b + ")";
                        expectSameBitsAtAwkwardPoints(c + std::string(second) + inner);
                        expectSameBitsAtAwkwardPoints(inner + second + c);
                    }
                }
            }
        }
    }
    // Fused passes among other items, at every depth of the stack.
    for (const char* text : {"SIN(u)-(v/u)*2+1", "1-(2-(3-(u*v)))", "((u-v)*u-v)*u-v",
                             "ABS(u*v+1)/(v-u*2)", "u*u*u*u*u*u"}) {
        expectSameBitsAtAwkwardPoints(text);
    }
}

// The hardware gives the first operand's NaN when both are NaNs; + and * keep to that although
// the compiler may order their operands as it likes.
TEST(ExprBlock, SumsAndProductsOfTwoNaNsGiveTheFirst) {
    const double positive = kNaN;
    const double negative = -kNaN;
    ASSERT_NE(std::bit_cast<uint64_t>(positive), std::bit_cast<uint64_t>(negative));
    for (const char* text : {"u+v", "u*v", "(u+1)*v", "u*2+v"}) {
        ExprProgram program;
        ASSERT_EQ(compileExpression(program, text), kExprOk) << text;
        for (const double first : {positive, negative}) {
            const double second = -first;
            const double u[] = {first};
            const double v[] = {second};
            double block = 0;
            blockEvaluator().evaluate(program, u, v, 1, &block);
            EXPECT_EQ(hexBits(evaluateExpression(program, ExprVars{0, first, second})),
                      hexBits(first))
                << text;
            EXPECT_EQ(hexBits(block), hexBits(first)) << text;
        }
    }
}

TEST(ExprBlock, CompiledItemsNameTheirOwnRowOfTheTable) {
    for (const Spelling& spelling : kSpellings) {
        const std::string text =
            std::string(spelling.before) + "u" +
            (*spelling.between != '\0' ? spelling.between + std::string("v") : "") + spelling.after;
        ExprProgram program;
        ASSERT_EQ(compileExpression(program, text.c_str()), kExprOk) << text;
        bool found = false;
        for (const ExprItem* item = program.items; item->kind != ExprKind::End; ++item) {
            if (item->kind != ExprKind::Function) continue;
            const ExprOperation& row = exprOperations()[item->operation];
            EXPECT_EQ(row.function, item->function) << text << ": " << row.name;
            found = found || std::string(row.name) == spelling.operation;
        }
        EXPECT_TRUE(found) << text << " does not compile to " << spelling.operation;
    }
}

TEST(ExprBlock, BenchmarkExpressionsGiveTheSameBits) {
    const char* const texts[] = {
        "(2+COS(v))*COS(u)",
        "SIN(3*u)*SIN(2*v)",
        "(u*u-v*v)/(1+u*u+v*v)",
        "SQR(POW(u,2)+POW(v,2)+1)",
        "u*u-v*v",
        "SIN(u)*SIN(v)",
        "SQR(ABS(SIN(u*3)*COS(v*2)))+POW(u,3)",
        // One long text, in two pieces.
        ("((u+v)*(u-v)+u*v/2-(u*u+v*v)/(1+u*u))*(3-u)+v*(u-1)*(v+2)-(u*v-1)/(2+v*v)+u*(v-u)*(1+u)"
         "-(v-2)*(u+3)/(4+u*u)+(u-v)*0.5"),
    };
    for (const char* text : texts) {
        expectSameBitsAtAwkwardPoints(text);
        expectSameBits(text, evenlySpaced(-2, 2, 100), evenlySpaced(-2, 2, 100));
    }
}

// Squares and cubes taken as products where pow must give the same, and left to pow elsewhere:
// arguments whose pow(x, n) is not the rounded product (the exact power lies next to the midpoint
// of two doubles), arguments at the ends of the range of the short cut, powers of two, huge and
// random ones.
std::vector<double> powerArguments(int exponent) {
    std::vector<double> values = awkwardValues();
    std::mt19937_64 random(7);
    const auto randomDouble = [&](int lowestExponent, int exponents) {
        const uint64_t fraction = random() & 0x000FFFFFFFFFFFFF;
        const auto exponent =
            static_cast<uint64_t>(1023 + lowestExponent + static_cast<int>(random() % exponents));
        return std::bit_cast<double>(fraction | exponent << 52);
    };
    volatile double power = exponent;  // so that pow is called, not folded into a product
    int differing = 0;
    while (differing < 60) {
        const double x = randomDouble(-12, 24);
        if (std::pow(x, power) != (exponent == 2 ? x * x : x * x * x)) {
            values.push_back(differing % 2 ? x : -x);
            ++differing;
        }
    }
    for (int i = 0; i < 120; ++i) values.push_back(randomDouble(-270, 540));
    const double limit = exponent == 2 ? 0x1p250 : 0x1p160;
    for (double edge : {limit, 1 / limit, std::nextafter(limit, 0.0), std::nextafter(limit, kInf),
                        std::nextafter(1 / limit, 0.0), std::nextafter(1 / limit, kInf), 0x1p-10,
                        0x1p7, 3.0, 1e300, 1e-300, 1.7976931348623157e308}) {
        values.push_back(edge);
        values.push_back(-edge);
    }
    return values;
}

TEST(ExprBlock, SmallPowersGiveTheBitsOfPow) {
    struct Case {
        int exponent;  // whose awkward arguments u and v take
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {2, {"POW(u,2)", "POW(v,2)", "u^2", "POW(v,1+1)", "POW(u,2)+POW(v,2)"}},
        {3, {"POW(u,3)", "POW(v,3)", "u^3", "POW(v,1+2)", "POW(u,3)-3*u*POW(v,2)"}},
    };
    for (const Case& c : cases) {
        const std::vector<double> values = powerArguments(c.exponent);
        for (const char* text : c.texts) expectSameBits(text, values, values);
    }
}

// The surface and colour texts of the example documents, by their keys: those of the parametric
// examples, or with inSpace those of the implicit ones (F and the colours, in x, y and z).
std::vector<std::string> exampleTexts(bool inSpace = false) {
    std::vector<std::string> texts;
    const char* const keys[] = {"x1=",  "y1=",    "z1=",   "x2=",       "y2=", "z2=",
                                "red=", "green=", "blue=", "implicit1="};
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(ZRT_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".zrt") continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        bool implicit = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            implicit = implicit || line.starts_with("implicit1=");
            lines.push_back(line);
        }
        if (implicit != inSpace) continue;
        for (const std::string& line : lines) {
            for (const char* key : keys) {
                const std::string prefix = key;
                if (line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0) {
                    texts.push_back(line.substr(prefix.size()));
                }
            }
        }
    }
    return texts;
}

TEST(ExprBlock, ExampleExpressionsGiveTheSameBits) {
    const std::vector<std::string> texts = exampleTexts();
    ASSERT_GE(texts.size(), 30u) << "the examples were not found";
    for (const std::string& text : texts) {
        // The examples that name t or a named parameter define it.
        ExprVariables variables = ExprVariables::UV;
        ExprVars fixed{0, 0, 0, 0.7};
        for (const char c : text) {
            if (c == 't') variables.t = true;
            if (!ExprVariables::canName(c)) continue;
            variables = variables.with(c);
            fixed[exprNamedVar(c)] = 1.5 + 0.25 * (c - 'a');
        }
        expectSameBitsWith(text, awkwardValues(), awkwardValues(), variables, fixed);
        expectSameBitsWith(text, evenlySpaced(-1.5708, 6.28319, 49), evenlySpaced(-2, 6.28319, 41),
                           variables, fixed);
    }
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(ExprBlock, DeepProgramsRunInShorterRunsWithTheSameBits) {
    const std::string texts[] = {
        "u" + repeat("+u", 499),
        repeat("(", 126) + "u" + repeat(")", 126),
        repeat("-(", 63) + "v",
        repeat("ABS(", 126) + "u",
        // Every value waits on the stack before the additions take them: about 300 deep.
        "(" + repeat("u,", 300) + "v)" + repeat("+", 300),
        repeat("SLER(u,", 60) + "v",
    };
    for (const std::string& text : texts) {
        expectSameBits(text, evenlySpaced(-3, 3, 30), evenlySpaced(-2, 2, 300));
    }
}

// Builds valid texts from the grammar: operands, parenthesised expressions, names with one or
// two arguments, binary operators of every level, and negation wherever the language allows it
// (at the start, after "(", "," and after comparisons and logic operators).
class TextGenerator {
  public:
    explicit TextGenerator(uint32_t seed) : m_random(seed) {}

    std::string expression(int depth, bool negatable) {
        const uint32_t choice = pick(depth <= 0 ? 2 : 10);
        if (choice < 2) return operand();
        if (choice == 2 && negatable) return "-" + expression(depth - 1, false);
        if (choice == 3) return "(" + expression(depth - 1, true) + ")";
        if (choice == 4) return unaryName() + "(" + expression(depth - 1, true) + ")";
        if (choice == 5) {
            return binaryName() + "(" + expression(depth - 1, true) + "," +
                   expression(depth - 1, true) + ")";
        }
        const Operator& op = kOperators[pick(std::size(kOperators))];
        return expression(depth - 1, negatable) + op.text +
               expression(depth - 1, op.negationFollows);
    }

  private:
    struct Operator {
        const char* text;
        bool negationFollows;
    };
    static constexpr Operator kOperators[] = {
        {"+", false}, {"-", false}, {"*", false}, {"/", false}, {"^", false},
        {"=", true},  {"==", true}, {"<", true},  {"<=", true}, {">", true},
        {">=", true}, {"&", true},  {"|", true},
    };

    uint32_t pick(std::size_t count) { return m_random() % count; }

    std::string operand() {
        static const char* const operands[] = {
            "u",   "v",     "u",   "v",      "0",
            "1",   "2",     "0.5", "1.5",    "0.00001",
            "3.7", "65536", "700", "12.5.6", "1234567890123456789"};
        return operands[pick(std::size(operands))];
    }
    std::string unaryName() {
        static const char* const names[] = {"ABS",  "SQR",  "LN",   "LOG",  "LOG10", "EXP",
                                            "SIN",  "COS",  "TAN",  "ASIN", "ACOS",  "ATAN",
                                            "SINH", "COSH", "TANH", "SGN",  "IFP",   "IFN",
                                            "NOT",  "FLR",  "CIL",  "INT",  "MDF",   "RND"};
        return names[pick(std::size(names))];
    }
    std::string binaryName() {
        static const char* const names[] = {"POW", "SLER", "LGER"};
        return names[pick(std::size(names))];
    }

    std::mt19937 m_random;
};

TEST(ExprBlock, RandomTextsGiveTheSameBits) {
    TextGenerator generator(20240611);
    const std::vector<double> grid = evenlySpaced(-4, 4, 9);
    std::vector<double> points = awkwardValues();
    points.insert(points.end(), grid.begin(), grid.end());
    for (int i = 0; i < 3000; ++i) {
        expectSameBits(generator.expression(1 + i % 6, true), points, points);
        if (HasFailure()) return;
    }
}

// t is the same at every point, so block and row treat it as they treat a constant: every
// operand shape with t in it, fused passes included, must keep the one-point bits.
TEST(ExprBlock, TGivesTheSameBitsInEveryEvaluator) {
    const char* const texts[] = {"t",           "u+t",          "t*v",          "t-(u*v)",
                                 "(u*v)-t",     "(t*u)+v",      "SIN(t)*u-v/t", "POW(t,2)+u",
                                 "(t+u)*(t-v)", "RND(t*100)+u", "t=u",          "SLER(t,v)*t"};
    const std::vector<double> values = awkwardValues();
    for (const char* text : texts) {
        for (const double t : {0.0, -0.0, 0.5, -2.5, 1e308, kInf, kNaN}) {
            expectSameBits(text, values, values, t);
            if (HasFailure()) return;
        }
    }
}

// Named parameters, like t, are the same at every point: every operand shape with them in it,
// fused passes included, keeps the one-point bits, and each reads its own place of the table.
TEST(ExprBlock, NamedParametersGiveTheSameBitsInEveryEvaluator) {
    const char* const texts[] = {"a",         "u+a",         "a*v-b",       "(u*v)-b",
                                 "(a*u)+b*t", "SIN(a)*u-v/b", "POW(u,a)+b", "(a+u)*(b-v)",
                                 "a=b",       "t*a*b",        "b-a",        "w^a"};
    const ExprVariables variables = ExprVariables::UVT.with('a').with('b').with('w');
    const std::vector<double> values = awkwardValues();
    const std::pair<double, double> pairs[] = {
        {0.0, -0.0}, {0.5, -2.5}, {1e308, kInf}, {kNaN, 3}, {-1e-310, 65536}};
    for (const char* text : texts) {
        for (const auto& [a, b] : pairs) {
            ExprVars fixed{0, 0, 0, 0.25};
            fixed[exprNamedVar('a')] = a;
            fixed[exprNamedVar('b')] = b;
            fixed[exprNamedVar('w')] = -1.5;
            expectSameBitsWith(text, values, values, variables, fixed);
            if (HasFailure()) return;
        }
    }
}

// Compares the bits of the one-point evaluator with evaluateXyz over every point of xs x ys x zs
// at once and with evaluateXRow along each line in x, for a text in x, y and z; reports the first
// difference only.
void expectSameBitsInSpace(const std::string& text, const std::vector<double>& xs,
                           const std::vector<double>& ys, const std::vector<double>& zs,
                           ExprVariables variables, const ExprVars& fixed) {
    ExprProgram program;
    ASSERT_EQ(compileExpression(program, text.c_str(), variables.inSpace()), kExprOk)
        << '"' << text << '"';
    std::vector<double> x, y, z, expected;
    ExprVars at = fixed;
    for (double c : zs) {
        for (double b : ys) {
            for (double a : xs) {
                x.push_back(a);
                y.push_back(b);
                z.push_back(c);
                at[kExprVarX] = a;
                at[kExprVarY] = b;
                at[kExprVarZ] = c;
                expected.push_back(evaluateExpression(program, at));
            }
        }
    }
    const int count = static_cast<int>(x.size());
    std::vector<double> points(x.size()), rows(x.size());
    ExprBlockEvaluator& block = blockEvaluator();
    block.evaluateXyz(program, x.data(), y.data(), z.data(), count, points.data(), fixed);
    const int rowLength = static_cast<int>(xs.size());
    for (int row = 0; row * rowLength < count; ++row) {
        const int first = row * rowLength;
        block.evaluateXRow(program, xs.data(), y[first], z[first], rowLength,
                           rows.data() + first, fixed);
    }
    for (int i = 0; i < count; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(expected[i]);
        if (std::bit_cast<uint64_t>(points[i]) != bits ||
            std::bit_cast<uint64_t>(rows[i]) != bits) {
            ADD_FAILURE() << '"' << text << "\" at x = " << hexBits(x[i]) << ", y = "
                          << hexBits(y[i]) << ", z = " << hexBits(z[i]) << ": one point gives "
                          << hexBits(expected[i]) << ", a block " << hexBits(points[i])
                          << ", a row " << hexBits(rows[i]);
            return;
        }
    }
}

// x varies along a row and y and z stay, so every operand shape of the kernels meets each of
// them both as a run of values and as one value; t and a named parameter keep their places.
TEST(ExprBlock, CoordinatesGiveTheSameBitsInEveryEvaluator) {
    const char* const texts[] = {
        "x",           "y",           "z",           "x*x+y*y+z*z-0.64",
        "(x*y)-z",     "z-(x*y)",     "(y*z)+x",     "(x*(x-1)^2*(x-2)+y*y)^2+z*z-0.01",
        "SIN(x)*COS(y)+SIN(y)*COS(z)+SIN(z)*COS(x)", "x^4+y^4+z^4-1",
        "1/((x-a)^2+y*y+z*z)+1/((x+a)^2+y*y+z*z)-t", "SLER(x,z)*y", "x=y",
    };
    ExprVars fixed{0, 0, 0, 2.5};
    fixed[exprNamedVar('a')] = 0.4;
    const ExprVariables variables = ExprVariables::UVT.with('a');
    const std::vector<double> few = {kNaN, -kInf, -0.0, 0.0, 1e-310, 0.5, -2.5, 1e308};
    for (const char* text : texts) {
        expectSameBitsInSpace(text, awkwardValues(), few, few, variables, fixed);
        expectSameBitsInSpace(text, evenlySpaced(-1, 1, 301), evenlySpaced(-1, 1, 7),
                              evenlySpaced(-1, 1, 5), variables, fixed);
    }
    // The implicit examples' texts.
    const std::vector<std::string> examples = exampleTexts(true);
    ASSERT_GE(examples.size(), 8u) << "the implicit examples were not found";
    for (const std::string& text : examples)
        expectSameBitsInSpace(text, evenlySpaced(-2, 2, 61), evenlySpaced(-2, 2, 7), few,
                              variables, fixed);
    // The grammar's random texts, with x and z where they name u and v.
    TextGenerator generator(20270105);
    const std::vector<double> grid = evenlySpaced(-4, 4, 9);
    for (int i = 0; i < 1000 && !HasFailure(); ++i) {
        std::string text = generator.expression(1 + i % 6, true);
        for (char& c : text) c = c == 'u' ? 'x' : c == 'v' ? 'z' : c;
        expectSameBitsInSpace(text, awkwardValues(), grid, grid, variables, fixed);
    }
}

TEST(ExprBlock, EvaluationAllocatesNothing) {
    const std::string texts[] = {"(2+COS(v))*COS(u)", "RND(u*100)+MDF(v)", "u" + repeat("+u", 499),
                                 "(" + repeat("u,", 300) + "v)" + repeat("+", 300)};
    const std::vector<double> u = evenlySpaced(-1, 1, 1000);
    const std::vector<double> v = evenlySpaced(-2, 2, 1000);
    std::vector<double> out(u.size());
    ExprBlockEvaluator& evaluator = blockEvaluator();
    ExprProgram program;
    for (const std::string& text : texts) {
        ASSERT_EQ(compileExpression(program, text.c_str()), kExprOk) << text.substr(0, 30);
        const long before = allocationCount();
        evaluator.evaluate(program, u.data(), v.data(), 1000, out.data());
        evaluator.evaluateRow(program, 0.5, v.data(), 1000, out.data());
        evaluator.evaluateRow(program, 0.5, v.data(), 1000, out.data(), ExprVars{});
        evaluator.evaluateXyz(program, u.data(), v.data(), u.data(), 1000, out.data(), ExprVars{});
        evaluator.evaluateXRow(program, u.data(), 0.5, -0.5, 1000, out.data(), ExprVars{});
        EXPECT_EQ(allocationCount(), before) << text.substr(0, 30) << " gave " << out[999];
    }
}

}  // namespace
