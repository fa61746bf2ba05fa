/*
 * Renders a compiled program as text, one line per item in the order the evaluator runs them, up
 * to and including the End item.
 */
#include <charconv>

#include "expr/expr_library.h"
#include "expr/expression.h"

namespace zrt {

std::string dumpProgram(const ExprProgram& program) {
    std::string out;
    for (const ExprItem& item : program.items) {
        switch (item.kind) {
            case ExprKind::End: out += "end\n"; return out;
            case ExprKind::Function:
                out += "fn ";
                // The operator ^ and the keyword POW share one row, so both print as "fn power".
                out += exprOperations()[item.operation].name;
                break;
            case ExprKind::Constant: {
                char digits[32];
                // Without a precision, to_chars writes the shortest digits that read back as the
                // same double, and no closing NUL, so result.ptr marks the end.
                const auto result = std::to_chars(digits, digits + sizeof digits, item.value);
                out += "const ";
                out.append(digits, result.ptr);
                break;
            }
            case ExprKind::Variable:
                out += "var ";
                out += item.varIndex == kExprVarU   ? 'u'
                       : item.varIndex == kExprVarV ? 'v'
                       : item.varIndex == kExprVarT ? 't'
                                                    : static_cast<char>('a' + item.varIndex -
                                                                        kExprVarNamed);
                break;
        }
        out += '\n';
    }
    return out;
}

}  // namespace zrt
