#include "io/frame_rate.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace zrt {

namespace {

constexpr int kNtscSeconds = 1001;
// The decimal places a rate may have; more would overflow the fraction.
constexpr int kMostPlaces = 6;

// The stop test refuses trailing text, so "30x" fails rather than reading as 30.
bool readWhole(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && stop == text.data() + text.size() && value >= 0;
}

std::optional<FrameRate> lowestTerms(long long frames, long long seconds) {
    // Compared in 128 bits, as the product of a count near the end of 64 would overflow.
    using Wide = __int128;
    if (frames <= 0 || seconds <= 0 || Wide{frames} > Wide{seconds} * kMostFramesPerSecond ||
        Wide{seconds} > Wide{frames} * kMostSecondsPerFrame)
        return std::nullopt;
    const long long common = std::gcd(frames, seconds);
    frames /= common;
    seconds /= common;
    if (frames > INT32_MAX || seconds > INT32_MAX) return std::nullopt;
    return FrameRate{static_cast<int>(frames), static_cast<int>(seconds)};
}

}  // namespace

std::optional<FrameRate> frameRateFromText(std::string_view text) {
    const std::size_t slash = text.find('/');
    long long frames = 0;
    long long seconds = 0;
    if (slash != std::string_view::npos) {
        if (!readWhole(text.substr(0, slash), frames) ||
            !readWhole(text.substr(slash + 1), seconds))
            return std::nullopt;
        return lowestTerms(frames, seconds);
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return readWhole(text, frames) ? lowestTerms(frames, 1) : std::nullopt;
    const std::string_view units = text.substr(0, point);
    const std::string_view places = text.substr(point + 1);
    long long fraction = 0;
    // ".5" is accepted, with frames left at 0; "5." is not.
    if (places.empty() || places.size() > kMostPlaces || !readWhole(places, fraction) ||
        (!units.empty() && !readWhole(units, frames)))
        return std::nullopt;
    long long scale = 1;
    for (std::size_t i = 0; i < places.size(); ++i) scale *= 10;
    const long long exact = frames * scale + fraction;
    // A rate that is not whole and, to the places written, is a whole count times 1000/1001 is
    // that NTSC rate.
    const long long whole = std::llround(double(exact) / scale * kNtscSeconds / 1000);
    if (exact % scale != 0 && std::llround(double(whole) * 1000 / kNtscSeconds * scale) == exact)
        return lowestTerms(whole * 1000, kNtscSeconds);
    return lowestTerms(exact, scale);
}

}  // namespace zrt
