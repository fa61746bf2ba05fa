// Which texts of a plot count, which graphs a picture draws and the writers write, and the fault
// a picture names, from one compile of the plot.

#include "plot/compiled_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "expr/expression.h"
#include "tests/support/model_setup.h"

using namespace zrt;

namespace {

TEST(CompiledPlot, CountedTextsDecideWhatIsDrawnAndWritten) {
    struct Case {
        const char* name;
        const char* x2;    // graph 2's X
        const char* red2;  // graph 2's red
        Flag autoColor2;
        bool mapped2;  // graph 2 coloured by a map
        Flag shown2;
        bool draws2, writes2;
        int fault2;  // the part a picture names for graph 2, -1 for none
    };
    const Case cases[] = {
        {"all compile, shown", "u", "1", 0, false, 1, true, true, -1},
        {"all compile, hidden", "u", "1", 0, false, 0, false, false, -1},
        {"wrong X, shown", "u+", "1", 0, false, 1, false, false, kPartX},
        {"wrong X, hidden: nothing named", "u+", "1", 0, false, 0, false, false, -1},
        {"wrong red counts", "u", "(", 0, false, 1, false, true, kPartRed},
        {"wrong red, automatic colour", "u", "(", 1, false, 1, true, true, -1},
        {"wrong red, a colour map", "u", "(", 0, true, 1, true, true, -1},
        {"a flag of 2 is on", "u", "(", 2, false, 1, true, true, -1},
    };
    // Graph 2 of the 27 lines and graph 3 after them alike; graph 1 is drawn whatever its flag.
    for (const Case& c : cases) {
        for (const int g : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", graph " + std::to_string(g + 1));
            auto model = std::make_unique<PlotModel>();
            model->graphs.resize(3);
            setSurface(*model, 0, "u", "v", "u*v");
            model->graphs[0].show = 0;
            setSurface(*model, g, c.x2, "v", "0");
            setColours(*model, g, c.red2, "0", "0");
            model->graphs[g].autoColor = c.autoColor2;
            if (c.mapped2) model->graphs[g].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
            model->graphs[g].show = c.shown2;
            const CompiledPlot compiled = compilePlot(*model);
            ASSERT_EQ(compiled.graphs.size(), model->graphs.size());
            EXPECT_TRUE(compiled.draws(0));
            EXPECT_EQ(compiled.fault(0).part, -1);
            EXPECT_EQ(compiled.draws(g), c.draws2);
            EXPECT_EQ(compiled.writes(g), c.writes2);
            EXPECT_EQ(compiled.fault(g).part, c.fault2);
            for (int part = kPartX; part < kGraphTexts; ++part)
                EXPECT_EQ(compiled.graphs[g].counts(part), textCounts(model->graphs[g], part))
                    << part;
        }
    }
}

// An implicit graph counts its F instead of X, Y and Z (kept, and not compiled for it), and its
// F and colours are in x, y and z, where u and v are unknown; t and the named parameters stay.
TEST(CompiledPlot, ImplicitGraphsCountTheirFInXYZ) {
    struct Case {
        const char* name;
        const char* f;
        const char* red;
        bool implicit;
        bool draws, writes;
        int fault;
        std::size_t position;  // of the fault
    };
    const Case cases[] = {
        {"F in x, y and z", "x*x+y*y+z*z-1", "0.5+0.5*z", true, true, true, -1, 0},
        {"F with t and a", "x-t*a", "t", true, true, true, -1, 0},
        {"F in u", "x+u", "1", true, false, false, kPartImplicit, 2},
        {"an empty F", "", "1", true, false, false, kPartImplicit, 0},
        {"a colour in v", "x", "v", true, false, true, kPartRed, 0},
        {"X, Y and Z do not count", "z", "1", true, true, true, -1, 0},
        {"a parametric graph does not count its F", "u+", "1", false, true, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_unique<PlotModel>();
        model->t.defined = true;
        model->named = {{'a', {true, 0, 1, 10, 0.5}}};
        setSurface(*model, 0, c.implicit ? "(" : "u", "v", "u");
        setColours(*model, 0, c.red, "0", "0");
        model->graphs[0].implicit = c.implicit;
        copyText(model->graphs[0].implicitText, kSurfaceTextCapacity, c.f);
        const CompiledPlot compiled = compilePlot(*model);
        EXPECT_EQ(compiled.draws(0), c.draws);
        EXPECT_EQ(compiled.writes(0), c.writes);
        EXPECT_EQ(compiled.fault(0).part, c.fault);
        EXPECT_EQ(compiled.fault(0).where.position, c.position);
        EXPECT_EQ(compiled.graphs[0].implicit, c.implicit);
    }
}

// The fault is the first counted text that fails, with the place and reason the diagnosing
// compiler gives, and graph 1 is named whether or not graph 2 is shown.
TEST(CompiledPlot, TheFaultIsTheFirstCountedTextThatFails) {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "u", "SIN(v)+*u", "qq");
    setColours(*model, 0, "(", "0", "0");
    const CompiledPlot compiled = compilePlot(*model);
    EXPECT_FALSE(compiled.draws(0));
    EXPECT_FALSE(compiled.writes(0));
    const GraphFault fault = compiled.fault(0);
    EXPECT_EQ(fault.part, kPartY);
    ExprProgram program;
    ExprDiagnostic where;
    EXPECT_EQ(compileExpression(program, "SIN(v)+*u", where), where.status);
    EXPECT_EQ(fault.where.status, where.status);
    EXPECT_EQ(fault.where.position, where.position);
    EXPECT_EQ(fault.where.reason, where.reason);
    EXPECT_FALSE(compiled.graphs[0].partCompiles(kPartZ));
    EXPECT_FALSE(compiled.graphs[0].partCompiles(kPartRed));
    EXPECT_TRUE(compiled.graphs[0].partCompiles(kPartX));
}

// t is a variable only of a plot that defines it.
TEST(CompiledPlot, TCompilesWhereThePlotDefinesIt) {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "u", "v", "SIN(u*t)");
    EXPECT_EQ(compilePlot(*model).fault(0).part, kPartZ);
    model->t.defined = true;
    const CompiledPlot compiled = compilePlot(*model);
    EXPECT_TRUE(compiled.draws(0));
    const ExprVars at{0, 0.5, 0, 2};
    EXPECT_DOUBLE_EQ(evaluateExpression(compiled.graphs[0].program(kPartZ), at), std::sin(1.0));
}

// A named parameter is a variable only of a plot that defines that name, in every text.
TEST(CompiledPlot, NamedParametersCompileWhereThePlotDefinesThem) {
    auto model = std::make_unique<PlotModel>();
    setSurface(*model, 0, "a*u", "v", "b");
    model->graphs[0].autoColor = 0;
    copyText(model->graphs[0].redText, kColourTextCapacity, "a/2");
    EXPECT_EQ(compilePlot(*model).fault(0).part, kPartX);
    model->named = {{'a', {true, 0, 1, 10, 0.5}}};
    EXPECT_EQ(compilePlot(*model).fault(0).part, kPartZ);
    model->named.push_back({'b', {true, 0, 1, 10, 0.5}});
    const CompiledPlot compiled = compilePlot(*model);
    EXPECT_TRUE(compiled.draws(0));
    ExprVars at{0, 2, 0};
    at[exprNamedVar('a')] = 3;
    EXPECT_EQ(evaluateExpression(compiled.graphs[0].program(kPartX), at), 6);
    EXPECT_EQ(evaluateExpression(compiled.graphs[0].program(kPartRed), at), 1.5);
}

}  // namespace
