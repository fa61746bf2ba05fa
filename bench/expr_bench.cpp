// Evaluation cost per grid point of the expression engine, point by point and in blocks, side by
// side with the same expression compiled as C++ and with muparser, over a 100 x 100 grid. Times
// are CPU times of the benchmark's thread, and every iteration sweeps the C++ form too, so that
// x_native holds on a machine that others are using.

#include <benchmark/benchmark.h>
#include <muParser.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "expr/expr_block.h"
#include "expr/expression.h"

using namespace zrt;

namespace {

constexpr int kGridSide = 100;
constexpr int kPoints = kGridSide * kGridSide;
constexpr double kStart = -2.0;
constexpr double kStep = 4.0 / (kGridSide - 1);

// The C++ forms are kept out of line so that, as in the engine, every point pays for the whole
// expression; inlined, the compiler would hoist the v terms out of the inner loop.
[[gnu::noinline]] double torus(double u, double v) {
    return (2 + std::cos(v)) * std::cos(u);
}
[[gnu::noinline]] double sines(double u, double v) {
    return std::sin(3 * u) * std::sin(2 * v);
}
[[gnu::noinline]] double rational(double u, double v) {
    return (u * u - v * v) / (1 + u * u + v * v);
}
// With the exponent a constant the compiler turns std::pow(u, 2) into u * u, which differs from
// the C library's pow(u, 2) in the last bit at about one point in a thousand. POW must give pow's
// bits, and the one-point evaluator calls pow, so the block evaluator takes u * u only where it
// is provably pow's result and calls pow at the other points (about one in ten): this row
// measures that against a multiplication, not POW against pow.
[[gnu::noinline]] double roots(double u, double v) {
    return std::sqrt(std::pow(u, 2) + std::pow(v, 2) + 1);
}
// The same with the C library's pow, which POW is, and its NaN rule: native code that means pow
// where POW means pow.
double libraryPow(double a, double b) {
    static volatile double exponentScale = 1.0;
    b *= exponentScale;
    return std::isnan(a) || std::isnan(b) ? std::nan("") : std::pow(a, b);
}
[[gnu::noinline]] double rootsLibraryPow(double u, double v) {
    return std::sqrt(libraryPow(u, 2) + libraryPow(v, 2) + 1);
}
// A monkey saddle. The compiler leaves std::pow(u, 3) to the C library, which POW takes as
// (u * u) * u wherever that is provably pow's result, as it takes its squares.
[[gnu::noinline]] double monkeySaddle(double u, double v) {
    return std::pow(u, 3) - 3 * u * std::pow(v, 2);
}
[[gnu::noinline]] double saddle(double u, double v) {
    return u * u - v * v;
}
[[gnu::noinline]] double product(double u, double v) {
    return std::sin(u) * std::sin(v);
}
[[gnu::noinline]] double mixed(double u, double v) {
    return std::sqrt(std::fabs(std::sin(u * 3) * std::cos(v * 2))) + std::pow(u, 3);
}
[[gnu::noinline]] double polynomial(double u, double v) {
    return ((u + v) * (u - v) + u * v / 2 - (u * u + v * v) / (1 + u * u)) * (3 - u) +
           v * (u - 1) * (v + 2) - (u * v - 1) / (2 + v * v) + u * (v - u) * (1 + u) -
           (v - 2) * (u + 3) / (4 + u * u) + (u - v) * 0.5;
}

struct Case {
    const char* text;
    const char* muparserText;
    double (*native)(double, double);
};

const Case kTorus{"(2+COS(v))*COS(u)", "(2+cos(v))*cos(u)", torus};
const Case kSines{"SIN(3*u)*SIN(2*v)", "sin(3*u)*sin(2*v)", sines};
const Case kRational{"(u*u-v*v)/(1+u*u+v*v)", "(u*u-v*v)/(1+u*u+v*v)", rational};
const Case kRoots{"SQR(POW(u,2)+POW(v,2)+1)", "sqrt(u^2+v^2+1)", roots};
const Case kRootsLibraryPow{"SQR(POW(u,2)+POW(v,2)+1)", "sqrt(u^2+v^2+1)", rootsLibraryPow};
const Case kSaddle{"u*u-v*v", "u*u-v*v", saddle};
const Case kMonkeySaddle{"POW(u,3)-3*u*POW(v,2)", "u^3-3*u*v^2", monkeySaddle};
const Case kProduct{"SIN(u)*SIN(v)", "sin(u)*sin(v)", product};
const Case kMixed{"SQR(ABS(SIN(u*3)*COS(v*2)))+POW(u,3)", "sqrt(abs(sin(u*3)*cos(v*2)))+u^3",
                  mixed};
// 42 operators.
constexpr const char* kPolynomialText =
    "((u+v)*(u-v)+u*v/2-(u*u+v*v)/(1+u*u))*(3-u)+v*(u-1)*(v+2)-(u*v-1)/(2+v*v)+u*(v-u)*(1+u)"
    "-(v-2)*(u+3)/(4+u*u)+(u-v)*0.5";
const Case kPolynomial{kPolynomialText, kPolynomialText, polynomial};

// The grid's points, worked out once, so that every way of evaluating reads the same inputs and
// pays nothing for making them: the point n is (gridU[n], gridV[n]), u running fastest, and
// gridLine holds the values of either parameter along a grid line.
struct GridPoints {
    double u[kPoints];
    double v[kPoints];
    double line[kGridSide];
    GridPoints() {
        for (int i = 0; i < kGridSide; ++i) line[i] = kStart + i * kStep;
        for (int n = 0; n < kPoints; ++n) {
            u[n] = line[n % kGridSide];
            v[n] = line[n / kGridSide];
        }
    }
};

const GridPoints& grid() {
    static const auto points = std::make_unique<GridPoints>();
    return *points;
}

// Every value is only kept from being optimised away: a running sum would add a chain of
// dependent additions that the blocks pay in full and the C++ form hides behind its calls.
template <typename F>
void sweepGrid(F evaluate) {
    const GridPoints& g = grid();
    for (int n = 0; n < kPoints; ++n) benchmark::DoNotOptimize(evaluate(g.u[n], g.v[n]));
}

// The grid in runs of kExprBlockPoints points. evaluate(u, v, count, out) fills out.
template <typename F>
void sweepGridInBlocks(F evaluate) {
    const GridPoints& g = grid();
    double out[kExprBlockPoints];
    for (int start = 0; start < kPoints; start += kExprBlockPoints) {
        evaluate(g.u + start, g.v + start, std::min(kExprBlockPoints, kPoints - start), out);
        benchmark::DoNotOptimize(out);
    }
}

// The grid as the grid walk goes: one u per row, the v of the row's points at once.
template <typename F>
void sweepGridInRows(F evaluate) {
    const GridPoints& g = grid();
    double out[kGridSide];
    for (int j = 0; j < kGridSide; ++j) {
        evaluate(g.line[j], g.line, kGridSide, out);
        benchmark::DoNotOptimize(out);
    }
}

// The CPU time of the calling thread: the machine is shared, and time that other programs take
// from this thread must not count.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the benchmark loop over sweep() and reports the time per point and its ratio to the C++
// form, which sweeps the grid beside each sweep so that both meet the same load; the two take
// turns at going first, as the second of two sweeps finds the caches as the first left them.
template <typename Sweep>
void measureSweep(benchmark::State& state, const Case& c, Sweep sweep) {
    double seconds = 0;
    double nativeSeconds = 0;
    bool nativeFirst = false;
    const auto timed = [](auto work) {
        const double start = threadSeconds();
        work();
        return threadSeconds() - start;
    };
    for (auto _ : state) {
        if (nativeFirst) nativeSeconds += timed([&] { sweepGrid(c.native); });
        seconds += timed(sweep);
        if (!nativeFirst) nativeSeconds += timed([&] { sweepGrid(c.native); });
        nativeFirst = !nativeFirst;
    }
    const double points = static_cast<double>(state.iterations()) * kPoints;
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["ns_per_point"] = seconds * 1e9 / points;
    state.counters["x_native"] = seconds / nativeSeconds;
}

template <typename F>
void measure(benchmark::State& state, const Case& c, F evaluate) {
    measureSweep(state, c, [&] { return sweepGrid(evaluate); });
}

void BM_Native(benchmark::State& state, const Case& c) {
    measure(state, c, c.native);
}

void BM_Zrt(benchmark::State& state, const Case& c) {
    ExprProgram program;
    if (compileExpression(program, c.text) != kExprOk) {
        state.SkipWithError("the expression does not compile");
        return;
    }
    ExprVars vars{};
    measure(state, c, [&](double u, double v) {
        vars[1] = u;
        vars[2] = v;
        return evaluateExpression(program, vars);
    });
}

void BM_ZrtBlock(benchmark::State& state, const Case& c) {
    ExprProgram program;
    if (compileExpression(program, c.text) != kExprOk) {
        state.SkipWithError("the expression does not compile");
        return;
    }
    const auto evaluator = std::make_unique<ExprBlockEvaluator>();
    measureSweep(state, c, [&] {
        return sweepGridInBlocks([&](const double* u, const double* v, int count, double* out) {
            evaluator->evaluate(program, u, v, count, out);
        });
    });
}

void BM_ZrtRow(benchmark::State& state, const Case& c) {
    ExprProgram program;
    if (compileExpression(program, c.text) != kExprOk) {
        state.SkipWithError("the expression does not compile");
        return;
    }
    const auto evaluator = std::make_unique<ExprBlockEvaluator>();
    measureSweep(state, c, [&] {
        return sweepGridInRows([&](double u, const double* v, int count, double* out) {
            evaluator->evaluateRow(program, u, v, count, out);
        });
    });
}

void BM_Muparser(benchmark::State& state, const Case& c) {
    double u = 0;
    double v = 0;
    mu::Parser parser;
    try {
        parser.DefineVar("u", &u);
        parser.DefineVar("v", &v);
        parser.SetExpr(c.muparserText);
        parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        state.SkipWithError(error.GetMsg().c_str());
        return;
    }
    measure(state, c, [&](double pointU, double pointV) {
        u = pointU;
        v = pointV;
        return parser.Eval();
    });
}

}  // namespace

BENCHMARK_CAPTURE(BM_Native, torus, kTorus);
BENCHMARK_CAPTURE(BM_Zrt, torus, kTorus);
BENCHMARK_CAPTURE(BM_ZrtBlock, torus, kTorus);
BENCHMARK_CAPTURE(BM_ZrtRow, torus, kTorus);
BENCHMARK_CAPTURE(BM_Muparser, torus, kTorus);
BENCHMARK_CAPTURE(BM_Native, sines, kSines);
BENCHMARK_CAPTURE(BM_Zrt, sines, kSines);
BENCHMARK_CAPTURE(BM_ZrtBlock, sines, kSines);
BENCHMARK_CAPTURE(BM_ZrtRow, sines, kSines);
BENCHMARK_CAPTURE(BM_Muparser, sines, kSines);
BENCHMARK_CAPTURE(BM_Native, rational, kRational);
BENCHMARK_CAPTURE(BM_Zrt, rational, kRational);
BENCHMARK_CAPTURE(BM_ZrtBlock, rational, kRational);
BENCHMARK_CAPTURE(BM_ZrtRow, rational, kRational);
BENCHMARK_CAPTURE(BM_Muparser, rational, kRational);
BENCHMARK_CAPTURE(BM_Native, roots, kRoots);
BENCHMARK_CAPTURE(BM_Zrt, roots, kRoots);
BENCHMARK_CAPTURE(BM_ZrtBlock, roots, kRoots);
BENCHMARK_CAPTURE(BM_ZrtRow, roots, kRoots);
BENCHMARK_CAPTURE(BM_Muparser, roots, kRoots);
BENCHMARK_CAPTURE(BM_Native, roots_library_pow, kRootsLibraryPow);
BENCHMARK_CAPTURE(BM_ZrtBlock, roots_library_pow, kRootsLibraryPow);
BENCHMARK_CAPTURE(BM_ZrtRow, roots_library_pow, kRootsLibraryPow);
BENCHMARK_CAPTURE(BM_Native, monkey_saddle, kMonkeySaddle);
BENCHMARK_CAPTURE(BM_Zrt, monkey_saddle, kMonkeySaddle);
BENCHMARK_CAPTURE(BM_ZrtBlock, monkey_saddle, kMonkeySaddle);
BENCHMARK_CAPTURE(BM_ZrtRow, monkey_saddle, kMonkeySaddle);
BENCHMARK_CAPTURE(BM_Native, saddle, kSaddle);
BENCHMARK_CAPTURE(BM_Zrt, saddle, kSaddle);
BENCHMARK_CAPTURE(BM_ZrtBlock, saddle, kSaddle);
BENCHMARK_CAPTURE(BM_ZrtRow, saddle, kSaddle);
BENCHMARK_CAPTURE(BM_Muparser, saddle, kSaddle);
BENCHMARK_CAPTURE(BM_Native, product, kProduct);
BENCHMARK_CAPTURE(BM_Zrt, product, kProduct);
BENCHMARK_CAPTURE(BM_ZrtBlock, product, kProduct);
BENCHMARK_CAPTURE(BM_ZrtRow, product, kProduct);
BENCHMARK_CAPTURE(BM_Muparser, product, kProduct);
BENCHMARK_CAPTURE(BM_Native, mixed, kMixed);
BENCHMARK_CAPTURE(BM_Zrt, mixed, kMixed);
BENCHMARK_CAPTURE(BM_ZrtBlock, mixed, kMixed);
BENCHMARK_CAPTURE(BM_ZrtRow, mixed, kMixed);
BENCHMARK_CAPTURE(BM_Muparser, mixed, kMixed);
BENCHMARK_CAPTURE(BM_Native, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BM_Zrt, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BM_ZrtBlock, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BM_ZrtRow, polynomial, kPolynomial);
BENCHMARK_CAPTURE(BM_Muparser, polynomial, kPolynomial);

BENCHMARK_MAIN();
