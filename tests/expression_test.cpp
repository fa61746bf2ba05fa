/*
 * Checks the compiler that turns the text of an expression into a postfix program, and the
 * evaluator that runs such a program at one point. Most tests walk a table: a row's text is
 * compiled into a new ExprProgram, then the status, the place and reason of the first fault, the
 * dumped items or the computed value are compared. A program is dumped or evaluated only after its
 * compile succeeded. Small helpers build sums and nestings that lie exactly at a limit or just
 * past it. The last tests watch memory: the bytes behind a program and the number of allocations.
 */
#include "expr/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/allocation_count.h"

using namespace zrt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zero times gives an empty string, which longSum needs for a sum of one character.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// u+u+...+u with the given number of characters (an odd number).
std::string longSum(int chars) {
    // For 999 characters this is one "u" and 499 times "+u", so 500 values and 499 additions. An
    // even count is rounded down by the division: 1000 also gives 999 characters.
    return "u" + repeat("+u", (chars - 1) / 2);
}

// The text has 2 * depth + 1 characters, and its innermost opening parenthesis is at position
// depth - 1, which is where the row for nested(127) expects its fault: 126.
std::string nested(int depth) {
    return repeat("(", depth) + "u" + repeat(")", depth);
}

// Builds the form dumpProgram returns, where a newline follows every item, the closing "end"
// included.
std::string lines(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += item + "\n";
    }
    return out;
}

// Takes the overload without a diagnostic and with the default variables, so the tables that go
// through here can use u and v but not a named parameter such as w.
int16_t compile(ExprProgram& program, const std::string& text) {
    return compileExpression(program, text.c_str());
}

struct StatusCase {
    std::string text;
    int16_t status;
};

TEST(CompileExpression, StatusOfEachText) {
    // Faults met while reading, such as an unknown character or name, give kExprBadText; a count
    // of values that does not work out gives kExprBadOperands. Parentheses left open at the end
    // are accepted. A minus is a negation at the start and after "(", "," or a comparison, but
    // after "*", "^" or "-" it is a subtraction lacking an operand, so "u=-v" compiles and "u*-v"
    // does not. A blank splits "<=" into two operators.
    const StatusCase cases[] = {
        {"u+v", kExprOk},
        {"(((u)))", kExprOk},
        {"SIN(u", kExprOk},
        {"(u+v", kExprOk},
        {"POW((1,2))", kExprOk},
        {"u*(-v)", kExprOk},
        {"2^(-1)", kExprOk},
        {"-u", kExprOk},
        {"u<=v", kExprOk},
        {"u>=v", kExprOk},
        {"u==v", kExprOk},
        {"u=-v", kExprOk},
        {"u&-v", kExprOk},
        {"1..2", kExprOk},
        {"12.5.6", kExprOk},
        {" u \r\n+ v ", kExprOk},
        {"LOG10(100)", kExprOk},
        {"ARCTAN(u)+ARCSIN(v)-ARCCOS(v)", kExprOk},
        {"SLER(u,LGER(v,1))", kExprOk},

        {"", kExprBadText},
        {"sin(u)", kExprBadText},
        {"Sin(u)", kExprBadText},
        {"SIN (u)", kExprBadText},
        {"S1N(u)", kExprBadText},
        {"SINX(u)", kExprBadText},
        {"U", kExprBadText},
        {"w", kExprBadText},
        {"1e5", kExprBadText},
        {".5", kExprBadText},
        {"u!=v", kExprBadText},
        {"u)", kExprBadText},
        {"(u))", kExprBadText},
        {"u+SIN", kExprBadText},
        {"SIN", kExprBadText},
        {"ABCDEFGHI(u)", kExprBadText},
        {"\tu", kExprBadText},
        {"u;", kExprBadText},
        // A bad character ends the compilation before the operands are counted.
        {"u*-v)", kExprBadText},
        {"u v#", kExprBadText},

        {"u*-v", kExprBadOperands},
        {"2^-1", kExprBadOperands},
        {"u--v", kExprBadOperands},
        {"()", kExprBadOperands},
        {"POW(1)", kExprBadOperands},
        {"2u", kExprBadOperands},
        {"u v", kExprBadOperands},
        {"1,2", kExprBadOperands},
        {"ABS(u,v)", kExprBadOperands},
        {"SIN(1,2)", kExprBadOperands},
        {"u<>v", kExprBadOperands},
        {"u< =v", kExprBadOperands},
        {"u&&v", kExprBadOperands},
        {"u||v", kExprBadOperands},
        {"+u", kExprBadOperands},
        {"u+", kExprBadOperands},
        // Every item must leave a value, even when a later operand would make up the count.
        {"()u", kExprBadOperands},
        {"POW(1)v", kExprBadOperands},
        {"-", kExprBadOperands},
        {" ", kExprBadOperands},
        {"   \r\n", kExprBadOperands},
    };
    for (const StatusCase& c : cases) {
        ExprProgram program;
        EXPECT_EQ(compile(program, c.text), c.status) << '"' << c.text << '"';
    }
}

// The position counts bytes from 0 in the text. A text that compiles reports position 0 and
// ExprReason::None, and a fault found only at the end may lie at the text's length, as 5 does for
// three blanks, "\r" and "\n".
struct DiagnosticCase {
    std::string text;
    int16_t status;
    std::size_t position;
    ExprReason reason;
};

TEST(CompileExpression, FirstFaultOfEachText) {
    // The position names the token at fault. In "SIN(u)+*v" it is 7, the "*" standing where the
    // operand of "+" should be. Stray values are named by the value itself ("u v" gives 2), by the
    // comma between them ("1,2" gives 1) or by the function given too many ("ABS(u,v)" gives 0).
    // For 127 times "ABS(" it is 126 * 4 = 504, the start of the last name.
    const DiagnosticCase cases[] = {
        {"u+v", kExprOk, 0, ExprReason::None},
        {"SIN(u", kExprOk, 0, ExprReason::None},
        {" u \r\n+ v ", kExprOk, 0, ExprReason::None},

        {"", kExprBadText, 0, ExprReason::EmptyText},
        {"sin(u)", kExprBadText, 0, ExprReason::UnknownCharacter},
        {"u+sin(u)", kExprBadText, 2, ExprReason::UnknownCharacter},
        {"1e5", kExprBadText, 1, ExprReason::UnknownCharacter},
        {".5", kExprBadText, 0, ExprReason::UnknownCharacter},
        {"u!=v", kExprBadText, 1, ExprReason::UnknownCharacter},
        {"\tu", kExprBadText, 0, ExprReason::UnknownCharacter},
        {"u v#", kExprBadText, 3, ExprReason::UnknownCharacter},
        {"u+\xe8\x89\xb2", kExprBadText, 2, ExprReason::UnknownCharacter},
        {"Sin(u)", kExprBadText, 0, ExprReason::UnknownName},
        {"SINX(u)", kExprBadText, 0, ExprReason::UnknownName},
        {"u*S1N(v)", kExprBadText, 2, ExprReason::UnknownName},
        {"ABCDEFGHI(u)", kExprBadText, 0, ExprReason::UnknownName},
        {"U", kExprBadText, 0, ExprReason::UnknownName},
        {"SIN (u)", kExprBadText, 0, ExprReason::NameWithoutOpening},
        {"u+SIN", kExprBadText, 2, ExprReason::NameWithoutOpening},
        {"LOG10", kExprBadText, 0, ExprReason::NameWithoutOpening},
        {"u)", kExprBadText, 1, ExprReason::UnmatchedClosing},
        {"(u))", kExprBadText, 3, ExprReason::UnmatchedClosing},
        // A bad character ends the compilation before the operands are counted.
        {"u*-v)", kExprBadText, 4, ExprReason::UnmatchedClosing},
        {"12345678901234567890", kExprBadText, 0, ExprReason::NumberTooLong},
        {"u+12345678901234567890", kExprBadText, 2, ExprReason::NumberTooLong},
        {"1.2.3.4.5.6.7.8.9.01", kExprBadText, 0, ExprReason::NumberTooLong},
        {nested(127), kExprBadText, 126, ExprReason::TooDeep},
        {repeat("ABS(", 127) + "u", kExprBadText, 504, ExprReason::TooDeep},
        {longSum(1003), kExprBadText, 1001, ExprReason::TooLong},
        // The items run out only when the waiting operators are written at the end.
        {longSum(1001), kExprBadText, 1001, ExprReason::TooLong},
        {"(" + longSum(999), kExprBadText, 1000, ExprReason::TooLong},

        {"u+", kExprBadOperands, 1, ExprReason::MissingOperands},
        {"+u", kExprBadOperands, 0, ExprReason::MissingOperands},
        {"-", kExprBadOperands, 0, ExprReason::MissingOperands},
        {"u*-v", kExprBadOperands, 2, ExprReason::MissingOperands},
        {"2^-1", kExprBadOperands, 2, ExprReason::MissingOperands},
        {"u--v", kExprBadOperands, 2, ExprReason::MissingOperands},
        {"SIN(u)+*v", kExprBadOperands, 7, ExprReason::MissingOperands},
        {"u&&v", kExprBadOperands, 2, ExprReason::MissingOperands},
        {"u<>v", kExprBadOperands, 2, ExprReason::MissingOperands},
        {"POW(1)", kExprBadOperands, 0, ExprReason::MissingOperands},
        {"POW(1)v", kExprBadOperands, 0, ExprReason::MissingOperands},
        {"SIN()", kExprBadOperands, 0, ExprReason::MissingOperands},
        // The parentheses hold the value the product lacks.
        {"u*()", kExprBadOperands, 1, ExprReason::MissingOperands},
        // A text that ends in an operator: nothing after its closing NUL is read, which the
        // sanitizers see in a text long enough to lie on the heap.
        {"1-(u+1)/(v+3)/44+", kExprBadOperands, 16, ExprReason::MissingOperands},
        {"1-(u+1)/(v+3)/44<", kExprBadOperands, 16, ExprReason::MissingOperands},
        {"1-(u+1)/(v+3)/44 >=  ", kExprBadOperands, 17, ExprReason::MissingOperands},
        {"()", kExprBadOperands, 0, ExprReason::EmptyParentheses},
        {"(()u)", kExprBadOperands, 1, ExprReason::EmptyParentheses},
        {"(", kExprBadOperands, 0, ExprReason::EmptyParentheses},
        {" ", kExprBadOperands, 1, ExprReason::NoValue},
        {"   \r\n", kExprBadOperands, 5, ExprReason::NoValue},
        {"u v", kExprBadOperands, 2, ExprReason::ExtraValues},
        {"2u", kExprBadOperands, 1, ExprReason::ExtraValues},
        {"(u)(v+1)", kExprBadOperands, 3, ExprReason::ExtraValues},
        {"u SIN(v)", kExprBadOperands, 2, ExprReason::ExtraValues},
        {"1,2", kExprBadOperands, 1, ExprReason::ExtraValues},
        {"u v 1", kExprBadOperands, 2, ExprReason::ExtraValues},
        // The sum's last operator takes the stray value, yet the stray value is what is named.
        {"u+u u", kExprBadOperands, 4, ExprReason::ExtraValues},
        {"POW(u,1 2)", kExprBadOperands, 8, ExprReason::ExtraValues},
        {"ABS(u,v)", kExprBadOperands, 0, ExprReason::ExtraValues},
    };
    for (const DiagnosticCase& c : cases) {
        // Cut to 30 characters so that the generated texts, some over a thousand characters long,
        // do not flood the messages.
        const std::string shown = '"' + c.text.substr(0, 30) + '"';
        ExprProgram program;
        // The position and reason start with wrong values, so the rows that compile pass only if
        // the compiler sets both back to 0 and None itself.
        ExprDiagnostic where;
        where.position = 9999;
        where.reason = ExprReason::TooLong;
        EXPECT_EQ(compileExpression(program, c.text.c_str(), where), c.status) << shown;
        EXPECT_EQ(where.status, c.status) << shown;
        EXPECT_EQ(where.position, c.position) << shown;
        EXPECT_EQ(where.reason, c.reason) << shown << " gave " << describe(where.reason);
        // Both overloads have to agree on the status, so asking for the place of a fault does not
        // change what counts as one.
        EXPECT_EQ(compile(program, c.text), c.status) << shown << " without a diagnostic";
    }
}

// t is a variable only where the plot defines it; elsewhere it is the unknown small letter it
// always was, at the same position, and capital T is an unknown name either way.
struct TCase {
    // One text with the diagnostic expected from each of the two sets of variables.
    std::string text;
    ExprDiagnostic withoutT;
    ExprDiagnostic withT;
};

TEST(CompileExpression, TIsAVariableOnlyWhenThePlotDefinesIt) {
    const ExprDiagnostic ok{kExprOk, 0, ExprReason::None};
    // Defining t removes the first fault, and whatever comes next is reported in its stead. "t+"
    // goes from an unknown character at 0 to a "+" without its operand at 1, which changes the
    // status as well. In "tan(u)" the fault only moves on to the "a" at 1, because small letters
    // are read one by one and never as a name.
    const TCase cases[] = {
        {"t", {kExprBadText, 0, ExprReason::UnknownCharacter}, ok},
        {"u+t", {kExprBadText, 2, ExprReason::UnknownCharacter}, ok},
        {"SIN(t*v", {kExprBadText, 4, ExprReason::UnknownCharacter}, ok},
        {" t \r\n- u", {kExprBadText, 1, ExprReason::UnknownCharacter}, ok},
        {"T",
         {kExprBadText, 0, ExprReason::UnknownName},
         {kExprBadText, 0, ExprReason::UnknownName}},
        {"u*T(v)",
         {kExprBadText, 2, ExprReason::UnknownName},
         {kExprBadText, 2, ExprReason::UnknownName}},
        {"tan(u)",
         {kExprBadText, 0, ExprReason::UnknownCharacter},
         {kExprBadText, 1, ExprReason::UnknownCharacter}},
        {"t+w",
         {kExprBadText, 0, ExprReason::UnknownCharacter},
         {kExprBadText, 2, ExprReason::UnknownCharacter}},
        {"t+",
         {kExprBadText, 0, ExprReason::UnknownCharacter},
         {kExprBadOperands, 1, ExprReason::MissingOperands}},
        {"u*-t",
         {kExprBadText, 3, ExprReason::UnknownCharacter},
         {kExprBadOperands, 2, ExprReason::MissingOperands}},
        {"u t",
         {kExprBadText, 2, ExprReason::UnknownCharacter},
         {kExprBadOperands, 2, ExprReason::ExtraValues}},
        {"2t",
         {kExprBadText, 1, ExprReason::UnknownCharacter},
         {kExprBadOperands, 1, ExprReason::ExtraValues}},
        {"(t)(u)",
         {kExprBadText, 1, ExprReason::UnknownCharacter},
         {kExprBadOperands, 3, ExprReason::ExtraValues}},
        {"ABS(t,v)",
         {kExprBadText, 4, ExprReason::UnknownCharacter},
         {kExprBadOperands, 0, ExprReason::ExtraValues}},
    };
    for (const TCase& c : cases) {
        // Each text is compiled with both sets, and the set chooses which of the row's two
        // diagnostics applies.
        for (const ExprVariables variables : {ExprVariables::UV, ExprVariables::UVT}) {
            const bool withT = variables == ExprVariables::UVT;
            const ExprDiagnostic& expected = withT ? c.withT : c.withoutT;
            const std::string shown = '"' + c.text + (withT ? "\" with t" : "\" without t");
            ExprProgram program;
            ExprDiagnostic where;
            EXPECT_EQ(compileExpression(program, c.text.c_str(), where, variables), expected.status)
                << shown;
            EXPECT_EQ(where.position, expected.position) << shown;
            EXPECT_EQ(where.reason, expected.reason) << shown << " gave " << describe(where.reason);
            EXPECT_EQ(compileExpression(program, c.text.c_str(), variables), expected.status)
                << shown << " without a diagnostic";
        }
    }
}

TEST(EvaluateExpression, TIsReadFromItsOwnPlace) {
    // The items show that t compiles to a variable of its own, and the value shows that the
    // evaluator fetches it from the right place.
    struct Case {
        std::string text;
        std::vector<std::string> items;
        double u, v, t, value;
    };
    // u, v and t differ wherever a mix-up would matter: "u+t" is 1 + 0.5 = 1.5, while reading v
    // for t would give 3. "-t^2" is -(3^2) = -9, as the negation is written after the power.
    // "(u-v)*t" is (5 - 2) * 4 = 12.
    const Case cases[] = {
        {"u+t", {"var u", "var t", "fn add", "fn noop", "end"}, 1, 2, 0.5, 1.5},
        {"t", {"var t", "fn noop", "end"}, 1, 2, -3, -3},
        {"-t^2", {"var t", "const 2", "fn power", "fn negate", "fn noop", "end"}, 0, 0, 3, -9},
        {"(u-v)*t",
         {"var u", "var v", "fn subtract", "fn noop", "var t", "fn multiply", "fn noop", "end"},
         5,
         2,
         4,
         12},
    };
    for (const Case& c : cases) {
        ExprProgram program;
        // A program that did not compile must not be dumped or run, so a failure here leaves the
        // test instead of going on.
        ASSERT_EQ(compileExpression(program, c.text.c_str(), ExprVariables::UVT), kExprOk)
            << c.text;
        EXPECT_EQ(dumpProgram(program), lines(c.items)) << c.text;
        // The values are listed by place: the first is set to 0 throughout these tests, and u, v
        // and t follow in that order.
        EXPECT_EQ(evaluateExpression(program, ExprVars{0, c.u, c.v, c.t}), c.value) << c.text;
    }
}

// A named parameter is a variable only where the plot defines that letter; every other small
// letter, and a defined one glued to a name, reads as it always did.
TEST(CompileExpression, NamedParametersAreVariablesOnlyWhereDefined) {
    struct Case {
        std::string text;
        const char* names;  // the letters the plot defines
        ExprDiagnostic where;
    };
    const ExprDiagnostic ok{kExprOk, 0, ExprReason::None};
    // Defining a letter moves the first fault further along or changes its kind. "a*u+b" fails at
    // 4 with only a defined and at 0 with none; "sin(u)" fails at the "i" once s is a parameter.
    // In "2a" the letter is unknown without a, but with it the text holds two values and nothing
    // to join them.
    const Case cases[] = {
        {"a*u+b", "ab", ok},
        {"a*u+b", "a", {kExprBadText, 4, ExprReason::UnknownCharacter}},
        {"a*u+b", "", {kExprBadText, 0, ExprReason::UnknownCharacter}},
        {"SIN(w)*s", "sw", ok},
        {"q", "abc", {kExprBadText, 0, ExprReason::UnknownCharacter}},
        // u, v and t stay themselves, so two letters side by side are two values.
        {"uv", "abcdefghijklmnopqrsw", {kExprBadOperands, 1, ExprReason::ExtraValues}},
        {"2a", "", {kExprBadText, 1, ExprReason::UnknownCharacter}},
        {"2a", "a", {kExprBadOperands, 1, ExprReason::ExtraValues}},
        {"ab", "ab", {kExprBadOperands, 1, ExprReason::ExtraValues}},
        {"t+a", "a", {kExprBadText, 0, ExprReason::UnknownCharacter}},
        {"sin(u)", "s", {kExprBadText, 1, ExprReason::UnknownCharacter}},
        {"A", "a", {kExprBadText, 0, ExprReason::UnknownName}},
        {"POW(a,b)", "ab", ok},
        {"POW(a,b c)", "abc", {kExprBadOperands, 8, ExprReason::ExtraValues}},
    };
    for (const Case& c : cases) {
        // The set starts without t, which is why "t+a" fails at 0 although a is defined. Each
        // letter is added by assigning the result of with back, and an empty list leaves plain u
        // and v.
        ExprVariables variables = ExprVariables::UV;
        for (const char* name = c.names; *name != '\0'; ++name) variables = variables.with(*name);
        const std::string shown = '"' + c.text + "\" defining \"" + c.names + '"';
        ExprProgram program;
        ExprDiagnostic where;
        EXPECT_EQ(compileExpression(program, c.text.c_str(), where, variables), c.where.status)
            << shown;
        EXPECT_EQ(where.position, c.where.position) << shown;
        EXPECT_EQ(where.reason, c.where.reason) << shown << " gave " << describe(where.reason);
    }
}

TEST(ExprVariables, OnlyLettersWithoutAMeaningCanBeNames) {
    std::string names;
    // The counter is an int because a signed char could never reach 128 and the loop would not
    // end. Codes are tried in ascending order, so the accepted letters come out sorted and can be
    // compared as one string. The small letters left out are t, u, v, x, y and z, which are
    // variables already.
    for (int c = 0; c < 128; ++c)
        if (ExprVariables::canName(static_cast<char>(c))) names += static_cast<char>(c);
    EXPECT_EQ(names, "abcdefghijklmnopqrsw");
    const ExprVariables both = ExprVariables::UVT.with('a').with('w');
    // Adding names keeps t, which is a flag of its own. That is why defines answers false for 't'
    // and 'u' although both are variables in this set.
    EXPECT_TRUE(both.t);
    EXPECT_TRUE(both.defines('a') && both.defines('w'));
    EXPECT_FALSE(both.defines('b') || both.defines('t') || both.defines('u'));
}

TEST(EvaluateExpression, NamedParametersAreReadFromTheirOwnPlaces) {
    // The expected values can be followed by hand: 3 * 2 + 0.5 = 6.5, 10 * 3 + 1 = 31, and
    // -(0.5^3) = -0.125. They are exact in binary, so the comparison needs no tolerance.
    struct Case {
        std::string text;
        std::vector<std::string> items;
        double value;
    };
    // u = 2, v = -1, t = 10, a = 3, b = 0.5, w = -4.
    const Case cases[] = {
        {"a*u+b", {"var a", "var u", "fn multiply", "var b", "fn add", "fn noop", "end"}, 6.5},
        {"w", {"var w", "fn noop", "end"}, -4},
        {"t*a-v", {"var t", "var a", "fn multiply", "var v", "fn subtract", "fn noop", "end"}, 31},
        {"-b^a", {"var b", "var a", "fn power", "fn negate", "fn noop", "end"}, -0.125},
    };
    const ExprVariables variables = ExprVariables::UVT.with('a').with('b').with('w');
    // The six variables have six different values, so reading the wrong one shows in the result.
    // The named ones are placed through exprNamedVar, which keeps the test independent of where
    // their places lie.
    ExprVars vars{0, 2, -1, 10};
    vars[exprNamedVar('a')] = 3;
    vars[exprNamedVar('b')] = 0.5;
    vars[exprNamedVar('w')] = -4;
    for (const Case& c : cases) {
        ExprProgram program;
        ASSERT_EQ(compileExpression(program, c.text.c_str(), variables), kExprOk) << c.text;
        EXPECT_EQ(dumpProgram(program), lines(c.items)) << c.text;
        EXPECT_EQ(evaluateExpression(program, vars), c.value) << c.text;
    }
}

// x, y and z are variables in an implicit surface's texts alone, and there u and v are not; t
// and the named parameters stay as the plot defines them.
TEST(CompileExpression, CoordinatesAreVariablesOnlyInImplicitTexts) {
    // The variables are part of the row, because the same letter is a value in one set and an
    // unknown character in another: x is fine with XYZ, and "u+x" fails at 2 with UVT.
    struct Case {
        std::string text;
        ExprVariables variables;
        ExprDiagnostic where;
        std::vector<std::string> items;  // when it compiles
        double value;                    // at x = 2, y = -3, z = 0.5, t = 4, a = 10
    };
    const ExprDiagnostic ok{kExprOk, 0, ExprReason::None};
    const ExprVariables xyz = ExprVariables::XYZ;
    // inSpace switches the set to x, y and z and keeps t, which "x*t+a" relies on.
    const ExprVariables xyzTa = ExprVariables::UVT.inSpace().with('a');
    // At the given values "x*y-z" is 2 * -3 - 0.5 = -6.5, "x^2+y^2+z^2-1" is 4 + 9 + 0.25 - 1 =
    // 12.25 and "x*t+a" is 2 * 4 + 10 = 18. The product with 0 keeps the row with SIN free of
    // rounding, so there the items carry the check.
    const Case cases[] = {
        {"x*y-z",
         xyz,
         ok,
         {"var x", "var y", "fn multiply", "var z", "fn subtract", "fn noop", "end"},
         -6.5},
        {"x^2+y^2+z^2-1", xyz, ok, {}, 12.25},
        {"SIN(z)*0", xyz, ok, {"var z", "fn sin", "const 0", "fn multiply", "fn noop", "end"}, 0},
        {"x*t+a",
         xyzTa,
         ok,
         {"var x", "var t", "fn multiply", "var a", "fn add", "fn noop", "end"},
         18},
        {"x+u", xyz, {kExprBadText, 2, ExprReason::UnknownCharacter}, {}, 0},
        {"v", xyz, {kExprBadText, 0, ExprReason::UnknownCharacter}, {}, 0},
        {"x+t", xyz, {kExprBadText, 2, ExprReason::UnknownCharacter}, {}, 0},
        {"y*a", xyz, {kExprBadText, 2, ExprReason::UnknownCharacter}, {}, 0},
        {"u+x", ExprVariables::UVT, {kExprBadText, 2, ExprReason::UnknownCharacter}, {}, 0},
        {"z", ExprVariables::UV.with('a'), {kExprBadText, 0, ExprReason::UnknownCharacter}, {}, 0},
        {"xy", xyz, {kExprBadOperands, 1, ExprReason::ExtraValues}, {}, 0},
        {"2z", xyz, {kExprBadOperands, 1, ExprReason::ExtraValues}, {}, 0},
        {"X", xyz, {kExprBadText, 0, ExprReason::UnknownName}, {}, 0},
    };
    // u and v get 100 and 200, far from the coordinates, so that a program reading either of them
    // in place of x, y or z gives a plainly different value.
    ExprVars vars{0, 100, 200, 4};
    vars[kExprVarX] = 2;
    vars[kExprVarY] = -3;
    vars[kExprVarZ] = 0.5;
    vars[exprNamedVar('a')] = 10;
    for (const Case& c : cases) {
        const std::string shown = '"' + c.text + (c.variables.xyz ? "\" in x, y, z" : "\" in u, v");
        ExprProgram program;
        ExprDiagnostic where;
        EXPECT_EQ(compileExpression(program, c.text.c_str(), where, c.variables), c.where.status)
            << shown;
        EXPECT_EQ(where.position, c.where.position) << shown;
        EXPECT_EQ(where.reason, c.where.reason) << shown << " gave " << describe(where.reason);
        // Rows that are meant to fail end here. The checks before it do not stop the test, so this
        // also keeps a program that unexpectedly failed from being run.
        if (where.status != kExprOk) continue;
        // A row that compiles but lists no items, like the sum of squares, is checked by its value
        // alone.
        if (!c.items.empty()) {
            EXPECT_EQ(dumpProgram(program), lines(c.items)) << shown;
        }
        EXPECT_EQ(evaluateExpression(program, vars), c.value) << shown;
    }
}

TEST(CompileExpression, EachReasonReadsDifferently) {
    std::vector<std::string> seen;
    // Relies on the reasons being numbered from 0 without gaps and on ExtraValues being the last;
    // a reason added after it would not be visited until this bound is changed.
    for (int r = 0; r <= static_cast<int>(ExprReason::ExtraValues); ++r) {
        const std::string text = describe(static_cast<ExprReason>(r));
        EXPECT_FALSE(text.empty()) << r;
        // Counted before the text is added to seen, so a text is compared only with those of
        // earlier reasons.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << r << ": " << text;
        seen.push_back(text);
    }
}

TEST(CompileExpression, FaultNearTheEndOfALongProgramIsPlacedAtItsToken) {
    // A fault after the longest program that fits is still placed at its own token.
    const std::string fits = longSum(991);
    // The 991 characters take 496 values, 495 additions, a noop and the end, 993 of the 1001
    // items. The short tails therefore still fit, and their faults are reported as what they are
    // and not as TooLong. The program and the diagnostic are reused, so each compile has to
    // overwrite what the one before left.
    ExprProgram program;
    ExprDiagnostic where;
    EXPECT_EQ(compileExpression(program, (fits + "+*u").c_str(), where), kExprBadOperands);
    EXPECT_EQ(where.position, 992u);  // the "*", where the operand of "+" is missing
    EXPECT_EQ(where.reason, ExprReason::MissingOperands);
    EXPECT_EQ(compileExpression(program, (fits + " u").c_str(), where), kExprBadOperands);
    // The blank is at 991 and the stray "u" at 992. In the next text the comma itself is at 991,
    // and it is the comma that is named.
    EXPECT_EQ(where.position, 992u);
    EXPECT_EQ(where.reason, ExprReason::ExtraValues);
    EXPECT_EQ(compileExpression(program, (fits + ",u").c_str(), where), kExprBadOperands);
    EXPECT_EQ(where.position, 991u);
    EXPECT_EQ(where.reason, ExprReason::ExtraValues);
}

struct DumpCase {
    std::string text;
    std::vector<std::string> items;
};

TEST(CompileExpression, PostfixForm) {
    // A noop stands for a pair of plain parentheses, and one more ends the whole text, so
    // "(((u)))" has four. Each comma adds one after the argument that follows it. Equal levels run
    // from left to right: "u-v-1" subtracts twice in order, and "u|v&0" does its "|" first. The
    // function before a parenthesis is written when that closes or the text ends. SLER(1,u,v)
    // takes just the last two of its values and leaves the 1 for POW.
    const DumpCase cases[] = {
        {"POW(u+1,v*2)",
         {"var u", "const 1", "fn add", "var v", "const 2", "fn multiply", "fn noop", "fn power",
          "fn noop", "end"}},
        {"2+3*4^2",
         {"const 2", "const 3", "const 4", "const 2", "fn power", "fn multiply", "fn add",
          "fn noop", "end"}},
        {"u+v", {"var u", "var v", "fn add", "fn noop", "end"}},
        {"-u", {"var u", "fn negate", "fn noop", "end"}},
        {"(((u)))", {"var u", "fn noop", "fn noop", "fn noop", "fn noop", "end"}},
        {"u-v-1", {"var u", "var v", "fn subtract", "const 1", "fn subtract", "fn noop", "end"}},
        {"-u+v", {"var u", "fn negate", "var v", "fn add", "fn noop", "end"}},
        {"-2^2", {"const 2", "const 2", "fn power", "fn negate", "fn noop", "end"}},
        {"u|v&0", {"var u", "var v", "fn or", "const 0", "fn and", "fn noop", "end"}},
        {"u==v", {"var u", "var v", "fn equal", "fn noop", "end"}},
        {"u=v", {"var u", "var v", "fn equal", "fn noop", "end"}},
        {"u<=v", {"var u", "var v", "fn less_equal", "fn noop", "end"}},
        {"u>v", {"var u", "var v", "fn greater", "fn noop", "end"}},
        {"LOG10(100)", {"const 100", "fn log10", "fn noop", "end"}},
        {"INT(u)", {"var u", "fn ceil", "fn noop", "end"}},
        {"SIN(u", {"var u", "fn sin", "fn noop", "end"}},
        {"1..2", {"const 1", "fn noop", "end"}},
        {"12.5.6", {"const 12.5", "fn noop", "end"}},
        {"POW(SLER(1,u,v))",
         {"const 1", "var u", "fn noop", "var v", "fn noop", "fn smaller", "fn power", "fn noop",
          "end"}},
    };
    for (const DumpCase& c : cases) {
        ExprProgram program;
        ASSERT_EQ(compile(program, c.text), kExprOk) << c.text;
        // The whole dump is compared as one string, so the order of the items and their number
        // count as much as their kinds.
        EXPECT_EQ(dumpProgram(program), lines(c.items)) << c.text;
    }
}

struct ValueCase {
    std::string text;
    double u;
    double v;
    double value;
};

TEST(EvaluateExpression, ValuesOfCompiledTexts) {
    // Chains run from the left: "2^3^2" is (2^3)^2 = 64, "3>2>1" is 1>1 = 0 and "1<2<3" is 1<3 =
    // 1. "&" and "|" do not follow C: "2&0" is 1 and "1|-1" is 0. INT rounds up, so 1.5 gives 2
    // and -1.5 gives -1. A number ends in value at its second point, which makes "12.5.6" 12.5.
    // Dividing by zero gives infinity, and a NaN survives a product with 0.
    const ValueCase cases[] = {
        {"7", 0, 0, 7},
        {"u", 3, 4, 3},
        {"v", 3, 4, 4},
        {"2+3*4^2", 0, 0, 50},
        {"u-v-1", 10, 3, 6},
        {"8/4/2", 0, 0, 1},
        {"2^3^2", 0, 0, 64},
        {"3>2>1", 0, 0, 0},
        {"1<2<3", 0, 0, 1},
        {"u|v&0", 1, 0, 0},
        {"-2^2", 0, 0, -4},
        {"-u*v", 2, 3, -6},
        {"-u+v", 2, 3, 1},
        {"u*(-v)", 2, 3, -6},
        {"2^(-1)", 0, 0, 0.5},
        {"u=-v", 2, -2, 1},
        {"2&0", 0, 0, 1},
        {"1|-1", 0, 0, 0},
        {"POW(u+1,v*2)", 1, 1.5, 8},
        {"POW((2,3))", 0, 0, 8},
        {"SLER(u,v)", 2, 1, 1},
        {"SLER(u,-v)", 1, 2, -2},
        {"SIN(u", 0.5, 0, std::sin(0.5)},
        {"(u+v", 1, 2, 3},
        {"(2+COS(v))*COS(u)", 0.25, 0.75, (2 + std::cos(0.75)) * std::cos(0.25)},
        {"1..2", 0, 0, 1},
        {"12.5.6", 0, 0, 12.5},
        {"0.00001", 0, 0, 1e-5},
        {"1234567890123456789", 0, 0, 1234567890123456789.0},
        {"1.2.3.4.5.6.7.8.9.0", 0, 0, 1.2},
        {"LOG10(100)", 0, 0, 2},
        {"LOG(1000)", 0, 0, 3},
        {"INT(1.5)", 0, 0, 2},
        {"INT(-1.5)", 0, 0, -1},
        {"ARCSIN(1)", 0, 0, std::asin(1.0)},
        {"u\r\n+ v", 1, 2, 3},
        {"1/0", 0, 0, kInf},
        {"SQR(-1)+u", 1, 0, kNaN},
        {"SQR(u)*0+1", -1, 0, kNaN},
    };
    for (const ValueCase& c : cases) {
        ExprProgram program;
        ASSERT_EQ(compile(program, c.text), kExprOk) << c.text;
        const double value = evaluateExpression(program, ExprVars{0, c.u, c.v});
        // A NaN equals nothing, not even itself, so EXPECT_EQ would fail for a correct result. Its
        // sign and payload are not checked here.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << c.text << " gave " << value;
        } else {
            // The comparison is exact on purpose; rows with SIN or COS build their expected value
            // from the same steps in the same order as the text.
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(CompileExpression, LongestSumFillsTheProgramExactly) {
    ExprProgram program;
    const std::string text = longSum(999);
    // Makes sure the helper really gave the length on which the count of items rests.
    ASSERT_EQ(text.size(), 999u);
    ASSERT_EQ(compile(program, text), kExprOk);
    // 500 values, 499 additions, the closing noop and the end make 1001 items, so the end has to
    // sit in the very last one. With u = 1 the sum then equals the number of values, 500, which
    // shows that none was dropped.
    EXPECT_EQ(program.items[kExprProgramItems - 1].kind, ExprKind::End);
    EXPECT_EQ(evaluateExpression(program, ExprVars{0, 1, 0}), 500);
}

// what goes into the message in place of the text, which can be thousands of characters long.
struct LimitCase {
    std::string what;
    std::string text;
    int16_t status;
};

TEST(CompileExpression, TextsBeyondTheLimitsAreRefused) {
    // Parentheses, names and waiting negations share one limit of 126 levels: 63 times "-("
    // reaches it, and one more "-" passes it. A name and its parenthesis count once together. The
    // texts left unclosed fail by their depth, as an open end alone is allowed. Numbers are
    // limited to 19 characters, not digits, so "1.2.3.4.5.6.7.8.9.01" is refused with 20 although
    // only its first two digits have a value.
    const LimitCase cases[] = {
        {"sum of 1001 characters", longSum(1001), kExprBadText},
        {"one item more than the program holds", "(" + longSum(999), kExprBadText},
        {"sum of 5001 characters", longSum(5001), kExprBadText},
        {"126 nested parentheses", nested(126), kExprOk},
        {"127 nested parentheses", nested(127), kExprBadText},
        {"127 unclosed parentheses", repeat("(", 127) + "u", kExprBadText},
        {"126 negations and parentheses", repeat("-(", 63) + "u", kExprOk},
        {"127 negations and parentheses", repeat("-(", 63) + "-u", kExprBadText},
        {"126 names", repeat("ABS(", 126) + "u", kExprOk},
        {"127 names", repeat("ABS(", 127) + "u", kExprBadText},
        {"19-digit number", "1234567890123456789", kExprOk},
        {"20-digit number", "12345678901234567890", kExprBadText},
        {"20-character number with points", "1.2.3.4.5.6.7.8.9.01", kExprBadText},
        {"20-digit number after an operator", "u+12345678901234567890", kExprBadText},
    };
    for (const LimitCase& c : cases) {
        ExprProgram program;
        EXPECT_EQ(compile(program, c.text), c.status) << c.what;
    }
}

TEST(CompileExpression, NestingAtTheLimitStillComputes) {
    ExprProgram program;
    ASSERT_EQ(compile(program, repeat("-(", 63) + "u"), kExprOk);
    // 63 negations are an odd number, so 2 comes out as -2; losing or doubling one would turn the
    // sign. In the second text only noops follow the value, which must leave the 2 unchanged.
    EXPECT_EQ(evaluateExpression(program, ExprVars{0, 2, 0}), -2);
    ASSERT_EQ(compile(program, nested(126)), kExprOk);
    EXPECT_EQ(evaluateExpression(program, ExprVars{0, 2, 0}), 2);
}

TEST(CompileExpression, NeverWritesBeyondTheProgram) {
    // Members keep their declared order in memory, so a write running past the end of the program
    // lands in guard.
    struct Guarded {
        ExprProgram program;
        unsigned char guard[256];
    };
    // Static, so that this large object does not take up room on the stack.
    static Guarded guarded;
    // Each text asks for more items or levels than a program may have. The first goes over by a
    // single item, the others by more, along different ways: additions, commas, open parentheses
    // and function calls.
    const std::string texts[] = {"(" + longSum(999), longSum(1001),
                                 longSum(5001),      repeat("u,", 3000) + "u",
                                 repeat("(", 2000),  repeat("SIN(u)+", 600) + "u"};
    for (const std::string& text : texts) {
        // Filled anew for each text, so a changed byte points to the text just compiled. The
        // status is ignored, since only the guard matters.
        std::memset(guarded.guard, 0xA5, sizeof guarded.guard);
        compile(guarded.program, text);
        for (unsigned char byte : guarded.guard) {
            ASSERT_EQ(byte, 0xA5) << text.substr(0, 20) << "... of " << text.size() << " chars";
        }
    }
}

TEST(ExpressionEngine, CompileAndEvaluateAllocateNothing) {
    // The last two texts fail, one over its operands and one over a character, so the ways out
    // through a fault are held to the same rule as success.
    const std::string texts[] = {"(2+COS(v))*COS(u)",
                                 "SQR(POW(u,2)+POW(v,2)+1)",
                                 longSum(999),
                                 nested(126),
                                 "RND(u*100)+MDF(v)",
                                 "u*-v",
                                 "sin(u)"};
    ExprProgram program;
    for (const std::string& text : texts) {
        // Read after the strings and the program exist, as building the strings may allocate and
        // must not be counted.
        const long before = allocationCount();
        const int16_t status = compile(program, text);
        ExprDiagnostic where;
        compileExpression(program, text.c_str(), where);
        double sum = 0;
        // A failed compile leaves nothing to evaluate, so those texts measure the two compiles
        // alone.
        if (status == kExprOk) {
            for (int i = 0; i < 10; ++i) {
                sum += evaluateExpression(program, ExprVars{0, 0.1 * i, 0.2 * i});
            }
        }
        // The message, with its substr, is built only when the check fails, so it does not disturb
        // the count. Naming the sum there also gives the evaluations a visible use.
        EXPECT_EQ(allocationCount(), before) << text.substr(0, 30) << " (sum " << sum << ")";
    }
}

// Guards the test before it: with a counter that never moved, that one would pass whatever the
// engine did. The compile adds nothing to the count, so the rise has to come from dumpProgram,
// whose 31 characters here are more than common strings hold without allocating.
TEST(ExpressionEngine, AllocationCounterSeesAllocations) {
    const long before = allocationCount();
    ExprProgram program;
    ASSERT_EQ(compile(program, "u+v"), kExprOk);
    const std::string dump = dumpProgram(program);
    EXPECT_GT(allocationCount(), before) << dump;
}

}  // namespace
