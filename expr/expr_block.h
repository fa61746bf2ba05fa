#pragma once
// Evaluating one compiled program over many points at once: each item runs over a whole run of
// points, so its dispatch is paid once per run and its arithmetic can be vectorised. Every value
// has the bits that evaluateExpression gives for the same point.

#include "expr/expr_library.h"
#include "expr/expr_program.h"

namespace zrt {

// The longest run of points that one pass over a program evaluates.
constexpr int kExprBlockPoints = 256;

// The working store of block evaluation; large (about 80 KB), so keep one and reuse it. Never
// allocates; not to be shared between threads.
class ExprBlockEvaluator {
  public:
    // out[i] = the value of program, compiled with status 0, at (u[i], v[i]) for i < count, with
    // t and the named parameters those of fixed at every point (its u and v are not read).
    void evaluate(const ExprProgram& program, const double* u, const double* v, int count,
                  double* out, const ExprVars& fixed);
    // The same with t at every point and no named parameter (a program compiled without t never
    // reads it).
    void evaluate(const ExprProgram& program, const double* u, const double* v, int count,
                  double* out, double t = 0);

    // The same along a grid row, where u is the same for every point: whatever depends on u, t,
    // the named parameters and the constants alone is worked out once per run instead of once
    // per point.
    void evaluateRow(const ExprProgram& program, double u, const double* v, int count, double* out,
                     const ExprVars& fixed);
    void evaluateRow(const ExprProgram& program, double u, const double* v, int count, double* out,
                     double t = 0);

    // out[i] = the value of program, compiled with the variables x, y and z, at (x[i], y[i],
    // z[i]) for i < count, with t and the named parameters those of fixed (its x, y and z are not
    // read).
    void evaluateXyz(const ExprProgram& program, const double* x, const double* y, const double* z,
                     int count, double* out, const ExprVars& fixed);
    // The same along a line of the sampling lattice, where y and z are the same for every point:
    // whatever depends on y, z, t, the named parameters and the constants alone is worked out
    // once per run.
    void evaluateXRow(const ExprProgram& program, const double* x, double y, double z, int count,
                      double* out, const ExprVars& fixed);

  private:
    // A value of the program's stack for the current run: count values, or one value that is
    // the same for every point.
    struct Value {
        const double* data;
        bool fixed;
    };

    // The variables that an evaluation is given apart from the fixed table: u and v, or x, y
    // and z, each at its place of ExprVars (kNoPlace for an unused one).
    static constexpr int kInputs = 3;
    static constexpr int8_t kNoPlace = -1;
    struct Inputs {
        Value values[kInputs];
        int8_t places[kInputs];
    };

    void evaluateRuns(const ExprProgram& program, const Inputs& inputs, int count, double* out);
    void run(const ExprProgram& program, const Inputs& inputs, int count, double* out);
    // Stack element depth owns store slots 2 depth - 2 and 2 depth - 1 for its computed values
    // and writes a result into the one its operand does not hold; constants and variables are
    // not copied, their values are read where they are.
    double* slotFor(int depth, const double* operand);
    // The value that a Variable item pushes.
    Value variable(const ExprItem& item, const Inputs& inputs) const;
    // Where the arithmetic operator item and the next one, straight after it or after one
    // constant or variable, run as one pass: runs it, leaves top at the stack's new top and
    // returns the last item it took; otherwise nullptr.
    const ExprItem* fuse(const ExprOperation* operations, const ExprItem* item,
                         const Inputs& inputs, int& top, int count);
    // Two arithmetic operators by their numbers, and where the first one's result goes.
    struct Fused {
        int first, second;
        ExprFusedOrder order;
    };
    // Runs the pass of two fused operators over the operands a, b and c into the store of stack
    // element depth and makes result, which is one of the operands, its value.
    void runFused(Fused fused, Value a, Value b, Value c, int depth, Value& result, int count);

    // Two slots for every depth of the stack, so that a result never overwrites its operand;
    // deep programs share the store in shorter runs, so every program fits.
    static constexpr int kStoreDoubles = 2 * 16 * kExprBlockPoints;

    double m_store[kStoreDoubles];
    Value m_stack[kExprProgramItems];
    int m_runLength = 0;
    // The values that are the same along a row: u, or y and z.
    double m_rowValues[2] = {0, 0};
    // The values of t and the named parameters for the current evaluation: the caller's table,
    // or m_tOnly.
    const double* m_fixed = nullptr;
    ExprVars m_tOnly{};
};

}  // namespace zrt
