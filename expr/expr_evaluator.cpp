#include "expr/expression.h"

namespace zrt {

double evaluateExpression(const ExprProgram& program, const ExprVars& vars) {
    // A program never holds more values than it has items, and element 0 stays unused; the
    // compiler's validation walk guarantees the depth, so nothing is checked here.
    double stack[kExprProgramItems];
    int16_t top = 0;
    for (const ExprItem* item = program.items;; ++item) {
        switch (item->kind) {
            case ExprKind::Function: item->function(stack, &top, kExprCompute); break;
            case ExprKind::Constant: stack[++top] = item->value; break;
            case ExprKind::Variable: stack[++top] = vars[item->varIndex]; break;
            case ExprKind::End: return stack[1];
        }
    }
}

}  // namespace zrt
