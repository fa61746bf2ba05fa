#include "render/headless_target.h"

#include <QPainter>

#include "render/axes.h"
#include "render/error_text.h"

namespace zrt {

void HeadlessTarget::present() {
    m_image = m_context.readPixels(m_alpha);
}

void HeadlessTarget::drawErrorText(const char* text, int x, int y) {
    QPainter painter(&m_image);
    paintErrorText(painter, QString::fromUtf8(text), x, y, m_image.height());
}

void HeadlessTarget::drawLabels(const SceneLabels& labels) {
    QPainter painter(&m_image);
    paintSceneLabels(painter, labels);
}

}  // namespace zrt
