#pragma once
// What the drawing commands of zrt-cli share: the application object that the error text's
// fonts need, the headless context, and the client size option.

#include <QGuiApplication>
#include <memory>

#include "render/headless_context.h"

namespace zrt {

// A QGuiApplication on the offscreen platform, so no display server is needed.
std::unique_ptr<QGuiApplication> makeOffscreenApplication();

// A headless context of width x height whose pixels take samples samples (0 for plain pixels),
// with alpha in a framebuffer object that keeps it, current on this thread; nullptr after
// printing "zrt-cli COMMAND: no OpenGL context: REASON" on stderr.
std::unique_ptr<HeadlessContext> makeCommandContext(const char* command, int width, int height,
                                                    int samples = 0, bool alpha = false);

// Reads "WxH", each a whole number of pixels from 1 to 32768; false (nothing set) otherwise.
bool parseClientSize(const char* text, int& width, int& height);

}  // namespace zrt
