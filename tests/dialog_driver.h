#pragma once
// Drives a template dialog in tests as a user would: runs it modally and acts on it once it is on
// the screen, typing into fields and pressing its buttons.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "ui/template_dialog.h"

namespace zrt {

using DialogAction = std::function<void(TemplateDialog&)>;

// Result of a dialog that the action left open (it is then closed by Cancel).
constexpr int kLeftOpen = -1;

// Runs the dialog through runModal and calls act while it is shown; returns the dialog's result,
// or kLeftOpen when act did not close it.
inline int driveDialog(TemplateDialog& dialog, const DialogAction& act) {
    bool leftOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        act(dialog);
        if (dialog.isVisible()) {
            leftOpen = true;
            dialog.reject();
        }
    });
    const int result = dialog.runModal();
    return leftOpen ? kLeftOpen : result;
}

inline QLineEdit* fieldOf(TemplateDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.control(id));
}

// Replaces a field's text by typing it, as keys.
inline void typeInto(TemplateDialog& dialog, int id, const QString& text) {
    QLineEdit* field = fieldOf(dialog, id);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Replaces a field's text at once, as pasting does.
inline void pasteInto(TemplateDialog& dialog, int id, const QString& text) {
    fieldOf(dialog, id)->setText(text);
}

inline void press(TemplateDialog& dialog, int id) {
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.control(id)), Qt::LeftButton);
}

inline void pressOk(TemplateDialog& dialog) {
    press(dialog, kIdOk);
}

inline void pressCancel(TemplateDialog& dialog) {
    press(dialog, kIdCancel);
}

}  // namespace zrt
