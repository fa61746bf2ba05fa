#pragma once
// Drives a settings dialog in tests as a user would: runs it modally and acts on it once it is on
// the screen, typing into fields and pressing its buttons.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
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

// The rows of a flag's check box: the value stored before, the clicks on the box, OK or Cancel,
// and the value stored after. The box shows any value but 0 as on; only a box left changed
// stores 0 or 1, so that a 2 read from a file is written back as 2.
inline void addFlagCheckBoxRows() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("after");
    const int values[] = {0, 1, 2, -7, 2147483647, -2147483647 - 1};
    for (int value : values) {
        const QByteArray name = QByteArray::number(value);
        QTest::newRow(name + ", left") << value << 0 << true << value;
        QTest::newRow(name + ", clicked") << value << 1 << true << (value != 0 ? 0 : 1);
        QTest::newRow(name + ", clicked twice") << value << 2 << true << value;
        QTest::newRow(name + ", clicked, Cancel") << value << 1 << false << value;
    }
}

// Runs one row of addFlagCheckBoxRows on the check box field: the flag must show as on when
// non-zero and hold the row's value afterwards.
template <typename Run>
void checkFlagCheckBoxRow(int field, std::int32_t& flag, Run run) {
    QFETCH(int, before);
    QFETCH(int, clicks);
    QFETCH(bool, ok);
    QFETCH(int, after);
    flag = before;
    bool shown = before == 0;
    run([&](SettingsDialog& d) {
        shown = d.isChecked(field);
        for (int i = 0; i < clicks; ++i) press(d, field);
        ok ? pressOk(d) : pressCancel(d);
    });
    QCOMPARE(shown, before != 0);
    QCOMPARE(int(flag), after);
}

}  // namespace zrt
