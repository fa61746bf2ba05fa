// Cost of encoding one 24-bit frame of an orbit video in each container with its own encoder:
// the libswscale conversion, the encoder and the muxer, on a picture of the torus's kind (a
// smooth gradient on black), 320x240 and 640x480.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "io/frame_dib.h"
#include "io/video_file_writer.h"
#include "io/video_format.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Only pixels within a centred disc are painted, and the rest keep zero in all four bytes. At
// 320x240 the squared radius is 320 * 240 / 8 = 9600, so the middle row is painted from x = 63 to
// 257 and its first byte climbs from 50 to 204.
std::vector<uint8_t> gradientPicture(int width, int height) {
    std::vector<uint8_t> pixels(std::size_t{4} * width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            if (dx * dx + dy * dy > width * height / 8) continue;
            uint8_t* p = pixels.data() + 4 * (std::size_t(y) * width + x);
            p[0] = static_cast<uint8_t>(255 * x / width);
            p[1] = static_cast<uint8_t>(255 * y / height);
            p[2] = static_cast<uint8_t>(255 - 255 * x / width);
            p[3] = 255;
        }
    return pixels;
}

// One picture is built up front and written again in each iteration, so drawing it, opening the
// writer and finishing the file stay outside the timed loop.
void encodeFrames(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    // The index is not checked here, so the container arguments registered below must stay within
    // the list.
    const zrt::VideoContainer& container = zrt::videoContainers()[state.range(0)];
    zrt::VideoRequest request;
    request.width = static_cast<int>(state.range(1));
    request.height = request.width * 3 / 4;
    const std::vector<uint8_t> picture = gradientPicture(request.width, request.height);
    const std::string path = (std::filesystem::temp_directory_path() /
                              (std::string("zrt-video-bench.") + container.extension))
                                 .string();
    zrt::VideoFileWriter writer;
    if (writer.open(path, container, request, zrt::PixelLayout::Rgba8888) < 0) {
        state.SkipWithError("the writer does not open");
        return;
    }
    for (auto _ : state) {
        if (writer.writeFrame(picture.data()) < 0) state.SkipWithError("a frame is refused");
    }
    writer.finish();
    std::filesystem::remove(path);
    state.SetLabel(container.defaultEncoder);
    // One item is one frame, so the reported item rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The order matters: range(0) is the container and range(1) the width, giving 6 * 2 = 12 runs.
BENCHMARK(encodeFrames)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {320, 640}})
    ->ArgNames({"container", "width"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
