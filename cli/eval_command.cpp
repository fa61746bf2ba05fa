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

}  // namespace

int evalCommand(int argc, char** argv) {
    const auto owned = std::make_unique<ExprProgram>();  // 16 KB of items
    ExprProgram& program = *owned;
    const int16_t status = compileExpression(program, argv[0]);
    if (status != kExprOk) {
        std::fprintf(stderr, "zrt-cli eval: the expression does not compile (status %d)\n", status);
        return 1;
    }
    const ExprVars vars = {0.0, parameterArgument(argc, argv, 1), parameterArgument(argc, argv, 2)};
    std::printf("%.17g\n", evaluateExpression(program, vars));
    return 0;
}

}  // namespace zrt
