/*
 * Checks the walk that samples a graph's surface over a grid of u and v and hands the points to a
 * receiver row by row, and the thread pool and size limits behind it. Most tests set a graph's
 * texts and grid in the fixture's model, call walk(), and then read the recorded points, the
 * counts written back to the model and the messages prompted. The tests of threads and parameters
 * fold each walk into a digest instead and compare it with that of a reference walk. Expected
 * values are mostly exact, so they were chosen to be computed without rounding.
 */
#include "plot/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include "expr/expression.h"
#include "plot/cpu_quota.h"
#include "plot/thread_pool.h"
#include "tests/support/model_setup.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Colour {
    double red, green, blue;
};

// Holds the point by value, so later checks compare against what was handed out at the time and
// not against whatever the walk's rows contain by then.
struct Handed {
    int64_t j, k;
    MeshPoint point;
};

// Records the calls of a walk and checks, at every point, that the neighbours a drawing pass
// reads are still the points handed out before.
class RecordingReceiver : public MeshReceiver {
  public:
    // The trace spells the calls in order: a row of two points reads "[(0,0)(0,1)]", so a missing,
    // extra or misplaced call shows up in one string comparison.
    void rowStart() override { trace += "["; }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        trace += "(" + std::to_string(j) + "," + std::to_string(k) + ")";
        // Row 0 has no row before it and point 0 has no point before it, so those reads are
        // skipped. Both checks run before this point is appended, because point() returns a
        // reference into handed that push_back could leave dangling.
        if (j >= 1) checkSame(rows.at(j - 1, k), j - 1, k);
        if (k >= 1) checkSame(rows.at(j, k - 1), j, k - 1);
        handed.push_back({j, k, rows.at(j, k)});
    }
    void rowEnd() override { trace += "]"; }

    // Searches from the start, so recording a walk takes time quadratic in its points. That is
    // fine for the few thousand points of the tests here; larger walks use receivers that keep no
    // points. The reference holds only until handed next grows or the receiver is replaced.
    const MeshPoint& point(int64_t j, int64_t k) const {
        for (const Handed& h : handed) {
            if (h.j == j && h.k == k) return h.point;
        }
        ADD_FAILURE() << "no point (" << j << "," << k << ")";
        // Static, so that the reference returned after a failed search outlives the call and the
        // test can go on to report its other failures.
        static const MeshPoint none{};
        return none;
    }
    // Takes the last point's row as the highest one, which holds because rows are handed out in
    // ascending order. A walk that handed out nothing has no rows.
    int64_t rowCount() const { return handed.empty() ? 0 : handed.back().j + 1; }
    int64_t pointsInRow(int64_t j) const {
        int64_t n = 0;
        for (const Handed& h : handed) n += h.j == j;
        return n;
    }

    std::string trace;
    std::vector<Handed> handed;
    // Counted here and checked once at the end of walk(), so a row buffer reused too early gives
    // one failure per walk and not one per point.
    int mismatches = 0;

  private:
    // Compares all six values of a neighbour as it reads now with the copy taken when it was
    // handed out, so both a position and a colour that changed in between are caught.
    void checkSame(const MeshPoint& seen, int64_t j, int64_t k) {
        const MeshPoint& earlier = point(j, k);
        const double a[6] = {seen.x, seen.y, seen.z, seen.red, seen.green, seen.blue};
        const double b[6] = {earlier.x,   earlier.y,     earlier.z,
                             earlier.red, earlier.green, earlier.blue};
        for (int i = 0; i < 6; ++i) {
            // A NaN differs from itself, so two NaNs must be let through by name; without that,
            // every surface with non-number points would count as changed.
            if (a[i] != b[i] && !(std::isnan(a[i]) && std::isnan(b[i]))) ++mismatches;
        }
    }
};

// Keeps one model, its programs, the prompts and the receiver for the length of a test. walk()
// replaces the programs and the receiver each time, but the prompts pile up over several walks, so
// a test that counts messages after more than one walk clears them first.
class MeshTest : public ::testing::Test {
  protected:
    // The leading :: reaches the free helper of the same name; without it the call would find this
    // member, which takes no model, and would not build.
    void setSurface(int g, const char* x, const char* y, const char* z) {
        ::setSurface(*m_model, g, x, y, z);
    }
    void setColours(int g, const char* red, const char* green, const char* blue) {
        ::setColours(*m_model, g, red, green, blue);
    }
    void setGrid(int g, double uMin, double uMax, double U, double vMin, double vMax, double V) {
        ::setGrid(*m_model, g, uMin, uMax, U, vMin, vMax, V);
    }
    // Does what a drawing pass does for one graph: compile, take the grid, walk, then write the
    // effects back. The model must be fully set before the call, and the returned result says
    // whether the receiver's content is a whole walk or that of a refused one.
    WalkResult walk(int g, ThreadPool* pool = nullptr) {
        // Assigning a fresh receiver drops the trace, points and mismatch count of the walk
        // before. References or points still wanted from that walk must have been copied out by
        // now.
        m_receiver = RecordingReceiver();
        m_compiled = compilePlot(*m_model);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(m_compiled.graphs[g].compiles());
        // As a pass walks: the counts it walked with, and the fall-back after a lack of memory,
        // are kept in the model.
        const MeshGrid grid = drawingGrid(m_model->graphs[g]);
        WalkEffects effects;
        effects.walking(g, grid);
        const WalkResult result = walkGraph(m_model->graphs[g], m_compiled.graphs[g], grid,
                                            m_receiver, MeshColours::Evaluated, pool);
        // Must be set before the effects are applied, as it decides between keeping the walked
        // counts in this graph and letting the graphs fall back to ten divisions with a message.
        effects.outOfMemory = result == WalkResult::OutOfMemory;
        applyWalkEffects(*m_model, effects, m_prompts);
        EXPECT_EQ(m_receiver.mismatches, 0) << "a neighbour changed before it was read";
        return result;
    }

    std::unique_ptr<PlotModel> m_model = std::make_unique<PlotModel>();
    CompiledPlot m_compiled;
    RecordingPrompts m_prompts;
    RecordingReceiver m_receiver;
};

// Two divisions in u give three rows and one division in v gives two points in each: lines are
// always one more than whole divisions. A walk that succeeds prompts nothing.
TEST_F(MeshTest, CallsComeRowByRow) {
    setSurface(0, "u", "v", "0");
    setGrid(0, 0, 1, 2, 0, 1, 1);
    ASSERT_EQ(walk(0), WalkResult::Completed);
    EXPECT_EQ(m_receiver.trace, "[(0,0)(0,1)][(1,0)(1,1)][(2,0)(2,1)]");
    EXPECT_TRUE(m_prompts.messages.empty());
}

TEST_F(MeshTest, GridValuesFollowTheBoundsInTheirOrder) {
    struct Case {
        const char* name;
        double uMin, uMax, U, vMin, vMax, V;
        // The expected u of each row and v of each point in a row. Their lengths are also the
        // expected counts, so "no u divisions" with its single value 0.5 expects one row at uMin,
        // and uMax of 7 plays no part.
        std::vector<double> us, vs;
    };
    const Case cases[] = {
        {"quarters", 0, 1, 4, 0, 1, 2, {0, 0.25, 0.5, 0.75, 1}, {0, 0.5, 1}},
        {"downward", 1, 0, 2, 2, -2, 4, {1, 0.5, 0}, {2, 1, 0, -1, -2}},
        {"no u divisions", 0.5, 7, 0, -1, 1, 2, {0.5}, {-1, 0, 1}},
        {"no v divisions", -1, 1, 2, 0.25, 9, 0, {-1, 0, 1}, {0.25}},
        {"empty ranges", 3, 3, 2, 4, 4, 1, {3, 3, 3}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With X = u and Y = v the positions are the grid values themselves. All of them are
        // binary fractions, so they can be compared exactly. Bounds given downward stay downward:
        // 1 to 0 in two steps is 1, 0.5, 0. Equal bounds still give every line, as 3, 3, 3.
        setSurface(0, "u", "v", "0");
        setGrid(0, c.uMin, c.uMax, c.U, c.vMin, c.vMax, c.V);
        ASSERT_EQ(walk(0), WalkResult::Completed);
        ASSERT_EQ(m_receiver.rowCount(), static_cast<int64_t>(c.us.size()));
        for (std::size_t j = 0; j < c.us.size(); ++j) {
            ASSERT_EQ(m_receiver.pointsInRow(j), static_cast<int64_t>(c.vs.size()));
            for (std::size_t k = 0; k < c.vs.size(); ++k) {
                EXPECT_EQ(m_receiver.point(j, k).x, c.us[j]) << "u of row " << j;
                EXPECT_EQ(m_receiver.point(j, k).y, c.vs[k]) << "v of point " << k;
            }
        }
    }
}

// Takes raw divisions, before any normalising. A value a hair below a whole number counts as that
// number: 2.9995 gives 4 lines, just as 3 would. Anything without a line at zero, such as -0.5 or
// NaN, gives none, and a count beyond int64_t is held at its maximum.
TEST(GridLineCount, CountsTheLinesOfAnyDivisions) {
    const struct {
        double divisions;
        int64_t lines;
    } cases[] = {
        {0, 1},      {4, 5},         {2.9995, 4}, {-0.5, 0},
        {-1e300, 0}, {-INFINITY, 0}, {NAN, 0},    {1e15, 1000000000000001},
        // Beyond what the count holds: as many as it holds, not a value cast out of range.
        {2.83e32, INT64_MAX}, {INFINITY, INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(gridLineCount(c.divisions), c.lines) << c.divisions;
}

// What the walk used is written back to the model: fractions are cut off, and negative, NaN and
// infinite counts become 0. Infinity is thus one single line, while a huge finite count is refused
// for lack of memory, as later tests show.
TEST_F(MeshTest, DivisionsAreNormalisedAndKept) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {7.9, 7}, {2.9, 2},  {10, 10},    {0.99, 0},  {-0.005, 0}, {-0.5, 0},
        {-3, 0},  {-5.7, 0}, {-1e300, 0}, {-kInf, 0}, {kNaN, 0},   {kInf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("divisions " + std::to_string(c.in));
        setSurface(0, "u", "v", "0");
        setGrid(0, 0, 1, c.in, 0, 1, c.in);
        ASSERT_EQ(walk(0), WalkResult::Completed);
        // Both counts get the same input, so one expected value serves for u and v alike.
        for (double kept : {m_model->graphs[0].uDivisions, m_model->graphs[0].vDivisions}) {
            EXPECT_EQ(kept, c.out);
            // Needed beside the equality above, because -0.0 == 0 holds: cutting -0.5 down to a
            // whole number gives -0.0, which that comparison would accept.
            EXPECT_FALSE(std::signbit(kept)) << "a negative zero would be saved as -0";
        }
        // Zero divisions are still one line, so the walk hands out at least one point even for NaN
        // or a negative count.
        EXPECT_EQ(m_receiver.rowCount(), static_cast<int64_t>(c.out) + 1);
        EXPECT_EQ(m_receiver.pointsInRow(0), static_cast<int64_t>(c.out) + 1);
    }
}

// Both graphs start with counts that need normalising, so a walk that wrote back to the wrong
// graph, or to both, would show. Graph 1's X is shifted by 10 and its Z is 1, which tells whose
// programs ran.
TEST_F(MeshTest, WalkTouchesOnlyItsGraph) {
    setSurface(0, "u", "v", "0");
    setSurface(1, "u+10", "v", "1");
    setGrid(0, 0, 1, 7.9, 0, 1, -3);
    setGrid(1, 0, 1, 2.5, 0, 1, 1.5);

    ASSERT_EQ(walk(1), WalkResult::Completed);
    EXPECT_EQ(m_receiver.point(0, 0).x, 10);
    EXPECT_EQ(m_receiver.point(0, 0).z, 1);
    EXPECT_EQ(m_model->graphs[1].uDivisions, 2);
    EXPECT_EQ(m_model->graphs[1].vDivisions, 1);
    // Still the raw 7.9 and, below, the raw -3: graph 0 has not been walked yet, so nothing may
    // have tidied its counts.
    EXPECT_EQ(m_model->graphs[0].uDivisions, 7.9);
    EXPECT_EQ(m_model->graphs[0].vDivisions, -3);

    ASSERT_EQ(walk(0), WalkResult::Completed);
    EXPECT_EQ(m_receiver.point(0, 0).x, 0);
    EXPECT_EQ(m_model->graphs[1].uDivisions, 2);
    EXPECT_EQ(m_model->graphs[1].vDivisions, 1);
}

// Colours end up within 0 to 1. Infinities go to the nearer end, 1/0 to 1 and -1/0 to 0, while the
// NaN of 0/0 becomes 1 and not 0.
TEST_F(MeshTest, ColourProgramsAreClamped) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"0.25", 0.25}, {"1", 1},   {"0", 0},   {"2", 1},
        {"-0.5", 0},    {"0/0", 1}, {"1/0", 1}, {"-1/0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setSurface(0, "u", "v", "0");
        setColours(0, c.text, c.text, c.text);
        setGrid(0, 0, 1, 2, 0, 1, 1);
        ASSERT_EQ(walk(0), WalkResult::Completed);
        // Three rows of two points. Asserted before the loop, which would pass without checking
        // anything if no point had been handed out.
        ASSERT_EQ(m_receiver.handed.size(), 6u);
        for (const Handed& h : m_receiver.handed) {
            EXPECT_EQ(h.point.red, c.expected);
            EXPECT_EQ(h.point.green, c.expected);
            EXPECT_EQ(h.point.blue, c.expected);
        }
    }
}

// Point (1,3) lies at u = 1/2 and v = 3/4, so red and green must differ there; programs that
// swapped these two channels would fail.
TEST_F(MeshTest, ColourProgramsGiveTheirOwnChannel) {
    setSurface(0, "u", "v", "0");
    setColours(0, "u", "v", "0.5");
    setGrid(0, 0, 1, 2, 0, 1, 4);
    ASSERT_EQ(walk(0), WalkResult::Completed);
    const MeshPoint& p = m_receiver.point(1, 3);
    EXPECT_EQ(p.red, 0.5);
    EXPECT_EQ(p.green, 0.75);
    EXPECT_EQ(p.blue, 0.5);
}

// Rows longer than a run of block evaluation, with non-numbers among the values: every point
// has the bits that the one-point evaluator gives at its (u, v), with either kind of colouring.
TEST_F(MeshTest, LongRowsKeepTheBitsOfPointByPointEvaluation) {
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic colours" : "colour programs");
        // The values include non-numbers and a pole: point 375 of each row lies at v = -2 +
        // 4*375/600 = 0.5, where Z divides by zero. Block evaluation has to give the same result
        // there as a single evaluation.
        setSurface(0, "SQR(u-v)", "LN(SIN(v*7))*u", "RND(u*100+v)-1/(v-0.5)");
        setColours(0, "MDF(u*v*3)", "0.5+0.5*COS(v*u)", "RND(v*40)");
        setGrid(0, -1, 1, 3, -2, 2, 600);
        m_model->graphs[0].autoColor = automatic;
        ASSERT_EQ(walk(0), WalkResult::Completed);
        // Three u divisions and 600 v divisions make 4 rows of 601 points.
        ASSERT_EQ(m_receiver.handed.size(), 4u * 601u);
        const CompiledGraph& graph = m_compiled.graphs[0];
        for (const Handed& h : m_receiver.handed) {
            // u and v are worked out again from the point's indices and the bounds set above, so
            // these bounds and counts must be changed together with the setGrid() call.
            const ExprVars at{0, gridValue(-1, 1, 3, h.j), gridValue(-2, 2, 600, h.k)};
            const auto value = [&](int part) {
                return evaluateExpression(graph.program(part), at);
            };
            std::vector<std::pair<double, double>> pairs = {
                {h.point.x, value(kPartX)}, {h.point.y, value(kPartY)}, {h.point.z, value(kPartZ)}};
            // With automatic colouring the colours come from the surface's orientation and not
            // from the programs, so only the positions can be compared.
            if (!automatic) {
                pairs.insert(pairs.end(), {{h.point.red, value(kPartRed)},
                                           {h.point.green, value(kPartGreen)},
                                           {h.point.blue, value(kPartBlue)}});
            }
            for (const auto& [seen, expected] : pairs) {
                // Comparing bits treats equal NaNs as equal and tells -0 from 0, neither of which
                // == would do. ASSERT stops at the first difference, as one wrong run could
                // otherwise report hundreds of points.
                ASSERT_EQ(std::bit_cast<uint64_t>(seen), std::bit_cast<uint64_t>(expected))
                    << "point (" << h.j << "," << h.k << "): " << seen << " against " << expected;
            }
        }
    }
}

// Colour of the unit normal (a, 0, b) or (0, a, b) taken by absolute value.
Colour normalOf(double x, double y, double z) {
    // The argument need not have unit length: (1, 0, 1) has length 1.414 and gives about (0.707,
    // 0, 0.707). It must not be all zero, which would divide by zero.
    const double length = std::sqrt(x * x + y * y + z * z);
    return {std::fabs(x) / length, std::fabs(y) / length, std::fabs(z) / length};
}

// Automatic colours are the absolute values of the unit normal, so a plane facing z is pure blue
// whichever way round it is spanned. Where two directions cannot be found, the point is white.
TEST_F(MeshTest, AutomaticColoursFollowTheOrientation) {
    using Expected = Colour (*)(int64_t j, int64_t k);
    struct Case {
        const char* name;
        const char *x, *y, *z;
        double U, V;
        // A plain function pointer, to which a lambda converts only if it captures nothing, so an
        // expected colour can depend on j and k alone.
        Expected expected;
    };
    const Case cases[] = {
        {"plane facing z", "u", "v", "0", 4, 3,
         [](int64_t, int64_t) {
             return Colour{0, 0, 1};
         }},
        {"plane facing x", "0", "u", "v", 4, 3,
         [](int64_t, int64_t) {
             return Colour{1, 0, 0};
         }},
        {"plane facing y", "v", "0", "u", 2, 2,
         [](int64_t, int64_t) {
             return Colour{0, 1, 0};
         }},
        {"tilted plane", "u", "v", "u", 2, 2, [](int64_t, int64_t) { return normalOf(1, 0, 1); }},
        // Z = u*u over u = 0, 0.5, 1: rows 0 and 1 share the cell between them, so row 0 must
        // have looked at row 1; row 2 sees the steeper cell below it.
        {"curved in u", "u", "v", "u*u", 2, 2,
         [](int64_t j, int64_t) {
             // From u = 0 to 0.5 Z rises by 0.25, so the normal there runs along (-0.25, 0, 0.5);
             // from 0.5 to 1 it rises by 0.75. Rows 0 and 1 both take the first step and row 2 the
             // second.
             return j < 2 ? normalOf(0.25, 0, 0.5) : normalOf(0.75, 0, 0.5);
         }},
        // Z = v*v: point 0 of each row takes its neighbour at the v of point 1.
        {"curved in v", "u", "v", "v*v", 2, 2,
         [](int64_t, int64_t k) {
             // The same steps along v: points 0 and 1 share the rise of 0.25 between them, and
             // point 2 takes the rise of 0.75 from point 1.
             return k < 2 ? normalOf(0, 0.25, 0.5) : normalOf(0, 0.75, 0.5);
         }},
        {"coinciding points", "0", "0", "u", 3, 3,
         [](int64_t, int64_t) {
             // X, Y and Z do not depend on v, so all points of a row coincide and there is no
             // direction along the row to build a normal from.
             return Colour{1, 1, 1};
         }},
        {"non-number positions", "0/0", "v", "u", 2, 2,
         [](int64_t, int64_t) {
             return Colour{1, 1, 1};
         }},
        {"no u divisions", "u", "v", "0", 0, 3,
         [](int64_t, int64_t) {
             // A single row has no neighbouring row, so one of the two directions is missing; the
             // case after this one lacks the other direction.
             return Colour{1, 1, 1};
         }},
        {"no v divisions", "u", "v", "0", 3, 0,
         [](int64_t, int64_t) {
             return Colour{1, 1, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSurface(0, c.x, c.y, c.z);
        // The colour programs are all black, so any colour seen must have come from the
        // orientation, including the white used where there is no normal.
        setColours(0, "0", "0", "0");
        m_model->graphs[0].autoColor = 1;
        setGrid(0, 0, 1, c.U, 0, 1, c.V);
        ASSERT_EQ(walk(0), WalkResult::Completed);
        ASSERT_EQ(m_receiver.rowCount(), static_cast<int64_t>(c.U) + 1);
        for (const Handed& h : m_receiver.handed) {
            const Colour e = c.expected(h.j, h.k);
            // A tolerance, unlike the exact comparisons elsewhere, because normalising takes a
            // square root and a division that may round differently here.
            EXPECT_NEAR(h.point.red, e.red, 1e-12) << "(" << h.j << "," << h.k << ")";
            EXPECT_NEAR(h.point.green, e.green, 1e-12) << "(" << h.j << "," << h.k << ")";
            EXPECT_NEAR(h.point.blue, e.blue, 1e-12) << "(" << h.j << "," << h.k << ")";
        }
    }
}

TEST_F(MeshTest, AutomaticColouringLeavesPositionsAlone) {
    setSurface(0, "u*v", "u+v", "v*v");
    setGrid(0, 0, 1, 3, 0, 2, 4);
    ASSERT_EQ(walk(0), WalkResult::Completed);
    // A copy, since the second walk() replaces the receiver and these points with it.
    const std::vector<Handed> plain = m_receiver.handed;
    ASSERT_EQ(plain.size(), 20u);

    m_model->graphs[0].autoColor = 1;
    ASSERT_EQ(walk(0), WalkResult::Completed);
    ASSERT_EQ(m_receiver.handed.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(m_receiver.handed[i].point.x, plain[i].point.x) << i;
        EXPECT_EQ(m_receiver.handed[i].point.y, plain[i].point.y) << i;
        EXPECT_EQ(m_receiver.handed[i].point.z, plain[i].point.z) << i;
    }
}

// The colour texts count only while the colours come from the programs. The position texts count
// in both modes: an empty X or a wrong Z fails even with automatic colours. Names are told apart
// by case, so "V" is an error where "v" is not.
TEST_F(MeshTest, CompileCountsColoursOnlyWithoutAutomaticColouring) {
    struct Case {
        const char* name;
        const char *x, *y, *z, *red, *green, *blue;
        int32_t autoColor;
        bool compiles;
    };
    const Case cases[] = {
        {"all valid", "u", "v", "0", "1", "0", "0", 0, true},
        {"wrong red", "u", "v", "0", "r", "0", "0", 0, false},
        {"wrong green", "u", "v", "0", "1", "1+", "0", 0, false},
        {"wrong blue", "u", "v", "0", "1", "0", "", 0, false},
        {"wrong red, automatic colours", "u", "v", "0", "r", "", "U", 1, true},
        {"empty X", "", "v", "0", "1", "0", "0", 1, false},
        {"wrong Y", "u", "V", "0", "1", "0", "0", 0, false},
        {"wrong Z", "u", "v", "SIN u", "1", "0", "0", 1, false},
    };
    for (const Case& c : cases) {
        setSurface(0, c.x, c.y, c.z);
        setColours(0, c.red, c.green, c.blue);
        m_model->graphs[0].autoColor = c.autoColor;
        EXPECT_EQ(compileGraph(m_model->graphs[0]).compiles(), c.compiles) << c.name;
    }
}

TEST_F(MeshTest, CompileBuildsAllSixProgramsOfItsGraph) {
    setSurface(0, "u", "v", "u*v");
    setColours(0, "1", "0", "0");
    // A wrong X does not keep the texts after it from compiling, nor the other graph's.
    setSurface(1, "X", "v+1", "v+2");
    setColours(1, "u+3", "u+4", "u+5");
    // Shown explicitly, so that draws(1) below is false because of the faulty X and not because
    // the graph is hidden.
    m_model->graphs[1].show = 1;
    const CompiledPlot compiled = compilePlot(*m_model);
    ASSERT_TRUE(compiled.draws(0));
    EXPECT_FALSE(compiled.draws(1));
    EXPECT_EQ(compiled.fault(1).part, kPartX);
    const ExprVars at{0, 0.5, 0.25};
    // Indexed by part, for u = 0.5 and v = 0.25: Y is v+1 = 1.25 and red is u+3 = 3.5. The first
    // entry only fills the place of X, which has no program to evaluate, and the loop starts after
    // it.
    const double expected[kGraphParts] = {0, 1.25, 2.25, 3.5, 4.5, 5.5};
    for (int part = kPartY; part < kGraphParts; ++part) {
        EXPECT_EQ(evaluateExpression(compiled.graphs[1].program(part), at), expected[part]) << part;
    }
    EXPECT_EQ(evaluateExpression(compiled.graphs[0].program(kPartZ), at), 0.125);
}

// Whether the system hands out any amount of address space, so that only a size above the
// address space fails.
bool overcommitsAlways() {
    std::FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r");
    // Where the setting cannot be read, overcommitting is taken as off, and the test then includes
    // the size that malloc has to refuse.
    if (f == nullptr) return false;
    // The file holds a single digit, so its first character is enough; 1 is the mode in which
    // Linux grants every request. An empty file gives EOF, which does not match.
    const int mode = std::fgetc(f);
    std::fclose(f);
    return mode == '1';
}

// Only one graph has too many divisions, yet both fall back to ten, and a single message is shown.
// Run alone and on pools, as the refusal must look the same however the rows are evaluated.
TEST_F(MeshTest, OutOfMemoryResetsBothGraphsAndTellsOnce) {
    // 1e12 divisions want 96 TB: within the address space, so malloc itself must refuse it.
    std::vector<double> cases = {1e15, 1e300};
    if (!overcommitsAlways()) cases.push_back(1e12);
    ThreadPool pair(2);
    ThreadPool eight(8);
    for (const auto& [threads, pool] :
         {std::pair<int, ThreadPool*>{1, nullptr}, {2, &pair}, {8, &eight}})
        for (double vDivisions : cases) {
            SCOPED_TRACE("vDivisions " + std::to_string(vDivisions) + ", threads " +
                         std::to_string(threads));
            for (int g = 0; g < 2; ++g) {
                // Both graphs are set again on every turn, because the refusal of the turn before
                // left them at ten divisions.
                setSurface(0, "u", "v", "0");
                setSurface(1, "u", "v", "0");
                setGrid(0, 0, 1, 2.5, 0, 1, 3);
                setGrid(1, 0, 1, 2.5, 0, 1, 3);
                // Only graph g gets the excessive count. The other one starts at 3, so its 10
                // afterwards can only come from the fall-back.
                m_model->graphs[g].vDivisions = vDivisions;
                m_prompts.messages.clear();

                EXPECT_EQ(walk(g, pool), WalkResult::OutOfMemory) << "graph " << g + 1;
                // Empty, so not even rowStart() was called: memory is settled before the receiver
                // sees anything, and it need not undo a half-drawn graph.
                EXPECT_EQ(m_receiver.trace, "");
                EXPECT_EQ(m_model->graphs[0].vDivisions, 10);
                EXPECT_EQ(m_model->graphs[1].vDivisions, 10);
                ASSERT_EQ(m_prompts.messages.size(), 1u);
                EXPECT_EQ(m_prompts.messages[0], "Vの分割数が大きすぎ、メモリが不足しました");
                EXPECT_EQ(m_prompts.captions[0], "ZRT");

                // The next pass draws with the ten divisions that were set.
                ASSERT_EQ(walk(g, pool), WalkResult::Completed);
                // Ten divisions make eleven points in a row.
                EXPECT_EQ(m_receiver.pointsInRow(0), 11);
            }
        }
}

// Ends the walk after its first row and counts the points handed out.
class FirstRowReceiver : public MeshReceiver {
  public:
    void rowStart() override {}
    void pointFinished(int64_t, int64_t, const MeshRows&) override { ++points; }
    void rowEnd() override {}
    // Even though this is false from the start, the first row is handed out in full, and a walk
    // ended this way still counts as completed. This lets a grid of a million rows be accepted
    // without being walked to its end.
    bool wantsMoreRows() const override { return false; }
    int points = 0;
};

// The refused count falls back to 10 and the other keeps its value: U of 2^31 with V of 3 leaves
// 10 and 3, with the message for U. If each count is below the limit but their grid is too large,
// both fall back, with the message for both.
TEST_F(MeshTest, CountsFromTwoToTheThirtyFirstAreRefusedAndTheRefusedCountFallsBack) {
    constexpr double kLimit = 2147483648.0;
    struct Case {
        const char* name;
        double U, V;
        WalkResult result;
        double uAfter, vAfter;  // of both graphs, for a refusal; of the walked graph otherwise
        const char* message;    // of a refusal, which names the count refused
    };
    const Case cases[] = {
        {"u at 2^31", kLimit, 3, WalkResult::OutOfMemory, 10, 3, kMeshUOutOfMemoryMessage},
        {"u far beyond", 1e300, 3, WalkResult::OutOfMemory, 10, 3, kMeshUOutOfMemoryMessage},
        {"u and v at 2^31", kLimit, kLimit, WalkResult::OutOfMemory, 10, 10,
         kMeshUvOutOfMemoryMessage},
        {"v at 2^31", 4, kLimit, WalkResult::OutOfMemory, 4, 10, kMeshOutOfMemoryMessage},
        // Counts below the limit whose grid holds more points than any machine's memory would
        // (the budget is a sixty-fourth of it) are refused in both counts, before any row.
        {"u just below 2^31", kLimit - 1, 3, WalkResult::OutOfMemory, 10, 10,
         kMeshUvOutOfMemoryMessage},
        {"u and v 10^9", 1e9, 1e9, WalkResult::OutOfMemory, 10, 10, kMeshUvOutOfMemoryMessage},
        {"a long thin grid within any budget", 1e6, 3, WalkResult::Completed, 1e6, 3, nullptr},
        {"u hugely negative, no divisions", -1e300, 3, WalkResult::Completed, 0, 3, nullptr},
    };
    ThreadPool pair(2);
    for (ThreadPool* pool : {static_cast<ThreadPool*>(nullptr), &pair}) {
        for (const Case& c : cases) {
            for (int g = 0; g < 2; ++g) {
                SCOPED_TRACE(std::string(c.name) + ", graph " + std::to_string(g + 1) +
                             (pool ? ", two threads" : ", one thread"));
                setSurface(g, "u", "v", "0");
                // Sets both graphs to 4 and 3 first, so whatever the other graph holds afterwards
                // tells whether it was changed. Graph g then gets the case's counts.
                setGrid(0, 0, 1, 4, 0, 1, 3);
                setGrid(1, 0, 1, 4, 0, 1, 3);
                m_model->graphs[g].uDivisions = c.U;
                m_model->graphs[g].vDivisions = c.V;
                m_prompts.messages.clear();
                const CompiledGraph programs = compileGraph(m_model->graphs[g]);
                ASSERT_TRUE(programs.compiles());

                // The steps of walk() are written out here because the receiver differs: the
                // recording one would keep, and search through, the points of a million rows.
                const MeshGrid grid = drawingGrid(m_model->graphs[g]);
                WalkEffects effects;
                effects.walking(g, grid);
                FirstRowReceiver receiver;
                const WalkResult result = walkGraph(m_model->graphs[g], programs, grid, receiver,
                                                    MeshColours::Evaluated, pool);
                effects.outOfMemory = result == WalkResult::OutOfMemory;
                applyWalkEffects(*m_model, effects, m_prompts);

                EXPECT_EQ(result, c.result);
                const bool refused = c.result == WalkResult::OutOfMemory;
                // An accepted walk ends after its first row, and each accepted case has three v
                // divisions, hence four points. A refused one hands out none.
                EXPECT_EQ(receiver.points, refused ? 0 : 4);
                EXPECT_EQ(m_prompts.messages, refused ? std::vector<std::string>{c.message}
                                                      : std::vector<std::string>{});
                for (int other = 0; other < 2; ++other) {
                    // A refusal changes both graphs; a completed walk writes back only its own
                    // counts, and the other graph keeps 4 and 3.
                    const bool changed = refused || other == g;
                    EXPECT_EQ(m_model->graphs[other].uDivisions, changed ? c.uAfter : 4);
                    EXPECT_EQ(m_model->graphs[other].vDivisions, changed ? c.vAfter : 3);
                }
            }
        }
    }
}

// The graphs a pass draws share the budget: a grid that fits alone is refused after those drawn
// before it, as one grid beyond it is, in both counts of every graph; a graph not drawn takes
// none of it.
TEST_F(MeshTest, TheGraphsDrawnShareTheBudget) {
    // Four graphs of four tenths of the budget each, graph 2 hidden.
    const double lines = std::ceil(0.4 * gridPointBudget() / 1000);
    // Each grid takes four tenths of the budget. Two of them come to 0.8 and fit, while a third
    // brings the sum to 1.2. Since graph 2 never counts, graph 4 is beyond the budget exactly when
    // graph 3 is drawn.
    m_model->graphs.resize(4);
    for (int g = 0; g < 4; ++g) {
        setSurface(g, "u", "v", "0");
        // Divisions are one less than lines, so this is lines rows of 1000 points, matching the
        // product used below.
        setGrid(g, 0, 1, lines - 1, 0, 1, 999);
    }
    // Graph 2 still compiles but is hidden, so it must add nothing to the points before graphs 3
    // and 4.
    m_model->graphs[1].show = 0;
    const double points = lines * 1000;
    struct Case {
        const char* name;
        const char* x3;
        double before4;  // the points drawn before graph 4
    } cases[] = {
        {"graph 3 drawn", "u", 2 * points},
        {"graph 3 not drawn", "u+", points},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "u+" does not compile, which leaves graph 3 undrawn without hiding it; a graph with a
        // fault takes no share either.
        std::strcpy(m_model->graphs[2].xText, c.x3);
        const CompiledPlot compiled = compilePlot(*m_model);
        EXPECT_EQ(drawingGrid(*m_model, compiled, 0).pointsBefore, 0);
        // Index 2 has two graphs before it but the points of just one, because the hidden graph at
        // index 1 is left out.
        EXPECT_EQ(drawingGrid(*m_model, compiled, 2).pointsBefore, points);
        const MeshGrid fourth = drawingGrid(*m_model, compiled, 3);
        EXPECT_EQ(fourth.pointsBefore, c.before4);
        // Taken alone, without the graphs before it, the same grid fits; it is the sum that goes
        // beyond the budget.
        EXPECT_FALSE(beyondBudget(drawingGrid(m_model->graphs[3])));
        EXPECT_EQ(beyondBudget(fourth), c.before4 > points);
    }
    // Refused, the walk visits nothing, and every graph falls back as after one grid too large.
    std::strcpy(m_model->graphs[2].xText, "u");
    // Compiled again, since the programs hold the texts as they were and graph 3 has just been
    // made valid once more.
    const CompiledPlot compiled = compilePlot(*m_model);
    const MeshGrid fourth = drawingGrid(*m_model, compiled, 3);
    FirstRowReceiver receiver;
    ASSERT_EQ(walkGraph(m_model->graphs[3], compiled.graphs[3], fourth, receiver),
              WalkResult::OutOfMemory);
    EXPECT_EQ(receiver.points, 0);
    WalkEffects effects;
    // Lists the graphs a pass would have walked, leaving out the hidden one at index 1. The loop
    // below expects that graph to fall back as well.
    for (int g : {0, 2, 3}) effects.walking(g, drawingGrid(*m_model, compiled, g));
    effects.outOfMemory = true;
    applyWalkEffects(*m_model, effects, m_prompts);
    EXPECT_EQ(m_prompts.messages, std::vector<std::string>{kMeshUvOutOfMemoryMessage});
    for (const Graph& graph : m_model->graphs) {
        EXPECT_EQ(graph.uDivisions, 10);
        EXPECT_EQ(graph.vDivisions, 10);
    }
}

// Folds every call of a walk, bit for bit, into one digest: the rows' starts and ends, each point
// with the neighbours a receiver reads before it across rows and along the row, and the colours
// when the walk sets them. Can end the walk after a number of rows, as a failed sink does.
class DigestReceiver : public MeshReceiver {
  public:
    // rowsWanted counts down once per row and the walk ends when it reaches 0. Starting from -1 it
    // moves away from 0, so all rows are taken.
    DigestReceiver(bool colours, int64_t rowsWanted) : m_colours(colours), m_rowsLeft(rowsWanted) {}

    // The words 1, 2 and 3 mark a row's start, a point and a row's end, so a call that came at the
    // wrong moment changes the digest even if every point is right.
    void rowStart() override { add(1); }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        add(2);
        add(static_cast<uint64_t>(j));
        add(static_cast<uint64_t>(k));
        // The neighbours are read at this moment and not remembered, so a row overwritten too
        // early by another thread's work gives a different digest.
        addPoint(rows.at(j, k));
        if (j >= 1) addPoint(rows.at(j - 1, k));
        if (k >= 1) addPoint(rows.at(j, k - 1));
        // Kept beside the digest because a differing digest says nothing about the cause, while a
        // differing count shows at once that points were lost or repeated.
        ++points;
    }
    void rowEnd() override {
        add(3);
        --m_rowsLeft;
    }
    bool wantsMoreRows() const override { return m_rowsLeft != 0; }

    uint64_t digest = 14695981039346656037u;
    int64_t points = 0;

  private:
    void add(uint64_t word) {
        // Takes the word byte by byte, lowest first. Each xor is followed by a multiplication, so
        // the result depends on the order of the words and not just on which ones occur. The
        // product wraps, which is well defined for unsigned values.
        for (int byte = 0; byte < 8; ++byte) {
            digest ^= (word >> (8 * byte)) & 0xff;
            digest *= 1099511628211u;
        }
    }
    void addPoint(const MeshPoint& p) {
        // The bits and not the values, so NaNs can be compared and a zero of the other sign counts
        // as a difference.
        for (double value : {p.x, p.y, p.z}) add(std::bit_cast<uint64_t>(value));
        // A walk that leaves the colours alone makes no promise about these fields; folding them
        // in could make equal walks differ.
        if (!m_colours) return;
        for (double value : {p.red, p.green, p.blue}) add(std::bit_cast<uint64_t>(value));
    }

    bool m_colours;
    int64_t m_rowsLeft;
};

// However many threads evaluate it, a walk hands out the same points in the same calls as the
// calling thread alone does: over many bands of rows, rows of many runs, rows too long to share,
// with either kind of colouring and without colours.
TEST_F(MeshTest, ThreadsLeaveEveryPointAndCallAsTheyWere) {
    struct Case {
        const char* name;
        const char *x, *y, *z, *red, *green, *blue;
        bool automatic;
        // Handed to the walk as it stands, without drawingGrid(), so a count of 0.5 arrives
        // unnormalised. It still makes one row, hence 301 points for 300 v divisions.
        MeshGrid grid;
        MeshColours colours;
        int64_t rowsWanted;  // -1: all
        // Written out as rows times points per row, one more than the divisions each, as in 1201 *
        // 41 for 1200 by 40. When the receiver stops early, only the rows it wanted count.
        int64_t points;
    };
    // A ring of radius 2 with a tube of radius 1. Its normal turns from point to point, so
    // automatic colours built from a wrong neighbour would come out different.
    const char* torus[3] = {"(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)"};
    const Case cases[] = {
        {"colour programs, many bands",
         "u*2-1",
         "v*2-1",
         "SIN(u*6.28)*COS(v*6.28)*0.5",
         "0.5+0.5*SIN(u*3)",
         "v*3-1",
         "RND(u*v*50)",
         false,
         {0, 1, 1200, 0, 1, 40},
         MeshColours::Evaluated,
         -1,
         1201 * 41},
        {"automatic colours, many bands",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 700, 0, 6.3, 60},
         MeshColours::Evaluated,
         -1,
         701 * 61},
        {"automatic colours, coinciding points",
         "0",
         "0",
         "u",
         "",
         "",
         "",
         true,
         {0, 1, 900, 0, 1, 20},
         MeshColours::Evaluated,
         -1,
         901 * 21},
        {"automatic colours, non-numbers",
         "SQR(u-v)",
         "LN(v)",
         "u/(v-0.5)",
         "",
         "",
         "",
         true,
         {-1, 1, 800, 0, 1, 30},
         MeshColours::Evaluated,
         -1,
         801 * 31},
        {"automatic colours, no u divisions",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 0, 0, 6.3, 600},
         MeshColours::Evaluated,
         -1,
         601},
        {"automatic colours, no v divisions",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 9000, 0, 6.3, 0},
         MeshColours::Evaluated,
         -1,
         9001},
        {"no divisions",
         "u",
         "v",
         "u*v",
         "u",
         "v",
         "1",
         false,
         {0, 1, 0, 0, 1, 0},
         MeshColours::Evaluated,
         -1,
         1},
        {"automatic colours, a row division below one",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 0.5, 0, 6.3, 300},
         MeshColours::Evaluated,
         -1,
         301},
        {"long rows, colour programs",
         "u",
         "v",
         "SIN(u*v)",
         "u",
         "v",
         "u*v",
         false,
         {0, 1, 7, 0, 1, 3000},
         MeshColours::Evaluated,
         -1,
         8 * 3001},
        {"long rows, automatic colours",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 9, 0, 6.3, 20000},
         MeshColours::Evaluated,
         -1,
         10 * 20001},
        {"rows too long to share",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 1, 0, 6.3, 300000},
         MeshColours::Evaluated,
         -1,
         2 * 300001},
        {"positions alone",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         false,
         {0, 6.3, 1000, 0, 6.3, 30},
         MeshColours::Left,
         -1,
         1001 * 31},
        {"receiver stops after 8 rows",
         torus[0],
         torus[1],
         torus[2],
         "",
         "",
         "",
         true,
         {0, 6.3, 2000, 0, 6.3, 20},
         MeshColours::Evaluated,
         8,
         8 * 21},
    };
    // Made once and used for all cases, which also shows that a pool carries nothing over from one
    // walk to the next. The pool of one thread covers the shared path without any sharing.
    std::vector<std::unique_ptr<ThreadPool>> pools;
    for (int threads : {1, 2, 3, 8}) pools.push_back(std::make_unique<ThreadPool>(threads));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSurface(0, c.x, c.y, c.z);
        setColours(0, c.red, c.green, c.blue);
        m_model->graphs[0].autoColor = c.automatic;
        const bool colours = c.colours == MeshColours::Evaluated;
        const CompiledGraph programs = compileGraph(m_model->graphs[0]);
        // The case without colours has empty colour texts and no automatic colouring, so
        // compiles() would be false for it; a walk for positions needs only X, Y and Z.
        ASSERT_TRUE(colours ? programs.compiles() : programs.surfaceCompiles());
        DigestReceiver alone(colours, c.rowsWanted);
        ASSERT_EQ(walkGraph(m_model->graphs[0], programs, c.grid, alone, c.colours),
                  WalkResult::Completed);
        // Checks the reference itself against the count worked out by hand. Otherwise two walks
        // that both ended too early would agree with each other and pass.
        ASSERT_EQ(alone.points, c.points);
        for (const auto& pool : pools) {
            // The pool's own count and not the number asked for, since a pool may be held to fewer
            // threads on a small machine.
            SCOPED_TRACE("threads " + std::to_string(pool->threadCount()));
            DigestReceiver shared(colours, c.rowsWanted);
            ASSERT_EQ(
                walkGraph(m_model->graphs[0], programs, c.grid, shared, c.colours, pool.get()),
                WalkResult::Completed);
            EXPECT_EQ(shared.points, alone.points);
            EXPECT_EQ(shared.digest, alone.digest);
        }
    }
}

// A graph in t and named parameters walks as the same graph with their values written in their
// places, on every path of the walk: alone, on a pool, with colours by the programs and by the
// orientation.
TEST_F(MeshTest, ParametersWalkAsTheirValuesWrittenIn) {
    // Between them the six texts use t, a and b in positions and in colours, and green uses two of
    // them at once, so a value missing from any one program shows.
    const char* const texts[kGraphParts] = {"u+t*v", "v*t-a", "SIN(u*t)+v*b", "t", "u*t*a", "0.5-t"};
    struct Values {
        double t, a, b;
    };
    // Replaces single characters, which works because the functions in these texts are in
    // capitals: a lower-case t, a or b is always a variable. The brackets keep a negative value
    // valid: for t = -2.5, "u+t*v" becomes "u+(-2.500000)*v".
    const auto replaced = [](const char* text, const Values& values) {
        std::string out;
        for (const char* p = text; *p != '\0'; ++p) {
            const double* value = *p == 't'   ? &values.t
                                  : *p == 'a' ? &values.a
                                  : *p == 'b' ? &values.b
                                              : nullptr;
            out += value ? "(" + std::to_string(*value) + ")" : std::string(1, *p);
        }
        return out;
    };
    ThreadPool pool(3);
    // Values that std::to_string writes exactly.
    for (const Values& values : {Values{0.7, 2, -0.25}, Values{-2.5, 0.5, 3}}) {
        for (const bool automatic : {false, true}) {
            SCOPED_TRACE(std::to_string(values.t) + (automatic ? ", automatic colours" : ""));
            // A second model for the texts with the values written in. Both models get the same
            // grid and colouring below, so the texts are the only difference between the two
            // walks.
            auto written = std::make_unique<PlotModel>();
            for (PlotModel* model : {m_model.get(), written.get()}) {
                ::setGrid(*model, 0, -1, 1, 300, 0, 2, 40);
                model->graphs[0].autoColor = automatic;
            }
            for (int part = 0; part < kGraphParts; ++part) {
                copyText(m_model->graphs[0].text(part), Graph::textCapacity(part), texts[part]);
                copyText(written->graphs[0].text(part), Graph::textCapacity(part),
                         replaced(texts[part], values).c_str());
            }
            // From the second turn on the model already holds a value for t, and compiling must
            // still fail here: the variables come from the argument that this call leaves out, not
            // from the graph.
            EXPECT_FALSE(compileGraph(m_model->graphs[0]).compiles())
                << "t is not known without its definition";
            m_model->t = {true, -3, 3, 10, values.t};
            // The two values differ and are listed with b first, so taking one for the other would
            // change the digest.
            m_model->named = {{'b', {true, 0, 1, 10, values.b}}, {'a', {true, 0, 1, 10, values.a}}};
            const CompiledGraph inT = compileGraph(m_model->graphs[0], plotVariables(*m_model));
            const CompiledGraph valued = compileGraph(written->graphs[0]);
            ASSERT_TRUE(inT.compiles());
            ASSERT_TRUE(valued.compiles());
            for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
                DigestReceiver withT(true, -1), withValue(true, -1);
                ASSERT_EQ(walkGraph(m_model->graphs[0], inT,
                                    drawingGrid(m_model->graphs[0], *m_model), withT,
                                    MeshColours::Evaluated, p),
                          WalkResult::Completed);
                ASSERT_EQ(walkGraph(written->graphs[0], valued, drawingGrid(written->graphs[0]),
                                    withValue, MeshColours::Evaluated, p),
                          WalkResult::Completed);
                EXPECT_EQ(withT.digest, withValue.digest) << (p ? "on a pool" : "alone");
            }
        }
    }
}

// A colour map colours every point by its quantity along the map's range: its own, the grid's
// for u and v, t's for t, or the finite points' extent for x, y and z; on every path of the walk,
// the colour programs neither evaluated nor needed to compile.
TEST_F(MeshTest, ColourMapColoursByItsQuantity) {
    // The last case leaves half its points without a usable Z: for u from -1 to 1, SQR(u) gives
    // numbers only from u = 0 on, so the extent is 0 to 1 and the other points turn white.
    struct Case {
        const char* name;
        const char* z;
        ColourMap map;
        double from, to;  // the range the map must span
    } cases[] = {
        {"z over its extent", "u*v", {ColourMapName::Viridis, ColourQuantity::Z}, -3, 3},
        {"x over its extent", "u*v", {ColourMapName::Plasma, ColourQuantity::X}, -2, 2},
        {"y over its extent", "u*v", {ColourMapName::Grey, ColourQuantity::Y}, 0, 3},
        {"u over the grid", "u*v", {ColourMapName::Turbo, ColourQuantity::U}, -1, 1},
        {"v over the grid", "u*v", {ColourMapName::Magma, ColourQuantity::V}, 0, 3},
        {"t over t's range", "u*v", {ColourMapName::Cividis, ColourQuantity::T}, 0, 2},
        {"a range of its own", "u*v", {ColourMapName::Coolwarm, ColourQuantity::Z, true, 0, 4}, 0,
         4},
        {"a range reversed", "u*v", {ColourMapName::Inferno, ColourQuantity::U, true, 1, -3}, 1,
         -3},
        {"only finite points count", "SQR(u)", {ColourMapName::Viridis, ColourQuantity::Z}, 0, 1},
    };
    // t has one value for the whole walk, so a map over t gives every point the same colour, at
    // (0.5 - 0) / (2 - 0) = 0.25 of the map.
    const PlotParameter t{true, 0, 2, 10, 0.5};
    m_model->t = t;
    ThreadPool pool(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // X is 2*u so that its extent, -2 to 2, differs from the grid's range in u, -1 to 1;
        // taking one for the other would give wrong colours.
        setSurface(0, "2*u", "v", c.z);
        // None of these three texts compiles. The check of compiles() below therefore shows that a
        // colour map does away with the need for them.
        setColours(0, "r", "(", "");
        setGrid(0, -1, 1, 8, 0, 3, 6);
        m_model->graphs[0].colourMap = c.map;
        const CompiledGraph programs = compileGraph(m_model->graphs[0]);
        ASSERT_TRUE(programs.compiles());
        const MeshGrid grid = drawingGrid(m_model->graphs[0], *m_model);
        for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
            RecordingReceiver receiver;
            ASSERT_EQ(
                walkGraph(m_model->graphs[0], programs, grid, receiver, MeshColours::Evaluated, p),
                WalkResult::Completed);
            ASSERT_EQ(receiver.handed.size(), 9u * 7u);
            for (const Handed& h : receiver.handed) {
                const MeshPoint& point = h.point;
                // Indexed by the map's quantity below, so the order here must follow the
                // enumerators of ColourQuantity; a new one needs its entry at the same place.
                const double quantities[] = {point.x, point.y, point.z,
                                             gridValue(-1, 1, 8, h.j), gridValue(0, 3, 6, h.k),
                                             t.value};
                const double q = quantities[static_cast<int>(c.map.quantity)];
                // The fraction is not clamped here: with a range of 0 to 4, a Z of -3 asks for
                // -0.75 and leaves that to colourMapAt(). A reversed range needs nothing special,
                // as u = -1 from 1 to -3 gives -2 / -4 = 0.5.
                const Rgb want = std::isnan(q) ? Rgb{1, 1, 1}
                                               : colourMapAt(c.map.name, (q - c.from) / (c.to - c.from));
                EXPECT_EQ(point.red, want.red) << h.j << "," << h.k;
                EXPECT_EQ(point.green, want.green) << h.j << "," << h.k;
                EXPECT_EQ(point.blue, want.blue) << h.j << "," << h.k;
            }
        }
    }
}

// A map over x, y or z spans its extent over the graph when the graph has no finite point at
// all or a range of no length: every point at the low end, none beyond the map.
TEST_F(MeshTest, ColourMapOverAFlatOrEmptyExtent) {
    // The first text is flat, with an extent of no length. The second takes the logarithm of
    // -1-u*u, which is below zero for every u, so no point is finite.
    for (const char* z : {"0.25", "LOG(0-1-u*u)"}) {
        SCOPED_TRACE(z);
        setSurface(0, "u", "v", z);
        setGrid(0, -1, 1, 4, 0, 1, 4);
        m_model->graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
        walk(0);
        // The first point can speak for all, since each of the two surfaces is either finite
        // everywhere or nowhere.
        const bool finite = std::isfinite(m_receiver.handed.front().point.z);
        // On the flat surface the fraction would be 0/0, so the low end of the map is what the
        // walk must choose; without a finite value the points are white.
        const Rgb want = finite ? colourMapAt(ColourMapName::Viridis, 0) : Rgb{1, 1, 1};
        for (const Handed& h : m_receiver.handed) {
            EXPECT_EQ(h.point.red, want.red);
            EXPECT_EQ(h.point.green, want.green);
            EXPECT_EQ(h.point.blue, want.blue);
        }
    }
}

// The pool lends oneTBB's algorithms every thread it was made with and no more: each piece waits
// until as many threads as the pool has are busy at once, which a pool that lent fewer would
// never see (the wait gives up after half a minute, so that such a pool fails rather than hangs).
TEST(ThreadPool, RunsOnAllItsThreadsAndNoMore) {
    // Static and only ever touched atomically: ThreadSanitizer does not see oneTBB hand the
    // tasks over, so counts made on this thread's stack would look raced.
    static constinit std::atomic<int> busy{0};
    // The most pieces seen running at the same time, which shows both a pool that lends too few
    // threads and one that lends too many.
    static constinit std::atomic<int> mostBusy{0};
    static constinit std::atomic<int> wanted{0};
    // Shared by all pieces, so that once one has waited too long the rest stop waiting too;
    // otherwise each of the many pieces could take its own half minute.
    static constinit std::atomic<bool> gaveUp{false};
    for (int size : {1, 2, 3, 8}) {
        ThreadPool pool(size);
        // The atomics are static and keep their values from one pool size to the next, so they are
        // set anew before each run. busy needs no reset, as every piece takes back what it added.
        mostBusy.store(0);
        // The pool's real count and not size: on a machine with fewer CPUs, waiting for all the
        // threads asked for would run into the time limit.
        wanted.store(pool.threadCount());
        gaveUp.store(false);
        auto work = [] {
            tbb::parallel_for(tbb::blocked_range<int>(0, 400), [](tbb::blocked_range<int>) {
                const int now = busy.fetch_add(1) + 1;
                int seen = mostBusy.load();
                // Raises the maximum without a lock. When the exchange fails, seen is loaded with
                // the current value, so the loop ends as soon as another thread has stored one at
                // least as high.
                while (now > seen && !mostBusy.compare_exchange_weak(seen, now)) {
                }
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                // Holding the piece here keeps its thread occupied, so the other pieces must be
                // taken up by other threads. Once the full number has been reached, the remaining
                // pieces pass straight through.
                while (mostBusy.load() < wanted.load() && !gaveUp.load()) {
                    if (std::chrono::steady_clock::now() > deadline) gaveUp.store(true);
                    std::this_thread::yield();
                }
                // Comes after the wait, so that a waiting piece still counts as busy; taken back
                // earlier, the count might never reach the number wanted.
                busy.fetch_sub(1);
            });
        };
        pool.run(work);
        EXPECT_EQ(busy.load(), 0);
        EXPECT_EQ(mostBusy.load(), pool.threadCount()) << "a pool of " << size;
    }
}

// However many threads are asked for, a pool takes no more than the process may run at once:
// the CPUs of its affinity mask, or fewer where its CPU quota says so.
TEST(ThreadPool, ThreadCountsAreHeldToWhatTheProcessMayRun) {
    const int most = machineThreadCount();
    EXPECT_GE(most, 1);
    EXPECT_LE(most, kMaxPoolThreads);
    EXPECT_LE(most, static_cast<int>(std::thread::hardware_concurrency()));
    const int quota = processQuotaThreads();
    // Only a positive number is a limit; otherwise there is no quota to compare with.
    if (quota > 0) {
        EXPECT_LE(most, quota);
    }
    struct Case {
        int asked, made;
    };
    // Requests below one still give a pool of one thread, requests up to the machine's count are
    // met, and anything above is cut to that count, even beyond kMaxPoolThreads.
    for (const Case c : {Case{-3, 1}, {0, 1}, {1, 1}, {most, most}, {most + 1, most},
                         {kMaxPoolThreads + 1, most}})
        EXPECT_EQ(ThreadPool(c.asked).threadCount(), c.made) << c.asked;
}

// The size grows by 96 bytes per division from 512 for none: ten divisions give 512 + 960 = 1472.
// A result of 0 means that no buffer can be had. It covers counts that are negative or not finite,
// and also 1e15, whose 9.6e16 bytes would still fit in a size_t.
TEST(RowBufferBytes, Table) {
    struct Case {
        double vDivisions;
        std::size_t bytes;
    };
    const Case cases[] = {
        {0, 512}, {1, 608},  {10, 1472}, {1e9, 96000000512u}, {1e15, 0},
        {-1, 0},  {kNaN, 0}, {kInf, 0},  {1e300, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rowBufferBytes(c.vDivisions), c.bytes) << c.vDivisions;
}

}  // namespace
