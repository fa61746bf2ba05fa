#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "expr/expr_library.h"
#include "expr/expression.h"

namespace zrt {

namespace {

// Token levels; a smaller level binds tighter.
constexpr int16_t kLevelOperand = 0;
constexpr int16_t kLevelPower = 2;
constexpr int16_t kLevelProduct = 3;
constexpr int16_t kLevelSum = 4;
constexpr int16_t kLevelComparison = 5;
constexpr int16_t kLevelLogic = 6;
constexpr int16_t kLevelComma = 9;
constexpr int16_t kLevelOpening = 10;
constexpr int16_t kLevelClosing = 10;
constexpr int16_t kLevelBottom = 12;

// Previous-token values that no token level takes: they decide negation versus subtraction.
constexpr int16_t kPreviousStart = -1;
constexpr int16_t kPreviousOpening = -2;

// Deeper nesting (parentheses, names and waiting operators together) is refused, which keeps
// the pending stack a small fixed array.
constexpr int kPendingAboveBottom = 126;

// A name and its "(" fit in ten characters.
constexpr int kNameWithParenthesis = 10;

// A number longer than this is refused instead of being split into two tokens.
constexpr int kNumberChars = 19;

// operation: the function's row of exprOperations(); position: where in the text the token
// that gave the function starts.
struct Pending {
    int16_t level;
    uint8_t operation;
    std::size_t position;
};

// What Function items and pending entries hold of a row: its number in exprOperations().
uint8_t rowOf(const ExprOperation& row) {
    return static_cast<uint8_t>(&row - exprOperations().data());
}
uint8_t rowOf(ExprOperator op) {
    return static_cast<uint8_t>(op);
}

// Writes the program; positions[i] receives the text position of the token that gave item i,
// so that the validation walk can name the token where it fails.
class Translation {
  public:
    Translation(ExprProgram& program, std::size_t* positions)
        : m_program(program), m_positions(positions) {
        m_pending[0] = {kLevelBottom, rowOf(ExprOperator::NoOp), 0};
    }

    // Why the last call that returned false refused.
    ExprReason fault() const { return m_fault; }

    bool operand(double value, std::size_t position) {
        if (!hasRoom()) {
            return fail(ExprReason::TooLong);
        }
        m_positions[m_written] = position;
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Constant;
        item.varIndex = 0;
        item.value = value;
        return true;
    }

    bool variable(int8_t index, std::size_t position) {
        if (!hasRoom()) {
            return fail(ExprReason::TooLong);
        }
        m_positions[m_written] = position;
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Variable;
        item.varIndex = index;
        item.value = 0;
        return true;
    }

    bool opening(uint8_t operation, std::size_t position) {
        return push({kLevelOpening, operation, position});
    }

    // Earlier operators that bind tighter are written first; one of the same level is written
    // and replaced, so operators of one level go left to right.
    bool op(int16_t level, uint8_t operation, std::size_t position) {
        while (m_pending[m_top].level < level) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (m_pending[m_top].level == level) {
            if (!writeFunction(m_pending[m_top])) {
                return false;
            }
            m_pending[m_top] = {level, operation, position};
            return true;
        }
        return push({level, operation, position});
    }

    bool closing() {
        while (m_pending[m_top].level < kLevelClosing) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (m_top == 0) {
            return fail(ExprReason::UnmatchedClosing);
        }
        return writePendingTop();
    }

    // Unclosed openings are closed here, the bottom marker included, then End follows; the
    // room kept back by hasRoom is what End takes. The bottom marker stands at the text's end.
    bool finish(std::size_t end) {
        m_pending[0].position = end;
        while (m_top >= 0) {
            if (!writePendingTop()) {
                return false;
            }
        }
        m_positions[m_written] = end;
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::End;
        item.varIndex = 0;
        item.value = 0;
        return true;
    }

  private:
    bool hasRoom() const { return m_written < kExprProgramItems - 1; }

    bool fail(ExprReason reason) {
        m_fault = reason;
        return false;
    }

    bool writeFunction(const Pending& pending) {
        if (!hasRoom()) {
            return fail(ExprReason::TooLong);
        }
        m_positions[m_written] = pending.position;
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Function;
        item.varIndex = 0;
        item.function = exprOperations()[pending.operation].function;
        item.operation = pending.operation;
        return true;
    }

    bool writePendingTop() {
        if (!writeFunction(m_pending[m_top])) {
            return false;
        }
        --m_top;
        return true;
    }

    bool push(const Pending& pending) {
        if (m_top >= kPendingAboveBottom) {
            return fail(ExprReason::TooDeep);
        }
        m_pending[++m_top] = pending;
        return true;
    }

    ExprProgram& m_program;
    std::size_t* m_positions;
    Pending m_pending[kPendingAboveBottom + 1];
    int m_top = 0;
    int m_written = 0;
    ExprReason m_fault = ExprReason::None;
};

bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}
bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool negationFollows(int16_t previous) {
    return previous == kPreviousStart || previous == kPreviousOpening || previous == kLevelComma ||
           previous == kLevelComparison || previous == kLevelLogic;
}

// The operator that c (and the character after it) spells, with its level and length; level 0
// for a character that spells none.
struct OperatorToken {
    int16_t level = kLevelOperand;
    ExprOperator op = ExprOperator::NoOp;
    int length = 1;
};

// p may stand on the text's closing NUL (a text that ends in an operator), so the character
// after it is read only when there is one.
OperatorToken readOperator(const char* p, int16_t previous) {
    using enum ExprOperator;
    const bool pairedEqual = *p != '\0' && p[1] == '=';
    const int pairLength = pairedEqual ? 2 : 1;
    switch (*p) {
        case '^': return {kLevelPower, Power};
        case '*': return {kLevelProduct, Multiply};
        case '/': return {kLevelProduct, Divide};
        case '+': return {kLevelSum, Add};
        case '-': return {kLevelSum, negationFollows(previous) ? Negate : Subtract};
        case '=': return {kLevelComparison, Equal, pairLength};
        case '<': return {kLevelComparison, pairedEqual ? LessEqual : Less, pairLength};
        case '>': return {kLevelComparison, pairedEqual ? GreaterEqual : Greater, pairLength};
        case '&': return {kLevelLogic, And};
        case '|': return {kLevelLogic, Or};
        case ',': return {kLevelComma, NoOp};
        default: return {};
    }
}

// Whether the token is an operator that takes operands: one, and not the comma.
bool takesOperands(const OperatorToken& token) {
    return token.level != kLevelOperand && token.level != kLevelComma;
}

// Where an operator that runs short of operands misses one. When another operator follows it,
// the operand is missing between the two, and the second is where it was due: `2^-1` is at the
// "-", `u+` still at the "+".
std::size_t missingOperandPosition(const char* text, std::size_t position) {
    const OperatorToken failed = readOperator(text + position, kPreviousStart);
    if (!takesOperands(failed)) return position;
    std::size_t next = position + static_cast<std::size_t>(failed.length);
    while (isBlank(text[next])) ++next;
    return takesOperands(readOperator(text + next, kPreviousStart)) ? next : position;
}

// Why the walk found no value where the item at position needs one: the bottom marker, which
// stands at the text's end, fails only when nothing else was written.
ExprReason missingValue(const char* text, std::size_t position, std::size_t end) {
    if (position == end) return ExprReason::NoValue;
    return text[position] == '(' ? ExprReason::EmptyParentheses : ExprReason::MissingOperands;
}

// Runs the program in dry-run mode: every item must leave at least one value, End exactly one.
// Beside the depth it follows where the text of each value on the stack begins, which names the
// first value left over beside the result.
ExprDiagnostic validate(const ExprProgram& program, const std::size_t* positions, const char* text,
                        std::size_t end) {
    std::size_t starts[kExprProgramItems + 1];
    int16_t depth = 0;
    // The translation closed every program with End within its items.
    for (int i = 0;; ++i) {
        const ExprItem& item = program.items[i];
        const std::size_t position = positions[i];
        switch (item.kind) {
            case ExprKind::End:
                if (depth == 1) return {};
                return {kExprBadOperands, starts[2], ExprReason::ExtraValues};
            case ExprKind::Function: {
                const int16_t before = depth;
                item.function(nullptr, &depth, kExprDryRun);
                if (depth < 1) {
                    const ExprReason reason = missingValue(text, position, end);
                    const std::size_t at = reason == ExprReason::MissingOperands
                                               ? missingOperandPosition(text, position)
                                               : position;
                    return {kExprBadOperands, at, reason};
                }
                std::size_t start = position;
                for (int16_t level = depth; level <= before; ++level) {
                    start = std::min(start, starts[level]);
                }
                starts[depth] = start;
                break;
            }
            case ExprKind::Constant:
            case ExprKind::Variable: starts[++depth] = position; break;
        }
    }
}

// One left-to-right pass over a text; each read function takes one token at m_p and moves m_p on.
// A read that refuses leaves the reason in m_fault; m_token is where that token starts.
class Reader {
  public:
    Reader(ExprProgram& program, const char* text, std::size_t* positions, ExprVariables variables)
        : m_translation(program, positions),
          m_text(text),
          m_p(text),
          m_token(text),
          m_variables(variables) {}

    bool readAll() {
        while (*m_p != '\0') {
            if (isBlank(*m_p)) {
                ++m_p;
                continue;
            }
            m_token = m_p;
            if (!m_adjacent && valueEnded() && beginsValue(*m_p)) m_adjacent = m_p;
            if (!readToken()) return false;
        }
        m_token = m_p;
        return translated(m_translation.finish(end()));
    }

    std::size_t faultPosition() const { return static_cast<std::size_t>(m_token - m_text); }
    ExprReason fault() const { return m_fault; }
    // The text's length once readAll has read it all.
    std::size_t end() const { return static_cast<std::size_t>(m_p - m_text); }
    // Where the first value that follows another without an operator between them begins.
    std::optional<std::size_t> adjacentValue() const {
        if (!m_adjacent) return std::nullopt;
        return static_cast<std::size_t>(m_adjacent - m_text);
    }

  private:
    bool refuse(ExprReason reason) {
        m_fault = reason;
        return false;
    }
    bool translated(bool ok) { return ok || refuse(m_translation.fault()); }

    bool valueEnded() const { return m_previous == kLevelOperand || m_previous == kLevelClosing; }
    bool isVariable(char c) const {
        const bool coordinate = m_variables.xyz ? c == 'x' || c == 'y' || c == 'z'
                                                : c == 'u' || c == 'v';
        return coordinate || (m_variables.t && c == 't') || m_variables.defines(c);
    }
    bool beginsValue(char c) const {
        return isCapital(c) || isDigit(c) || isVariable(c) || c == '(';
    }

    bool readToken() {
        const char c = *m_p;
        if (isCapital(c)) return readName();
        if (isDigit(c)) return readNumber();
        if (isVariable(c))
            return readVariable(c == 'u'   ? kExprVarU
                                : c == 'v' ? kExprVarV
                                : c == 't' ? kExprVarT
                                           : exprNamedVar(c));  // x, y and z among them
        if (c == '(') return readOpening();
        if (c == ')') return readClosing();
        return readOperatorToken();
    }

    // A keyword and its "(", which must come within ten characters.
    bool readName() {
        int length = 1;
        while (length < kNameWithParenthesis && m_p[length] != '(' && m_p[length] != '\0') {
            ++length;
        }
        const ExprOperation* row = length == kNameWithParenthesis || m_p[length] != '('
                                       ? nullptr
                                       : findExprKeyword(std::string_view(m_p, length));
        if (row == nullptr) return refuse(nameFault());
        m_previous = kPreviousOpening;
        m_p += length + 1;
        return translated(m_translation.opening(rowOf(*row), faultPosition()));
    }

    // A known name that lacks its "(" is told apart from a name that is not known at all.
    ExprReason nameFault() const {
        int length = 1;
        while (isCapital(m_p[length]) || isDigit(m_p[length])) ++length;
        const bool known = findExprKeyword(std::string_view(m_p, length)) != nullptr;
        return known && m_p[length] != '(' ? ExprReason::NameWithoutOpening
                                           : ExprReason::UnknownName;
    }

    // The run of digits and points is one token; its value stops at a second point.
    bool readNumber() {
        int run = 0;
        int valueChars = 0;
        bool point = false;
        while (isDigit(m_p[run]) || m_p[run] == '.') {
            if (m_p[run] == '.') {
                if (point && valueChars == 0) valueChars = run;
                point = true;
            }
            ++run;
        }
        if (valueChars == 0) valueChars = run;
        double number = 0;
        const bool parsed =
            run <= kNumberChars && std::from_chars(m_p, m_p + valueChars, number).ec == std::errc();
        if (!parsed) return refuse(ExprReason::NumberTooLong);
        m_previous = kLevelOperand;
        m_p += run;
        return translated(m_translation.operand(number, faultPosition()));
    }

    bool readVariable(int8_t index) {
        m_previous = kLevelOperand;
        ++m_p;
        return translated(m_translation.variable(index, faultPosition()));
    }

    bool readOpening() {
        m_previous = kPreviousOpening;
        ++m_p;
        return translated(m_translation.opening(rowOf(ExprOperator::NoOp), faultPosition()));
    }

    bool readClosing() {
        m_previous = kLevelClosing;
        ++m_p;
        return translated(m_translation.closing());
    }

    bool readOperatorToken() {
        const OperatorToken token = readOperator(m_p, m_previous);
        if (token.level == kLevelOperand) return refuse(ExprReason::UnknownCharacter);
        m_previous = token.level;
        m_p += token.length;
        return translated(m_translation.op(token.level, rowOf(token.op), faultPosition()));
    }

    Translation m_translation;
    const char* m_text;
    const char* m_p;
    const char* m_token;
    const char* m_adjacent = nullptr;
    ExprVariables m_variables;
    int16_t m_previous = kPreviousStart;
    ExprReason m_fault = ExprReason::None;
};

}  // namespace

int16_t compileExpression(ExprProgram& program, const char* text, ExprVariables variables) {
    ExprDiagnostic where;
    return compileExpression(program, text, where, variables);
}

int16_t compileExpression(ExprProgram& program, const char* text, ExprDiagnostic& where,
                          ExprVariables variables) {
    if (text[0] == '\0') {
        where = {kExprBadText, 0, ExprReason::EmptyText};
        return where.status;
    }
    std::size_t positions[kExprProgramItems];
    Reader reader(program, text, positions, variables);
    if (!reader.readAll()) {
        where = {kExprBadText, reader.faultPosition(), reader.fault()};
        return where.status;
    }
    where = validate(program, positions, text, reader.end());
    // Two values side by side are what a reader sees as the extra one, though the operators
    // around them may pair the second with something else.
    if (where.reason == ExprReason::ExtraValues && reader.adjacentValue()) {
        where.position = *reader.adjacentValue();
    }
    return where.status;
}

}  // namespace zrt
