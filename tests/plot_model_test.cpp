#include "plot/plot_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace zrt;

namespace {

std::unique_ptr<PlotModel> freshModel() {
    return std::make_unique<PlotModel>();
}

TEST(PlotModelDefaults, CameraAndFlags) {
    auto model = freshModel();
    EXPECT_EQ(model->zNear, 0.1);
    EXPECT_EQ(model->zFar, 100);
    EXPECT_EQ(model->fovY, 30);
    EXPECT_EQ(model->scale, 1.0);
    EXPECT_EQ(model->eye[0], 2);
    EXPECT_EQ(model->eye[1], -4);
    EXPECT_EQ(model->eye[2], 4);
    EXPECT_EQ(model->playing, 0);
    EXPECT_EQ(model->settingsDialogOpen, 0);
    EXPECT_EQ(model->showGraph2, 0);
    EXPECT_EQ(model->wireframe, 0);
}

TEST(PlotModelDefaults, ViewBox) {
    auto model = freshModel();
    const double box[] = {model->xMin, model->xMax, model->yMin,
                          model->yMax, model->zMin, model->zMax};
    const double expected[] = {-1, 1, -1, 1, -1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << "bound " << i;
}

TEST(PlotModelDefaults, BothGraphs) {
    auto model = freshModel();
    const char* expectedTexts[kGraphParts] = {"", "", "", "1", "0", "0"};
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE("graph " + std::to_string(g + 1));
        for (int part = 0; part < kGraphParts; ++part)
            EXPECT_STREQ(model->text(g, part), expectedTexts[part]) << "part " << part;
        EXPECT_EQ(model->uMin[g], 0);
        EXPECT_EQ(model->uMax[g], 1);
        EXPECT_EQ(model->uDivisions[g], 10);
        EXPECT_EQ(model->vMin[g], 0);
        EXPECT_EQ(model->vMax[g], 1);
        EXPECT_EQ(model->vDivisions[g], 10);
        EXPECT_EQ(model->autoColor[g], 0);
    }
}

TEST(PlotModelParts, TextsAndProgramsAreTheNamedMembers) {
    auto model = freshModel();
    for (int g = 0; g < 2; ++g) {
        char* texts[kGraphParts] = {model->xExpr[g],   model->yExpr[g],     model->zExpr[g],
                                    model->redExpr[g], model->greenExpr[g], model->blueExpr[g]};
        ExprProgram* programs[kGraphParts] = {&model->xProgram[g],     &model->yProgram[g],
                                              &model->zProgram[g],     &model->redProgram[g],
                                              &model->greenProgram[g], &model->blueProgram[g]};
        for (int part = 0; part < kGraphParts; ++part) {
            EXPECT_EQ(model->text(g, part), texts[part]) << "graph " << g << " part " << part;
            EXPECT_EQ(&model->program(g, part), programs[part]);
        }
    }
    EXPECT_EQ(PlotModel::textCapacity(kPartZ), 1000u);
    EXPECT_EQ(PlotModel::textCapacity(kPartRed), 200u);
}

TEST(PlotModelCamera, ResetTouchesOnlyTheCamera) {
    auto model = freshModel();
    model->zNear = 5;
    model->zFar = 6;
    model->fovY = 7;
    model->scale = 8;
    model->eye[0] = model->eye[1] = model->eye[2] = 9;
    model->aspect = 1.5;
    model->xMin = -3;
    model->uDivisions[1] = 42;
    model->showGraph2 = 1;
    model->wireframe = 1;
    model->playing = 1;
    std::strcpy(model->xExpr[0], "u");

    model->resetCamera();

    const auto reference = freshModel();
    EXPECT_EQ(model->zNear, reference->zNear);
    EXPECT_EQ(model->zFar, reference->zFar);
    EXPECT_EQ(model->fovY, reference->fovY);
    EXPECT_EQ(model->scale, reference->scale);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model->eye[i], reference->eye[i]);
    EXPECT_EQ(model->aspect, 1.5);
    EXPECT_EQ(model->xMin, -3);
    EXPECT_EQ(model->uDivisions[1], 42);
    EXPECT_EQ(model->showGraph2, 1);
    EXPECT_EQ(model->wireframe, 1);
    EXPECT_EQ(model->playing, 1);
    EXPECT_STREQ(model->xExpr[0], "u");
}

TEST(PlotModelSlot, LoadPointsAtTheGraphAndCopiesItsNumbers) {
    auto model = freshModel();
    for (int g = 0; g < 2; ++g) {
        const double base = 10.0 * (g + 1);
        model->uMin[g] = base + 1;
        model->uMax[g] = base + 2;
        model->uDivisions[g] = base + 3;
        model->vMin[g] = base + 4;
        model->vMax[g] = base + 5;
        model->vDivisions[g] = base + 6;
        model->autoColor[g] = g + 1;
    }
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE("graph " + std::to_string(g + 1));
        model->loadCurrentGraph(g);
        const CurrentGraph& slot = model->currentGraph;
        const double base = 10.0 * (g + 1);
        EXPECT_EQ(slot.uMin, base + 1);
        EXPECT_EQ(slot.uMax, base + 2);
        EXPECT_EQ(slot.uDivisions, base + 3);
        EXPECT_EQ(slot.vMin, base + 4);
        EXPECT_EQ(slot.vMax, base + 5);
        EXPECT_EQ(slot.vDivisions, base + 6);
        EXPECT_EQ(slot.autoColor, g + 1);
        for (int part = 0; part < kGraphParts; ++part) {
            EXPECT_EQ(slot.text[part], model->text(g, part));
            EXPECT_EQ(slot.program[part], &model->program(g, part));
        }
    }
}

TEST(PlotModelSlot, StoreWritesBackIntoThatGraphOnly) {
    auto model = freshModel();
    model->loadCurrentGraph(1);
    CurrentGraph& slot = model->currentGraph;
    slot.uMin = -2;
    slot.uMax = 3;
    slot.uDivisions = 40;
    slot.vMin = -5;
    slot.vMax = 6;
    slot.vDivisions = 70;
    slot.autoColor = 1;
    std::strcpy(slot.text[kPartRed], "u");

    model->storeCurrentGraph(1);

    EXPECT_EQ(model->uMin[1], -2);
    EXPECT_EQ(model->uMax[1], 3);
    EXPECT_EQ(model->uDivisions[1], 40);
    EXPECT_EQ(model->vMin[1], -5);
    EXPECT_EQ(model->vMax[1], 6);
    EXPECT_EQ(model->vDivisions[1], 70);
    EXPECT_EQ(model->autoColor[1], 1);
    EXPECT_STREQ(model->redExpr[1], "u");
    EXPECT_EQ(model->uDivisions[0], 10);
    EXPECT_EQ(model->autoColor[0], 0);
    EXPECT_STREQ(model->redExpr[0], "1");
}

TEST(PlotModelText, CopyCutsSoThatTheNulFits) {
    struct Case {
        const char* text;
        std::size_t capacity;
        const char* stored;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"", 4, ""},
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        copyText(buffer, c.capacity, c.text);
        EXPECT_STREQ(buffer, c.stored) << c.text << " into " << c.capacity;
        EXPECT_EQ(buffer[c.capacity], 'x') << "wrote past the capacity";
    }
}

}  // namespace
