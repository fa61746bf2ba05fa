#pragma once
// Drives a settings dialog in tests as a user would: runs it modally and acts on it once it is on
// the screen, typing into fields and pressing its buttons.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "ui/settings_dialog.h"

namespace zrt {

using DialogAction = std::function<void(SettingsDialog&)>;

// Result of a dialog that the action left open (it is then closed by Cancel).
constexpr int kLeftOpen = -1;

// Runs the dialog through runModal and calls act while it is shown; returns the dialog's result,
// or kLeftOpen when act did not close it.
inline int driveDialog(SettingsDialog& dialog, const DialogAction& act) {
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

// The field of the dialog's field enum.
inline QLineEdit* fieldOf(SettingsDialog& dialog, int field) {
    return qobject_cast<QLineEdit*>(dialog.control(field));
}

// Replaces a field's text by typing it, as keys.
inline void typeInto(SettingsDialog& dialog, int field, const QString& text) {
    QLineEdit* edit = fieldOf(dialog, field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Replaces a field's text at once, as pasting does.
inline void pasteInto(SettingsDialog& dialog, int field, const QString& text) {
    fieldOf(dialog, field)->setText(text);
}

inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the check box of the dialog's field enum.
inline void press(SettingsDialog& dialog, int field) {
    click(qobject_cast<QAbstractButton*>(dialog.control(field)));
}

inline void pressOk(SettingsDialog& dialog) {
    click(dialog.okButton());
}

inline void pressCancel(SettingsDialog& dialog) {
    click(dialog.cancelButton());
}

}  // namespace zrt
