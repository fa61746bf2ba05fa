/*
 * Checks the starting values of a plot model, the lookup of graph texts by part number, the camera
 * reset, the cutting done by copyText, and equality of graphs and of whole models. The tests share
 * no state: those that need a model build their own through freshModel, so they can run in any
 * order. Defaults are pinned as literal numbers in the first three tests, while the reset test
 * compares against a second, untouched model.
 */
#include "plot/plot_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace zrt;

namespace {

// Each call gives a separate model owned by the caller, so a test may alter one and still hold
// another with the defaults.
std::unique_ptr<PlotModel> freshModel() {
    return std::make_unique<PlotModel>();
}

TEST(PlotModelDefaults, CameraAndFlags) {
    auto model = freshModel();
    EXPECT_EQ(model->camera.zNear, 0.1);
    EXPECT_EQ(model->camera.zFar, 100);
    EXPECT_EQ(model->camera.fovY, 30);
    EXPECT_EQ(model->camera.scale, 1.0);
    EXPECT_EQ(model->camera.eye[0], 2);
    EXPECT_EQ(model->camera.eye[1], -4);
    EXPECT_EQ(model->camera.eye[2], 4);
    // The second graph starts hidden. The "shown" case of the comparison test needs a Graph built
    // on its own to start with show non-zero, so this zero has to come from the model.
    EXPECT_EQ(model->graphs[1].show, 0);
    EXPECT_EQ(model->wireframe, 0);
}

TEST(PlotModelDefaults, ViewBox) {
    auto model = freshModel();
    // Collected in the order of the expected list, so the index in a failure message tells the
    // bound: 0 is xMin, 5 is zMax.
    const double box[] = {model->box.xMin, model->box.xMax, model->box.yMin,
                          model->box.yMax, model->box.zMin, model->box.zMax};
    const double expected[] = {-1, 1, -1, 1, -1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << "bound " << i;
}

TEST(PlotModelDefaults, BothGraphs) {
    auto model = freshModel();
    // Indexed by part: the three surface texts first, then red, green and blue. The surface texts
    // start empty, the colour as the constants 1, 0, 0.
    const char* expectedTexts[kGraphParts] = {"", "", "", "1", "0", "0"};
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE("graph " + std::to_string(g + 1));
        for (int part = 0; part < kGraphParts; ++part)
            EXPECT_STREQ(model->graphs[g].text(part), expectedTexts[part]) << "part " << part;
        EXPECT_EQ(model->graphs[g].uMin, 0);
        EXPECT_EQ(model->graphs[g].uMax, 1);
        EXPECT_EQ(model->graphs[g].uDivisions, 10);
        EXPECT_EQ(model->graphs[g].vMin, 0);
        EXPECT_EQ(model->graphs[g].vMax, 1);
        EXPECT_EQ(model->graphs[g].vDivisions, 10);
        EXPECT_EQ(model->graphs[g].autoColor, 0);
    }
}

TEST(PlotModelParts, TextsAreTheNamedMembers) {
    auto model = freshModel();
    for (int g = 0; g < 2; ++g) {
        char* texts[kGraphParts] = {model->graphs[g].xText,     model->graphs[g].yText,
                                    model->graphs[g].zText,     model->graphs[g].redText,
                                    model->graphs[g].greenText, model->graphs[g].blueText};
        for (int part = 0; part < kGraphParts; ++part) {
            // Compares addresses, not characters. The surface texts all start empty, so a
            // comparison of contents would pass even if text() mixed them up.
            EXPECT_EQ(model->graphs[g].text(part), texts[part])
                << "graph " << g << " part " << part;
        }
    }
    EXPECT_EQ(Graph::textCapacity(kPartZ), 1000u);
    EXPECT_EQ(Graph::textCapacity(kPartRed), 200u);
}

TEST(PlotModelCamera, ResetTouchesOnlyTheCamera) {
    auto model = freshModel();
    // Every value set here differs from its default, so a camera field that reset() forgot would
    // show up below.
    model->camera.zNear = 5;
    model->camera.zFar = 6;
    model->camera.fovY = 7;
    model->camera.scale = 8;
    model->camera.eye[0] = model->camera.eye[1] = model->camera.eye[2] = 9;
    // The aspect ratio belongs to the camera too, but reset() has to keep it, unlike the fields
    // above.
    model->camera.aspect = 1.5;
    model->box.xMin = -3;
    model->graphs[1].uDivisions = 42;
    model->graphs[1].show = 1;
    model->wireframe = 1;
    std::strcpy(model->graphs[0].xText, "u");

    model->camera.reset();

    const auto reference = freshModel();
    EXPECT_EQ(model->camera.zNear, reference->camera.zNear);
    EXPECT_EQ(model->camera.zFar, reference->camera.zFar);
    EXPECT_EQ(model->camera.fovY, reference->camera.fovY);
    EXPECT_EQ(model->camera.scale, reference->camera.scale);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model->camera.eye[i], reference->camera.eye[i]);
    EXPECT_EQ(model->camera.aspect, 1.5);
    EXPECT_EQ(model->box.xMin, -3);
    EXPECT_EQ(model->graphs[1].uDivisions, 42);
    EXPECT_EQ(model->graphs[1].show, 1);
    EXPECT_EQ(model->wireframe, 1);
    EXPECT_STREQ(model->graphs[0].xText, "u");
}

TEST(PlotModelText, CopyCutsSoThatTheNulFitsAndNoCharacterIsSplit) {
    // The capacity counts the NUL. With capacity 4, three bytes are left for "a" and a three-byte
    // character: only two of its bytes would fit, so it is dropped whole and "a" remains. Capacity
    // 5 holds all of it.
    struct Case {
        const char* text;
        std::size_t capacity;
        const char* stored;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"", 4, ""},
        {"abc", 1, ""},
        {"a\xE8\x89\xB2", 3, "a"},
        {"a\xE8\x89\xB2", 4, "a"},
        {"a\xE8\x89\xB2", 5, "a\xE8\x89\xB2"},
        {"\xF0\x9F\x98\x80", 4, ""},
    };
    for (const Case& c : cases) {
        // The largest capacity in the table is 5, so buffer[c.capacity] lies inside the array, and
        // the 'x' there survives only if copyText stays within its limit.
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        copyText(buffer, c.capacity, c.text);
        EXPECT_STREQ(buffer, c.stored) << c.text << " into " << c.capacity;
        EXPECT_EQ(buffer[c.capacity], 'x') << "wrote past the capacity";
    }
}

// Two graphs are the same when every field is: the texts up to their NUL, so that a text cut
// shorter over a longer one equals the same text written afresh.
TEST(PlotModelCompare, GraphsAreAlikeFieldByFieldAndTextByText) {
    struct Case {
        const char* what;
        void (*change)(Graph&);
        bool alike;
    };
    const Case cases[] = {
        {"a shorter text over a longer one",
         [](Graph& g) {
             // Unless the second copy clears the rest, the tail of the longer text stays behind
             // the new NUL, where a comparison of the full capacity would find it.
             copyText(g.xText, kSurfaceTextCapacity, "u*v+1");
             copyText(g.xText, kSurfaceTextCapacity, "u");
         },
         true},
        {"X", [](Graph& g) { copyText(g.xText, kSurfaceTextCapacity, "v"); }, false},
        {"blue", [](Graph& g) { copyText(g.blueText, kColourTextCapacity, "1"); }, false},
        {"u from", [](Graph& g) { g.uMin = -1; }, false},
        {"v divisions", [](Graph& g) { g.vDivisions = 11; }, false},
        {"automatic colour", [](Graph& g) { g.autoColor = 1; }, false},
        {"colour map", [](Graph& g) { g.colourMap.name = ColourMapName::Viridis; }, false},
        {"shown", [](Graph& g) { g.show = 0; }, false},
        {"opacity", [](Graph& g) { g.opacity = 0.5; }, false},
    };
    for (const Case& c : cases) {
        const auto plain = std::make_unique<Graph>();
        copyText(plain->xText, kSurfaceTextCapacity, "u");
        // Copied from plain, so that the case's one change is the only possible difference.
        const auto changed = std::make_unique<Graph>(*plain);
        c.change(*changed);
        EXPECT_EQ(*changed == *plain, c.alike) << c.what;
        const auto model = freshModel();
        const auto other = freshModel();
        // Both models get their second graph replaced, so the models can differ only by the change
        // under test.
        other->graphs[1] = *changed;
        model->graphs[1] = *plain;
        EXPECT_EQ(*model == *other, c.alike) << c.what << " in graph 2 of the model";
    }
}

}  // namespace
