#include <charconv>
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

struct Pending {
    int16_t level;
    ExprFunction function;
};

class Translation {
  public:
    explicit Translation(ExprProgram& program) : m_program(program) {
        m_pending[0] = {kLevelBottom, exprNoOp};
    }

    bool operand(double value) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Constant;
        item.varIndex = 0;
        item.value = value;
        return true;
    }

    bool variable(int8_t index) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Variable;
        item.varIndex = index;
        item.value = 0;
        return true;
    }

    bool opening(ExprFunction function) { return push(kLevelOpening, function); }

    // Earlier operators that bind tighter are written first; one of the same level is written
    // and replaced, so operators of one level go left to right.
    bool op(int16_t level, ExprFunction function) {
        while (m_pending[m_top].level < level) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (m_pending[m_top].level == level) {
            if (!writeFunction(m_pending[m_top].function)) {
                return false;
            }
            m_pending[m_top].function = function;
            return true;
        }
        return push(level, function);
    }

    bool closing() {
        while (m_pending[m_top].level < kLevelClosing) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (m_top == 0) {
            return false;
        }
        return writePendingTop();
    }

    // Unclosed openings are closed here, the bottom marker included, then End follows; the
    // room kept back by hasRoom is what End takes.
    bool finish() {
        while (m_top >= 0) {
            if (!writePendingTop()) {
                return false;
            }
        }
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::End;
        item.varIndex = 0;
        item.value = 0;
        return true;
    }

  private:
    bool hasRoom() const { return m_written < kExprProgramItems - 1; }

    bool writeFunction(ExprFunction function) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = m_program.items[m_written++];
        item.kind = ExprKind::Function;
        item.varIndex = 0;
        item.function = function;
        item.operation = static_cast<uint8_t>(exprOperationIndex(function));
        return true;
    }

    bool writePendingTop() {
        if (!writeFunction(m_pending[m_top].function)) {
            return false;
        }
        --m_top;
        return true;
    }

    bool push(int16_t level, ExprFunction function) {
        if (m_top >= kPendingAboveBottom) {
            return false;
        }
        m_pending[++m_top] = {level, function};
        return true;
    }

    ExprProgram& m_program;
    Pending m_pending[kPendingAboveBottom + 1];
    int m_top = 0;
    int m_written = 0;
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

// Runs the program in dry-run mode: every item must leave at least one value, End exactly one.
int16_t validate(const ExprProgram& program) {
    int16_t depth = 0;
    for (const ExprItem& item : program.items) {
        switch (item.kind) {
            case ExprKind::End: return depth == 1 ? kExprOk : kExprBadOperands;
            case ExprKind::Function: item.function(nullptr, &depth, kExprDryRun); break;
            case ExprKind::Constant:
            case ExprKind::Variable: ++depth; break;
        }
        if (depth < 1) {
            return kExprBadOperands;
        }
    }
    return kExprBadOperands;
}

// The operator that c (and the character after it) spells, with its level and length.
struct OperatorToken {
    int16_t level = 0;
    ExprFunction function = nullptr;
    int length = 1;
};

OperatorToken readOperator(const char* p, int16_t previous) {
    const bool pairedEqual = p[1] == '=';
    const int pairLength = pairedEqual ? 2 : 1;
    switch (*p) {
        case '^': return {kLevelPower, exprPow};
        case '*': return {kLevelProduct, exprMultiply};
        case '/': return {kLevelProduct, exprDivide};
        case '+': return {kLevelSum, exprAdd};
        case '-': return {kLevelSum, negationFollows(previous) ? exprNegate : exprSubtract};
        case '=': return {kLevelComparison, exprEqual, pairLength};
        case '<': return {kLevelComparison, pairedEqual ? exprLessEqual : exprLess, pairLength};
        case '>':
            return {kLevelComparison, pairedEqual ? exprGreaterEqual : exprGreater, pairLength};
        case '&': return {kLevelLogic, exprAnd};
        case '|': return {kLevelLogic, exprOr};
        case ',': return {kLevelComma, exprNoOp};
        default: return {};
    }
}

// One left-to-right pass over a text; each read function takes one token at m_p and moves m_p on.
class Reader {
  public:
    Reader(ExprProgram& program, const char* text) : m_translation(program), m_p(text) {}

    bool readAll() {
        while (*m_p != '\0') {
            if (isBlank(*m_p)) {
                ++m_p;
            } else if (!readToken()) {
                return false;
            }
        }
        return m_translation.finish();
    }

  private:
    bool readToken() {
        const char c = *m_p;
        if (isCapital(c)) return readName();
        if (isDigit(c)) return readNumber();
        if (c == 'u' || c == 'v') return readVariable(c == 'u' ? 1 : 2);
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
        if (length == kNameWithParenthesis || m_p[length] != '(') return false;
        const ExprFunction function = findExprKeyword(std::string_view(m_p, length));
        m_previous = kPreviousOpening;
        m_p += length + 1;
        return function != nullptr && m_translation.opening(function);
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
        m_previous = kLevelOperand;
        m_p += run;
        return parsed && m_translation.operand(number);
    }

    bool readVariable(int8_t index) {
        m_previous = kLevelOperand;
        ++m_p;
        return m_translation.variable(index);
    }

    bool readOpening() {
        m_previous = kPreviousOpening;
        ++m_p;
        return m_translation.opening(exprNoOp);
    }

    bool readClosing() {
        m_previous = kLevelClosing;
        ++m_p;
        return m_translation.closing();
    }

    bool readOperatorToken() {
        const OperatorToken token = readOperator(m_p, m_previous);
        if (token.function == nullptr) return false;
        m_previous = token.level;
        m_p += token.length;
        return m_translation.op(token.level, token.function);
    }

    Translation m_translation;
    const char* m_p;
    int16_t m_previous = kPreviousStart;
};

}  // namespace

int16_t compileExpression(ExprProgram& program, const char* text) {
    if (text[0] == '\0') return kExprBadText;
    Reader reader(program, text);
    if (!reader.readAll()) return kExprBadText;
    return validate(program);
}

}  // namespace zrt
