/*
 * Builds a dialog from a template of controls whose positions are in dialog units, and scales
 * those units until the texts fit. The constructor creates the widgets, measures the font, then
 * places them at growing horizontal scales and fixes the window's size at the scale it ends with.
 * The created list runs parallel to the template's controls, so one index serves both while
 * placing and measuring; the map by id serves the accessors. At run time fillFields comes before
 * the event loop, and a click on OK reaches acceptFields.
 */
#include "ui/template_dialog.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

// Pixels between a framed line edit's top and its text: the frame and the edit's own margin.
constexpr int kLineEditInnerTop = 3;

// Families that stand in for the templates' Windows font, best first.
void installFontSubstitutes() {
    // Runs once per process, on the first dialog, so the families are not registered again by
    // later ones.
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromUtf8("ＭＳ Ｐゴシック"),
                                   {"Noto Sans CJK JP", "IPAPGothic", "VL PGothic"});
        return true;
    }();
    (void)installed;
}

QWidget* makeControl(const ControlTemplate& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
        case ControlKind::DefaultPushButton:
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            return button;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setFrame(true);
            edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return edit;
        }
        case ControlKind::CheckBox: return new QCheckBox(text, parent);
        // Leaves the switch for the label built below it.
        case ControlKind::Static: break;
    }
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapping matches the way textsFit measures a static text.
    label->setWordWrap(true);
    return label;
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& layout, QWidget* parent)
    : QDialog(parent), layout(layout) {
    installFontSubstitutes();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(layout.caption));
    // Set before the controls are created and measured: they inherit the dialog's font, and both
    // base units come from it.
    setFont(QFont(QString::fromUtf8(layout.fontFamily), layout.fontPoints));
    createControls();

    const QFontMetrics metrics(font());
    // Lines are laid out at the font's exact height, so a one-line box needs it rounded up.
    baseY = std::ceil(QFontMetricsF(font()).height());
    // Both divisions are of integers: an alphabet 312 pixels wide gives 312 / 26 = 12, then (12 +
    // 1) / 2 = 6.
    const int alphabet =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The alphabet's mean width, rounded to whole pixels as dialog base units are.
    const double average = (alphabet / 26 + 1) / 2;
    // The templates were drawn for a font whose kana are narrower than those of the substitute;
    // the average width grows until every text fits the box its template gives it.
    for (baseX = average; baseX < 3 * average; baseX += 0.25) {
        placeControls();
        if (textsFit()) break;
    }
    // Needed when no width fitted: the loop then leaves baseX one step past the last one placed.
    // After a break it repeats the same placement.
    placeControls();
    setFixedSize(mapDialogRect(0, 0, layout.width, layout.height).size());
}

// Creates the widgets in template order and chains those that accept Tab focus in that order. A
// control without an id is still placed and measured, but control() cannot find it.
void TemplateDialog::createControls() {
    QWidget* previous = nullptr;
    for (const ControlTemplate& c : layout.controls) {
        QWidget* widget = makeControl(c, this);
        created.append(widget);
        if (c.id != kNoControlId) controls.insert(c.id, widget);
        if (c.id == kIdOk) {
            // The cast is unchecked, so a template must give the OK and Cancel ids to push
            // buttons.
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    [this] { acceptFields(); });
        } else if (c.id == kIdCancel) {
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    &QDialog::reject);
        }
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previous) setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

void TemplateDialog::placeControls() {
    // The templates put a field's label about three units below the field's top; the field's
    // text starts there too, tall fields included, so that each label lines up with its text.
    const int textTop = qRound(3 * baseY / 8) - kLineEditInnerTop;
    for (qsizetype i = 0; i < created.size(); ++i) {
        const ControlTemplate& c = layout.controls[static_cast<std::size_t>(i)];
        created[i]->setGeometry(mapDialogRect(c.x, c.y, c.width, c.height));
        if (auto* edit = qobject_cast<QLineEdit*>(created[i]))
            edit->setTextMargins(0, std::max(0, textTop), 0, 0);
    }
}

// Tests the template's texts against the boxes placeControls has just set; one that does not fit
// rejects the current baseX.
bool TemplateDialog::textsFit() const {
    for (qsizetype i = 0; i < created.size(); ++i) {
        const ControlTemplate& c = layout.controls[static_cast<std::size_t>(i)];
        const QWidget* widget = created[i];
        const QRect box = widget->geometry();
        const QFontMetrics metrics(widget->font());
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
            case ControlKind::Static: {
                // The height offered is practically unlimited, so the text wraps at the box's
                // width and reports the height it needs. The width is tested as well, because a
                // word too long to break sticks out sideways.
                const QRect need = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20),
                                                        Qt::AlignLeft | Qt::TextWordWrap, text);
                if (need.width() > box.width() || need.height() > box.height()) return false;
                break;
            }
            case ControlKind::CheckBox:
                // The size hint covers the check mark and its spacing as well as the text.
                if (widget->sizeHint().width() > box.width()) return false;
                break;
            case ControlKind::DefaultPushButton:
            case ControlKind::PushButton:
                // Asks for one average character of room beyond the text, for the button's border.
                if (metrics.horizontalAdvance(text) + metrics.averageCharWidth() > box.width())
                    return false;
                break;
            // An edit's content may scroll, so it puts no demand on the width.
            case ControlKind::Edit: break;
        }
    }
    return true;
}

QRect TemplateDialog::mapDialogRect(int x, int y, int width, int height) const {
    const auto px = [this](int units) { return qRound(units * baseX / 4); };
    const auto py = [this](int units) { return qRound(units * baseY / 8); };
    // Rounds the edges rather than the size, so that neighbours meet without gap or overlap. With
    // baseX 6, x 7 and width 50 the edges are 10.5 and 85.5, rounded to 11 and 86; the box covers
    // pixels 11 to 85, and a control at x 57 starts at 86. The -1 is there because QRect's bottom
    // right corner is inclusive.
    return QRect(QPoint(px(x), py(y)), QPoint(px(x + width) - 1, py(y + height) - 1));
}

int TemplateDialog::runModal() {
    // True puts the focus on the first control in template order that accepts Tab; false leaves it
    // where fillFields put it.
    if (fillFields()) {
        for (QWidget* widget : created) {
            if (widget->focusPolicy() & Qt::TabFocus) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return exec();
}

bool TemplateDialog::fillFields() {
    setWindowTitle(QString::fromUtf8(layout.caption));
    return true;
}

void TemplateDialog::acceptFields() {
    accept();
}

QWidget* TemplateDialog::control(int id) const {
    return controls.value(id, nullptr);
}

// Reads an edit, a label or a button, check boxes included, through their common base. An unknown
// id casts to null throughout and gives an empty string.
std::string TemplateDialog::itemText(int id, std::size_t limit) const {
    QString text;
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        text = edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    }
    const QByteArray bytes = text.toUtf8();
    return std::string(cutUtf8(std::string_view(bytes.constData(), bytes.size()), limit));
}

// Changes the text without placing the controls again: the scale was settled in the constructor,
// so a longer label or button text gets no more room. An unknown id changes nothing.
void TemplateDialog::setItemText(int id, const std::string& text) {
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        edit->setCursorPosition(0);  // a long entry shows its beginning
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    }
}

bool TemplateDialog::isChecked(int id) const {
    auto* box = qobject_cast<QCheckBox*>(control(id));
    // False also for an unknown id or a control that is not a check box.
    return box && box->isChecked();
}

void TemplateDialog::setChecked(int id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(control(id))) box->setChecked(checked);
}

}  // namespace zrt
