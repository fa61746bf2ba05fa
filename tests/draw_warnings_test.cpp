// The settings that draw nothing, each named, and none for a model that draws.

#include "plot/draw_warnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace zrt;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Keeps the order in which drawWarnings gives its warnings, so comparing the result with a list
// checks the count and the order as well as the words.
std::vector<std::string> textsOf(const PlotModel& model) {
    std::vector<std::string> texts;
    for (const DrawWarning& warning : drawWarnings(model)) texts.push_back(warning.text);
    return texts;
}

// Each case changes a default PlotModel and expects the complete list of texts, so a warning too
// many fails as surely as a missing one. The numbers a case leaves alone are the model's defaults
// and show up in the texts: zMin -1 in "-1~nan", yMax 1 in "-inf~1", an eye at x 2 and z 4 in
// "(2,nan,4)". Changing those defaults changes these texts.
TEST(DrawWarnings, EachSettingThatDrawsNothing) {
    struct Case {
        const char* what;
        std::function<void(PlotModel&)> change;
        // Empty for a change that still draws, such as a reversed range, a negative scale or a
        // fault in a hidden graph.
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"a model that draws", [](PlotModel&) {}, {}},
        {"an empty x range",
         [](PlotModel& m) { m.box.xMin = m.box.xMax = 2.5; },
         {"the view box x range 2.5~2.5 has length 0"}},
        {"a z range with a non-number",
         [](PlotModel& m) { m.box.zMax = kNan; },
         {"the view box z range -1~nan is not finite"}},
        {"a y range to infinity",
         [](PlotModel& m) { m.box.yMin = -kInf; },
         {"the view box y range -inf~1 is not finite"}},
        {"a reversed range draws, mirrored", [](PlotModel& m) { m.box.xMin = 3; }, {}},
        {"scale 0", [](PlotModel& m) { m.camera.scale = 0; }, {"the scale is 0"}},
        {"a negative scale draws, turned", [](PlotModel& m) { m.camera.scale = -1; }, {}},
        {"an infinite scale",
         [](PlotModel& m) { m.camera.scale = kInf; },
         {"the scale inf is not finite"}},
        {"the camera at the origin",
         [](PlotModel& m) { m.camera.eye[0] = m.camera.eye[1] = m.camera.eye[2] = 0; },
         {"the camera (0,0,0) is at the origin, where it looks"}},
        {"a camera with a non-number",
         [](PlotModel& m) { m.camera.eye[1] = kNan; },
         {"the camera (2,nan,4) is not finite"}},
        {"u divisions 0.5, walked as 0",
         [](PlotModel& m) { m.graphs[0].uDivisions = 0.5; },
         {"graph 1 u divisions 0.5 is below 1"}},
        {"v divisions -3",
         [](PlotModel& m) { m.graphs[0].vDivisions = -3; },
         {"graph 1 v divisions -3 is below 1"}},
        {"u divisions not a number",
         [](PlotModel& m) { m.graphs[0].uDivisions = kNan; },
         {"graph 1 u divisions nan is not a number"}},
        {"v divisions infinite",
         [](PlotModel& m) { m.graphs[0].vDivisions = kInf; },
         {"graph 1 v divisions inf is not finite"}},
        {"one division draws", [](PlotModel& m) { m.graphs[0].uDivisions = 1; }, {}},
        {"graph 2 hidden is not drawn", [](PlotModel& m) { m.graphs[1].uDivisions = 0; }, {}},
        {"graph 2 shown",
         [](PlotModel& m) {
             // The default model has graph 2 hidden, which is why the case before gets no warning
             // from its 0 divisions. Here the flag has to be set for the count to matter.
             m.graphs[1].show = true;
             m.graphs[1].vDivisions = 0;
         },
         {"graph 2 v divisions 0 is below 1"}},
        {"graphs from the third on, shown or hidden",
         [](PlotModel& m) {
             // Graphs added by resize start out shown, unlike graph 2 of the default model: the
             // third and the fifth are named below without their flag being set, and the fourth
             // must be hidden by hand to stay silent.
             m.graphs.resize(5);
             m.graphs[2].uDivisions = 0.5;
             m.graphs[3].show = 0;
             m.graphs[3].uDivisions = 0;
             m.graphs[4].vDivisions = -1;
         },
         {"graph 3 u divisions 0.5 is below 1", "graph 5 v divisions -1 is below 1"}},
        {"no parameter, nothing of it",
         [](PlotModel& m) { m.t = {false, kNan, kInf, 0, kNan}; },
         {}},
        {"a parameter that steps", [](PlotModel& m) { m.t = {true, -1, 1, 4, 0.5}; }, {}},
        {"a value of t not a number",
         [](PlotModel& m) { m.t = {true, 0, 1, 10, kNan}; },
         {"the parameter t value nan is not finite"}},
        {"a range of t not finite, its value the start",
         [](PlotModel& m) { m.t = {true, kNan, kInf, 10, kNan}; },
         {"the parameter t value nan is not finite", "the parameter t range nan~inf is not finite"}},
        {"a range of t not finite, a value of its own",
         [](PlotModel& m) { m.t = {true, 0, -kInf, 10, 0}; },
         {"the parameter t range 0~-inf is not finite"}},
        {"steps of t 0",
         [](PlotModel& m) { m.t = {true, 0, 1, 0, 0}; },
         {"the parameter t steps 0 are below 1"}},
        {"steps of t not a number",
         [](PlotModel& m) { m.t = {true, 0, 1, kNan, 0}; },
         {"the parameter t steps nan are not a number"}},
        {"several at once, in the order of the file",
         [](PlotModel& m) {
             // The settings are spoiled in the reverse of the order expected below, so the list
             // cannot follow the order of the changes.
             m.graphs[0].uDivisions = 0;
             m.camera.eye[0] = m.camera.eye[1] = m.camera.eye[2] = 0;
             m.camera.scale = 0;
             // Equals the default yMin of -1, which makes the range -1~-1 with length 0.
             m.box.yMax = -1;
         },
         {"the view box y range -1~-1 has length 0", "the scale is 0",
          "the camera (0,0,0) is at the origin, where it looks",
          "graph 1 u divisions 0 is below 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each case, since a change left over from the case before would add its
        // own warning.
        PlotModel model;
        c.change(model);
        EXPECT_EQ(textsOf(model), c.texts);
    }
}

// Checks the fields beside the text. graph counts from 0 where the text counts from 1, so index 1
// is "graph 2". axis is 2 for z of the view box, and 1 for v of the divisions.
TEST(DrawWarnings, KindGraphAndAxisNameTheSetting) {
    PlotModel model;
    model.graphs[1].show = true;
    model.graphs[1].vDivisions = 0;
    // Makes the range empty without naming the default bound, so this test does not depend on its
    // value.
    model.box.zMin = model.box.zMax;
    const std::vector<DrawWarning> warnings = drawWarnings(model);
    // Stops the test on a wrong count, because the lines below index both warnings. The view box
    // comes first although its fault was made last.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].kind, DrawWarningKind::ViewBoxRange);
    EXPECT_EQ(warnings[0].axis, 2);
    EXPECT_EQ(warnings[1].kind, DrawWarningKind::Divisions);
    EXPECT_EQ(warnings[1].graph, 1);
    EXPECT_EQ(warnings[1].axis, 1);
}

}  // namespace
