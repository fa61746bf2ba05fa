/*
 * Runs a compiled program, its operators after their operands, by applying each item to a whole
 * run of points. The public entry points describe which inputs vary and which are the same for
 * every point, and set the table for the other variables; evaluateRuns then picks a run length and
 * hands each piece to run. There a stack of pointers follows the items, with computed values going
 * into the member store. Table, stack and run length are members that the next evaluation
 * overwrites.
 */
#include "expr/expr_block.h"

#include <algorithm>

#include "expr/expr_library.h"

namespace zrt {

namespace {

// The most values the program holds at once; every function's row tells its arguments.
int deepestStack(const ExprProgram& program, const ExprOperation* operations) {
    // A two-argument function takes two values and leaves one, while a one-argument function keeps
    // the depth. For u v + 2 * the depth goes 1, 2, 1, 2, 1, so the result is 2. Only an End item
    // stops the loop.
    int depth = 0;
    int deepest = 0;
    for (const ExprItem* item = program.items;; ++item) {
        switch (item->kind) {
            case ExprKind::End: return deepest;
            case ExprKind::Function:
                if (operations[item->operation].arguments == 2) --depth;
                break;
            case ExprKind::Constant:
            case ExprKind::Variable: deepest = std::max(deepest, ++depth); break;
        }
    }
}

}  // namespace

void ExprBlockEvaluator::evaluate(const ExprProgram& program, const double* u, const double* v,
                                  int count, double* out, const ExprVars& fixed) {
    // Only the address is kept, so the table must live until the call returns.
    m_fixed = fixed.data();
    evaluateRuns(program, {{{u, false}, {v, false}, {}}, {kExprVarU, kExprVarV, kNoPlace}}, count,
                 out);
}

void ExprBlockEvaluator::evaluate(const ExprProgram& program, const double* u, const double* v,
                                  int count, double* out, double t) {
    // No other place of this table is written, so the named parameters read as the zeros it was
    // initialised with.
    m_tOnly[kExprVarT] = t;
    evaluate(program, u, v, count, out, m_tOnly);
}

void ExprBlockEvaluator::evaluateRow(const ExprProgram& program, double u, const double* v,
                                     int count, double* out, const ExprVars& fixed) {
    // The stack refers to values by address, so u is put in a member that lasts through all runs;
    // marked fixed, its pointer is not advanced between them.
    m_rowValues[0] = u;
    m_fixed = fixed.data();
    evaluateRuns(program, {{{m_rowValues, true}, {v, false}, {}}, {kExprVarU, kExprVarV, kNoPlace}},
                 count, out);
}

void ExprBlockEvaluator::evaluateXyz(const ExprProgram& program, const double* x, const double* y,
                                     const double* z, int count, double* out,
                                     const ExprVars& fixed) {
    m_fixed = fixed.data();
    evaluateRuns(program, {{{x, false}, {y, false}, {z, false}}, {kExprVarX, kExprVarY, kExprVarZ}},
                 count, out);
}

void ExprBlockEvaluator::evaluateXRow(const ExprProgram& program, const double* x, double y,
                                      double z, int count, double* out, const ExprVars& fixed) {
    m_rowValues[0] = y;
    m_rowValues[1] = z;
    m_fixed = fixed.data();
    evaluateRuns(program,
                 {{{x, false}, {m_rowValues, true}, {m_rowValues + 1, true}},
                  {kExprVarX, kExprVarY, kExprVarZ}},
                 count, out);
}

void ExprBlockEvaluator::evaluateRow(const ExprProgram& program, double u, const double* v,
                                     int count, double* out, double t) {
    m_tOnly[kExprVarT] = t;
    evaluateRow(program, u, v, count, out, m_tOnly);
}

void ExprBlockEvaluator::evaluateRuns(const ExprProgram& program, const Inputs& inputs, int count,
                                      double* out) {
    // Deeper programs get shorter runs: depth 16 still allows 8192 / 32 = 256 points, depth 20
    // only 8192 / 40 = 204. The lower bound of 1 keeps the divisor from being zero.
    const int deepest = std::max(1, deepestStack(program, exprOperations().data()));
    m_runLength = std::min(kExprBlockPoints, kStoreDoubles / (2 * deepest));
    // With 600 points and a run length of 256, the runs hold 256, 256 and 88 points; a count of 0
    // leaves out untouched.
    for (int start = 0; start < count; start += m_runLength) {
        Inputs run = inputs;
        // An input the evaluation is not given has no data to step along.
        for (Value& value : run.values)
            if (!value.fixed && value.data != nullptr) value.data += start;
        // The local variable run hides the method of that name, hence this->.
        this->run(program, run, std::min(m_runLength, count - start), out + start);
    }
}

double* ExprBlockEvaluator::slotFor(int depth, const double* operand) {
    // Depth counts from 1, and the spacing is m_runLength even when the last run is shorter. With
    // 256, depth 2 has its slots at 512 and 768: an operand at 512 sends the result to 768, any
    // other sends it to 512.
    double* const first = m_store + 2 * (depth - 1) * m_runLength;
    return operand == first ? first + m_runLength : first;
}

ExprBlockEvaluator::Value ExprBlockEvaluator::variable(const ExprItem& item,
                                                       const Inputs& inputs) const {
    // The inputs are searched before the table, so a value given per point or per row wins over
    // the table's entry for the same variable.
    for (int i = 0; i < kInputs; ++i)
        if (inputs.places[i] == item.varIndex) return inputs.values[i];
    return {m_fixed + item.varIndex, true};
}

const ExprItem* ExprBlockEvaluator::fuse(const ExprOperation* operations, const ExprItem* item,
                                         const Inputs& inputs, int& top, int count) {
    const int first = operations[item->operation].arithmetic;
    const auto arithmeticAt = [operations](const ExprItem* at) {
        return at->kind == ExprKind::Function ? operations[at->operation].arithmetic : int8_t{-1};
    };
    const Value b = m_stack[top];
    // Reading one item ahead stays inside the program, because End follows the last function at
    // the latest.
    if (const int second = arithmeticAt(item + 1); second >= 0) {
        // The first result is the second operand of the next operator, whose first operand is
        // the value below.
        Value& c = m_stack[top - 2];
        // For u v t * +, the pass starts at * with t as b, v as a and u as c, and leaves u + v * t
        // in the place of u.
        runFused({first, second, ExprFusedOrder::ResultSecond}, m_stack[top - 1], b, c, top - 2, c,
                 count);
        top -= 2;
        return item + 1;
    }
    // The leaf's kind is checked before the item after it is read, so the look ahead never passes
    // End. Both nullptr returns come before the stack or top is changed, which lets run carry on
    // with the single operator.
    const ExprItem* leaf = item + 1;
    if (leaf->kind != ExprKind::Constant && leaf->kind != ExprKind::Variable) return nullptr;
    const int second = arithmeticAt(leaf + 1);
    if (second < 0) return nullptr;
    // The first result is the first operand of the next operator; a constant or a variable is
    // the second.
    const Value c =
        leaf->kind == ExprKind::Constant ? Value{&leaf->value, true} : variable(*leaf, inputs);
    Value& a = m_stack[top - 1];
    // For u v * 2 +, this computes u * v + 2 in the place of u without pushing the 2.
    runFused({first, second, ExprFusedOrder::ResultFirst}, a, b, c, top - 1, a, count);
    top -= 1;
    return leaf + 1;
}

void ExprBlockEvaluator::runFused(Fused fused, Value a, Value b, Value c, int depth, Value& result,
                                  int count) {
    const bool fixed = a.fixed && b.fixed && c.fixed;
    // Checking the one operand at this depth is enough: the others lie in slots of higher depths
    // or outside the store.
    double* slot = slotFor(depth, result.data);
    exprFusedKernel(fused.first, fused.second, fused.order, {a.fixed, b.fixed, c.fixed})(
        a.data, b.data, c.data, slot, fixed ? 1 : count);
    result = {slot, fixed};
}

void ExprBlockEvaluator::run(const ExprProgram& program, const Inputs& inputs, int count,
                             double* out) {
    const ExprOperation* operations = exprOperations().data();
    Value* stack = m_stack;
    int top = 0;
    for (const ExprItem* item = program.items;; ++item) {
        switch (item->kind) {
            case ExprKind::Constant: stack[++top] = {&item->value, true}; break;
            case ExprKind::Variable: stack[++top] = variable(*item, inputs); break;
            case ExprKind::Function: {
                const ExprOperation& operation = operations[item->operation];
                const ExprItem* last = nullptr;
                if (operation.arithmetic >= 0 &&
                    (last = fuse(operations, item, inputs, top, count)) != nullptr) {
                    item = last;
                } else if (operation.arguments == 1) {
                    Value& x = stack[top];
                    double* result = slotFor(top, x.data);
                    operation.unary(x.data, result, x.fixed ? 1 : count);
                    x.data = result;
                } else if (operation.arguments == 2) {
                    // Depth top is now that of a, whose slot the result must avoid; b was one
                    // deeper and cannot share it.
                    const Value b = stack[top--];
                    Value& a = stack[top];
                    double* result = slotFor(top, a.data);
                    // This case must come first: the one-sided forms read count values from the
                    // other operand, and a fixed operand holds just one.
                    if (a.fixed && b.fixed) {
                        operation.binary(a.data, b.data, result, 1);
                    } else if (a.fixed) {
                        operation.binaryFixedA(a.data, b.data, result, count);
                    } else if (b.fixed) {
                        operation.binaryFixedB(a.data, b.data, result, count);
                    } else {
                        operation.binary(a.data, b.data, result, count);
                    }
                    a = {result, a.fixed && b.fixed};
                }
                break;
            }
            case ExprKind::End: {
                // The stack is filled from index 1, so the final value is here. It may still point
                // at an input or a constant when the program is a single item, so it is copied
                // out.
                const Value& result = stack[1];
                if (result.fixed) {
                    std::fill(out, out + count, result.data[0]);
                } else {
                    std::copy(result.data, result.data + count, out);
                }
                return;
            }
        }
    }
}

}  // namespace zrt
