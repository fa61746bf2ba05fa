// The video containers by the output's extension, and the turn of an orbit in camera steps.

#include "io/video_format.h"

#include <gtest/gtest.h>

using namespace zrt;

namespace {

// The last rows guard the edges: a name with no dot, and a dot that belongs to a folder, have no
// extension and so give no container.
TEST(VideoFormatTest, ContainersByExtension) {
    struct Case {
        const char* path;
        const char* muxer;  // nullptr: none
    };
    const Case cases[] = {
        {"a.mp4", "mp4"},       {"dir.x/A.MKV", "matroska"},
        {"a.webm", "webm"},     {"a.gif", "gif"},
        {"a.apng", "apng"},     {"a.avi", "avi"},
        {"a.mov", nullptr},     {"mp4", nullptr},
        {"dir.mp4/a", nullptr},
    };
    for (const Case& c : cases) {
        const VideoContainer* container = videoContainerForPath(c.path);
        if (!c.muxer) {
            EXPECT_EQ(container, nullptr) << c.path;
        } else {
            // Has to be an assertion, because the next line dereferences the pointer.
            ASSERT_NE(container, nullptr) << c.path;
            EXPECT_STREQ(container->muxer, c.muxer);
        }
    }
}

// A step is 360 / 120 = 3 degrees and the result is rounded: 1.4 degrees is 0.47 of a step and
// gives 0, 1.6 is 0.53 and gives 1. Left turns stay negative, and 720 degrees is not wrapped.
TEST(VideoFormatTest, OneOrbitIsOneHundredTwentyRightSteps) {
    EXPECT_EQ(VideoRequest{}.turnSteps, 120);
    EXPECT_EQ(VideoRequest{}.frameCount, 120);
    EXPECT_EQ(VideoRequest{}.frameRate, FrameRate(30, 1));
    struct Case {
        double degrees;
        int steps;
    };
    const Case cases[] = {{360, 120}, {180, 60}, {-90, -30}, {3, 1},
                          {1.4, 0},   {1.6, 1},  {720, 240}};
    for (const Case& c : cases) EXPECT_EQ(turnStepsForDegrees(c.degrees), c.steps) << c.degrees;
}

}  // namespace
