// AVI recordings read back with libavformat: frame count, rate, size, key frames and the first
// frame's picture the right way up, for full frames and compressed codecs; the camera steps of a
// recording; and the failures with their messages.

#include "record/avi_recorder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/avi_file_writer.h"
#include "io/frame_dib.h"
#include "io/frame_encoder.h"
#include "io/video_codecs.h"
#include "plot/camera.h"
#include "plot/plot_owner.h"
#include "render/headless_context.h"
#include "render/headless_target.h"
#include "render/scene.h"
#include "tests/avi_reader.h"
#include "tests/support/qt_environment.h"
#include "tests/support/recording_prompts.h"
#include "tests/support/scene_frame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace zrt;

namespace {

// FFmpeg speaks only of errors, so the encoders' notes do not bury a failure's output.
class AviTestEnvironment : public QtEnvironment<QGuiApplication> {
  public:
    void SetUp() override {
        setEncoderLog(EncoderLog::Errors);
        QtEnvironment::SetUp();
    }
};

// Registered during static initialisation, so it is in place before main runs the tests. Google
// Test takes ownership of the environment and deletes it.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new AviTestEnvironment);

using Rgb = std::array<int, 3>;

// Four quadrants of different colours, so that a picture upside down or mirrored shows.
Rgb quadrantColour(int x, int y, int width, int height) {
    // The middle column or row of an odd size falls to the right or bottom half: at width 5 the
    // left half is x 0 and 1, the right half x 2 to 4.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!right && !bottom) return {240, 32, 32};
    if (right && !bottom) return {32, 240, 32};
    if (!right && bottom) return {32, 32, 240};
    return {240, 240, 32};
}

// A canvas that paints the quadrants and notes the camera and size of every frame.
class QuadrantCanvas : public FrameCanvas {
  public:
    DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot&, int width, int height,
                         uint8_t* pixels) override {
        // Noted before the failure check below, so a failing call counts too. The tests read the
        // number of captures that were tried from the length of this list.
        eyes.push_back({model.camera.eye[0], model.camera.eye[1], model.camera.eye[2]});
        sizes.push_back({width, height});
        // The size of eyes is by now the 1-based number of this call. The empty result says
        // nothing was drawn, and the pixels stay untouched.
        if (static_cast<int>(eyes.size()) == failingCall) return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Rgb c = quadrantColour(x, y, width, height);
                if (textured)
                    for (int& channel : c) channel = std::min(255, channel + (x * 7 + y * 13) % 31);
                // Four bytes a pixel in the order R, G, B, A, with the top row first and no
                // padding between rows.
                uint8_t* p = pixels + 4 * (static_cast<std::size_t>(y) * width + x);
                p[0] = static_cast<uint8_t>(c[0]);
                p[1] = static_cast<uint8_t>(c[1]);
                p[2] = static_cast<uint8_t>(c[2]);
                p[3] = 255;
            }
        return {true, {}};
    }

    // Grows in step with sizes, one entry per call, so the same index in both means the same
    // capture.
    std::vector<std::array<double, 3>> eyes;
    std::vector<std::array<int, 2>> sizes;
    int failingCall = 0;    // 1-based; 0 never fails
    bool textured = false;  // a fine pattern over the quadrants, for lossy codecs to work on
};

// The drawing pass at a client size on a headless context, cut to the frame size.
class HeadlessCanvas : public FrameCanvas {
  public:
    // A constructor cannot use the ASSERT macros, which return from the function. A failed context
    // is therefore only reported here, the pointer stays null, and drawFrame then answers that
    // nothing was drawn.
    HeadlessCanvas(int clientWidth, int clientHeight) {
        std::string error;
        m_context = HeadlessContext::create(clientWidth, clientHeight, error);
        EXPECT_NE(m_context, nullptr) << error;
    }

    DrawnFrame drawFrame(const PlotModel& model, const CompiledPlot& compiled, int width,
                         int height, uint8_t* pixels) override {
        if (!m_context) return {};
        // The caller's model is const, so the context prepares the camera of a copy and the
        // caller's camera stays as it was.
        PlotModel shown = model;
        m_context->prepare(shown.camera);
        HeadlessTarget target(*m_context);
        const SceneReport report = m_renderer.drawScene(shown, compiled, target);
        const QImage image = target.image().convertToFormat(QImage::Format_RGBA8888);
        // Copied row by row because the image's rows are longer than the frame's when the client
        // area is wider: at client width 84 and frame width 80, 320 of 336 bytes are taken. What
        // is kept is the top left corner, so the image must be at least as large as the frame.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<std::size_t>(y) * width * 4, image.constScanLine(y),
                        static_cast<std::size_t>(width) * 4);
        return {true, report.effects};
    }

    const HeadlessContext* context() const { return m_context.get(); }

  private:
    std::unique_ptr<HeadlessContext> m_context;
    SceneRenderer m_renderer;
};

// Answers the recorder's question about compression with options set beforehand, or refuses like a
// cancelled dialog, and counts how often it was asked. With accept false the caller's options are
// left unchanged.
class FixedChooser : public CompressionChooser {
  public:
    explicit FixedChooser(CompressionOptions options, bool accept = true)
        : m_options(std::move(options)), m_accept(accept) {}
    bool choose(CompressionOptions& options) override {
        ++asked;
        // Checked on every call, so each recording that gets as far as the question also tests
        // that no encoder is filled in beforehand.
        EXPECT_TRUE(options.encoder.empty()) << "options reach the chooser cleared";
        if (m_accept) options = m_options;
        return m_accept;
    }
    int asked = 0;

  private:
    CompressionOptions m_options;
    bool m_accept;
};

// Three bytes a pixel with no row padding. There is no bounds check, so callers assert first that
// the frame was decoded and is not empty.
Rgb pixelAt(const AviContents& contents, int x, int y) {
    const uint8_t* p =
        contents.firstFrame.data() + 3 * (static_cast<std::size_t>(y) * contents.width + x);
    return {p[0], p[1], p[2]};
}

// The worst channel decides, not the sum: {240, 32, 32} against {247, 30, 32} gives 7.
int largestDifference(const Rgb& a, const Rgb& b) {
    int largest = 0;
    for (int i = 0; i < 3; ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Takes the model by value, so the caller's camera does not move. Repeating single steps builds up
// rounding the same way a recording does, which lets expectEye compare so tightly.
std::array<double, 3> eyeAfterRightSteps(PlotModel model, int steps) {
    for (int i = 0; i < steps; ++i) stepCameraRight(model.camera);
    return {model.camera.eye[0], model.camera.eye[1], model.camera.eye[2]};
}

void expectEye(const std::array<double, 3>& actual, const std::array<double, 3>& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "coordinate " << i;
}

class AviWriterTest : public ::testing::Test {
  protected:
    // Each test gets a directory under its own name, emptied first. A file left by an earlier run
    // could otherwise break the checks that no file exists, or be read in place of a new one.
    void SetUp() override {
        m_directory = std::filesystem::path(ZRT_BINARY_DIR) / "avi_writer_test" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
    }
    std::string pathOf(const std::string& name) const { return (m_directory / name).string(); }

    std::filesystem::path m_directory;
    // Recording moves this model's camera, so a test that records several times starts each time
    // where the last one ended. That is harmless with QuadrantCanvas, whose picture does not
    // depend on the camera.
    PlotModel m_model;
    RecordingPrompts m_prompts;
};

TEST_F(AviWriterTest, RecordingsReadBackWithTheirFramesRateSizeAndUprightPicture) {
    struct Case {
        const char* encoder;
        AVCodecID codec;
        int tolerance;  // largest channel difference at a quadrant's centre
    };
    // Five bits a channel come in steps of 8, so 7 is the most that can be lost: 240 is stored as
    // 30 and reads back as 240, or as 247 when the top bits are repeated below. Lossy codecs get a
    // wider margin.
    const Case cases[] = {
        {"", AV_CODEC_ID_RAWVIDEO, 7},  // RGB555 keeps five bits a channel
        {"rawvideo", AV_CODEC_ID_RAWVIDEO, 7},  {"ffv1", AV_CODEC_ID_FFV1, 7},
        {"mjpeg", AV_CODEC_ID_MJPEG, 24},       {"mpeg4", AV_CODEC_ID_MPEG4, 24},
        {"msvideo1", AV_CODEC_ID_MSVIDEO1, 16}, {"cinepak", AV_CODEC_ID_CINEPAK, 24},
        {"zmbv", AV_CODEC_ID_ZMBV, 7},          {"huffyuv", AV_CODEC_ID_HUFFYUV, 7},
        {"libx264", AV_CODEC_ID_H264, 24},
    };
    constexpr int kWidth = 64, kHeight = 48, kFrames = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.encoder ? c.encoder : "cleared options");
        PlotModel model;
        // Kept from before the recording, which moves the camera of model itself. The expected
        // eyes are all counted from here.
        const PlotModel start = model;
        QuadrantCanvas canvas;
        FixedChooser chooser({c.encoder, kDefaultVideoQuality});
        ModelOwner plot(model, m_prompts);
        AviRecorder writer(plot, canvas, chooser, m_prompts);
        std::vector<std::array<int, 2>> progress;
        writer.setFrameWrittenHandler([&](int written, int total) {
            progress.push_back({written, total});
        });
        const std::string path = pathOf(std::string(*c.encoder ? c.encoder : "cleared") + ".avi");

        // Five frames at 2 frames a second. The assertion stops the test here on failure, as the
        // checks below need a finished file.
        ASSERT_EQ(writer.writeAviFile(path, kWidth, kHeight, kFrames, 2), AviResult::Written);
        EXPECT_TRUE(m_prompts.messages.empty());
        EXPECT_EQ(chooser.asked, 1);

        // One capture for the format, then one per frame, each after one more right step.
        ASSERT_EQ(canvas.eyes.size(), static_cast<std::size_t>(kFrames + 1));
        for (int i = 0; i <= kFrames; ++i) {
            SCOPED_TRACE(i);
            expectEye(canvas.eyes[i], eyeAfterRightSteps(start, i + 1));
            EXPECT_EQ(canvas.sizes[i], (std::array<int, 2>{kWidth, kHeight}));
        }
        // The recording does not put the camera back: after five frames the model stands six steps
        // on, one for the format capture and five for the frames.
        expectEye({model.camera.eye[0], model.camera.eye[1], model.camera.eye[2]},
                  eyeAfterRightSteps(start, kFrames + 1));
        ASSERT_EQ(progress.size(), static_cast<std::size_t>(kFrames));
        EXPECT_EQ(progress.back(), (std::array<int, 2>{kFrames, kFrames}));

        const AviContents contents = readAvi(path);
        ASSERT_TRUE(contents.opened);
        EXPECT_EQ(contents.videoStreams, 1);
        EXPECT_EQ(contents.codec, c.codec);
        EXPECT_EQ(contents.width, kWidth);
        EXPECT_EQ(contents.height, kHeight);
        // av_cmp_q compares the values of the fractions and gives 0 when they are equal, so a time
        // base of 2/4 would pass as well.
        EXPECT_EQ(av_cmp_q(contents.timeBase, AVRational{1, 2}), 0);
        EXPECT_EQ(av_cmp_q(contents.frameRate, AVRational{2, 1}), 0);
        EXPECT_EQ(contents.packets, kFrames);
        // As many key packets as packets means each frame can be decoded without the ones before
        // it.
        EXPECT_EQ(contents.keyPackets, kFrames);
        ASSERT_FALSE(contents.firstFrame.empty());
        // Samples the four quadrant centres, x 16 and 48 by y 12 and 36. These lie well away from
        // the colour edges, where block codecs and reduced colour resolution smear neighbours
        // together.
        for (int qy : {kHeight / 4, 3 * kHeight / 4})
            for (int qx : {kWidth / 4, 3 * kWidth / 4}) {
                EXPECT_LE(largestDifference(pixelAt(contents, qx, qy),
                                            quadrantColour(qx, qy, kWidth, kHeight)),
                          c.tolerance)
                    << "at " << qx << ", " << qy;
            }
    }
}

TEST_F(AviWriterTest, EncoderQualityReachesTheFile) {
    constexpr int kWidth = 64, kHeight = 64;
    std::uintmax_t sizes[2] = {};
    const int qualities[2] = {5, 95};
    for (int i = 0; i < 2; ++i) {
        QuadrantCanvas canvas;
        // Flat quadrants leave a JPEG encoder almost nothing to save on. The pattern gives it
        // detail, so the quality setting shows clearly in the file size.
        canvas.textured = true;
        FixedChooser chooser({"mjpeg", qualities[i]});
        ModelOwner plot(m_model, m_prompts);
        AviRecorder writer(plot, canvas, chooser, m_prompts);
        const std::string path = pathOf("quality" + std::to_string(qualities[i]) + ".avi");
        ASSERT_EQ(writer.writeAviFile(path, kWidth, kHeight, 2, 2), AviResult::Written);
        sizes[i] = std::filesystem::file_size(path);
    }
    // Both files hold pictures of the same content and size, so only the quality setting, 5
    // against 95, can make the difference.
    EXPECT_LT(sizes[0], sizes[1]);
}

// x264 turns lossless at its best, in the High 4:4:4 Predictive profile that most players
// refuse; every quality of the dialog stays in High, as the orbit videos do.
TEST_F(AviWriterTest, H264StaysInTheHighProfileAtEveryQuality) {
    // Covers both ends of the scale, the default, and 99 as the last step before the best, where a
    // change of profile would show.
    for (int quality : {0, kDefaultVideoQuality, 99, 100}) {
        SCOPED_TRACE(quality);
        QuadrantCanvas canvas;
        FixedChooser chooser({"libx264", quality});
        ModelOwner plot(m_model, m_prompts);
        AviRecorder writer(plot, canvas, chooser, m_prompts);
        const std::string path = pathOf("x264-" + std::to_string(quality) + ".avi");
        ASSERT_EQ(writer.writeAviFile(path, 64, 48, 2, 2), AviResult::Written);
        const AviContents contents = readAvi(path);
        // Asserted before the profile, because profile numbers have a meaning only within their
        // codec.
        ASSERT_EQ(contents.codec, AV_CODEC_ID_H264);
        EXPECT_EQ(contents.profile, FF_PROFILE_H264_HIGH);
    }
}

// The raw file's own headers, read byte by byte: the stream header of the first frame and the
// bottom-up 16-bit BI_RGB bitmap format with the DIB's bits as every frame.
TEST_F(AviWriterTest, FullFramesStoreTheDibAsItIs) {
    // A row takes 400 * 2 = 800 bytes, already a multiple of four, so the DIB rows need no padding
    // and a frame is exactly 800 * 296 = 236800 bytes.
    constexpr int kWidth = 400, kHeight = 296;
    QuadrantCanvas canvas;
    FixedChooser chooser({});
    ModelOwner plot(m_model, m_prompts);
    AviRecorder writer(plot, canvas, chooser, m_prompts);
    const std::string path = pathOf("full.avi");
    ASSERT_EQ(writer.writeAviFile(path, kWidth, kHeight, 3, 2), AviResult::Written);

    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each byte goes through uint8_t first. Where char is signed, a byte of 0x80 or more would
    // otherwise widen to a negative number and set all the higher bits.
    auto le32 = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(file[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(file[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(file[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24;
    };
    // Reads four bytes and keeps the low two, so two more bytes must follow the value in the file.
    auto le16 = [&](std::size_t at) { return le32(at) & 0xFFFF; };

    const std::size_t strh = file.find("strh");
    ASSERT_NE(strh, std::string::npos);
    // A RIFF chunk starts with a four-byte name and a four-byte size, so its data begins 8 bytes
    // after the name. The offsets below count from there.
    const std::size_t h = strh + 8;
    EXPECT_EQ(file.substr(h, 4), "vids");
    EXPECT_EQ(le32(h + 4), 0u) << "fccHandler";
    // The frame rate is dwRate / dwScale, here 2 / 1.
    EXPECT_EQ(le32(h + 20), 1u) << "dwScale";
    EXPECT_EQ(le32(h + 24), 2u) << "dwRate";
    EXPECT_EQ(le32(h + 32), 3u) << "dwLength";
    EXPECT_EQ(le32(h + 36), 800u * 296u) << "dwSuggestedBufferSize";
    // The frame rectangle is four 16-bit numbers: left, top, right and bottom. Left and top are 0,
    // so right and bottom equal the width and height.
    EXPECT_EQ(le16(h + 48), 0u);
    EXPECT_EQ(le16(h + 50), 0u);
    EXPECT_EQ(le16(h + 52), 400u) << "rcFrame right";
    EXPECT_EQ(le16(h + 54), 296u) << "rcFrame bottom";

    // Searched from the stream header on, so the format found is the one that follows it.
    const std::size_t strf = file.find("strf", strh);
    ASSERT_NE(strf, std::string::npos);
    const std::size_t f = strf + 8;
    EXPECT_EQ(le32(f), 40u);
    EXPECT_EQ(le32(f + 4), 400u);
    EXPECT_EQ(le32(f + 8), 296u) << "positive height: bottom-up rows";
    EXPECT_EQ(le16(f + 14), 16u);
    EXPECT_EQ(le32(f + 16), 0u) << "BI_RGB";

    // The expected bits come from a fresh painting through the same DIB conversion. The recording
    // has moved the model's camera by now, but the quadrants do not depend on it.
    std::vector<uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 4);
    QuadrantCanvas painter;
    painter.drawFrame(m_model, compilePlot(m_model), kWidth, kHeight, picture.data());
    const PackedDib dib = bitmapToDib(picture.data(), PixelLayout::Rgba8888, kWidth, kHeight, 16);
    ASSERT_NE(dib, nullptr);
    // The pixels follow the 40-byte header directly, as a 16-bit BI_RGB bitmap has neither colour
    // masks nor a required palette.
    const std::string bits(reinterpret_cast<const char*>(dib.get()) + 40, 800u * 296u);
    // Starting at movi skips any mention of the chunk name in the headers. Without a movi the
    // inner search gives npos, the outer one then finds nothing either, and the assertion catches
    // both cases.
    const std::size_t chunk = file.find("00dc", file.find("movi"));
    ASSERT_NE(chunk, std::string::npos);
    EXPECT_EQ(le32(chunk + 4), 800u * 296u);
    // Compared as a plain condition, since EXPECT_EQ would print both strings of 236800 bytes on
    // failure.
    EXPECT_TRUE(file.compare(chunk + 8, bits.size(), bits) == 0)
        << "frame bits differ from the DIB";
}

// The first frame shows the drawing pass's picture at the camera two right steps on.
TEST_F(AviWriterTest, FirstFrameIsTheSceneTwoStepsOn) {
    // The client area is larger than the frame both ways, so the test also covers cutting the
    // picture to size.
    constexpr int kClientWidth = 84, kClientHeight = 61, kWidth = 80, kHeight = 56;
    PlotModel model;
    copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u*2-1");
    copyText(model.graphs[0].yText, kSurfaceTextCapacity, "v*2-1");
    copyText(model.graphs[0].zText, kSurfaceTextCapacity, "u*v");
    model.graphs[0].autoColor = 1;
    // Copied before the recording moves the camera of model, and stepped by hand below.
    PlotModel expected = model;

    HeadlessCanvas canvas(kClientWidth, kClientHeight);
    ASSERT_NE(canvas.context(), nullptr);
    FixedChooser chooser({});
    ModelOwner plot(model, m_prompts);
    AviRecorder writer(plot, canvas, chooser, m_prompts);
    const std::string path = pathOf("scene.avi");
    ASSERT_EQ(writer.writeAviFile(path, kWidth, kHeight, 2, 2), AviResult::Written);

    // The first step belongs to the format capture, the second to the first frame.
    stepCameraRight(expected.camera);
    stepCameraRight(expected.camera);
    std::vector<uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 4);
    HeadlessCanvas reference(kClientWidth, kClientHeight);
    ASSERT_TRUE(
        reference.drawFrame(expected, compilePlot(expected), kWidth, kHeight, picture.data())
            .drawn);

    const AviContents contents = readAvi(path);
    ASSERT_EQ(contents.width, kWidth);
    ASSERT_EQ(contents.height, kHeight);
    ASSERT_FALSE(contents.firstFrame.empty());
    // The largest error over the whole picture, and the number of pixels that are not black. The
    // count keeps two empty pictures from passing as equal: more than 80 * 56 / 20 = 224 pixels
    // must show something.
    int worst = 0, coloured = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = picture.data() + 4 * (static_cast<std::size_t>(y) * kWidth + x);
            const Rgb want{p[0], p[1], p[2]};
            worst = std::max(worst, largestDifference(pixelAt(contents, x, y), want));
            if (want != Rgb{0, 0, 0}) ++coloured;
        }
    EXPECT_LE(worst, 7);
    EXPECT_GT(coloured, kWidth * kHeight / 20) << "the surface fills part of the picture";
}

TEST_F(AviWriterTest, CancelledCompressionEndsQuietlyAndLeavesNoFile) {
    QuadrantCanvas canvas;
    FixedChooser chooser({}, false);
    ModelOwner plot(m_model, m_prompts);
    AviRecorder writer(plot, canvas, chooser, m_prompts);
    const std::string path = pathOf("cancelled.avi");
    // The format is captured before the question is asked, so a refusal comes after one capture
    // and before any frame.
    EXPECT_EQ(writer.writeAviFile(path, 16, 16, 4, 2), AviResult::Cancelled);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(canvas.eyes.size(), 1u) << "only the format capture ran";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AviWriterTest, FfmpegErrorsShowWritingErr) {
    struct Case {
        const char* what;
        std::string path;
        const char* encoder;
        int width, height;
        // How often the chooser is asked before the failure, which shows how far the recording
        // got. A path that cannot be opened fails before the question; the other cases fail after
        // it.
        int chooserAsked;
    };
    // The msvideo1 encoder works on blocks of 4 by 4 pixels and refuses 18 by 18. On Linux,
    // /dev/full can be opened, but every write to it fails for lack of space.
    const Case cases[] = {
        {"directory missing", pathOf("missing/x.avi"), "", 16, 16, 0},
        {"no such encoder", pathOf("unknown.avi"), "no-such-encoder", 16, 16, 1},
        {"encoder refuses the size", pathOf("msvideo1.avi"), "msvideo1", 18, 18, 1},
        {"disk full", "/dev/full", "", 64, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so that exactly one message can be demanded of each.
        RecordingPrompts prompts;
        QuadrantCanvas canvas;
        FixedChooser chooser({c.encoder});
        ModelOwner plot(m_model, prompts);
        AviRecorder writer(plot, canvas, chooser, prompts);
        EXPECT_EQ(writer.writeAviFile(c.path, c.width, c.height, 3, 2), AviResult::WritingFailed);
        // Asserted, because the lines below index the first message and caption.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], "WritingERR");
        EXPECT_EQ(prompts.captions[0], "AVI ERR");
        EXPECT_EQ(chooser.asked, c.chooserAsked);
    }
}

TEST_F(AviWriterTest, FailedCaptureStopsTheRecordingAndLeavesNoFile) {
    struct Case {
        const char* what;
        int failingCall;
    };
    // Call 1 captures the format and calls 2 and 3 the first two frames, so call 4 is the third
    // frame. In that case the recording fails after frames have already been captured.
    const Case cases[] = {
        {"format capture", 1},
        {"third frame", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompts prompts;
        QuadrantCanvas canvas;
        canvas.failingCall = c.failingCall;
        FixedChooser chooser({});
        ModelOwner plot(m_model, prompts);
        AviRecorder writer(plot, canvas, chooser, prompts);
        const std::string path =
            pathOf(std::string("capture") + std::to_string(c.failingCall) + ".avi");
        EXPECT_EQ(writer.writeAviFile(path, 16, 16, 6, 2), AviResult::Stopped);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{"MAKEDIB ERROR!"});
        EXPECT_EQ(prompts.captions, std::vector<std::string>{"AVI ERR"});
        // The failing capture is the last one: nothing is tried again, and no later frame of the
        // six is drawn.
        EXPECT_EQ(canvas.eyes.size(), static_cast<std::size_t>(c.failingCall));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Each step of the file writer answers for itself: what fails there fails with FFmpeg's status,
// and a file whose header was never written is never put in the target's place.
TEST_F(AviWriterTest, FileWriterFailsAtTheStepThatCannotBeDone) {
    struct Case {
        const char* what;
        std::string path;
        const char* encoder;
        int width, height;
        bool opens;
        int startStatus;  // 0: any failure
    };
    // An unknown encoder still lets the file open, as the name is only given to start, where the
    // lookup fails.
    const Case cases[] = {
        {"directory missing", pathOf("missing/x.avi"), "", 16, 16, false, 0},
        {"no such encoder", pathOf("unknown.avi"), "no-such-encoder", 16, 16, true,
         AVERROR_ENCODER_NOT_FOUND},
        {"encoder refuses the size", pathOf("msvideo1.avi"), "msvideo1", 18, 18, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviStreamInfo info;
        info.rate = 2;
        info.frameRight = c.width;
        info.frameBottom = c.height;
        AviFileWriter file;
        const int opened = file.open(c.path, info);
        if (c.opens) {
            EXPECT_GE(opened, 0);
            const int started = file.start({c.encoder});
            if (c.startStatus != 0) {
                EXPECT_EQ(started, c.startStatus);
            } else {
                EXPECT_LT(started, 0);
            }
        } else {
            EXPECT_LT(opened, 0);
        }
        // Closing reports failure in every case here, whether open or start was the step that
        // failed.
        EXPECT_LT(file.close(), 0);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

TEST(VideoCodecsTest, OpenedEncodersAndTheStatusOfThoseRefused) {
    struct Case {
        const char* encoder;
        int width, height;
        bool opens;
        int status;  // when refused; 0: any failure
    };
    // pcm_s16le is a real FFmpeg encoder, but for audio. It must be refused with the same status
    // as a name that does not exist.
    const Case cases[] = {
        {"mjpeg", 64, 48, true, 0},
        {"msvideo1", 64, 48, true, 0},
        {"no-such-encoder", 64, 48, false, AVERROR_ENCODER_NOT_FOUND},
        {"pcm_s16le", 64, 48, false, AVERROR_ENCODER_NOT_FOUND},
        {"msvideo1", 18, 18, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoder) + " " + std::to_string(c.width));
        FrameEncoder encoder;
        const int status =
            openAviEncoder(encoder, {c.encoder, kDefaultVideoQuality}, c.width, c.height, 3, false);
        if (!c.opens) {
            EXPECT_FALSE(encoder.isOpen());
            if (c.status != 0) {
                EXPECT_EQ(status, c.status);
            } else {
                EXPECT_LT(status, 0);
            }
            continue;
        }
        // Stops before context() is used on an encoder that did not open, and prints the status as
        // the reason.
        ASSERT_TRUE(encoder.isOpen()) << status;
        EXPECT_GE(status, 0);
        const AVCodecContext* context = encoder.context();
        // avcodec_is_open takes a pointer to non-const although it only looks, hence the cast.
        EXPECT_TRUE(avcodec_is_open(const_cast<AVCodecContext*>(context)));
        EXPECT_EQ(context->width, c.width);
        EXPECT_EQ(context->height, c.height);
        // The rate of 3 frames a second passed above gives a time base of 1/3 second.
        EXPECT_EQ(av_cmp_q(context->time_base, AVRational{1, 3}), 0);
        EXPECT_EQ(context->gop_size, 1) << "every frame a key frame";
    }
}

TEST(VideoCodecsTest, FullFramesComeFirstAndEveryChoiceIsUsable) {
    const std::vector<VideoCodecChoice> codecs = availableVideoCodecs();
    // front() on an empty vector is undefined, so the test ends here if nothing is listed.
    ASSERT_FALSE(codecs.empty());
    EXPECT_EQ(codecs.front().encoder, "rawvideo");
    EXPECT_FALSE(codecs.front().hasQuality);
    // Stays false both when Motion JPEG is missing from the list and when it is listed without a
    // quality, so one check at the end covers both.
    bool mjpeg = false;
    for (std::size_t i = 1; i < codecs.size(); ++i) {
        SCOPED_TRACE(codecs[i].encoder);
        EXPECT_TRUE(encoderUsableInAvi(codecs[i].encoder));
        EXPECT_FALSE(codecs[i].displayName.empty());
        if (codecs[i].encoder == "mjpeg") mjpeg = codecs[i].hasQuality;
    }
    EXPECT_TRUE(mjpeg) << "Motion JPEG is listed with a quality setting";
    EXPECT_FALSE(encoderUsableInAvi("no-such-encoder"));
    EXPECT_FALSE(encoderUsableInAvi("pcm_s16le")) << "not a video encoder";
}

}  // namespace
