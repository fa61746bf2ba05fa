#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/parameter_option.h"
#include "expr/expr_hint.h"
#include "expr/expression.h"

namespace zrt {

namespace {

// A number with all the digits that tell it apart; a non-number as one word, whatever its sign
// bit, so that every C library prints the same.
void printValue(double value) {
    if (std::isnan(value))
        std::puts("nan");
    else if (std::isinf(value))
        std::puts(value < 0 ? "-inf" : "inf");
    else
        std::printf("%.17g\n", value);
}

}  // namespace

int evalCommand(CommandLine& line) {
    std::string text;
    double u = 0.0;
    double v = 0.0;
    std::optional<double> t;
    line.operand("EXPR", text);
    line.optionalOperand("U", "a number",
                         [&u](const std::string& word) { return readNumberText(word, u); });
    line.optionalOperand("V", "a number",
                         [&v](const std::string& word) { return readNumberText(word, v); });
    declareParameterOption(line, t);
    // Here --set defines the names it gives, as --t defines t.
    std::vector<NamedValue> set;
    declareSetOption(line, set);
    // An expression may begin with a minus: "eval -u -1.5".
    line.takeWordsAsOperands();
    if (const std::optional<int> status = line.parse()) return *status;

    const auto owned = std::make_unique<ExprProgram>();  // 16 KB of items
    ExprProgram& program = *owned;
    ExprDiagnostic where;
    ExprVariables variables = t ? ExprVariables::UVT : ExprVariables::UV;
    ExprVars vars = {0.0, u, v, t.value_or(0.0)};
    for (const NamedValue& given : set) {
        variables = variables.with(given.name);
        vars[exprNamedVar(given.name)] = given.value;
    }
    const int16_t status = compileExpression(program, text.c_str(), where, variables);
    if (status != kExprOk) {
        std::fprintf(stderr, "zrt-cli eval: the expression does not compile (status %d)\n", status);
        const ExprHint hint = hintFor(text.c_str(), where, variables);
        // t comes from --t here, not from a plot.
        printFault(stderr, text.c_str(), where,
                   hint.kind == ExprHintKind::DefineT ? "give t a value with --t" : describe(hint));
        return 1;
    }
    printValue(evaluateExpression(program, vars));
    return 0;
}

}  // namespace zrt
