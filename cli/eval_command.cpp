#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/cli_command.h"
#include "expr/expression.h"

namespace zrt {

namespace {

// The whole of text as a number as strtod reads it, "nan" and "-inf" included; a value too
// small or too large keeps what strtod makes of it.
bool readParameter(const std::string& text, double& value) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return false;
    value = number;
    return true;
}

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
    line.operand("EXPR", text);
    line.optionalOperand("U", "a number",
                         [&u](const std::string& t) { return readParameter(t, u); });
    line.optionalOperand("V", "a number",
                         [&v](const std::string& t) { return readParameter(t, v); });
    // An expression may begin with a minus: "eval -u -1.5".
    line.takeWordsAsOperands();
    if (const std::optional<int> status = line.parse()) return *status;

    const auto owned = std::make_unique<ExprProgram>();  // 16 KB of items
    ExprProgram& program = *owned;
    ExprDiagnostic where;
    const int16_t status = compileExpression(program, text.c_str(), where);
    if (status != kExprOk) {
        std::fprintf(stderr, "zrt-cli eval: the expression does not compile (status %d)\n", status);
        printFault(stderr, text.c_str(), where);
        return 1;
    }
    const ExprVars vars = {0.0, u, v};
    printValue(evaluateExpression(program, vars));
    return 0;
}

}  // namespace zrt
