#pragma once
// The window's view preferences, kept in QSettings between starts; never in the settings file,
// whose pictures they leave as they are when off.

#include "render/view_options.h"

namespace zrt {

constexpr const char* kLightingKey = "view/lighting";
constexpr const char* kSmoothEdgesKey = "view/smoothEdges";
constexpr const char* kAxesKey = "view/axes";
constexpr const char* kGridLinesKey = "view/gridLines";
// The background by the names zrt-cli's --background takes; the window has no alpha, so
// "transparent" is white there.
constexpr const char* kBackgroundKey = "view/background";

// The preferences kept, each off when none is; smooth edges take kSmoothEdgeSamples.
ViewOptions storedViewOptions();
// Keeps options for the next start.
void storeViewOptions(const ViewOptions& options);

}  // namespace zrt
