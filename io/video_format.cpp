/*
 * Finds a video container by a path's extension in one constant table, lists the extensions in
 * table order and converts degrees into whole camera steps.
 */
#include "io/video_format.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "plot/camera.h"

namespace zrt {

namespace {

constexpr VideoContainer kContainers[] = {
    {"mp4", "mp4", "MP4", "libx264", true},       {"mkv", "matroska", "Matroska", "libx264", true},
    {"webm", "webm", "WebM", "libvpx-vp9", true}, {"gif", "gif", "GIF", "gif", false},
    {"apng", "apng", "APNG", "apng", false},      {"avi", "avi", "AVI", "ffv1", false},
};

}  // namespace

std::span<const VideoContainer> videoContainers() {
    return kContainers;
}

const VideoContainer* videoContainerForPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a folder: "runs.v2/orbit" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char can hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const VideoContainer& container : kContainers)
        if (extension == container.extension) return &container;
    return nullptr;
}

std::string videoExtensionList(const char* separator) {
    std::string list;
    for (const VideoContainer& container : kContainers) {
        if (!list.empty()) list += separator;
        list += container.extension;
    }
    return list;
}

int turnStepsForDegrees(double degrees) {
    // With steps of 3.14 / 60, 360 degrees give 120.06, rounded to 120; -90 gives -30.
    return static_cast<int>(std::lround(degrees * std::numbers::pi / 180 / kCameraStepAngle));
}

}  // namespace zrt
