#include "render/axes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/axis_ticks.h"
#include "plot/box_axes.h"
#include "render/view_projection.h"

namespace zrt {

namespace {

// In units of the fitted cube: some 6 pixels at the default camera and size.
constexpr double kTickLength = 0.04;
// In pixels: from the tick's end to the number, and from the numbers to the axis's name.
constexpr double kNumberGap = 3;
constexpr double kNameGap = 6;

constexpr const char* kAxisNames[3] = {"x", "y", "z"};

// The current context's projection, as gluProject applies it.
struct GlProjection {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];

    GlProjection() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }

    // False for a point behind the eye, which has no place in the picture.
    bool toPicture(const double p[3], double& x, double& y) const {
        GLdouble wx = 0, wy = 0, wz = 0;
        if (gluProject(p[0], p[1], p[2], modelView, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
            return false;
        x = wx - viewport[0];
        y = viewport[1] + viewport[3] - wy;
        return std::isfinite(x) && std::isfinite(y) && wz >= 0 && wz <= 1;
    }
};

void along(const AxisEdge& edge, double value, double p[3]) {
    for (int i = 0; i < 3; ++i) p[i] = edge.from[i];
    p[edge.axis] = value;
}

void offset(const double p[3], const double direction[3], double length, double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = p[i] + direction[i] * length;
}

// The projection of a picture drawn without OpenGL, in the same terms.
struct NumberProjection {
    const ViewProjection& projection;

    bool toPicture(const double p[3], double& x, double& y) const {
        double depth = 0;
        return projection.toPicture(p, x, y, depth);
    }
};

// A label put at the tick end q and standing off the way the edge's outward points on screen.
template <typename Projection>
bool placeLabel(const Projection& projection, const AxisEdge& edge, const double q[3],
                SceneLabel& label) {
    double further[3];
    offset(q, edge.outward, kTickLength, further);
    double x1 = 0, y1 = 0;
    if (!projection.toPicture(q, label.x, label.y) || !projection.toPicture(further, x1, y1))
        return false;
    const double dx = x1 - label.x, dy = y1 - label.y;
    const double length = std::hypot(dx, dy);
    // Seen straight along outward, the label stands below its place.
    label.dx = length > 1e-9 ? dx / length : 0;
    label.dy = length > 1e-9 ? dy / length : 1;
    label.axis = edge.axis;
    return true;
}

// The tick marks along the edges that face the eye, with their numbers, and the axes' names.
template <typename Projection>
void placeMarks(const ViewBox& box, const double eye[3], const Projection& projection,
                AxisMarks& marks) {
    // The colour bars stand beside what the box takes of the picture: its right-most corner.
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? box.xMax : box.xMin, corner & 2 ? box.yMax : box.yMin,
                             corner & 4 ? box.zMax : box.zMin};
        double x = 0, y = 0;
        if (projection.toPicture(p, x, y))
            marks.labels.boxRight = std::isnan(marks.labels.boxRight)
                                        ? x
                                        : std::max(marks.labels.boxRight, x);
    }
    const std::array<AxisEdge, 3> edges = axisEdges(box, eye);
    for (const AxisEdge& edge : edges) {
        const AxisTicks ticks = roundTicks(edge.from[edge.axis], edge.to[edge.axis]);
        for (int i = 0; i < ticks.count && marks.tickCount < SceneLabels::kCapacity; ++i) {
            AxisTick& tick = marks.ticks[static_cast<std::size_t>(marks.tickCount++)];
            along(edge, ticks.value(i), tick.from);
            offset(tick.from, edge.outward, kTickLength, tick.to);
            SceneLabel label;
            if (!placeLabel(projection, edge, tick.to, label)) continue;
            formatTick(ticks.value(i), ticks.step, label.text, sizeof label.text);
            marks.labels.add(label);
        }
    }
    for (const AxisEdge& edge : edges) {
        double middle[3], q[3];
        along(edge, (edge.from[edge.axis] + edge.to[edge.axis]) / 2, middle);
        offset(middle, edge.outward, kTickLength, q);
        SceneLabel label;
        if (!placeLabel(projection, edge, q, label)) continue;
        label.name = true;
        std::strcpy(label.text, kAxisNames[edge.axis]);
        marks.labels.add(label);
    }
}

}  // namespace

void drawAxes(const ViewBox& box, const double eye[3], SceneLabels& labels, double ink) {
    AxisMarks marks;
    placeMarks(box, eye, GlProjection(), marks);
    glColor3d(ink, ink, ink);
    glBegin(GL_LINES);
    for (const AxisTick& tick : marks.allTicks()) {
        glVertex3d(tick.from[0], tick.from[1], tick.from[2]);
        glVertex3d(tick.to[0], tick.to[1], tick.to[2]);
    }
    glEnd();
    labels = marks.labels;
    labels.ink = static_cast<std::uint8_t>(std::lround(ink * 255));
}

void markAxes(const ViewBox& box, const double eye[3], const ViewProjection& projection,
              AxisMarks& marks) {
    placeMarks(box, eye, NumberProjection{projection}, marks);
}

QString readableNumber(const char* text, const QFontMetricsF& metrics) {
    QString readable = QString::fromUtf8(text);
    // A hyphen reads as a dash beside the digits; the minus sign is as wide as a digit's plus.
    if (metrics.inFontUcs4(kMinusSign)) readable.replace(QLatin1Char('-'), QChar(kMinusSign));
    return readable;
}

QFont pictureLabelFont(QFont font, int height) {
    font.setPixelSize(std::max(
        kSmallestLabelPixels, static_cast<int>(std::lround(kLabelPixels * height / 480.0))));
    return font;
}

LabelLayout layoutSceneLabels(const SceneLabels& labels, const QFontMetricsF& metrics,
                              const QRectF& picture, double scale) {
    LabelLayout layout;
    std::array<QString, SceneLabels::kCapacity> texts;
    for (std::size_t i = 0; i < labels.all().size(); ++i)
        texts[i] = labels.all()[i].name ? QString::fromUtf8(labels.all()[i].text)
                                        : readableNumber(labels.all()[i].text, metrics);
    // How far a text reaches from its middle toward its standoff direction.
    auto reach = [&](const SceneLabel& label, const QString& text) {
        const QRectF box = metrics.boundingRect(text);
        return std::fabs(label.dx) * box.width() / 2 + std::fabs(label.dy) * box.height() / 2;
    };
    double numbersReach[3] = {0, 0, 0};
    for (std::size_t i = 0; i < labels.all().size(); ++i) {
        const SceneLabel& label = labels.all()[i];
        if (!label.name)
            numbersReach[label.axis] =
                std::max(numbersReach[label.axis], 2 * reach(label, texts[i]));
    }
    // Labels side by side closer than this read as one. Numbers of two axes, which nothing
    // orders, read as one ("1.0 -1.0", or one over the other) unless a digit and a half apart
    // across, or a digit up or down.
    const double alongAxis = metrics.height() / 2;
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const double acrossAxes = digit * 1.5;
    // The names first, so that no number takes an axis's name away; then the numbers, each left
    // out where it would run into a name or a number already there or a colour bar, or leave the
    // picture. Where two edges meet, the numbers of their ends fall on one another and the first
    // stays.
    const auto place = [&](const QRectF& bars) {
        layout.count = 0;
        for (const bool names : {true, false}) {
            for (std::size_t i = 0; i < labels.all().size(); ++i) {
                const SceneLabel& label = labels.all()[i];
                if (label.name != names) continue;
                const double standoff = kNumberGap + reach(label, texts[i]) +
                                        (label.name ? numbersReach[label.axis] + kNameGap : 0);
                const QPointF middle(label.x * scale + label.dx * standoff,
                                     label.y * scale + label.dy * standoff);
                const QSizeF size = metrics.boundingRect(texts[i]).size();
                const QRectF cell(middle - QPointF(size.width() / 2, size.height() / 2), size);
                const auto end = layout.placed.begin() + layout.count;
                const auto tooClose = [&](const PlacedLabel& placed) {
                    if (placed.axis == label.axis)
                        return placed.cell.intersects(cell.adjusted(-alongAxis, -1, alongAxis, 1));
                    return placed.cell.intersects(
                        cell.adjusted(-acrossAxes, -digit, acrossAxes, digit));
                };
                if (std::any_of(layout.placed.begin(), end, tooClose)) continue;
                if (!label.name && (!picture.contains(cell) || bars.intersects(cell))) continue;
                layout.placed[static_cast<std::size_t>(layout.count++)] = {cell, texts[i], label.axis, label.name,
                                                                          static_cast<int>(i)};
            }
        }
    };
    // The bars stand a gap right of the box as its labels take it.
    place(QRectF());
    double boxRight = labels.boxRight * scale + picture.left();
    for (const PlacedLabel& placed : layout.all()) boxRight = std::max(boxRight, placed.cell.right());
    const QRectF window(QPointF(0, 0), picture.size());
    layout.bars =
        layoutColourBars(labels.bars, window.width(), window.height(),
                         {digit, metrics.height()}, boxRight - picture.left() + kBarGapDigits * digit);
    if (layout.bars.count > 0) {
        place(QRectF(QPointF(layout.bars.areaLeft, layout.bars.areaTop),
                     QPointF(layout.bars.areaRight, layout.bars.areaBottom))
                  .translated(picture.topLeft()));
    }
    return layout;
}

void paintSceneLabels(QPainter& painter, const SceneLabels& labels, double scale) {
    const QFontMetricsF metrics(painter.font());
    const LabelLayout layout = layoutSceneLabels(labels, metrics, painter.window(), scale);
    paintColourBars(painter, labels.bars, layout.bars, labels.ink);
    painter.setPen(QColor(labels.ink, labels.ink, labels.ink));
    for (const PlacedLabel& placed : layout.all())
        painter.drawText(placed.cell, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         placed.text);
}

}  // namespace zrt
