#pragma once
// Where and why a text does not compile, for people reading the text.

#include <cstddef>
#include <cstdint>

#include "expr/expr_program.h"

namespace zrt {

// The first fault of a text; None when it compiles.
enum class ExprReason : uint8_t {
    None,
    EmptyText,           // status 1: nothing at all
    UnknownCharacter,    // status 1: a character outside the language, also a non-ASCII byte
    UnknownName,         // status 1: capitals that name no function
    NameWithoutOpening,  // status 1: a function's name not followed at once by "("
    UnmatchedClosing,    // status 1: ")" with no "(" or name open
    NumberTooLong,       // status 1: a run of digits and points longer than 19 characters
    TooDeep,             // status 1: more than 126 parentheses, names and waiting operators
    TooLong,             // status 1: more items than a program holds
    MissingOperands,     // status 2: an operator or function without the values it takes
    EmptyParentheses,    // status 2: "(" whose parentheses hold no value
    NoValue,             // status 2: blanks only
    ExtraValues,         // status 2: values left over beside the result
};

struct ExprDiagnostic {
    int16_t status = kExprOk;
    // Byte offset into the text of the token at fault: for ExtraValues the start of the first
    // value beside the result, for NoValue and faults found at the end the text's length.
    std::size_t position = 0;
    ExprReason reason = ExprReason::None;
};

// A short English phrase for reason, such as "unknown name"; never null.
const char* describe(ExprReason reason);

}  // namespace zrt
