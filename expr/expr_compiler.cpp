#include <charconv>
#include <string_view>

#include "expr/expr_library.h"
#include "expr/expression.h"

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
    explicit Translation(ExprProgram& program) : program_(program) {
        pending_[0] = {kLevelBottom, exprNoOp};
    }

    bool operand(double value) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = program_.items[written_++];
        item.kind = ExprKind::Constant;
        item.varIndex = 0;
        item.value = value;
        return true;
    }

    bool variable(int8_t index) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = program_.items[written_++];
        item.kind = ExprKind::Variable;
        item.varIndex = index;
        item.value = 0;
        return true;
    }

    bool opening(ExprFunction function) { return push(kLevelOpening, function); }

    // Earlier operators that bind tighter are written first; one of the same level is written
    // and replaced, so operators of one level go left to right.
    bool op(int16_t level, ExprFunction function) {
        while (pending_[top_].level < level) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (pending_[top_].level == level) {
            if (!writeFunction(pending_[top_].function)) {
                return false;
            }
            pending_[top_].function = function;
            return true;
        }
        return push(level, function);
    }

    bool closing() {
        while (pending_[top_].level < kLevelClosing) {
            if (!writePendingTop()) {
                return false;
            }
        }
        if (top_ == 0) {
            return false;
        }
        return writePendingTop();
    }

    // Unclosed openings are closed here, the bottom marker included, then End follows; the
    // room kept back by hasRoom is what End takes.
    bool finish() {
        while (top_ >= 0) {
            if (!writePendingTop()) {
                return false;
            }
        }
        ExprItem& item = program_.items[written_++];
        item.kind = ExprKind::End;
        item.varIndex = 0;
        item.value = 0;
        return true;
    }

  private:
    bool hasRoom() const { return written_ < kExprProgramItems - 1; }

    bool writeFunction(ExprFunction function) {
        if (!hasRoom()) {
            return false;
        }
        ExprItem& item = program_.items[written_++];
        item.kind = ExprKind::Function;
        item.varIndex = 0;
        item.function = function;
        return true;
    }

    bool writePendingTop() {
        if (!writeFunction(pending_[top_].function)) {
            return false;
        }
        --top_;
        return true;
    }

    bool push(int16_t level, ExprFunction function) {
        if (top_ >= kPendingAboveBottom) {
            return false;
        }
        pending_[++top_] = {level, function};
        return true;
    }

    ExprProgram& program_;
    Pending pending_[kPendingAboveBottom + 1];
    int top_ = 0;
    int written_ = 0;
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
            case ExprKind::End:
                return depth == 1 ? kExprOk : kExprBadOperands;
            case ExprKind::Function:
                item.function(nullptr, &depth, kExprDryRun);
                break;
            case ExprKind::Constant:
            case ExprKind::Variable:
                ++depth;
                break;
        }
        if (depth < 1) {
            return kExprBadOperands;
        }
    }
    return kExprBadOperands;
}

}  // namespace

int16_t compileExpression(ExprProgram& program, const char* text) {
    if (text[0] == '\0') {
        return kExprBadText;
    }
    Translation translation(program);
    int16_t previous = kPreviousStart;
    const char* p = text;
    while (*p != '\0') {
        const char c = *p;
        if (isBlank(c)) {
            ++p;
            continue;
        }
        bool accepted = false;
        if (isCapital(c)) {
            int length = 1;
            while (length < kNameWithParenthesis && p[length] != '(' && p[length] != '\0') {
                ++length;
            }
            if (length == kNameWithParenthesis || p[length] != '(') {
                return kExprBadText;
            }
            const ExprFunction function = findExprKeyword(std::string_view(p, length));
            accepted = function != nullptr && translation.opening(function);
            previous = kPreviousOpening;
            p += length + 1;
        } else if (isDigit(c)) {
            // The run of digits and points is one token; its value stops at a second point.
            int run = 0;
            int valueChars = 0;
            bool point = false;
            while (isDigit(p[run]) || p[run] == '.') {
                if (p[run] == '.') {
                    if (point && valueChars == 0) {
                        valueChars = run;
                    }
                    point = true;
                }
                ++run;
            }
            if (valueChars == 0) {
                valueChars = run;
            }
            double number = 0;
            accepted = run <= kNumberChars &&
                       std::from_chars(p, p + valueChars, number).ec == std::errc() &&
                       translation.operand(number);
            previous = kLevelOperand;
            p += run;
        } else if (c == 'u' || c == 'v') {
            accepted = translation.variable(c == 'u' ? 1 : 2);
            previous = kLevelOperand;
            ++p;
        } else if (c == '(') {
            accepted = translation.opening(exprNoOp);
            previous = kPreviousOpening;
            ++p;
        } else if (c == ')') {
            accepted = translation.closing();
            previous = kLevelClosing;
            ++p;
        } else {
            const bool pairedEqual = p[1] == '=';
            int16_t level = 0;
            ExprFunction function = nullptr;
            int length = 1;
            switch (c) {
                case '^':
                    level = kLevelPower;
                    function = exprPow;
                    break;
                case '*':
                    level = kLevelProduct;
                    function = exprMultiply;
                    break;
                case '/':
                    level = kLevelProduct;
                    function = exprDivide;
                    break;
                case '+':
                    level = kLevelSum;
                    function = exprAdd;
                    break;
                case '-':
                    level = kLevelSum;
                    function = negationFollows(previous) ? exprNegate : exprSubtract;
                    break;
                case '=':
                    level = kLevelComparison;
                    function = exprEqual;
                    length = pairedEqual ? 2 : 1;
                    break;
                case '<':
                    level = kLevelComparison;
                    function = pairedEqual ? exprLessEqual : exprLess;
                    length = pairedEqual ? 2 : 1;
                    break;
                case '>':
                    level = kLevelComparison;
                    function = pairedEqual ? exprGreaterEqual : exprGreater;
                    length = pairedEqual ? 2 : 1;
                    break;
                case '&':
                    level = kLevelLogic;
                    function = exprAnd;
                    break;
                case '|':
                    level = kLevelLogic;
                    function = exprOr;
                    break;
                case ',':
                    level = kLevelComma;
                    function = exprNoOp;
                    break;
                default:
                    return kExprBadText;
            }
            accepted = translation.op(level, function);
            previous = level;
            p += length;
        }
        if (!accepted) {
            return kExprBadText;
        }
    }
    if (!translation.finish()) {
        return kExprBadText;
    }
    return validate(program);
}
