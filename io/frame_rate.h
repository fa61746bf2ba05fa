#pragma once
// A frame rate as a fraction, frames in seconds: 30 frames in 1 second, or NTSC's 30000 frames
// in 1001 seconds (29.97 a second), so that such rates stay exact in the files' time bases.

#include <optional>
#include <string_view>

namespace zrt {

struct FrameRate {
    int frames = 30;
    int seconds = 1;

    constexpr FrameRate() = default;
    // A whole count a second; implicit, so that the counts the dialogs give stay rates.
    constexpr FrameRate(int framesPerSecond) : frames(framesPerSecond) {}
    constexpr FrameRate(int framesIn, int inSeconds) : frames(framesIn), seconds(inSeconds) {}

    constexpr bool valid() const { return frames > 0 && seconds > 0; }
    constexpr double perSecond() const { return double(frames) / seconds; }
    friend constexpr bool operator==(const FrameRate&, const FrameRate&) = default;
};

// The most frames a second that a rate may give, and the most seconds a frame may last: a GIF
// holds a frame's time in hundredths of a second in 16 bits.
constexpr int kMostFramesPerSecond = 1000;
constexpr int kMostSecondsPerFrame = 600;

// Reads "30", "12.5" (25/2), "30000/1001", and the NTSC rates as people write them, 23.976,
// 29.97 and 59.94, as 24000/1001, 30000/1001 and 60000/1001; the fraction is kept in lowest
// terms. nullopt for another text or a rate not from 1 / kMostSecondsPerFrame to
// kMostFramesPerSecond.
std::optional<FrameRate> frameRateFromText(std::string_view text);

}  // namespace zrt
