/*
 * Checks that a dialog built from a template table carries the table's controls at the table's
 * places, and that it runs its store step only when accepted. The tests that cover both templates
 * get a resource number from addTemplateRows and turn it into a layout with templateOf. controlsOf
 * then lists the widgets in the order of layout.controls, so the two can be compared index by
 * index. The layout tests inspect a dialog as constructed, while those for closing and the caption
 * act on it inside driveDialog.
 */
#include "ui/template_dialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include "tests/dialog_driver.h"

using namespace zrt;

namespace {

// Counts how often OK's store step ran before the dialog closed.
class CountingDialog : public TemplateDialog {
  public:
    using TemplateDialog::TemplateDialog;
    int stores = 0;

  protected:
    // Counts first and then lets the base class do its part, so the dialog still closes as it
    // would without the counter.
    void acceptFields() override {
        ++stores;
        TemplateDialog::acceptFields();
    }
};

// Any number other than the graph dialog's gives the project template.
const DialogTemplate& templateOf(int resource) {
    return resource == kGraphDialogResource ? graphDialogTemplate() : projectDialogTemplate();
}

// Both button kinds are QPushButton, so only isDefault tells them apart; a widget of the wrong
// class gives a null cast and so false.
bool isKind(const QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::DefaultPushButton: {
            auto* button = qobject_cast<const QPushButton*>(widget);
            return button && button->isDefault();
        }
        case ControlKind::PushButton: {
            auto* button = qobject_cast<const QPushButton*>(widget);
            return button && !button->isDefault();
        }
        case ControlKind::Static: return qobject_cast<const QLabel*>(widget) != nullptr;
        case ControlKind::Edit: return qobject_cast<const QLineEdit*>(widget) != nullptr;
        case ControlKind::CheckBox: return qobject_cast<const QCheckBox*>(widget) != nullptr;
    }
    return false;
}

// The dialog's own controls in creation order.
QList<QWidget*> controlsOf(const TemplateDialog& dialog) {
    // Direct children only, because a control may hold widgets of its own that the template does
    // not list.
    return dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

class TemplateDialogTest : public QObject {
    Q_OBJECT

  private:
    // Kept out of the private slots, since Qt Test would run it there as a test; the slots ending
    // in _data call it to fill the table of the test they are named after.
    static void addTemplateRows() {
        QTest::addColumn<int>("resource");
        QTest::newRow("graph") << kGraphDialogResource;
        QTest::newRow("project") << kProjectDialogResource;
    }

  private slots:
    void controlsAreFoundByTheirIds_data() { addTemplateRows(); }
    void controlsAreFoundByTheirIds() {
        QFETCH(int, resource);
        const DialogTemplate& layout = templateOf(resource);
        TemplateDialog dialog(layout);
        for (const ControlTemplate& c : layout.controls) {
            // Controls without an id cannot be looked up: asking for kNoControlId gives null, as
            // checked below.
            if (c.id == kNoControlId) continue;
            QVERIFY2(isKind(dialog.control(c.id), c.kind), qPrintable(QString::number(c.id)));
        }
        QVERIFY(dialog.control(kNoControlId) == nullptr);
        QVERIFY(dialog.control(4242) == nullptr);
    }

    void controlsSitWhereTheTemplatePutsThem_data() { addTemplateRows(); }
    void controlsSitWhereTheTemplatePutsThem() {
        QFETCH(int, resource);
        const DialogTemplate& layout = templateOf(resource);
        TemplateDialog dialog(layout);
        const QList<QWidget*> widgets = controlsOf(dialog);
        // Must hold before the loop, which uses one index for both lists; a failed QCOMPARE leaves
        // the test, so the index stays within the layout.
        QCOMPARE(widgets.size(), qsizetype(layout.controls.size()));
        const QRect client(QPoint(0, 0), dialog.size());
        QCOMPARE(dialog.size(), dialog.mapDialogRect(0, 0, layout.width, layout.height).size());
        // Equal minimum and maximum mean that the user cannot resize the dialog, so the fixed
        // places of the controls stay right.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            const ControlTemplate& c = layout.controls[std::size_t(i)];
            QVERIFY(isKind(widgets[i], c.kind));
            QCOMPARE(widgets[i]->geometry(), dialog.mapDialogRect(c.x, c.y, c.width, c.height));
            QVERIFY(client.contains(widgets[i]->geometry()));
            QCOMPARE(widgets[i]->font(), dialog.font());
        }
    }

    void unitsFollowTheFont_data() { addTemplateRows(); }
    void unitsFollowTheFont() {
        QFETCH(int, resource);
        TemplateDialog dialog(templateOf(resource));
        const QFontMetrics metrics(dialog.font());
        // Four horizontal and eight vertical dialog units make one base unit each way. The base
        // units may be fractions, so they are rounded to whole pixels for the comparison.
        QCOMPARE(dialog.mapDialogRect(0, 0, 4, 8).size(),
                 QSize(qRound(dialog.baseUnitX()), qRound(dialog.baseUnitY())));
        QVERIFY(dialog.baseUnitY() >= metrics.height());
        QVERIFY(dialog.baseUnitX() >= metrics.averageCharWidth() / 2.0);
        // QFontInfo tells which font was really matched, not which was asked for, so this fails on
        // a system without the font.
        QCOMPARE(QFontInfo(dialog.font()).pointSize(), 9);
        QCOMPARE(QFontInfo(dialog.font()).family(), QString("Noto Sans CJK JP"));
    }

    // Measured the way the widgets lay themselves out, not the way the dialog sized them.
    void everyTextFitsItsBox_data() { addTemplateRows(); }
    void everyTextFitsItsBox() {
        QFETCH(int, resource);
        TemplateDialog dialog(templateOf(resource));
        for (QWidget* widget : controlsOf(dialog)) {
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                // The height the text needs when laid out at the box's width; the width check
                // after it catches a piece of text that cannot be broken to fit.
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(label->text()));
                QVERIFY2(label->minimumSizeHint().width() <= label->width(),
                         qPrintable(label->text()));
            } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
                QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                // Strictly less, so that a caption as wide as the whole button, with no pixel left
                // beside it, fails.
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                         qPrintable(button->text()));
            }
        }
    }

    void tabOrderIsCreationOrder_data() { addTemplateRows(); }
    void tabOrderIsCreationOrder() {
        QFETCH(int, resource);
        TemplateDialog dialog(templateOf(resource));
        QList<QWidget*> stops;
        for (QWidget* widget : controlsOf(dialog))
            if (widget->focusPolicy() & Qt::TabFocus) stops.append(widget);
        for (QWidget* widget : controlsOf(dialog))
            if (qobject_cast<QLabel*>(widget)) QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        // With fewer stops the loop below would compare little or nothing and still pass.
        QVERIFY(stops.size() > 2);
        QCOMPARE(stops.first(), dialog.control(kIdOk));
        for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
            // The focus chain also holds widgets that Tab passes over, such as the labels, so
            // these are skipped to reach the next real stop. The chain is a ring, so the search
            // ends at the latest on the stop it began from.
            QWidget* next = stops[i]->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
            QCOMPARE(next, stops[i + 1]);
        }
    }

    void buttonsAndKeysCloseTheDialog_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("stores");
        // The last column is how often the store step must run: exactly once on accepting, never
        // on cancelling.
        QTest::newRow("OK") << "ok" << int(QDialog::Accepted) << 1;
        QTest::newRow("Enter in a field") << "enter" << int(QDialog::Accepted) << 1;
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << 0;
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected) << 0;
    }
    void buttonsAndKeysCloseTheDialog() {
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(int, stores);
        CountingDialog dialog(projectDialogTemplate());
        QWidget* focusWhenShown = nullptr;
        const int got = driveDialog(dialog, [&](TemplateDialog& d) {
            // Read before the action, which could itself move the focus.
            focusWhenShown = d.focusWidget();
            QLineEdit* field = fieldOf(d, kProjectScale);
            if (action == "ok") pressOk(d);
            if (action == "cancel") pressCancel(d);
            // The key goes to a text field, not to a button, so this shows that the dialog acts on
            // Return and Escape while a field is being edited.
            if (action == "enter") QTest::keyClick(field, Qt::Key_Return);
            if (action == "escape") QTest::keyClick(field, Qt::Key_Escape);
        });
        QCOMPARE(got, result);
        QCOMPARE(dialog.stores, stores);
        QCOMPARE(focusWhenShown, dialog.control(kIdOk));
    }

    void itemTextIsCutOnACharacterBoundary() {
        TemplateDialog dialog(graphDialogTemplate());
        pasteInto(dialog, kGraphRed, QString::fromUtf8("a色色"));
        // The limit counts UTF-8 bytes: one for the letter and three for each 色, 7 in all. A limit
        // of 6 leaves room for 1 + 3 = 4 bytes, as the next character would end at 7, and a limit
        // of 3 keeps only the letter.
        QCOMPARE(dialog.itemText(kGraphRed, 7), std::string("a色色"));
        QCOMPARE(dialog.itemText(kGraphRed, 6), std::string("a色"));
        QCOMPARE(dialog.itemText(kGraphRed, 3), std::string("a"));
        dialog.setItemText(kGraphGreen, "色の設定");
        QCOMPARE(fieldOf(dialog, kGraphGreen)->text(), QString::fromUtf8("色の設定"));
    }

    void captionComesFromTheTemplate() {
        TemplateDialog dialog(projectDialogTemplate());
        QString shown;
        driveDialog(dialog, [&](TemplateDialog& d) {
            // Copied out while the dialog is open and compared after it has closed, since a failed
            // check inside the lambda would leave only the lambda.
            shown = d.windowTitle();
            pressCancel(d);
        });
        QCOMPARE(shown, QString::fromUtf8("描画設定 (Graph1,2共通)"));
    }
};

// Supplies main with an application object, which widgets need. The test class is declared in a
// source file, so moc's output for it is included here, after the declaration.
QTEST_MAIN(TemplateDialogTest)
#include "template_dialog_test.moc"
