#pragma once
// The tool bar's buttons as icons that stay sharp at any scale factor: the 16 by 15 picture at
// its own size, and at any other number of device pixels the same button drawn as shapes.

#include <QIcon>
#include <QSize>

namespace zrt {

// The size of a tool bar picture, and of the tool bar's icons.
constexpr QSize kToolBarImageSize(16, 15);

// The icon of the tool bar button whose picture is image (kPlayButtonImage, kAboutButtonImage):
// the picture itself for 16 by 15 device pixels, its drawing for every other size. A picture
// without a drawing gives Qt's icon of the picture.
QIcon toolBarIcon(const char* image);

}  // namespace zrt
