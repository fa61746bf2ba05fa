// zrt-cli video: an orbit video of the camera turning about the box, in the container that the
// output's extension names, drawn on a headless context of the frame size.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/command_files.h"
#include "cli/file_command.h"
#include "cli/offscreen_drawing.h"
#include "cli/parameter_option.h"
#include "io/video_file_writer.h"
#include "io/video_format.h"
#include "plot/camera.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "record/video_recorder.h"
#include "render/headless_frame_canvas.h"
#include "render/view_options.h"

namespace zrt {

namespace {

// In degrees and for either direction: a hundred full turns.
constexpr double kLargestTurn = 36000;

struct VideoOptions {
    std::string settingsPath;
    std::string outputPath;
    VideoRequest request;
    PlotOptions plot;
    ViewOptions view;
    bool verbose = false;
    // Together with orbit, this decides whether a sweep turns the camera as well; the step count
    // alone could not tell a given turn from the default.
    bool turnGiven = false;
    bool orbit = false;
};

// Reads the whole of text as degrees and stores them as camera steps. Empty text, trailing
// characters as in "90x" and numbers beyond kLargestTurn give false and leave steps untouched.
bool parseDegrees(const std::string& text, int& steps) {
    char* end = nullptr;
    // strtod reports a number out of range through errno but does not clear it, so an ERANGE left
    // from before would refuse a good number.
    errno = 0;
    const double degrees = std::strtod(text.c_str(), &end);
    // The range test is negated so that NaN is refused too: strtod accepts "nan", and NaN <=
    // kLargestTurn is false.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE ||
        !(std::fabs(degrees) <= kLargestTurn))
        return false;
    steps = turnStepsForDegrees(degrees);
    return true;
}

void printHelp() {
    // The defaults in the help are read from a fresh VideoRequest, so they follow its initial
    // values without being repeated in the text.
    const VideoRequest defaults;
    std::printf(
        "\nRecords FILE's camera turning about the box: N frames (default %d) of WxH pixels\n"
        "(default %dx%d) at R frames per second (default %d; a fraction or a decimal, 29.97\n"
        "being 30000/1001), the camera turning DEGREES\n"
        "(default 360) over the whole video, in right steps of %.4g degrees (a negative turn\n"
        "goes left); frame i shows the camera turned by i/N of the turn. Q is the quality of\n"
        "the encoders that have one, 0 to 100 (default %d); T threads evaluate the grids\n"
        "(default %d). With --sweep the parameter t runs from the start of its range (first\n"
        "frame) to its end (last frame) while the camera stays, unless --orbit or --turn turns\n"
        "it too; --sweep=P runs the parameter P so, t or the letter of a param= line (the \"=\"\n"
        "is needed: the word after --sweep is FILE). The extension names the container; NAME\n"
        "is an FFmpeg encoder it holds:\n",
        defaults.frameCount, defaults.width, defaults.height, defaults.frameRate.frames,
        kCameraStepAngle * 180 / std::numbers::pi, defaults.quality, machineThreadCount());
    // Which encoders exist depends on the FFmpeg at hand. A container whose default encoder is
    // missing is still listed, with a note.
    for (const VideoContainer& container : videoContainers()) {
        const bool present = encoderFitsContainer(container.defaultEncoder, container);
        std::printf("  .%-5s %-9s default %s%s\n", container.extension, container.displayName,
                    container.defaultEncoder, present ? "" : " (not in this FFmpeg)");
    }
}

}  // namespace

int videoCommand(CommandLine& line) {
    VideoOptions options;
    VideoRequest& request = options.request;
    line.operand("FILE", options.settingsPath);
    line.operand("OUT.{mp4,mkv,webm,gif,apng,avi}", options.outputPath);
    line.option("--size", "WxH", kClientSizes, [&request](const std::string& text) {
        return parseClientSize(text.c_str(), request.width, request.height);
    });
    line.number("--frames", "N", request.frameCount, 1, 1000000);
    line.option("--fps", "R", kFrameRates, [&request](const std::string& text) {
        return readFrameRate(text, request.frameRate);
    });
    line.text("--codec", "NAME", request.encoder);
    line.option("--turn", "DEGREES", "-36000 to 36000 degrees",
                [&options](const std::string& text) {
                    // Noted apart from the amount: --sweep with --turn 360 turns the camera,
                    // although 360 is also the default, while --sweep alone drops the turn.
                    options.turnGiven = true;
                    return parseDegrees(text, options.request.turnSteps);
                });
    line.number("--quality", "Q", request.quality, 0, 100);
    declarePlotOptions(line, options.plot, "T");
    line.flagWithValue("--sweep", "P", "t", "t or a named parameter's letter",
                       [&request](const std::string& text) {
                           request.sweep = true;
                           // Only a single character can name a parameter. For "ab" swept becomes
                           // '\0' and the test below refuses the text; "t" passes at once, and
                           // another letter has to be one that ExprVariables can name.
                           request.swept = text.size() == 1 ? text[0] : '\0';
                           return text == "t" ||
                                  (text.size() == 1 && ExprVariables::canName(text[0]));
                       });
    line.flag("--orbit", options.orbit);
    declareViewSwitches(line, options.view);
    // Set by --format or, after parsing, from the output's name. Past the two checks below it is
    // not null, and the run relies on that for the extension.
    const VideoContainer* container = nullptr;
    const std::string extensions = videoExtensionList("|");
    const std::string wanted = "one of " + videoExtensionList();
    line.option("--format", extensions.c_str(), wanted.c_str(),
                [&container](const std::string& text) {
                    // The lookup goes by a path's extension, so "mp4" is asked for as ".mp4".
                    container = videoContainerForPath("." + text);
                    return container != nullptr;
                });
    line.flag("-v,--verbose", options.verbose);
    line.setMoreHelp(printHelp);
    if (const std::optional<int> status = line.parse()) return *status;
    // The frames have no alpha: nothing behind the surfaces is white.
    options.view.background = options.view.background.opaque();
    // Only without --format does the name decide, so a given format wins over a differing
    // extension.
    if (!container) container = videoContainerForPath(options.outputPath);
    // Standard output has no extension to go by, so it gets a message that points to --format
    // instead of the one about the name's ending.
    if (!container && options.outputPath == kStandardStream) {
        std::fprintf(stderr, "zrt-cli video: standard output takes the container of --format\n%s",
                     line.usage().c_str());
        return kUsageExit;
    }
    if (!container) {
        std::fprintf(stderr, "zrt-cli video: %s ends in none of %s\n%s", options.outputPath.c_str(),
                     videoExtensionList().c_str(), line.usage().c_str());
        return kUsageExit;
    }

    // A sweep gives its parameter a value each frame, which no other switch may fix.
    const bool swept =
        std::any_of(options.plot.set.begin(), options.plot.set.end(),
                    [&request](const NamedValue& given) { return given.name == request.swept; });
    // swept is worked out even when there is no sweep, so request.sweep has to be tested first.
    // The message names the switch in conflict, and --set is the one named when both apply.
    if (request.sweep && (swept || (request.swept == 't' && options.plot.t))) {
        std::fprintf(stderr,
                     "zrt-cli video: --sweep=%c runs %c over its range; %s gives it one "
                     "value\n%s",
                     request.swept, request.swept, swept ? "--set" : "--t", line.usage().c_str());
        return kUsageExit;
    }

    // Filled by prepareRecording in the first callback and read through setting.context in the
    // second, so it has to live outside both.
    RecordingSetting setting;
    return runFileCommand(
        {"video", options.settingsPath, options.outputPath, std::string(".") + container->extension,
         &options.plot},
        [&](ModelOwner& plot, CliPrompts&) -> std::optional<int> {
            const PlotModel& model = plot.model();
            // Which parameters exist is known only once the file is read, so these checks stand
            // here and not beside those of the switches. Both end with 2, a failure of the run,
            // and not with the usage status.
            if (request.sweep && request.swept == 't' && !model.t.defined) {
                std::fprintf(
                    stderr,
                    "zrt-cli video: --sweep: the plot defines no parameter t (no t= line)\n");
                return 2;
            }
            if (request.sweep && request.swept != 't' && !findNamed(model, request.swept)) {
                tellNoNamedParameter("video", ("--sweep=" + std::string(1, request.swept)).c_str(),
                                     request.swept);
                return 2;
            }
            // Decided after parsing, so the order of the switches does not matter. --sweep alone
            // gives 0 steps and a still camera, --sweep --orbit keeps the default turn, and
            // --sweep --turn 90 keeps the steps for 90 degrees.
            if (request.sweep && !options.orbit && !options.turnGiven) request.turnSteps = 0;
            return prepareRecording("video", plot, options.verbose, request.width, request.height,
                                    options.view.samples, setting);
        },
        [&](ModelOwner& plot, CliPrompts&, const std::string& path) -> FileCommandEnd {
            // The canvas is built on the pool and the recorder on the canvas. Locals are destroyed
            // in reverse order, so each goes before what it was given.
            ThreadPool pool(options.plot.threads);
            HeadlessFrameCanvas canvas(*setting.context, pool, options.view);
            VideoRecorder recorder(plot, canvas);
            // The counter rewrites its own line, which suits only a terminal; in a redirected log
            // the counts would pile up one after another.
            if (isatty(fileno(stderr))) {
                recorder.setProgressHandler([](int written, int total) {
                    std::fprintf(stderr, "\rframe %d/%d", written, total);
                    // The line is ended with the last frame, so that whatever is printed next
                    // starts on a line of its own.
                    if (written == total) std::fputc('\n', stderr);
                    return true;
                });
            }
            const VideoOutcome outcome = recorder.record(path, request);
            // A failed write is told with the path, as the file is what it concerns; other
            // failures are told without it. Both report that no video was written.
            if (outcome.result == VideoResult::WritingFailed) {
                std::fprintf(stderr, "zrt-cli video: %s: %s\n", path.c_str(),
                             describeVideoOutcome(outcome).c_str());
                return {2, false};
            }
            if (outcome.result != VideoResult::Written) {
                std::fprintf(stderr, "zrt-cli video: %s\n", describeVideoOutcome(outcome).c_str());
                return {2, false};
            }
            return {0, true};
        });
}

}  // namespace zrt
