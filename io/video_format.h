#pragma once
// The containers an orbit video can be written in, chosen by the file's extension, each with the
// encoder it is written with unless another is named.

#include <span>
#include <string>

#include "io/frame_rate.h"

namespace zrt {

struct VideoContainer {
    const char* extension;       // lower case, without the dot
    const char* muxer;           // FFmpeg's short name of the output format
    const char* displayName;     // what messages and the record dialog call it
    const char* defaultEncoder;  // FFmpeg encoder name
    bool hasQuality;             // the default encoder takes a quality setting
};

// Every container, in the order the record dialog offers them.
std::span<const VideoContainer> videoContainers();

// The container for path's extension (case ignored); nullptr when it names none.
const VideoContainer* videoContainerForPath(const std::string& path);

// The extensions as "mp4, mkv, webm, gif, apng, avi", for usage lines and messages, or joined
// by another separator ("mp4|mkv|...").
std::string videoExtensionList(const char* separator = ", ");

// What an orbit video shows: frameCount frames of width x height at frameRate, the camera
// turning turnSteps right steps over the whole video (left ones when negative).
struct VideoRequest {
    int width = 640;
    int height = 480;
    int frameCount = 120;
    FrameRate frameRate = 30;
    int turnSteps = 120;
    bool sweep = false;   // a parameter runs from the start of its range to its end over the frames
    char swept = 't';     // which: t, or the letter of a named parameter
    std::string encoder;  // empty: the container's default
    int quality = 75;     // 0 (smallest file) to 100 (best picture), where the encoder has one
};

// The right steps that turn the camera by degrees, to the nearest whole step: 360 degrees, one
// orbit, are 120 steps of 3.14 / 60 radians.
int turnStepsForDegrees(double degrees);

}  // namespace zrt
