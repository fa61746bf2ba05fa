#include "render/error_text.h"

#include <QFont>
#include <QPainter>
#include <QStringList>

#include "render/picture_font.h"

namespace zrt {

void paintErrorText(QPainter& painter, const QString& text, int x, int y, int clientHeight) {
    // Plain pixels, as a device context writes them; the cell comes from the laid-out line, so
    // that glyphs of a fallback font with a taller ascent stay inside the white.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::NoAntialias);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int top = y;
    if (y < 0) {
        top = clientHeight + y;
        for (const QString& line : lines) {
            painter.setFont(pictureFontFor(font, line));
            top -= painter.boundingRect(QRect(0, 0, 0, 0), flags, line).height();
        }
    }
    painter.setPen(Qt::black);
    for (const QString& line : lines) {
        painter.setFont(pictureFontFor(font, line));
        const QRect cell = painter.boundingRect(QRect(x, top, 0, 0), flags, line);
        painter.fillRect(cell, Qt::white);
        painter.drawText(cell, flags, line);
        top = cell.bottom() + 1;
    }
}

}  // namespace zrt
