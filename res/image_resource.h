#pragma once
// Resource paths of the pictures compiled into the program.

namespace zrt {

// Icon 128, the application: "ZRT" above a small wire-frame surface.
constexpr const char* kAppIconPaths[] = {":/res/images/zrt_app_16.png",
                                         ":/res/images/zrt_app_32.png"};
// The tool bar's buttons, 16 by 15.
constexpr const char* kPlayButtonImage = ":/res/images/toolbar_play.png";
constexpr const char* kAboutButtonImage = ":/res/images/toolbar_about.png";
constexpr const char* kPlayTButtonImage = ":/res/images/toolbar_play_t.png";

}  // namespace zrt
