#pragma once
// The expression error text over a finished picture, the same in the window, the headless
// renderer and the recorded frames.

#include <QString>

class QPainter;

namespace zrt {

// Writes text with its cell's top-left corner at (x, y), black on an opaque white background,
// in the painter's font (a line of Japanese in the picture font's Japanese family throughout, see
// pictureFontFor): what a fresh device context's text output looks like. Each further line
// of text ('\n' between them) has its own cell under the one before; a negative y counts from
// the bottom of a client area clientHeight high, where the last cell ends -y pixels above it.
void paintErrorText(QPainter& painter, const QString& text, int x, int y, int clientHeight);

}  // namespace zrt
