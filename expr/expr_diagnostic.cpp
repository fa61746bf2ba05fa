/*
 * Maps each reason a text fails to compile to fixed English wording; the phrases are string
 * literals, so callers may keep the pointer and must not free it.
 */
#include "expr/expr_diagnostic.h"

namespace zrt {

const char* describe(ExprReason reason) {
    switch (reason) {
        case ExprReason::None: return "compiles";
        case ExprReason::EmptyText: return "empty text";
        case ExprReason::UnknownCharacter: return "unknown character";
        case ExprReason::UnknownName: return "unknown name";
        case ExprReason::NameWithoutOpening: return "name without \"(\"";
        case ExprReason::UnmatchedClosing: return "\")\" without \"(\"";
        case ExprReason::NumberTooLong: return "number too long";
        case ExprReason::TooDeep: return "nested too deeply";
        case ExprReason::TooLong: return "too long for a program";
        case ExprReason::MissingOperands: return "operator without operands";
        case ExprReason::EmptyParentheses: return "nothing in the parentheses";
        case ExprReason::NoValue: return "no value";
        case ExprReason::ExtraValues: return "more than one value";
    }
    // Reached only by a value outside the enumerators; with no default above, compilers that check
    // enum switches can report a new reason lacking a case.
    return "unknown fault";
}

}  // namespace zrt
