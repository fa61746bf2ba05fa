#include "render/error_text.h"

#include <QFont>
#include <QPainter>

namespace zrt {

void paintErrorText(QPainter& painter, const QString& text, int x, int y) {
    // Plain pixels, as a device context writes them; the cell comes from the laid-out line, so
    // that glyphs of a fallback font with a taller ascent stay inside the white.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const QRect cell = painter.boundingRect(QRect(x, y, 0, 0), flags, text);
    painter.fillRect(cell, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(cell, flags, text);
}

}  // namespace zrt
