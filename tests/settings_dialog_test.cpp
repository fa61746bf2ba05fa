// What both settings dialogs share: their controls and texts, the font, a layout in which every
// text fits and that grows with its texts, the arrangement, the tab order, OK and Cancel.

#include "ui/settings_dialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <memory>
#include <vector>

#include "plot/plot_model.h"
#include "tests/dialog_driver.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"

using namespace zrt;

namespace {

// Passed around as int so that it fits the data column shared by the tests.
enum Dialog { kGraphDialog, kDrawingDialog };

// Counts how often OK's store step ran before the dialog closed.
class CountingDialog : public DrawingDialog {
  public:
    using DrawingDialog::DrawingDialog;
    // Expected to be 1 after the dialog was accepted and 0 after it was rejected.
    int stores = 0;

  protected:
    // Counts first and then lets the real store step run, so the dialog behaves as it does in the
    // program.
    void acceptFields() override {
        ++stores;
        DrawingDialog::acceptFields();
    }
};

// Any value other than kGraphDialog gives the drawing dialog. The graph dialog is built on the
// first graph. The tests pass the model held in m_model, which outlives the dialog.
std::unique_ptr<SettingsDialog> makeDialog(int dialog, PlotModel* model) {
    if (dialog == kGraphDialog) return std::make_unique<GraphDialog>(model->graphs[0]);
    return std::make_unique<DrawingDialog>(*model);
}

// Fields and check boxes of each dialog's enum, in tab order.
int fieldCount(int dialog) {
    // Taken from the last enumerator of each dialog, so a field added after kGraphAutoColor or
    // kProjectScale goes uncounted until this line names it.
    return dialog == kGraphDialog ? int(kGraphAutoColor) + 1 : int(kProjectScale) + 1;
}

// The check box closes the graph dialog's enum but stands among the edits in the drawing dialog,
// so the tests ask for its place and don't assume it is last.
int checkBoxField(int dialog) {
    return dialog == kGraphDialog ? int(kGraphAutoColor) : int(kProjectWireframe);
}

enum Kind { kButton, kLabel, kEdit, kCheckBox };

// One row of the control tables. An edit is listed with empty text because it is still empty when
// the dialog has been built but not yet run.
struct Expected {
    Kind kind;
    const char* text;
};

// Serves twice: as the expected text of the label and as the key by which the arrangement table
// finds it. The line breaks are part of the comparison.
constexpr const char* kGraphExplanation =
    "式を入力してください。その際、グラフの番号を注意してください。\n"
    "X,Y,Zを媒介変数 u,v で表します。\n"
    "普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。";
constexpr const char* kDrawingExplanation =
    "縮小率と表示範囲の設定:\n"
    "注目する範囲を x,y,z それぞれの軸で指定してください。\n"
    "指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。";
constexpr const char* kWireframeText =
    "ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます";

// Every control in creation order, which is also the tab order, with its text.
const std::vector<Expected> kGraphControls = {
    {kButton, "OK"},
    {kButton, "Cancel"},
    {kLabel, kGraphExplanation},
    {kLabel, "X ="},
    {kLabel, "Y ="},
    {kLabel, "Z ="},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kLabel, "u ="},
    {kLabel, "v ="},
    {kLabel, "～"},
    {kLabel, "～"},
    {kLabel, "分割数"},
    {kLabel, "分割数"},
    {kLabel, "色の設定"},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kCheckBox, "色の自動設定 (上の色の設定は無視されます)"},
    {kLabel, "R: "},
    {kLabel, "G: "},
    {kLabel, "B: "},
    // The line that names a wrong expression, empty while every expression compiles.
    {kLabel, ""},
};

// In the three ranges the two edits are created first, then the "～" and the axis name, although on
// the screen the axis name stands on the left. Creation order and position are therefore checked
// separately, here and in kDrawingArrangement.
const std::vector<Expected> kDrawingControls = {
    {kButton, "OK"},
    {kButton, "Cancel"},
    {kLabel, "表示関係の設定 :"},
    {kLabel, kDrawingExplanation},
    {kEdit, ""},
    {kEdit, ""},
    {kLabel, "～"},
    {kLabel, "X 方向"},
    {kEdit, ""},
    {kEdit, ""},
    {kLabel, "～"},
    {kLabel, "Y 方向"},
    {kEdit, ""},
    {kEdit, ""},
    {kLabel, "～"},
    {kLabel, "Z 方向"},
    {kCheckBox, kWireframeText},
    {kLabel, ""},  // names a view box range that draws nothing
    {kLabel, "以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。"},
    {kLabel, "視点 : "},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kEdit, ""},
    {kLabel, "倍率 :"},
};

// Whatever is not a push button, an edit or a check box counts as a label, so a new kind of
// control needs its own case here.
Kind kindOf(const QWidget* widget) {
    if (qobject_cast<const QPushButton*>(widget)) return kButton;
    if (qobject_cast<const QLineEdit*>(widget)) return kEdit;
    if (qobject_cast<const QCheckBox*>(widget)) return kCheckBox;
    return kLabel;
}

// QAbstractButton covers both push buttons and check boxes. The last line expects a line edit and
// uses the cast unchecked, so callers must pass one of the kinds listed in Kind.
QString textOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return qobject_cast<const QLineEdit*>(widget)->text();
}

// The dialog's own controls in creation order.
QList<QWidget*> controlsOf(const SettingsDialog& dialog) {
    // Direct children only, so widgets that Qt creates inside a control are not taken for controls
    // of the dialog.
    return dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// A control of the arrangement table: a field of the dialog's enum, or the nth control showing
// a text.
struct Place {
    // Used when text is null; a place that is given by its text carries -1 here.
    int field;
    // Held as a bare pointer, so the characters must live as long as the Place does.
    const char* text;
    // Counts from 0 among the controls with the same text, in creation order.
    int nth;
};

// The null text is what makes find go by the id.
Place field(int id) {
    return {id, nullptr, 0};
}

// Without nth, the first control with this text is meant; the second and third "～" need 1 and 2.
Place shown(const char* text, int nth = 0) {
    return {-1, text, nth};
}

// Returns null when fewer than nth + 1 controls show the text, so callers check the result before
// using it.
QWidget* find(SettingsDialog& dialog, const Place& place) {
    if (!place.text) return dialog.control(place.field);
    int seen = 0;
    for (QWidget* widget : controlsOf(dialog)) {
        // Edits are passed over because their contents are values, which could happen to equal a
        // label's text. The counter moves on a match alone, as it comes last in the condition: for
        // "～" with nth 1, the first match compares 0 with 1 and the second compares 1 with 1 and
        // is returned.
        if (kindOf(widget) != kEdit && textOf(widget) == QString::fromUtf8(place.text) &&
            seen++ == place.nth)
            return widget;
    }
    return nullptr;
}

enum Relation {
    kLeftOf,             // on the same row, ending before the other begins
    kBelowInSameColumn,  // below, starting at the same left edge
    kBelow,              // wholly below
};

// One line of a dialog's arrangement: first stands in this relation to second.
struct Arrangement {
    Place first;
    Relation relation;
    Place second;
};

// Labels that occur twice, "～" and "分割数", belong to the u row at nth 0 and to the v row at nth 1.
// Since the lines state relations and no coordinates, spacing and font may change without touching
// the table.
const std::vector<Arrangement> kGraphArrangement = {
    {shown("OK"), kLeftOf, shown("Cancel")},
    {shown(kGraphExplanation), kBelow, shown("OK")},
    {shown(kGraphExplanation), kBelow, shown("Cancel")},
    {field(kGraphX), kBelow, shown(kGraphExplanation)},
    {shown("X ="), kLeftOf, field(kGraphX)},
    {shown("Y ="), kLeftOf, field(kGraphY)},
    {shown("Z ="), kLeftOf, field(kGraphZ)},
    {field(kGraphY), kBelowInSameColumn, field(kGraphX)},
    {field(kGraphZ), kBelowInSameColumn, field(kGraphY)},
    {field(kGraphUMin), kBelow, field(kGraphZ)},
    {shown("u ="), kLeftOf, field(kGraphUMin)},
    {field(kGraphUMin), kLeftOf, shown("～")},
    {shown("～"), kLeftOf, field(kGraphUMax)},
    {field(kGraphUMax), kLeftOf, shown("分割数")},
    {shown("分割数"), kLeftOf, field(kGraphUDivisions)},
    {shown("v ="), kLeftOf, field(kGraphVMin)},
    {field(kGraphVMin), kLeftOf, shown("～", 1)},
    {shown("～", 1), kLeftOf, field(kGraphVMax)},
    {field(kGraphVMax), kLeftOf, shown("分割数", 1)},
    {shown("分割数", 1), kLeftOf, field(kGraphVDivisions)},
    {field(kGraphVMin), kBelowInSameColumn, field(kGraphUMin)},
    {field(kGraphVMax), kBelowInSameColumn, field(kGraphUMax)},
    {field(kGraphVDivisions), kBelowInSameColumn, field(kGraphUDivisions)},
    {shown("色の設定"), kBelow, field(kGraphVMin)},
    {field(kGraphRed), kBelow, field(kGraphVMin)},
    {shown("色の設定"), kLeftOf, shown("R: ")},
    {shown("色の設定"), kLeftOf, shown("B: ")},
    {shown("R: "), kLeftOf, field(kGraphRed)},
    {shown("G: "), kLeftOf, field(kGraphGreen)},
    {shown("B: "), kLeftOf, field(kGraphBlue)},
    {field(kGraphGreen), kBelowInSameColumn, field(kGraphRed)},
    {field(kGraphBlue), kBelowInSameColumn, field(kGraphGreen)},
    {field(kGraphAutoColor), kBelow, field(kGraphBlue)},
    {field(kGraphAutoColor), kBelow, shown("色の設定")},
};

// The three "～" are told apart by nth: 0 for X, 1 for Y and 2 for Z. Unlike in the graph dialog,
// the heading shares the row of OK and Cancel, so the first line puts it to the left of OK.
const std::vector<Arrangement> kDrawingArrangement = {
    {shown("表示関係の設定 :"), kLeftOf, shown("OK")},
    {shown("OK"), kLeftOf, shown("Cancel")},
    {shown(kDrawingExplanation), kBelow, shown("OK")},
    {field(kProjectXMin), kBelow, shown(kDrawingExplanation)},
    {shown("X 方向"), kLeftOf, field(kProjectXMin)},
    {field(kProjectXMin), kLeftOf, shown("～")},
    {shown("～"), kLeftOf, field(kProjectXMax)},
    {shown("Y 方向"), kLeftOf, field(kProjectYMin)},
    {field(kProjectYMin), kLeftOf, shown("～", 1)},
    {shown("～", 1), kLeftOf, field(kProjectYMax)},
    {shown("Z 方向"), kLeftOf, field(kProjectZMin)},
    {field(kProjectZMin), kLeftOf, shown("～", 2)},
    {shown("～", 2), kLeftOf, field(kProjectZMax)},
    {field(kProjectYMin), kBelowInSameColumn, field(kProjectXMin)},
    {field(kProjectZMin), kBelowInSameColumn, field(kProjectYMin)},
    {field(kProjectYMax), kBelowInSameColumn, field(kProjectXMax)},
    {field(kProjectZMax), kBelowInSameColumn, field(kProjectYMax)},
    {field(kProjectWireframe), kBelow, field(kProjectZMin)},
    {shown("以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。"), kBelow,
     field(kProjectWireframe)},
    {field(kProjectEyeX), kBelow,
     shown("以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。")},
    {shown("視点 : "), kLeftOf, field(kProjectEyeX)},
    {field(kProjectEyeX), kLeftOf, field(kProjectEyeY)},
    {field(kProjectEyeY), kLeftOf, field(kProjectEyeZ)},
    {shown("倍率 :"), kLeftOf, field(kProjectScale)},
    {field(kProjectScale), kBelowInSameColumn, field(kProjectEyeX)},
    {shown("倍率 :"), kBelowInSameColumn, shown("視点 : ")},
};

// QRect's right and bottom are the last pixels inside the box, so strict comparison still accepts
// boxes that touch: one at x 0 with width 10 has right 9, and a neighbour starting at 10 passes.
bool holds(const QRect& first, Relation relation, const QRect& second) {
    switch (relation) {
        case kLeftOf:
            // Sharing one pixel row is enough to count as the same row, because labels, edits and
            // buttons differ in height and need not line up at the top.
            return first.right() < second.left() && first.top() <= second.bottom() &&
                   second.top() <= first.bottom();
        // The left edges must match exactly; one pixel of difference breaks the column.
        case kBelowInSameColumn: return first.top() > second.bottom() && first.x() == second.x();
        case kBelow: return first.top() > second.bottom();
    }
    // Reached if the value is none of the enumerators; the switch has no default.
    return false;
}

// Names the control in a failure message, for example "field 3" for a place that is given by its
// id.
QString describe(const Place& place) {
    return place.text ? QString::fromUtf8(place.text) : QString("field %1").arg(place.field);
}

// Whether the control shows all of its text in the box the layout gave it.
bool showsAllItsText(const QWidget* widget) {
    // An edit scrolls, so a text longer than its box is no layout fault.
    if (kindOf(widget) == kEdit) return true;
    // The size hint covers the text together with the frame or the check box mark, so comparing it
    // with the real size is stricter than measuring the text alone.
    const QSize need = widget->sizeHint();
    if (need.width() > widget->width() || need.height() > widget->height()) return false;
    auto* label = qobject_cast<const QLabel*>(widget);
    // A wrapping label may need more lines at the width it was really given than its size hint
    // assumes, so its height is checked again for that width.
    return !label || !label->wordWrap() || label->heightForWidth(label->width()) <= label->height();
}

}  // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotModel> m_model;

    // Shared by the _data functions. It is kept out of the private slots because Qt Test would
    // otherwise run it as a test.
    static void addDialogRows() {
        QTest::addColumn<int>("dialog");
        QTest::newRow("graph") << int(kGraphDialog);
        QTest::newRow("drawing") << int(kDrawingDialog);
    }

  private slots:
    // A fresh model with default values for each row, so nothing stored by one dialog shows up in
    // the next.
    void init() { m_model = std::make_unique<PlotModel>(); }

    void controlsAreFoundByTheirFields_data() { addDialogRows(); }
    void controlsAreFoundByTheirFields() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        for (int id = 0; id < fieldCount(dialog); ++id) {
            const Kind kind = id == checkBoxField(dialog) ? kCheckBox : kEdit;
            QVERIFY2(d->control(id) && kindOf(d->control(id)) == kind,
                     qPrintable(QString::number(id)));
        }
        // The ids just outside the enum must give null rather than a neighbouring control.
        QVERIFY(d->control(-1) == nullptr);
        QVERIFY(d->control(fieldCount(dialog)) == nullptr);
        // Enter in a field accepts the dialog through its default button, so OK must be the
        // default and Cancel must not.
        QVERIFY(d->okButton()->isDefault());
        QVERIFY(!d->cancelButton()->isDefault());
    }

    void controlsShowTheirTextsInCreationOrder_data() { addDialogRows(); }
    void controlsShowTheirTextsInCreationOrder() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        const std::vector<Expected>& expected =
            dialog == kGraphDialog ? kGraphControls : kDrawingControls;
        const QList<QWidget*> widgets = controlsOf(*d);
        // Compared before the loop because a failing QCOMPARE leaves the function, which keeps the
        // index into expected within range.
        QCOMPARE(widgets.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            const Expected& e = expected[std::size_t(i)];
            QCOMPARE(kindOf(widgets[i]), e.kind);
            QCOMPARE(textOf(widgets[i]), QString::fromUtf8(e.text));
            // Checks that no control has set a font of its own; the font itself is tested on the
            // dialog in fontIsNinePointGothic.
            QCOMPARE(widgets[i]->font(), d->font());
        }
        // Ties the accessors to the first two controls. The tab order test starts from the same
        // two buttons.
        QCOMPARE(widgets[0], d->okButton());
        QCOMPARE(widgets[1], d->cancelButton());
    }

    void fontIsNinePointGothic_data() { addDialogRows(); }
    void fontIsNinePointGothic() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        // The font reports the family that was asked for, while QFontInfo below reports the one Qt
        // really found. The test therefore needs Noto Sans CJK JP to be installed and to be chosen
        // in place of the requested family.
        QCOMPARE(d->font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
        QCOMPARE(QFontInfo(d->font()).pointSize(), 9);
        QCOMPARE(QFontInfo(d->font()).family(), QString("Noto Sans CJK JP"));
    }

    // Measured the way the widgets lay themselves out, on the screen with the fields filled.
    void everyTextFitsItsBoxAndNothingOverlaps_data() { addDialogRows(); }
    void everyTextFitsItsBoxAndNothingOverlaps() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        // A failing check inside the lambda leaves just the lambda. The failure is still recorded
        // and the test fails, but the remaining controls go unchecked.
        driveDialog(*d, [](SettingsDialog& shownDialog) {
            const QList<QWidget*> widgets = controlsOf(shownDialog);
            for (qsizetype i = 0; i < widgets.size(); ++i) {
                const QWidget* widget = widgets[i];
                const QRect box = widget->geometry();
                QVERIFY2(showsAllItsText(widget), qPrintable(textOf(widget)));
                QVERIFY2(shownDialog.rect().contains(box), qPrintable(textOf(widget)));
                // Looks at earlier controls alone, so each pair is compared once: the 30 controls
                // of the graph dialog make 435 pairs.
                for (qsizetype j = 0; j < i; ++j) {
                    QVERIFY2(!box.intersects(widgets[j]->geometry()),
                             qPrintable(textOf(widget) + " on " + textOf(widgets[j])));
                }
            }
            // Equal minimum and maximum mean the user can't resize the dialog, so the layout alone
            // has to give the texts enough room.
            QCOMPARE(shownDialog.minimumSize(), shownDialog.maximumSize());
        });
    }

    // A longer text, as another language brings, makes the dialog grow instead of clipping it.
    void dialogGrowsWithItsTexts_data() {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("text");
        QTest::newRow("button") << int(kGraphDialog) << "Cancel";
        QTest::newRow("label in a row") << int(kGraphDialog) << QString::fromUtf8("分割数");
        QTest::newRow("stacked label") << int(kGraphDialog) << QString::fromUtf8("色の設定");
        QTest::newRow("check box") << int(kDrawingDialog) << QString::fromUtf8(kWireframeText);
        QTest::newRow("explanation")
            << int(kDrawingDialog) << QString::fromUtf8(kDrawingExplanation);
    }
    void dialogGrowsWithItsTexts() {
        QFETCH(int, dialog);
        QFETCH(QString, text);
        const auto d = makeDialog(dialog, m_model.get());
        driveDialog(*d, [&](SettingsDialog& shownDialog) {
            // Kept in a named variable because the Place made from it holds the pointer and find
            // still reads it.
            const QByteArray utf8 = text.toUtf8();
            QWidget* widget = find(shownDialog, shown(utf8.constData()));
            QVERIFY(widget);
            const QSize before = shownDialog.size();
            // Twice the dialog's width on one line: there is no room for it without growing.
            QString longer = text;
            // Repeats the text with spaces between the copies, which gives a wrapping label places
            // to break. The loop ends once the text on one line is wider than two dialogs.
            while (widget->fontMetrics().horizontalAdvance(longer) <= 2 * before.width())
                longer += " " + text;
            // A widget is a label or a button and never both, so exactly one of these two lines
            // takes effect.
            if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(longer);
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(longer);
            // Changing the text posts a layout request. It is delivered and the layout activated
            // here, because the sizes read below would otherwise still be the old ones.
            QCoreApplication::sendPostedEvents();
            shownDialog.layout()->activate();
            QVERIFY(showsAllItsText(widget));
            QVERIFY(shownDialog.rect().contains(widget->geometry()));
            const QSize after = shownDialog.size();
            // Either direction counts: a wrapping label can take more lines and grow the dialog in
            // height, while a button needs the width.
            QVERIFY(after.width() > before.width() || after.height() > before.height());
        });
    }

    void arrangementKeepsRowsAndColumns_data() { addDialogRows(); }
    void arrangementKeepsRowsAndColumns() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        const std::vector<Arrangement>& lines =
            dialog == kGraphDialog ? kGraphArrangement : kDrawingArrangement;
        driveDialog(*d, [&](SettingsDialog& shownDialog) {
            for (const Arrangement& line : lines) {
                QWidget* first = find(shownDialog, line.first);
                QWidget* second = find(shownDialog, line.second);
                const QString what = describe(line.first) + " / " + describe(line.second);
                // Must come before the geometry is read, since find gives null for a text that is
                // no longer there. The message names both ends of the line.
                QVERIFY2(first && second, qPrintable(what));
                QVERIFY2(holds(first->geometry(), line.relation, second->geometry()),
                         qPrintable(what));
            }
        });
    }

    // Tab walks OK, Cancel and then the fields in the order of the dialog's enum, and around.
    void tabGoesThroughTheFieldsInOrder_data() { addDialogRows(); }
    void tabGoesThroughTheFieldsInOrder() {
        QFETCH(int, dialog);
        const auto d = makeDialog(dialog, m_model.get());
        // With n fields the list has n + 3 entries: the two buttons, the fields and OK once more,
        // which shows that the last Tab wraps around.
        QList<QWidget*> expected{d->okButton(), d->cancelButton()};
        for (int id = 0; id < fieldCount(dialog); ++id) expected << d->control(id);
        expected << d->okButton();
        // A label that took the focus would add a stop to the walk.
        for (QWidget* widget : controlsOf(*d))
            if (qobject_cast<QLabel*>(widget)) QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        QList<QWidget*> visited;
        driveDialog(*d, [&](SettingsDialog& shownDialog) {
            // The first entry is where the focus lies when the dialog opens, before any Tab, so it
            // has to be OK.
            visited << shownDialog.focusWidget();
            for (qsizetype step = 1; step < expected.size(); ++step) {
                // The key goes to whatever has the focus now, so one wrong stop shifts the entries
                // after it as well.
                QTest::keyClick(shownDialog.focusWidget(), Qt::Key_Tab);
                visited << shownDialog.focusWidget();
            }
        });
        // Compared after the dialog has closed; the pointers are still good because d owns the
        // widgets until the test ends.
        QCOMPARE(visited, expected);
    }

    // The stores column separates closing from storing: an accepted dialog must store once, not
    // twice, and a rejected one not at all.
    void buttonsAndKeysCloseTheDialog_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("stores");
        QTest::newRow("OK") << "ok" << int(QDialog::Accepted) << 1;
        QTest::newRow("Enter in a field") << "enter" << int(QDialog::Accepted) << 1;
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << 0;
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected) << 0;
    }
    void buttonsAndKeysCloseTheDialog() {
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(int, stores);
        CountingDialog dialog(*m_model);
        QWidget* focusWhenShown = nullptr;
        const int got = driveDialog(dialog, [&](SettingsDialog& d) {
            // Read before the action, because the keys and clicks below may move the focus or
            // close the dialog.
            focusWhenShown = d.focusWidget();
            QLineEdit* field = fieldOf(d, kProjectScale);
            if (action == "ok") pressOk(d);
            if (action == "cancel") pressCancel(d);
            // Both keys are sent to an edit and not to the dialog, to show that the edit doesn't
            // swallow them.
            if (action == "enter") QTest::keyClick(field, Qt::Key_Return);
            if (action == "escape") QTest::keyClick(field, Qt::Key_Escape);
        });
        QCOMPARE(got, result);
        QCOMPARE(dialog.stores, stores);
        QCOMPARE(focusWhenShown, dialog.okButton());
    }

    // The limit is in bytes of UTF-8, where 色 takes three, so the whole text has 1 + 3 + 3 = 7. A
    // limit of 6 would split the second 色 and leaves 4 bytes; a limit of 3 would split the first
    // and leaves 1.
    void itemTextIsCutOnACharacterBoundary() {
        GraphDialog dialog(m_model->graphs[0]);
        pasteInto(dialog, kGraphRed, QString::fromUtf8("a色色"));
        QCOMPARE(dialog.itemText(kGraphRed, 7), std::string("a色色"));
        QCOMPARE(dialog.itemText(kGraphRed, 6), std::string("a色"));
        QCOMPARE(dialog.itemText(kGraphRed, 3), std::string("a"));
        // The other direction: text handed over as UTF-8 must reach the field as the same
        // characters.
        dialog.setItemText(kGraphGreen, "色の設定");
        QCOMPARE(fieldOf(dialog, kGraphGreen)->text(), QString::fromUtf8("色の設定"));
    }

    void aLongTextShowsItsBeginning() {
        GraphDialog dialog(m_model->graphs[0]);
        dialog.setItemText(kGraphX, std::string(900, 'u'));
        // Setting the text of a QLineEdit leaves the cursor at the end, which scrolls a long text
        // to its tail. The cursor has to be put back at 0 for the beginning to show.
        QCOMPARE(fieldOf(dialog, kGraphX)->cursorPosition(), 0);
    }

    void captionIsTheDialogsOwn() {
        DrawingDialog dialog(*m_model);
        QString shownCaption;
        // The caption is taken while the dialog is driven, and Cancel then closes it without
        // storing anything.
        driveDialog(dialog, [&](SettingsDialog& d) {
            shownCaption = d.windowTitle();
            pressCancel(d);
        });
        QCOMPARE(shownCaption, QString::fromUtf8("描画設定 (Graph1,2共通)"));
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
