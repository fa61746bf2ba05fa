#include "view/headless_target.h"

#include <QColor>
#include <QFont>
#include <QPainter>

void HeadlessTarget::present() {
    image_ = context_.readPixels();
}

void HeadlessTarget::drawErrorText(const char* text, int x, int y) {
    QPainter painter(&image_);
    paintCellText(painter, QString::fromUtf8(text), x, y);
}

void HeadlessTarget::fillDialogGrey() {
    image_ = QImage(context_.width(), context_.height(), QImage::Format_RGB888);
    image_.fill(QColor(150, 150, 150));
}

void paintCellText(QPainter& painter, const QString& text, int x, int y) {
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
