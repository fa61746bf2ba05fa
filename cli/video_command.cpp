// zrt-cli video: an orbit video of the camera turning about the box, in the container that the
// output's extension names, drawn on a headless context of the frame size.

#include <unistd.h>

#include <QGuiApplication>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/offscreen_drawing.h"
#include "cli/thread_option.h"
#include "io/settings_file.h"
#include "io/video_file_writer.h"
#include "io/video_format.h"
#include "plot/camera.h"
#include "plot/plot_model.h"
#include "record/video_recorder.h"
#include "render/headless_context.h"
#include "render/headless_frame_canvas.h"

extern "C" {
#include <libavutil/log.h>
}

namespace zrt {

namespace {

constexpr const char* kUsage =
    "usage: zrt-cli video FILE OUT.{mp4,mkv,webm,gif,apng,avi} [--size WxH] [--frames N]\n"
    "                     [--fps R] [--codec NAME] [--turn DEGREES] [--quality Q] [--threads T]\n"
    "       zrt-cli video --help\n";

constexpr double kLargestTurn = 36000;

struct VideoOptions {
    const char* settingsPath = nullptr;
    const char* outputPath = nullptr;
    VideoRequest request;
    int threads = machineThreadCount();
};

bool parseDegrees(const char* text, int& steps) {
    char* end = nullptr;
    errno = 0;
    const double degrees = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !(std::fabs(degrees) <= kLargestTurn))
        return false;
    steps = turnStepsForDegrees(degrees);
    return true;
}

bool parseArguments(int argc, char** argv, VideoOptions& options) {
    VideoRequest& request = options.request;
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool valid = true;
        if (std::strcmp(arg, "--size") == 0 && value) {
            valid = parseClientSize(value, request.width, request.height);
        } else if (std::strcmp(arg, "--frames") == 0 && value) {
            valid = parseWholeNumber(value, 1, 1000000, request.frameCount);
        } else if (std::strcmp(arg, "--fps") == 0 && value) {
            valid = parseWholeNumber(value, 1, 1000, request.framesPerSecond);
        } else if (std::strcmp(arg, "--codec") == 0 && value) {
            request.encoder = value;
        } else if (std::strcmp(arg, "--turn") == 0 && value) {
            valid = parseDegrees(value, request.turnSteps);
        } else if (std::strcmp(arg, "--quality") == 0 && value) {
            valid = parseWholeNumber(value, 0, 100, request.quality);
        } else if (std::strcmp(arg, kThreadsOption) == 0 && value) {
            valid = parseThreadCount(value, options.threads);
        } else if (positional < 2 && (arg[0] != '-' || arg[1] == '\0')) {
            (positional == 0 ? options.settingsPath : options.outputPath) = arg;
            ++positional;
            continue;
        } else {
            std::fprintf(stderr, "zrt-cli video: unexpected argument \"%s\"\n%s", arg, kUsage);
            return false;
        }
        if (!valid) {
            std::fprintf(stderr, "zrt-cli video: %s does not take \"%s\"\n%s", arg, value, kUsage);
            return false;
        }
        ++i;
    }
    if (positional < 2) {
        std::fputs(kUsage, stderr);
        return false;
    }
    if (!videoContainerForPath(options.outputPath)) {
        std::fprintf(stderr, "zrt-cli video: %s ends in none of %s\n%s", options.outputPath,
                     videoExtensionList().c_str(), kUsage);
        return false;
    }
    return true;
}

void printHelp() {
    std::fputs(kUsage, stdout);
    const VideoRequest defaults;
    std::printf(
        "\nRecords FILE's camera turning about the box: N frames (default %d) of WxH pixels\n"
        "(default %dx%d) at R frames per second (default %d), the camera turning DEGREES\n"
        "(default 360) over the whole video, in right steps of %.4g degrees (a negative turn\n"
        "goes left); frame i shows the camera turned by i/N of the turn. Q is the quality of\n"
        "the encoders that have one, 0 to 100 (default %d); T threads evaluate the grids\n"
        "(default %d). The extension names the container; NAME is an FFmpeg encoder it holds:\n",
        defaults.frameCount, defaults.width, defaults.height, defaults.framesPerSecond,
        kCameraStepAngle * 180 / std::numbers::pi, defaults.quality, machineThreadCount());
    for (const VideoContainer& container : videoContainers()) {
        const bool present = encoderFitsContainer(container.defaultEncoder, container);
        std::printf("  .%-5s %-9s default %s%s\n", container.extension, container.displayName,
                    container.defaultEncoder, present ? "" : " (not in this FFmpeg)");
    }
}

}  // namespace

int videoCommand(int argc, char** argv) {
    if (argc == 1 && std::strcmp(argv[0], "--help") == 0) {
        printHelp();
        return 0;
    }
    VideoOptions options;
    if (!parseArguments(argc, argv, options)) return kUsageExit;

    // Two graphs with their programs are too large for the stack.
    const auto owned = std::make_unique<PlotModel>();
    PlotModel& model = *owned;
    CliPrompts prompts;
    if (readSettingsFile(model, options.settingsPath, prompts) != ReadResult::Read) return 2;

    av_log_set_level(AV_LOG_ERROR);
    const std::unique_ptr<QGuiApplication> application = makeOffscreenApplication();
    const VideoRequest& request = options.request;
    const std::unique_ptr<HeadlessContext> context =
        makeCommandContext("video", request.width, request.height);
    if (!context) return 2;

    HeadlessFrameCanvas canvas(model, *context, prompts, options.threads);
    VideoRecorder recorder(model, canvas);
    if (isatty(fileno(stderr))) {
        recorder.setProgressHandler([](int written, int total) {
            std::fprintf(stderr, "\rframe %d/%d", written, total);
            if (written == total) std::fputc('\n', stderr);
            return true;
        });
    }
    const VideoOutcome outcome = recorder.record(options.outputPath, request);
    if (outcome.result != VideoResult::Written) {
        std::fprintf(stderr, "zrt-cli video: %s\n", describeVideoOutcome(outcome).c_str());
        return 2;
    }
    return 0;
}

}  // namespace zrt
