#include "render/headless_target.h"

#include <QPainter>

#include "render/error_text.h"

namespace zrt {

void HeadlessTarget::present() {
    image_ = context_.readPixels();
}

void HeadlessTarget::drawErrorText(const char* text, int x, int y) {
    QPainter painter(&image_);
    paintErrorText(painter, QString::fromUtf8(text), x, y);
}

}  // namespace zrt
