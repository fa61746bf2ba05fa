// Orbit videos read back as a user's tools read them: ffprobe's frame count, size, rate and
// codec for every container, decoded frames against the pictures drawn at their cameras; the
// cameras of an orbit; and the failures, which leave no file behind.

#include "record/video_recorder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/frame_encoder.h"
#include "io/settings_file.h"
#include "io/video_file_writer.h"
#include "io/video_format.h"
#include "plot/camera.h"
#include "plot/plot_owner.h"
#include "render/headless_context.h"
#include "render/headless_frame_canvas.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"
#include "tests/video_reader.h"

using namespace zrt;

namespace fs = std::filesystem;

namespace {

// The log level is set before the base class's SetUp, so it holds before the first test runs.
class VideoTestEnvironment : public QtEnvironment<QGuiApplication> {
  public:
    void SetUp() override {
        setEncoderLog(EncoderLog::Errors);
        QtEnvironment::SetUp();
    }
};

// Registered while the program's globals are initialised, hence before the tests start. GoogleTest
// takes ownership of the environment and deletes it, so nothing here may do so.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new VideoTestEnvironment);

// A canvas that notes the eye of every frame and draws nothing, or fails at one call.
class EyeCanvas : public FrameCanvas {
  public:
    // The eye is noted before the result is formed, so the list's size is the number of the
    // current call, from 1. With failingCall 2 the first call succeeds and the second reports a
    // frame not drawn. The pixel buffer is left untouched.
    DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot&, int, int, uint8_t*) override {
        eyes.push_back({model.camera.eye[0], model.camera.eye[1], model.camera.eye[2]});
        return {static_cast<int>(eyes.size()) != failingCall, {}};
    }

    std::vector<std::array<double, 3>> eyes;
    int failingCall = 0;  // from 1; 0 never fails
};

// Gives each test a directory of its own and a freshly read torus model. Tests that record through
// m_model move its camera, so they must restore it wherever the starting position matters.
class VideoRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::path(ZRT_BINARY_DIR) / "video_recorder_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Emptied before the test rather than after it: a file left by an earlier run would
        // otherwise fail the checks that no file exists. The results of the latest run stay on
        // disk.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_model = std::make_unique<PlotModel>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
        // loaded model.
        ASSERT_EQ(readSettingsFile(*m_model, ZRT_SOURCE_DIR "/examples/torus.zrt", m_prompts),
                  ReadResult::Read);
    }

    std::string pathOf(const std::string& name) const { return (m_dir / name).string(); }

    // The torus drawn as RGB24 at the file's camera turned by steps right steps.
    std::vector<uint8_t> pictureAfter(int steps, int width, int height) {
        // Works on a copy, so asking for a reference picture does not turn the fixture's camera.
        PlotModel model = *m_model;
        for (int i = 0; i < steps; ++i) stepCameraRight(model.camera);
        std::string error;
        const auto context = HeadlessContext::create(width, height, error);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // and an empty picture returned, which differenceOf counts as wholly different.
        EXPECT_NE(context, nullptr) << error;
        if (!context) return {};
        ThreadPool pool(1);
        HeadlessFrameCanvas canvas(*context, pool);
        std::vector<uint8_t> rgba(std::size_t{4} * width * height, 0xFF);
        EXPECT_TRUE(canvas.drawFrame(model, compilePlot(model), width, height, rgba.data()).drawn);
        std::vector<uint8_t> rgb;
        // Drops the fourth byte of each pixel to match the RGB24 of decodeVideoFrames. The end
        // pointer is exclusive, so bytes i to i + 2 are kept.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), &rgba[i], &rgba[i + 3]);
        return rgb;
    }

    std::unique_ptr<PlotModel> m_model;
    RecordingPrompts m_prompts;
    fs::path m_dir;
};

// Differences are counted per colour byte, not per pixel.
struct Difference {
    int largest = 0;
    double mean = 0;
};

// Bytes 10, 20 against 13, 20 give largest 3 and mean 1.5. Pictures of unequal size, or empty
// ones, give 256, one more than two bytes can differ by, so a failed decode cannot pass an upper
// bound.
Difference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {256, 256};
    long total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int step = std::abs(int(a[i]) - int(b[i]));
        d.largest = std::max(d.largest, step);
        total += step;
    }
    d.mean = double(total) / double(a.size());
    return d;
}

// Records the same short orbit into each container, then checks the stream's description and its
// pixels. The references are drawn separately by pictureAfter on a single thread while the
// recording uses two, so the exact cases also require that the thread count does not alter the
// picture.
TEST_F(VideoRecorderTest, EveryContainerHoldsTheDrawnOrbit) {
    struct Case {
        const char* extension;
        const char* codec;
        double meanBound;  // 0: every pixel exact
    };
    // The lossy codecs at the default quality stay close on average; GIF's 8-bit colours are
    // dithered, so only the average says the picture is the same.
    const Case cases[] = {
        {"mp4", "h264", 3}, {"mkv", "h264", 3},  {"webm", "vp9", 3},
        {"gif", "gif", 4},  {"apng", "apng", 0}, {"avi", "ffv1", 0},
    };
    constexpr int kWidth = 64, kHeight = 48, kFrames = 4, kRate = 10;
    // Four frames over four steps turn the camera one step a frame, and the first frame is already
    // turned. So frames[1] shows two steps and frames[2] three.
    const std::vector<uint8_t> second = pictureAfter(2, kWidth, kHeight);
    const std::vector<uint8_t> third = pictureAfter(3, kWidth, kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string out = pathOf(std::string("torus.") + c.extension);
        // A fresh copy for each container, because recording leaves the camera turned and the next
        // orbit would start from there.
        PlotModel model = *m_model;
        std::string error;
        const auto context = HeadlessContext::create(kWidth, kHeight, error);
        ASSERT_NE(context, nullptr) << error;
        ThreadPool pool(2);
        HeadlessFrameCanvas canvas(*context, pool);
        ModelOwner plot(model, m_prompts);
        VideoRecorder recorder(plot, canvas);
        VideoRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.frameCount = kFrames;
        request.frameRate = kRate;
        request.turnSteps = kFrames;
        const VideoOutcome outcome = recorder.record(out, request);
        ASSERT_EQ(outcome.result, VideoResult::Written) << describeVideoOutcome(outcome);

        const ProbedVideo probed = probeVideo(out);
        EXPECT_EQ(probed.codec, c.codec);
        EXPECT_EQ(probed.width, kWidth);
        EXPECT_EQ(probed.height, kHeight);
        EXPECT_EQ(probed.frameRate, "10/1");
        EXPECT_EQ(probed.frames, kFrames);

        const std::vector<std::vector<uint8_t>> frames = decodeVideoFrames(out);
        // Fatal on a mismatch, since the lines below index frames 1 and 2.
        ASSERT_EQ(frames.size(), std::size_t{kFrames});
        const Difference same = differenceOf(frames[1], second);
        if (c.meanBound == 0) {
            EXPECT_EQ(same.largest, 0);
        } else {
            EXPECT_LT(same.mean, c.meanBound);
        }
        // The frame after shows the camera one step on, which the comparison tells apart.
        EXPECT_LT(same.mean, differenceOf(frames[1], third).mean);
        // Checks both directions: the lossless containers must match exactly, and the lossy ones
        // must not.
        EXPECT_EQ(frames[2] == third, c.meanBound == 0);
    }
}

// Uses a canvas that only notes the eyes, so the camera path is tested without rendering. The eye
// of frame n, from 1, is expected after n * turnSteps / frames steps: with 4 frames over 2 steps,
// frame 2 stands at one step and frame 4 at two.
TEST_F(VideoRecorderTest, TheOrbitsCameras) {
    struct Case {
        const char* what;
        // A negative turnSteps turns left, and 0 keeps the camera still.
        int frames, turnSteps;
        // The frames whose eye is that of whole right steps (or left ones), and how many.
        std::vector<std::pair<int, int>> wholeSteps;
        int stepsLeftAt;  // the model's camera after the recording, in right steps
    };
    const Case cases[] = {
        {"one step a frame", 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 4},
        {"two steps a frame", 3, 6, {{1, 2}, {2, 4}, {3, 6}}, 6},
        {"half a step a frame", 4, 2, {{2, 1}, {4, 2}}, 2},
        {"left", 2, -2, {{1, -1}, {2, -2}}, -2},
        {"standing", 3, 0, {{1, 0}, {2, 0}, {3, 0}}, 0},
    };
    // Kept by value because the recorder moves the model's own camera. Each case starts from this
    // one, and the expected eyes are built from it.
    const Camera start = m_model->camera;
    // At most one of the loops runs, and neither does for 0. The expected camera comes from
    // repeated single steps, the same way a user's steps would add up.
    const auto stepped = [&](int steps) {
        Camera camera = start;
        for (; steps > 0; --steps) stepCameraRight(camera);
        for (; steps < 0; ++steps) stepCameraLeft(camera);
        return camera;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_model->camera = start;
        EyeCanvas canvas;
        ModelOwner plot(*m_model, m_prompts);
        VideoRecorder recorder(plot, canvas);
        VideoRequest request;
        request.width = 16;
        request.height = 16;
        request.frameCount = c.frames;
        request.turnSteps = c.turnSteps;
        ASSERT_EQ(recorder.record(pathOf("orbit.avi"), request).result, VideoResult::Written);
        ASSERT_EQ(canvas.eyes.size(), std::size_t(c.frames));
        // Compared with EXPECT_EQ, not a tolerance: a whole step in the video must land exactly
        // where the step functions do, with no rounding drift along the orbit. Frames between
        // whole steps are not listed in the table.
        for (const auto& [frame, steps] : c.wholeSteps) {
            const Camera expected = stepped(steps);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas.eyes[frame - 1][i], expected.eye[i]);
        }
        // The model's camera must end at the last position of the orbit and not return to its
        // start.
        const Camera left = stepped(c.stepsLeftAt);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_model->camera.eye[i], left.eye[i]);
    }
    // Half a step: the eye of frame 1 lies half way between the start and one step.
    m_model->camera = start;
    EyeCanvas canvas;
    ModelOwner plot(*m_model, m_prompts);
    VideoRecorder recorder(plot, canvas);
    VideoRequest request;
    request.width = request.height = 16;
    request.frameCount = 2;
    request.turnSteps = 1;
    ASSERT_EQ(recorder.record(pathOf("half.avi"), request).result, VideoResult::Written);
    // The angle is measured about the z axis from the eye's x and y. Two frames over one step put
    // the first at 1 * 1 / 2 step. No step function yields that eye, so a small tolerance replaces
    // the exact comparison.
    const double turned =
        std::atan2(canvas.eyes[0][1], canvas.eyes[0][0]) - std::atan2(start.eye[1], start.eye[0]);
    EXPECT_NEAR(turned, kCameraStepAngle / 2, 1e-12);
}

// Each row provokes one failure and checks the result, a part of its message and that no file
// stands at the output path. The rows cover refusals due to the request as well as failures once
// frames are being drawn.
TEST_F(VideoRecorderTest, FailuresLeaveNoNewFile) {
    struct Case {
        const char* what;
        const char* name;
        std::string encoder;
        // failingCall and cancelAt count from 1, and 0 turns them off.
        int width, height, failingCall, cancelAt;
        VideoResult result;
        // Only a part is compared, as the list of encoders depends on the FFmpeg build. An empty
        // encoder in a row leaves the choice to the container, which the odd width row shows by
        // naming libx264.
        std::string message;  // a part of describeVideoOutcome
    };
    const Case cases[] = {
        {"unknown encoder", "x.mp4", "nosuch", 16, 16, 0, 0, VideoResult::EncoderMissing,
         "no encoder \"nosuch\" for MP4 in this FFmpeg; it has: "},
        {"H.264 in WebM", "x.webm", "libx264", 16, 16, 0, 0, VideoResult::EncoderMissing,
         "libvpx-vp9"},
        {"an audio encoder", "x.mkv", "pcm_s16le", 16, 16, 0, 0, VideoResult::EncoderMissing,
         "libx264"},
        {"odd width for H.264", "x.mp4", "", 15, 16, 0, 0, VideoResult::OddSize,
         "libx264 writes half as many colour samples as pixels, so its MP4 frames need an even "
         "width and height"},
        {"unknown extension", "x.mov", "", 16, 16, 0, 0, VideoResult::BadRequest,
         "ends in none of mp4, mkv, webm, gif, apng, avi"},
        {"no frame drawn", "x.gif", "", 16, 16, 2, 0, VideoResult::DrawingFailed, "drawn"},
        {"cancelled", "x.apng", "", 16, 16, 0, 2, VideoResult::Cancelled, "cancelled"},
        {"no such folder", "none/x.avi", "", 16, 16, 0, 0, VideoResult::WritingFailed,
         "FFmpeg could not write the file: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EyeCanvas canvas;
        canvas.failingCall = c.failingCall;
        ModelOwner plot(*m_model, m_prompts);
        VideoRecorder recorder(plot, canvas);
        int progressCalls = 0;
        // Returning false asks the recorder to stop. With cancelAt 2 the handler agrees to go on
        // after the first frame and refuses at the second.
        recorder.setProgressHandler([&](int written, int total) {
            ++progressCalls;
            EXPECT_EQ(total, 4);
            return written != c.cancelAt;
        });
        VideoRequest request;
        request.width = c.width;
        request.height = c.height;
        request.frameCount = 4;
        request.encoder = c.encoder;
        const std::string out = pathOf(c.name);
        const VideoOutcome outcome = recorder.record(out, request);
        EXPECT_EQ(outcome.result, c.result);
        const std::string text = describeVideoOutcome(outcome);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(out));
        // Equal counts prove that the handler was not called again after it refused.
        if (c.cancelAt) {
            EXPECT_EQ(progressCalls, c.cancelAt);
        }
    }
    // A file that was there before an encoder was found missing is left as it was.
    const std::string older = pathOf("older.webm");
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the recorder gets its path.
    std::ofstream(older) << "an older file";
    EyeCanvas canvas;
    ModelOwner plot(*m_model, m_prompts);
    VideoRecorder recorder(plot, canvas);
    VideoRequest request;
    request.encoder = "nosuch";
    EXPECT_EQ(recorder.record(older, request).result, VideoResult::EncoderMissing);
    // Compares the length, 13 bytes, so a file that was truncated or replaced by a video header
    // would show.
    EXPECT_EQ(fs::file_size(older), std::string("an older file").size());
}

// Every container's default encoder is present in this FFmpeg and fits it.
TEST(VideoEncodersTest, EveryContainersOwnIsPresent) {
    // Walks the list the program itself offers, so a container added there is tested without a
    // change here. The encoder's name is printed on failure.
    for (const VideoContainer& container : videoContainers())
        EXPECT_TRUE(encoderFitsContainer(container.defaultEncoder, container))
            << container.defaultEncoder;
}

}  // namespace
