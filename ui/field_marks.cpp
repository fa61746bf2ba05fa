/*
 * Shows faults through style sheets, each call replacing the sheet the widget had before.
 */
#include "ui/field_marks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace zrt {

void markField(QLineEdit* field, bool wrong) {
    field->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }")
                               : QString());
}

void markButton(QAbstractButton* button, bool wrong) {
    button->setStyleSheet(wrong ? QStringLiteral("QAbstractButton { color: #d00000; }")
                                : QString());
}

void makeFaultLine(QLabel* label) {
    label->setStyleSheet(QStringLiteral("QLabel { color: #d00000; }"));
    // Measured once from the font the label has now, so a later font change does not alter it.
    label->setMinimumHeight(label->fontMetrics().height());
}

}  // namespace zrt
