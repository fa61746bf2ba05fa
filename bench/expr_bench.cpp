// Evaluation cost per grid point of the expression engine, side by side with the same
// expression compiled as C++ and with muparser, over a 100 x 100 grid.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <chrono>
#include <cmath>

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
[[gnu::noinline]] double roots(double u, double v) {
    return std::sqrt(std::pow(u, 2) + std::pow(v, 2) + 1);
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

template <typename F>
double sweepGrid(F evaluate) {
    double sum = 0;
    for (int j = 0; j < kGridSide; ++j) {
        const double v = kStart + j * kStep;
        for (int i = 0; i < kGridSide; ++i) {
            sum += evaluate(kStart + i * kStep, v);
        }
    }
    return sum;
}

double nativeNanosecondsPerPoint(const Case& c) {
    using Clock = std::chrono::steady_clock;
    long sweeps = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(50)) {
        benchmark::DoNotOptimize(sweepGrid(c.native));
        ++sweeps;
        elapsed = Clock::now() - start;
    }
    return std::chrono::duration<double, std::nano>(elapsed).count() / (sweeps * kPoints);
}

// Runs the benchmark loop and reports the time per point and its ratio to the C++ form.
template <typename F>
void measure(benchmark::State& state, const Case& c, F evaluate) {
    const double nativeNs = nativeNanosecondsPerPoint(c);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweepGrid(evaluate));
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (static_cast<double>(state.iterations()) * kPoints);
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["ns_per_point"] = ns;
    state.counters["x_native"] = ns / nativeNs;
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
BENCHMARK_CAPTURE(BM_Muparser, torus, kTorus);
BENCHMARK_CAPTURE(BM_Native, sines, kSines);
BENCHMARK_CAPTURE(BM_Zrt, sines, kSines);
BENCHMARK_CAPTURE(BM_Muparser, sines, kSines);
BENCHMARK_CAPTURE(BM_Native, rational, kRational);
BENCHMARK_CAPTURE(BM_Zrt, rational, kRational);
BENCHMARK_CAPTURE(BM_Muparser, rational, kRational);
BENCHMARK_CAPTURE(BM_Native, roots, kRoots);
BENCHMARK_CAPTURE(BM_Zrt, roots, kRoots);
BENCHMARK_CAPTURE(BM_Muparser, roots, kRoots);

BENCHMARK_MAIN();
