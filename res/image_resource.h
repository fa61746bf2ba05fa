#pragma once
// Resource paths of the pictures compiled into the program.

namespace zrt {

// Icon 128, the application: "ZRT" above a small wire-frame surface.
constexpr const char* kAppIconPaths[] = {":/res/images/zrt_app_16.png",
                                         ":/res/images/zrt_app_32.png"};
// Tool bar 128: Play, then About.
constexpr const char* kToolBarImagePaths[] = {":/res/images/toolbar_play.png",
                                              ":/res/images/toolbar_about.png"};

}  // namespace zrt
