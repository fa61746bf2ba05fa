#pragma once
// A frame of the view drawn into a framebuffer of its own and read back, for the view's grab:
// the picture a test or a user's copy compares with what the screen shows.

#include <QImage>
#include <QSize>
#include <functional>

namespace zrt {

// Draws paint into a framebuffer of pixels with depth and stencil, made in the current context
// and handed to paint by its name, and gives back what it drew as 32-bit RGB; binds target again
// after. A null image when the framebuffer cannot be had.
QImage grabFrame(QSize pixels, unsigned target, const std::function<void(unsigned)>& paint);

}  // namespace zrt
