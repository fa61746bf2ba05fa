#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/cli_command.h"
#include "expr/expression.h"

namespace zrt {

namespace {

double parameterArgument(int argc, char** argv, int index) {
    return index < argc ? std::strtod(argv[index], nullptr) : 0.0;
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

int evalCommand(int argc, char** argv) {
    const auto owned = std::make_unique<ExprProgram>();  // 16 KB of items
    ExprProgram& program = *owned;
    ExprDiagnostic where;
    const int16_t status = compileExpression(program, argv[0], where);
    if (status != kExprOk) {
        std::fprintf(stderr, "zrt-cli eval: the expression does not compile (status %d)\n", status);
        printFault(stderr, argv[0], where);
        return 1;
    }
    const ExprVars vars = {0.0, parameterArgument(argc, argv, 1), parameterArgument(argc, argv, 2)};
    printValue(evaluateExpression(program, vars));
    return 0;
}

}  // namespace zrt
