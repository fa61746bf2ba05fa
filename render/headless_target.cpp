/*
 * Reads the drawn frame back into an image and paints text over it with QPainter; present replaces
 * that image, so it has to run before drawNote and drawLabels or their text is lost.
 */
#include "render/headless_target.h"

#include <QPainter>

#include "render/axes.h"
#include "render/error_text.h"
#include "render/picture_font.h"

namespace zrt {

void HeadlessTarget::present() {
    m_image = m_context.readPixels(m_alpha);
}

void HeadlessTarget::drawNote(const SceneNote& note, int x, int y) {
    QPainter painter(&m_image);
    painter.setFont(pictureFont());
    paintErrorText(painter, QString::fromStdString(describeSceneNote(note)), x, y,
                   m_image.height());
}

void HeadlessTarget::drawLabels(const SceneLabels& labels) {
    QPainter painter(&m_image);
    painter.setFont(pictureLabelFont(pictureFont(), m_image.height()));
    paintSceneLabels(painter, labels);
}

}  // namespace zrt
