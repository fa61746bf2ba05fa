/*
 * Keeps the frame read back by present, which replaces any error text painted earlier.
 */
#include "view/headless_target.h"

#include <QPainter>

#include "view/error_text.h"

void HeadlessTarget::present() {
    image_ = context_.readPixels();
}

void HeadlessTarget::drawErrorText(const char* text, int x, int y) {
    QPainter painter(&image_);
    paintErrorText(painter, QString::fromUtf8(text), x, y);
}
