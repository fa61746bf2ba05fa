#pragma once
// What the drawing commands of zrt-cli share: the application object that the error text's
// fonts need, the headless context, and the client size option.

#include <QGuiApplication>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "io/frame_rate.h"
#include "render/headless_context.h"
#include "render/view_options.h"

namespace zrt {

// A QGuiApplication on the offscreen platform, so no display server is needed.
std::unique_ptr<QGuiApplication> makeOffscreenApplication();

// A headless context of width x height whose pixels take samples samples (0 for plain pixels),
// with alpha in a framebuffer object that keeps it, current on this thread; nullptr after
// printing "zrt-cli COMMAND: no OpenGL context: REASON" on stderr.
std::unique_ptr<HeadlessContext> makeCommandContext(const char* command, int width, int height,
                                                    int samples = 0, bool alpha = false);

class ModelOwner;

// What a recording draws with: the application object and the headless context.
struct RecordingSetting {
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<HeadlessContext> context;
};

// The steps before avi and video record plot: when graph 1 does not compile, names every failing
// text and gives 1 (see faultyGraphStatus); else warns of what draws nothing, sets the encoders'
// log (their information too when verbose) and makes setting's application and context of
// width x height with samples samples, giving 2 when there is no context (told). nullopt when
// the recording may start.
std::optional<int> prepareRecording(const char* command, const ModelOwner& plot, bool verbose,
                                    int width, int height, int samples, RecordingSetting& setting);

// Reads "WxH", each a whole number of pixels from 1 to 32768; false (nothing set) otherwise.
bool parseClientSize(const char* text, int& width, int& height);

// Reads "X,Y,Z", three finite numbers, into eye; false (eye in part set) otherwise.
bool parseEye(const std::string& text, double eye[3]);

// Declares --light, --samples N, --axes, --background and --grid-lines, the switches of the
// window's View menu, on line for view.
void declareViewSwitches(CommandLine& line, ViewOptions& view);

// The sample counts that --samples takes: the drivers offer these, and another count would be
// rounded to one of them unseen.
constexpr const char* kSampleCounts = "0, 2, 4, 8 or 16";
// Reads the whole of text as one of kSampleCounts; false (nothing set) otherwise.
bool parseSampleCount(const std::string& text, int& samples);

// What --fps takes.
constexpr const char* kFrameRates = "a rate above 0 and at most 1000 (30, 29.97, 30000/1001)";
// Reads text as frameRateFromText does; false (nothing set) otherwise.
bool readFrameRate(const std::string& text, FrameRate& rate);

}  // namespace zrt
