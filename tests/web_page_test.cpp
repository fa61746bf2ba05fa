// The web page's writer: its base64, the data it hands the viewer, golden for a small plot, and
// the page around them.

#include "io/web_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "plot/compiled_plot.h"
#include "tests/support/model_setup.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

TEST(WebPageTest, Base64) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // RFC 4648's vectors, and bytes that take the last digits and a zero.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
        {std::string("\xfb\xef\xbe", 3), "++++"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        writeBase64(out, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(out.str(), c.text) << c.text;
    }
}

// One cell of a flat square over the default box, red with some blue.
PlotModel squarePlot() {
    PlotModel model;
    setSurface(model, 0, "u", "v", "0");
    setColours(model, 0, "1", "0", "0.5");
    setGrid(model, 0, -1, 1, 1, -1, 1, 1);
    return model;
}

std::string pageOf(const PlotModel& model, const WebPageView& view) {
    RecordingPrompts prompts;
    std::ostringstream out;
    EXPECT_EQ(writeWebPage(out, model, compilePlot(model), prompts, view).result,
              MeshResult::Written);
    return out.str();
}

// Corners at (-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0), (-0.5, 0.5, 0) of the fitted cube,
// each with the normal (0, 0, 1), the triangles 0 1 2 and 0 2 3, and the colour ff 00 80.
constexpr const char* kSquareData =
    "{\"width\": 320, \"height\": 200,\n\"eye\": [2, -4, 4], \"scale\": 1, \"fovY\": 30, "
    "\"zNear\": 0.1, \"zFar\": 100,\n\"lighting\": true, \"light\": {\"ambient\": 0.55, "
    "\"diffuse\": 0.45, \"highlight\": 0.3, \"whiteHighlight\": 0.05, \"power\": 16},\n"
    "\"background\": [0, 0, 0, 1], \"ink\": 1,\n\"corners\": 4, \"triangles\": 2,\n\"mesh\": "
    "\"AAAAvwAAAL8AAAAAAAAAPwAAAL8AAAAAAAAAPwAAAD8AAAAAAAAAvwAAAD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAA"
    "AIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAEAAAACAAAAAAAAAAIAAAADAAAA/wCA/wCA/wCA/wCA\"}";

TEST(WebPageTest, SquareData) {
    PlotModel model = squarePlot();
    WebPageView view;
    view.width = 320;
    view.height = 200;
    view.lighting = true;
    const std::string page = pageOf(model, view);
    const std::string start = "<script type=\"application/json\" id=\"zrt-plot\">\n";
    const std::size_t from = page.find(start);
    ASSERT_NE(from, std::string::npos);
    const std::size_t end = page.find("\n</script>", from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(page.substr(from + start.size(), end - from - start.size()), kSquareData);
}

// A wire frame's page: the four sides of the cell and not its diagonal, unlit as the picture.
TEST(WebPageTest, WireFrameHasTheGridLines) {
    PlotModel model = squarePlot();
    model.wireframe = 1;
    WebPageView view;
    view.lighting = true;
    const std::string page = pageOf(model, view);
    EXPECT_NE(page.find("\"lighting\": false"), std::string::npos);
    EXPECT_NE(page.find("\"corners\": 4, \"triangles\": 2,\n\"lines\": 4,\n"), std::string::npos);
    // The lines 0 1, 0 3, 1 2 and 2 3 after the triangles, then the colours.
    EXPECT_NE(page.find("AAAAAAEAAAAAAAAAAwAAAAEAAAACAAAAAgAAAAMAAAD/AID/AID/AID/AIA=\""),
              std::string::npos);
}

// The axes' ticks where they fall in the fitted cube, written as the picture writes them; the
// page puts them on the edges that face the eye.
TEST(WebPageTest, AxesHaveTheTicksOfThePicture) {
    PlotModel model = squarePlot();
    model.box.zMin = 0;
    model.box.zMax = 4;
    WebPageView view;
    view.axes = true;
    const std::string page = pageOf(model, view);
    const std::string ticks = "[[-0.5, \"-1.0\"], [-0.25, \"-0.5\"], [0, \"0.0\"], [0.25, \"0.5\"], "
                              "[0.5, \"1.0\"]]";
    EXPECT_NE(page.find("\"axes\": [" + ticks + ", " + ticks +
                        ", [[-0.5, \"0\"], [-0.25, \"1\"], [0, \"2\"], [0.25, \"3\"], "
                        "[0.5, \"4\"]]],\n"),
              std::string::npos);
    // Without them the page holds none.
    EXPECT_EQ(pageOf(squarePlot(), {}).find("\"axes\""), std::string::npos);
}

// Graph 1 opaque, then a see-through square over it and one wholly see-through: the page tells
// each graph's triangles (and, in a wire frame, its lines) with its opacity, in the mesh's order.
// A page with every graph opaque holds them as one (see SquareData).
TEST(WebPageTest, SeeThroughGraphsAreToldApart) {
    struct Case {
        bool wireframe;
        double third;  // graph 3's opacity
        const char* graphs;
    };
    const Case cases[] = {
        {false, 0, "\"graphs\": [{\"triangles\": 2, \"opacity\": 1}, {\"triangles\": 8, "
                   "\"opacity\": 0.25}, {\"triangles\": 2, \"opacity\": 0}],\n"},
        // One cell has four lines, four cells twelve.
        {true, 1, "\"graphs\": [{\"triangles\": 2, \"lines\": 4, \"opacity\": 1}, "
                  "{\"triangles\": 8, \"lines\": 12, \"opacity\": 0.25}, "
                  "{\"triangles\": 2, \"lines\": 4, \"opacity\": 1}],\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphs);
        PlotModel model = squarePlot();
        model.wireframe = c.wireframe;
        setSurface(model, 1, "u", "v", "0.5");
        setGrid(model, 1, -1, 1, 2, -1, 1, 2);
        model.graphs[1].show = 1;
        model.graphs[1].opacity = 0.25;
        model.graphs.push_back(model.graphs[0]);
        model.graphs[2].opacity = c.third;
        const std::string page = pageOf(model, {});
        EXPECT_NE(page.find(c.graphs), std::string::npos);
    }
}

TEST(WebPageTest, PageAroundTheData) {
    PlotModel model = squarePlot();
    WebPageView view;
    view.title = "a<b & \"c\".zrt";
    view.transparent = true;
    const std::string page = pageOf(model, view);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<title>a&lt;b &amp; &quot;c&quot;.zrt</title>"), std::string::npos);
    // Nothing behind the surfaces: the page's white shows through.
    EXPECT_NE(page.find("background: #ffffff;"), std::string::npos);
    EXPECT_NE(page.find("\"background\": [0, 0, 0, 0]"), std::string::npos);
    EXPECT_NE(page.find("<canvas id=\"zrt-view\" width=\"640\" height=\"480\">"),
              std::string::npos);
    const std::string end = "</script>\n</body>\n</html>\n";
    ASSERT_GE(page.size(), end.size());
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

TEST(WebPageTest, Graph1FailingWritesNothing) {
    PlotModel model = squarePlot();
    setSurface(model, 0, "u", "v", "SIN(");
    RecordingPrompts prompts;
    std::ostringstream out;
    EXPECT_EQ(writeWebPage(out, model, compilePlot(model), prompts, {}).result,
              MeshResult::ExpressionError);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
