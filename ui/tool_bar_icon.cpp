#include "ui/tool_bar_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cstring>
#include <utility>

#include "res/image_resource.h"

namespace zrt {

namespace {

// The colours of the pictures.
const QColor kOutline(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kTeal(0, 128, 128);

// The drawings are in the pictures' pixels: (0, 0) to (16, 15), a pixel one unit square.
using ButtonDrawing = void (*)(QPainter&);

void drawPlayButton(QPainter& painter) {
    const QPointF triangle[] = {{5, 1}, {12, 7.5}, {5, 14}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    painter.drawPolygon(triangle, 3);
}

// Play's triangle in teal beside a black t.
void drawPlayTButton(QPainter& painter) {
    const QPointF triangle[] = {{3, 1}, {10, 7.5}, {3, 14}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTeal);
    painter.drawPolygon(triangle, 3);
    painter.setBrush(kOutline);
    painter.drawRect(QRectF(12, 3, 1, 9));
    painter.drawRect(QRectF(10, 5, 5, 1));
    painter.drawRect(QRectF(13, 12, 2, 1));
}

// A yellow question mark outlined in black: the stroke two pixels wide, the outline one.
void drawAboutButton(QPainter& painter) {
    QPainterPath hook;
    const QRectF bend(5, 2, 5, 5);
    hook.arcMoveTo(bend, 165);
    hook.arcTo(bend, 165, -215);
    hook.quadTo(8, 7.3, 8, 8.6);
    const QPointF dot(8, 12.6);
    for (const auto& [colour, width] : {std::pair{kOutline, 4.0}, std::pair{kYellow, 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(dot, width / 2, width / 2);
    }
}

// Qt's own icon of the picture at the picture's size, where it is exactly what it always was; the
// drawing at every other size, greyed and highlighted by the style as Qt does with pictures.
class ToolBarIconEngine : public QIconEngine {
  public:
    ToolBarIconEngine(const char* image, ButtonDrawing drawing)
        : m_picture(QString::fromUtf8(image)), m_drawing(drawing) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size == kToolBarImageSize) return m_picture.pixmap(size, 1.0, mode, state);
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        if (size.isEmpty()) return drawn;
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            // The whole picture, as large as fits, in the middle.
            const qreal scale = std::min(size.width() / qreal(kToolBarImageSize.width()),
                                         size.height() / qreal(kToolBarImageSize.height()));
            painter.translate((size.width() - scale * kToolBarImageSize.width()) / 2,
                              (size.height() - scale * kToolBarImageSize.height()) / 2);
            painter.scale(scale, scale);
            m_drawing(painter);
        }
        if (mode == QIcon::Normal) return drawn;
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        return generated.isNull() ? drawn : generated;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {kToolBarImageSize}; }

    QIconEngine* clone() const override { return new ToolBarIconEngine(*this); }

  private:
    QIcon m_picture;
    ButtonDrawing m_drawing;
};

ButtonDrawing drawingOf(const char* image) {
    if (std::strcmp(image, kPlayButtonImage) == 0) return drawPlayButton;
    if (std::strcmp(image, kAboutButtonImage) == 0) return drawAboutButton;
    if (std::strcmp(image, kPlayTButtonImage) == 0) return drawPlayTButton;
    return nullptr;
}

}  // namespace

QIcon toolBarIcon(const char* image) {
    const ButtonDrawing drawing = drawingOf(image);
    if (!drawing) return QIcon(QString::fromUtf8(image));
    return QIcon(new ToolBarIconEngine(image, drawing));
}

}  // namespace zrt
