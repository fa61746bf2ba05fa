/*
 * Checks the box that fitViewBox puts around the drawn graphs, and the status it gives when there
 * is none to fit. A table pairs surfaces, written as formula texts, with the expected box; the
 * main test builds a model from each row, compiles it and fits it with and without a thread pool
 * and with the second surface at two graph positions. In each run the model's own box must stay as
 * it was. A second test feeds points straight to PointExtent, which gathers the extent.
 */
#include "plot/view_box_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "plot/thread_pool.h"
#include "tests/support/model_setup.h"

using namespace zrt;

namespace {

// The formulas for x, y and z in u and v, with the grid they are computed on. The defaults give 20
// divisions from -1 to 1, so u and v move in steps of 0.1.
struct Surface {
    const char* x;
    const char* y;
    const char* z;
    double uMin = -1, uMax = 1, uDivisions = 20;
    double vMin = -1, vMax = 1, vDivisions = 20;
};

// The torus example: a tube of radius 1 around a circle of radius 2 in the plane z = 0.
const Surface kTorus{
    "(2+COS(v))*COS(u)", "(2+COS(v))*SIN(u)", "SIN(v)", 0, 6.28319, 48, 0, 6.28319, 32};
// A sphere of radius 1 around the origin.
const Surface kSphere{"COS(u)*COS(v)", "SIN(u)*COS(v)", "SIN(v)", 0, 6.28319, 48,
                      -1.5708,         1.5708,          32};
// An ellipsoid of half axes 1, 2 and 1 around (0, 0, 3).
const Surface kEllipsoid{
    "COS(u)*COS(v)", "2*SIN(u)*COS(v)", "3+SIN(v)", 0, 6.28319, 48, -1.5708, 1.5708, 32};
// Six different numbers, so that a swapped, missing or partly written bound shows up in the
// comparison.
const ViewBox kOldBox{-7, 8, -9, 10, -11, 12};

// A row whose status is not Fitted names kOldBox as its box, since a failed fit must hand back the
// model's box.
struct FitCase {
    const char* what;
    Surface graph1;
    std::optional<Surface> graph2;  // shown when set
    ViewBoxScale scale;
    ViewBoxFitStatus status;
    // The round surfaces use rounded multiples of pi, so their outermost grid points miss the true
    // extremes by far less than this tolerance. Their divisions are multiples of four, which puts
    // grid points at the quarter turns where the extremes lie.
    ViewBox box;  // expected to 1e-6 when Fitted
};

// The margin is 5% of the extent: the torus reaches from -3 to 3 in x, so 0.3 is added at each
// end. Equal scale widens about the middle: the ellipsoid's z middle is 3 and the longest range
// 4.4, giving 0.8 to 5.2. A lone point takes twice its largest absolute coordinate, so 3 gives
// length 6 and x = 1 becomes -2 to 4. For LN(u) the smallest u with a finite value is 0.1, so x
// spans 0.9 and its margin is 0.045.
const FitCase kFitCases[] = {
    {"torus: its extent with 5% at both ends of each range",
     kTorus,
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-3.3, 3.3, -3.3, 3.3, -1.1, 1.1}},
    {"torus at equal scale: every range as long as the longest",
     kTorus,
     {},
     ViewBoxScale::Equal,
     ViewBoxFitStatus::Fitted,
     {-3.3, 3.3, -3.3, 3.3, -3.3, 3.3}},
    {"sphere",
     kSphere,
     {},
     ViewBoxScale::Equal,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -1.1, 1.1, -1.1, 1.1}},
    {"ellipsoid off the origin, per axis",
     kEllipsoid,
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -2.2, 2.2, 1.9, 4.1}},
    {"ellipsoid at equal scale keeps each middle",
     kEllipsoid,
     {},
     ViewBoxScale::Equal,
     ViewBoxFitStatus::Fitted,
     {-2.2, 2.2, -2.2, 2.2, 0.8, 5.2}},
    {"plane: the flat range as long as the longest",
     {"u", "v", "5"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -1.1, 1.1, 3.9, 6.1}},
    {"plane far out whose thickness is rounding",
     {"u", "2*v", "1000000+u/10000000000"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -2.2, 2.2, 1000000 - 2.2, 1000000 + 2.2}},
    {"line",
     {"u*3", "0", "0"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-3.3, 3.3, -3.3, 3.3, -3.3, 3.3}},
    {"point: twice its largest coordinate long",
     {"1", "-2", "3"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-2, 4, -5, 1, 0, 6}},
    {"point at the origin",
     {"0", "0", "0"},
     {},
     ViewBoxScale::Equal,
     ViewBoxFitStatus::Fitted,
     {-1, 1, -1, 1, -1, 1}},
    {"points without a finite coordinate are left out",
     {"u", "v", "LN(u)"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {0.1 - 0.045, 1.045, -1.1, 1.1, std::log(0.1) + 0.05 * std::log(0.1), -0.05 * std::log(0.1)}},
    {"graph 2 shown widens the box",
     {"u", "v", "0"},
     Surface{"u+4", "v", "u*v"},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.3, 5.3, -1.1, 1.1, -1.1, 1.1}},
    {"graph 2 that does not compile is left out",
     {"u", "v", "v"},
     Surface{"u+4", "v", "sin(u)"},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -1.1, 1.1, -1.1, 1.1}},
    {"graph 1 without a finite point, graph 2 with",
     {"LN(-1-u*u)", "v", "0"},
     Surface{"u", "v", "v"},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Fitted,
     {-1.1, 1.1, -1.1, 1.1, -1.1, 1.1}},
    {"no finite point",
     {"LN(-1-u*u)", "v", "0"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::NoFinitePoint,
     kOldBox},
    {"graph 1 does not compile",
     {"sin(u)", "v", "0"},
     Surface{"u", "v", "v"},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::Graph1Fails,
     kOldBox},
    {"a range too long for a box",
     {"u*POW(10,308)", "v", "0"},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::TooLarge,
     kOldBox},
    {"a row buffer that cannot be had",
     {"u", "v", "0", 0, 1, 2, 0, 1, 1e30},
     {},
     ViewBoxScale::PerAxis,
     ViewBoxFitStatus::OutOfMemory,
     kOldBox},
};

// The graph at index g must already exist, so the caller resizes model.graphs first.
void setGraph(PlotModel& model, int g, const Surface& s) {
    setSurface(model, g, s.x, s.y, s.z);
    setGrid(model, g, s.uMin, s.uMax, s.uDivisions, s.vMin, s.vMax, s.vDivisions);
    // Automatic colouring, so that a bad colour text of graph 1 cannot be what fails.
    model.graphs[g].autoColor = true;
}

// A tolerance of 0 demands equal bounds, which is how the tests check that a box was left alone.
void expectBox(const ViewBox& actual, const ViewBox& expected, double tolerance) {
    EXPECT_NEAR(actual.xMin, expected.xMin, tolerance);
    EXPECT_NEAR(actual.xMax, expected.xMax, tolerance);
    EXPECT_NEAR(actual.yMin, expected.yMin, tolerance);
    EXPECT_NEAR(actual.yMax, expected.yMax, tolerance);
    EXPECT_NEAR(actual.zMin, expected.zMin, tolerance);
    EXPECT_NEAR(actual.zMax, expected.zMax, tolerance);
}

// Each row runs four times, with two positions for the second surface and with or without the
// pool, and must give the same box each time. That shows that neither the graph's index nor the
// division of work among threads affects the fit.
TEST(ViewBoxFit, BoxesOfTheDrawnGraphs) {
    ThreadPool pool(3);
    // The second surface as graph 2 and, graph 2 hidden, as graph 4 after a graph 3 whose empty
    // texts do not compile.
    for (const FitCase& c : kFitCases) {
        for (const int other : {1, 3}) {
            for (ThreadPool* walkedOn : {static_cast<ThreadPool*>(nullptr), &pool}) {
                // Names the row and the variant in a failure message, as all runs share the same
                // checks.
                SCOPED_TRACE(std::string(c.what) + (walkedOn ? " (on 3 threads)" : "") +
                             ", graph " + std::to_string(other + 1));
                const auto model = std::make_unique<PlotModel>();
                model->box = kOldBox;
                model->graphs.resize(other + 1);
                setGraph(*model, 0, c.graph1);
                if (c.graph2) setGraph(*model, other, *c.graph2);
                // Without a second surface the last graph is hidden, so its empty texts play no
                // part in the expected status.
                model->graphs[other].show = c.graph2.has_value();
                const ViewBoxFit fit = fitViewBox(*model, compilePlot(*model), c.scale, walkedOn);
                EXPECT_EQ(fit.status, c.status);
                // A fitted box is computed and needs the tolerance; an old box is passed through
                // and must come back exactly.
                expectBox(fit.box, c.box, c.status == ViewBoxFitStatus::Fitted ? 1e-6 : 0);
                // fitViewBox only proposes a box: the model keeps its own even after a successful
                // fit.
                expectBox(model->box, kOldBox, 0);
                // There is a message for each failing status in the table and none for Fitted.
                EXPECT_EQ(viewBoxFitMessage(fit.status) == nullptr,
                          c.status == ViewBoxFitStatus::Fitted);
            }
        }
    }
}

// A point counts only if all three coordinates are finite. The first three points each spoil a
// different axis, so a check that overlooks one of them leaves the extent non-empty.
TEST(ViewBoxFit, ExtentTakesOnlyFinitePoints) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    PointExtent extent;
    extent.add(kNaN, 0, 0);
    extent.add(0, kInf, 0);
    extent.add(0, 0, -kInf);
    EXPECT_TRUE(extent.empty);
    extent.add(2, -3, 4);
    // The 100s are finite but belong to a point that must be dropped whole; taking coordinates
    // singly would raise the y and z maxima to 100.
    extent.add(kNaN, 100, 100);
    extent.add(-1, 5, 4);
    ASSERT_FALSE(extent.empty);
    EXPECT_EQ(extent.min[0], -1);
    EXPECT_EQ(extent.max[0], 2);
    EXPECT_EQ(extent.min[1], -3);
    EXPECT_EQ(extent.max[1], 5);
    // Both accepted points have z = 4, so the extent is flat there: least and greatest are equal,
    // yet it is not empty.
    EXPECT_EQ(extent.min[2], 4);
    EXPECT_EQ(extent.max[2], 4);
}

}  // namespace
