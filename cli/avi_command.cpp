// zrt-cli avi: the AVI output command without a window. The picture of every frame comes from
// the drawing pass on a headless context of the client size.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_prompts.h"
#include "cli/command_files.h"
#include "cli/file_command.h"
#include "cli/offscreen_drawing.h"
#include "io/video_codecs.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "record/avi_recorder.h"
#include "render/headless_frame_canvas.h"
#include "render/view_options.h"

namespace zrt {

namespace {

// Values that the command line may overwrite, each preset to its default. printHelp prints the
// frame count, rate and codec defaults from the same constants, but it spells out 640x480 in its
// text, so a new default size must be changed there too.
struct AviOptions {
    std::string settingsPath;
    std::string outputPath;
    int width = 640;
    int height = 480;
    std::string codec = kFullFramesEncoder;
    int frames = kAviFrameCount;
    FrameRate rate = kAviFramesPerSecond;
    bool verbose = false;
    PlotOptions plot;
    ViewOptions view;
};

void printHelp() {
    std::printf(
        "\nRecords FILE's camera turning right, one step a frame, as the window's AVI output\n"
        "does: WxH (default 640x480) is the client size, frames are that size rounded down to\n"
        "multiples of 8, N frames (default %d) at R frames per second (default %d), the grids\n"
        "evaluated on T threads (default %d, the CPUs this process may use, at most %d).\n"
        "--light, --samples N (0, 2, 4, 8 or 16) and --axes show the frames as the window's "
        "Lighting,\n"
        "Smooth Edges and Axes do.\n"
        "NAME is an FFmpeg encoder that AVI can hold (default %s, full frames); these are\n"
        "offered here:\n",
        kAviFrameCount, kAviFramesPerSecond, machineThreadCount(), kMaxPoolThreads,
        kFullFramesEncoder);
    // An encoder without a quality setting gets the shorter format, and printf ignores the surplus
    // quality argument.
    for (const VideoCodecChoice& codec : availableVideoCodecs())
        std::printf(codec.hasQuality ? "  %-10s %s (quality %d)\n" : "  %-10s %s\n",
                    codec.encoder.c_str(), codec.displayName.c_str(), kDefaultVideoQuality);
}

// Answers the recorder's request for a compression choice from the command line, where no dialog
// can be shown. It agrees every time, so a recording is never cancelled at this step.
class FixedChooser : public CompressionChooser {
  public:
    explicit FixedChooser(const std::string& encoder) : m_encoder(encoder) {}
    bool choose(CompressionOptions& options) override {
        options.encoder = m_encoder;
        // No switch sets the quality, so this is the same figure that the help prints beside the
        // encoders.
        options.quality = kDefaultVideoQuality;
        return true;
    }

  private:
    std::string m_encoder;
};

}  // namespace

// Declares the switches, lets parse fill options through the references bound here, checks the
// codec, then hands runFileCommand one callback that prepares the drawing context and one that
// records with it.
int aviCommand(CommandLine& line) {
    AviOptions options;
    line.operand("FILE", options.settingsPath);
    line.operand("OUT.avi", options.outputPath);
    line.option("--size", "WxH", kClientSizes, [&options](const std::string& text) {
        return parseClientSize(text.c_str(), options.width, options.height);
    });
    line.text("--codec", "NAME", options.codec);
    line.number("--frames", "N", options.frames, 1, 1000000);
    line.option("--fps", "R", kFrameRates,
                [&options](const std::string& text) { return readFrameRate(text, options.rate); });
    // The thread count is shown as T because N already stands for the frame count in this
    // command's help.
    declarePlotOptions(line, options.plot, "T");
    declareViewSwitches(line, options.view);
    line.flag("-v,--verbose", options.verbose);
    line.setMoreHelp(printHelp);
    if (const std::optional<int> status = line.parse()) return *status;
    // The frames have no alpha: nothing behind the surfaces is white.
    options.view.background = options.view.background.opaque();
    // The full-frames name is accepted before the encoder lookup is tried. A wrong name ends here
    // with status 2, before runFileCommand is given the file.
    if (!isFullFrames({options.codec}) && !encoderUsableInAvi(options.codec)) {
        std::fprintf(stderr,
                     "zrt-cli avi: \"%s\" is no FFmpeg video encoder that AVI can hold; "
                     "zrt-cli avi --help lists some\n",
                     options.codec.c_str());
        return 2;
    }

    // Declared outside both callbacks because the first fills it and the second draws on its
    // context.
    RecordingSetting setting;
    return runFileCommand(
        {"avi", options.settingsPath, options.outputPath, ".avi", &options.plot},
        [&](ModelOwner& plot, CliPrompts&) {
            return prepareRecording("avi", plot, options.verbose, options.width, options.height,
                                    options.view.samples, setting);
        },
        [&](ModelOwner& plot, CliPrompts& prompts, const std::string& path) -> FileCommandEnd {
            // The context was prepared at the client size, while the recorder gets the rounded
            // one: 645x485 is recorded as 640x480. An extent below 8 rounds to 0 and is refused.
            const int width = aviFrameExtent(options.width);
            const int height = aviFrameExtent(options.height);
            if (width == 0 || height == 0) {
                std::fprintf(stderr,
                             "zrt-cli avi: a frame must be at least 8 pixels wide and high, not "
                             "%dx%d\n",
                             options.width, options.height);
                return {2, false};
            }
            // The canvas uses the pool, and the writer uses the canvas and the chooser, so this
            // order of declaration destroys each user before what it refers to.
            ThreadPool pool(options.plot.threads);
            HeadlessFrameCanvas canvas(*setting.context, pool, options.view);
            FixedChooser chooser(options.codec);
            AviRecorder writer(plot, canvas, chooser, prompts);
            // Progress is shown only on a terminal, where the carriage return rewrites one line;
            // in a redirected log the counts would pile up. The last frame adds the line break.
            if (isatty(fileno(stderr))) {
                writer.setFrameWrittenHandler([](int written, int total) {
                    std::fprintf(stderr, "\rframe %d/%d", written, total);
                    if (written == total) std::fputc('\n', stderr);
                });
            }
            const AviResult result =
                writer.writeAviFile(path, width, height, options.frames, options.rate);
            if (result != AviResult::Written) {
                // errno has been through the writer's clean-up since it failed: no reason is
                // better than a wrong one.
                prompts.fileMessage(kAviFailedMessage, false);
                return {2, false};
            }
            return {0, true};
        });
}

}  // namespace zrt
