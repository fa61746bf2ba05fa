/*
 * Matches the reason and position of a failed compile against the text around that position and
 * suggests a correction. hintFor tries its cases in a fixed order and the first match wins, so the
 * order decides between hints that could both apply. It only picks a kind and up to two pieces of
 * text; describe puts those into the kind's pattern.
 */
#include "expr/expr_hint.h"

#include <cstring>
#include <string_view>

#include "expr/expr_library.h"

namespace zrt {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNumberPart(char c) {
    return isDigit(c) || c == '.';
}

// The run of letters and digits that starts at from: a name as a user means it.
std::string_view wordAt(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && (isLetter(text[end]) || isDigit(text[end]))) ++end;
    return text.substr(from, end - from);
}

std::string capitals(std::string_view word) {
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The function that word names once spelt in capitals, whole or its letters alone ("sin2").
std::string functionInCapitals(std::string_view word) {
    std::size_t letters = 0;
    while (letters < word.size() && isLetter(word[letters])) ++letters;
    // The whole word goes first, so "log10" gives LOG10 and not LOG; "sin2" names nothing whole
    // and falls back to SIN.
    for (std::string_view candidate : {word, word.substr(0, letters)}) {
        const std::string upper = capitals(candidate);
        // A candidate already in capitals, or empty, is passed over, as capitals would change
        // nothing.
        if (upper != candidate && findExprKeyword(upper)) return upper;
    }
    return {};
}

// How many values the parentheses opening at open hold: the commas outside inner parentheses,
// plus one; -1 when open is not "(".
int valuesFrom(std::string_view text, std::size_t open) {
    if (open >= text.size() || text[open] != '(') return -1;
    int depth = 0;
    int values = 1;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        // In "(SLER(u,v),2)" the inner comma is met at depth 2 and not counted, which gives 2.
        // Empty parentheses count as 1, and unclosed ones are counted to the text's end.
        if (text[i] == ')' && --depth == 0) break;
        if (text[i] == ',' && depth == 1) ++values;
    }
    return values;
}

}  // namespace

ExprHint hintFor(const char* source, const ExprDiagnostic& where, ExprVariables variables) {
    const std::string_view text(source, std::strlen(source));
    const std::size_t at = where.position;
    // A fault at the text's end has no token to look at, and the reads of text[at] below rely on
    // this check.
    if (where.status == kExprOk || at >= text.size()) return {};
    const std::string_view word = wordAt(text, at);
    const bool unread =
        where.reason == ExprReason::UnknownCharacter || where.reason == ExprReason::UnknownName;
    // Tested before the product, so "2sin(u)" is told about SIN rather than about a missing "*".
    if (unread) {
        std::string upper = functionInCapitals(word);
        if (!upper.empty()) return {ExprHintKind::UpperCase, std::move(upper), {}};
    }
    if (where.reason == ExprReason::UnknownCharacter && !variables.t &&
        text[at] == 't' && (at + 1 == text.size() || !isLetter(text[at + 1])))
        return {ExprHintKind::DefineT, {}, {}};
    // A number, blanks perhaps, then a name or "(": a product written as on paper.
    if (unread || where.reason == ExprReason::ExtraValues) {
        std::size_t end = at;
        while (end > 0 && text[end - 1] == ' ') --end;
        std::size_t start = end;
        while (start > 0 && isNumberPart(text[start - 1])) --start;
        // Digits right after a letter are the tail of a word, not a number of their own.
        const bool number = start < end && (start == 0 || !isLetter(text[start - 1]));
        if (number && (isLetter(text[at]) || text[at] == '('))
            return {ExprHintKind::Multiply, std::string(text.substr(start, end - start)),
                    text[at] == '(' ? std::string("(") : std::string(word)};
    }
    // For "SIN(u,v)" the extra value starts at SIN itself, so word is the function's name and the
    // count 2 differs from its 1. A name without "(" directly after it counts -1 and gets no hint.
    if (where.reason == ExprReason::ExtraValues || where.reason == ExprReason::MissingOperands) {
        const ExprOperation* function = findExprKeyword(word);
        const int values = valuesFrom(text, at + word.size());
        if (function && values >= 0 && values != function->arguments) {
            if (function->arguments == 1) return {ExprHintKind::OneValue, std::string(word), {}};
            if (function->arguments == 2) return {ExprHintKind::TwoValues, std::string(word), {}};
        }
    }
    return {};
}

const char* hintPattern(ExprHintKind kind) {
    switch (kind) {
        case ExprHintKind::None: return "";
        case ExprHintKind::UpperCase: return "functions are upper case: %1";
        case ExprHintKind::DefineT: return "define t under Parameter t";
        case ExprHintKind::Multiply: return "write %1*%2";
        case ExprHintKind::OneValue: return "%1 takes one value";
        case ExprHintKind::TwoValues: return "%1 takes two values";
    }
    return "";
}

std::string describe(const ExprHint& hint) {
    std::string line = hintPattern(hint.kind);
    // Patterns hold each mark at most once, and a mark that is absent is skipped, so None stays
    // empty.
    for (const auto& [mark, value] : {std::pair{"%1", &hint.first}, std::pair{"%2", &hint.second}})
        if (const std::size_t at = line.find(mark); at != std::string::npos)
            line.replace(at, 2, *value);
    return line;
}

}  // namespace zrt
