// The very first pass of a process with an eye that gives no rotation: there is no earlier
// rotation to keep, so the camera looks down its own z axis unrotated.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/scene.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/scene_frame.h"

using namespace zrt;

namespace {

QImage renderFrom(const HeadlessContext& context, double x, double y, double z,
                  SceneResult& result) {
    PlotModel model;
    copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u*2-1");
    copyText(model.graphs[0].yText, kSurfaceTextCapacity, "v*2-1");
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, "u*v");
    model.camera.eye[0] = x, model.camera.eye[1] = y, model.camera.eye[2] = z;
    context.prepare(model.camera);
    HeadlessTarget target(context);
    RecordingPrompts prompts;
    SceneRenderer renderer;
    result = drawFrame(renderer, model, target, prompts);
    return target.image();
}

TEST(SceneFirstPassTest, EyeOnTheZAxisWithoutEarlierRotationUsesTheIdentity) {
    std::string error;
    auto context = HeadlessContext::create(320, 240, error);
    ASSERT_NE(context, nullptr) << error;
    SceneResult result{};
    const QImage onAxis = renderFrom(*context, 0, 0, 5, result);
    EXPECT_EQ(result, SceneResult::Drawn);
    // A hair off the axis the rotation is the identity but for rounding: x right, y up.
    const QImage offAxis = renderFrom(*context, 0, -1e-9, 5, result);
    EXPECT_EQ(result, SceneResult::Drawn);
    int differences = 0;
    for (int y = 0; y < onAxis.height(); ++y)
        for (int x = 0; x < onAxis.width(); ++x)
            differences += onAxis.pixel(x, y) != offAxis.pixel(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(onAxis.pixel(160, 120), qRgb(255, 0, 0));
}

}  // namespace
