/*
 * Drives the graph settings dialog as a user would and compares the graph's slot in the model
 * before and after. Each test starts from a new model with two filled graphs; run opens the dialog
 * on one of them and hands it to a lambda, which types, pastes, reads or presses a button. What
 * the lambda sees goes out through captured variables, and the checks follow once the dialog has
 * returned. Tests with many cases take their rows from the function of the same name ending in
 * _data.
 */
#include "ui/graph_dialog.h"

#include <QCheckBox>
#include <QtTest/QtTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "expr/expression.h"
#include "io/settings_file.h"
#include "plot/plot_model.h"
#include "tests/dialog_driver.h"

using namespace zrt;

namespace {

// The slot's numbers by the fields that show them.
struct NumberField {
    int id;
    double Graph::*member;
};

// The order is also that of the six-number arrays given to setGraph and of the expected "numbers"
// lists, so reordering these rows means reordering those too.
constexpr NumberField kNumberFields[] = {
    {kGraphUMin, &Graph::uMin}, {kGraphUMax, &Graph::uMax}, {kGraphUDivisions, &Graph::uDivisions},
    {kGraphVMin, &Graph::vMin}, {kGraphVMax, &Graph::vMax}, {kGraphVDivisions, &Graph::vDivisions},
};

// Indexed by part number: a row's kPartX or kPartBlue picks the field here and the stored text in
// the slot, so both must keep the same order.
constexpr int kTextFields[kGraphParts] = {kGraphX,   kGraphY,     kGraphZ,
                                          kGraphRed, kGraphGreen, kGraphBlue};

// Returns a reference into the slot itself. An id that belongs to no number field falls through to
// uMin, so a wrong id in a row would be compared with the wrong number instead of stopping the
// test.
double& numberOf(Graph& slot, int id) {
    for (const NumberField& field : kNumberFields)
        if (field.id == id) return slot.*field.member;
    return slot.*kNumberFields[0].member;
}

// Fills a slot directly, without the dialog. The texts go in the order of the parts, the numbers
// as uMin, uMax, uDivisions, vMin, vMax, vDivisions.
void setGraph(PlotModel& model, int g, const char* const (&texts)[kGraphParts],
              const double (&numbers)[6], bool autoColor) {
    // The capacity is asked for each part, since the colour texts hold less than X, Y and Z.
    for (int part = 0; part < kGraphParts; ++part)
        copyText(model.graphs[g].text(part), Graph::textCapacity(part), texts[part]);
    model.graphs[g].uMin = numbers[0];
    model.graphs[g].uMax = numbers[1];
    model.graphs[g].uDivisions = numbers[2];
    model.graphs[g].vMin = numbers[3];
    model.graphs[g].vMax = numbers[4];
    model.graphs[g].vDivisions = numbers[5];
    model.graphs[g].autoColor = autoColor;
}

const double kGraph1Numbers[6] = {-0.5, 6.283185307179586, 12.7, 1e-7, 2, -3.9};

// The red of the frame around a field that does not compile.
constexpr QRgb kMarkRed = qRgb(0xd0, 0, 0);

// Whether the field shows the red frame, as the user sees it.
bool marked(SettingsDialog& dialog, int field) {
    // The field is drawn into a picture, so the test depends on the painted colour and not on a
    // property. In RGB32 each pixel reads back fully opaque, as qRgb builds kMarkRed, so the two
    // can be compared directly.
    const QImage picture =
        fieldOf(dialog, field)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // One pixel of exactly this red is enough. A frame drawn in a slightly different shade would
    // count as no frame, so kMarkRed must follow the dialog's colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == kMarkRed) return true;
    return false;
}

// The expression fields that show the red frame, as "X", "Y", "Z", "red", "green", "blue".
QStringList markedFields(SettingsDialog& dialog) {
    static const char* const names[kGraphParts] = {"X", "Y", "Z", "red", "green", "blue"};
    QStringList shown;
    for (int part = 0; part < kGraphParts; ++part)
        if (marked(dialog, kTextFields[part])) shown << names[part];
    return shown;
}

QString faultLine(SettingsDialog& dialog) {
    // The cast is unchecked. It holds because the dialogs here come from run, which builds a
    // GraphDialog.
    return static_cast<GraphDialog&>(dialog).expressionFault();
}
// 7.5 is shown as 7, so here too a stored number differs from its field's text.
const double kGraph2Numbers[6] = {1, 3, 40, -1, 1, 7.5};

}  // namespace

class GraphDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotModel> m_model;

    // Runs the dialog on graph g.
    int run(int g, const DialogAction& act, ExprVariables variables = ExprVariables::UV) {
        // The dialog works on the model's own slot, not on a copy made here, so a test reads the
        // outcome from m_model after run returns. The result is the dialog's code, Accepted or
        // Rejected.
        GraphDialog dialog(m_model->graphs[g]);
        dialog.setCaptionSuffix(g == 0 ? "(Graph 1)" : "(Graph 2)");
        dialog.setVariables(variables);
        return driveDialog(dialog, act);
    }

  private slots:
    // Qt Test calls this before every test function and before every data row, so an edit made in
    // one row can't reach the next.
    void init() {
        m_model = std::make_unique<PlotModel>();
        setGraph(*m_model, 0, {"u", "v", "sin(u)", "u", "v", "0.5"}, kGraph1Numbers, false);
        // The last text is one character of three bytes in UTF-8, which shows whether texts pass
        // through the fields undamaged.
        setGraph(*m_model, 1, {"cos(u)", "sin(v)", "u*v", "0", "1", "色"}, kGraph2Numbers, true);
    }

    void fieldsShowTheLoadedGraph_data() {
        QTest::addColumn<int>("graph");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("texts");    // X, Y, Z, red, green, blue
        QTest::addColumn<QStringList>("numbers");  // uMin, uMax, uDiv, vMin, vMax, vDiv
        QTest::addColumn<bool>("autoColor");
        // Ranges appear with six significant digits, so 1e-7 becomes 1e-07. Divisions appear as
        // whole numbers cut toward zero: 12.7 gives 12, and -3.9 gives -3, not -4.
        QTest::newRow("graph 1") << 0 << QString::fromUtf8("グラフ設定 (Graph 1)")
                                 << QStringList{"u", "v", "sin(u)", "u", "v", "0.5"}
                                 << QStringList{"-0.5", "6.28319", "12", "1e-07", "2", "-3"}
                                 << false;
        QTest::newRow("graph 2") << 1 << QString::fromUtf8("グラフ設定 (Graph 2)")
                                 << QStringList{"cos(u)", "sin(v)", "u*v", "0", "1", "色"}
                                 << QStringList{"1", "3", "40", "-1", "1", "7"} << true;
    }
    void fieldsShowTheLoadedGraph() {
        QFETCH(int, graph);
        QFETCH(QString, caption);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, numbers);
        QFETCH(bool, autoColor);
        QString shownCaption;
        QStringList shownTexts, shownNumbers;
        // Starts as the opposite of the expected value, so the comparison fails if the lambda
        // never sets it.
        bool shownAutoColor = !autoColor;
        // The lambda only collects. A failing QCOMPARE returns just from the function it stands
        // in, so inside the lambda it would skip the button press and let the test go on.
        const int result = run(graph, [&](SettingsDialog& d) {
            shownCaption = d.windowTitle();
            for (int id : kTextFields) shownTexts << fieldOf(d, id)->text();
            for (const NumberField& field : kNumberFields)
                shownNumbers << fieldOf(d, field.id)->text();
            shownAutoColor = d.isChecked(kGraphAutoColor);
            pressCancel(d);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTexts, texts);
        QCOMPARE(shownNumbers, numbers);
        QCOMPARE(shownAutoColor, autoColor);
    }

    // OK reads every number back from its text, even an untouched one, so digits the field doesn't
    // show are lost: 6.283185307179586 becomes 6.28319 and 12.7 becomes 12.
    void okWithoutEditsStoresWhatTheFieldsShow() {
        QCOMPARE(run(0, pressOk), int(QDialog::Accepted));
        const Graph& slot = m_model->graphs[0];
        QCOMPARE(slot.uMin, -0.5);
        QCOMPARE(slot.uMax, 6.28319);
        QCOMPARE(slot.uDivisions, 12.0);
        QCOMPARE(slot.vMin, 1e-7);
        QCOMPARE(slot.vMax, 2.0);
        QCOMPARE(slot.vDivisions, -3.0);
        QCOMPARE(slot.autoColor, 0);
        QCOMPARE(m_model->graphs[0].zText, "sin(u)");
        QCOMPARE(m_model->graphs[0].blueText, "0.5");
    }

    // A number at the start of the text is taken and the rest ignored, as in 2.5abc. A text with
    // no number at its start leaves the slot's old value.
    void okReadsTheNumberFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // The kept value is the full 6.283185307179586 and not the 6.28319 the field showed:
        // keeping means the slot isn't written at all.
        QTest::newRow("abc keeps") << int(kGraphUMax) << "abc" << 6.283185307179586;
        QTest::newRow("empty keeps") << int(kGraphUMax) << "" << 6.283185307179586;
        QTest::newRow("blanks keep") << int(kGraphUMin) << "   " << -0.5;
        QTest::newRow("2.5abc") << int(kGraphUMax) << "2.5abc" << 2.5;
        QTest::newRow("blank then 3") << int(kGraphUMax) << " 3" << 3.0;
        QTest::newRow("exponent") << int(kGraphVMin) << "-1e-3" << -0.001;
        // A typed fraction is stored whole; only the showing of divisions cuts it.
        QTest::newRow("fractional division") << int(kGraphUDivisions) << "7.5" << 7.5;
        QTest::newRow("division keeps") << int(kGraphVDivisions) << "many" << -3.9;
        QTest::newRow("hexadecimal") << int(kGraphUMax) << "0x10" << 16.0;
        QTest::newRow("infinity") << int(kGraphVMin) << "-inf" << -qInf();
        // This row relies on QCOMPARE taking two NaNs as equal, which the == operator does not.
        QTest::newRow("not a number") << int(kGraphUDivisions) << "nan" << qQNaN();
        // The text is a 1 and 199 zeros, 200 characters. Only the first 189 are read, a 1 and 188
        // zeros, hence 1e188 and not 1e199.
        QTest::newRow("only 189 characters") << int(kGraphVMax) << "1" + QString(199, '0') << 1e188;
    }
    void okReadsTheNumberFields() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QCOMPARE(run(0,
                     [&](SettingsDialog& d) {
                         typeInto(d, field, typed);
                         pressOk(d);
                     }),
                 int(QDialog::Accepted));
        // QCOMPARE allows doubles a tiny relative difference, about one part in 10^12, far too
        // little to confuse 6.28319 with 6.283185307179586.
        QCOMPARE(numberOf(m_model->graphs[0], field), stored);
    }

    // The limit counts UTF-8 bytes, 989 for X, Y and Z and 189 for a colour, and the cut falls
    // between whole characters. The rows stand just at, just above and far above it.
    void okCutsLongTexts_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("keptCharacters");
        QTest::newRow("X of 1200") << int(kPartX) << QString(1200, 'x') << 989;
        QTest::newRow("Y of 989") << int(kPartY) << QString(989, 'y') << 989;
        QTest::newRow("Z of 990") << int(kPartZ) << QString(990, 'z') << 989;
        // Each of these characters takes three bytes: 329 make 987, and one more would need 990,
        // over the 989 that fit.
        QTest::newRow("X of 500 kanji") << int(kPartX) << QString(500, QChar(0x8272)) << 329;
        QTest::newRow("red of 300") << int(kPartRed) << QString(300, 'r') << 189;
        QTest::newRow("green of 189") << int(kPartGreen) << QString(189, 'g') << 189;
        // Here 63 characters fill the 189 bytes exactly, and the 64th is dropped.
        QTest::newRow("blue of 64 kanji") << int(kPartBlue) << QString(64, QChar(0x8272)) << 63;
    }
    void okCutsLongTexts() {
        QFETCH(int, part);
        QFETCH(QString, entered);
        QFETCH(int, keptCharacters);
        run(1, [&](SettingsDialog& d) {
            pasteInto(d, kTextFields[part], entered);
            pressOk(d);
        });
        // A character cut in the middle would decode to a replacement character, so the comparison
        // also catches a cut at the wrong byte.
        const QString stored = QString::fromUtf8(m_model->graphs[1].text(part));
        QCOMPARE(stored, entered.left(keptCharacters));
    }

    void okKeepsTheLineBeforeALineEnd_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("X of u LF v") << int(kPartX) << "u\nv"
                                     << "u";
        // A line end at the very start leaves an empty text; the v on the second line is not taken
        // instead.
        QTest::newRow("Y of CR LF first") << int(kPartY) << "\r\nv"
                                          << "";
        QTest::newRow("Z ending in CR") << int(kPartZ) << "u*v\r"
                                        << "u*v";
        QTest::newRow("red of CR inside") << int(kPartRed) << "1\r0"
                                          << "1";
        QTest::newRow("blue of kanji LF") << int(kPartBlue) << "色\n色"
                                          << "色";
    }
    void okKeepsTheLineBeforeALineEnd() {
        QFETCH(int, part);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        run(0, [&](SettingsDialog& d) {
            pasteInto(d, kTextFields[part], pasted);
            // Number fields follow the same rule: the result is 3, where merely removing the line
            // end would give 34.
            pasteInto(d, kGraphUMax, "3\n4");
            pressOk(d);
        });
        QCOMPARE(QString::fromUtf8(m_model->graphs[0].text(part)), stored);
        QCOMPARE(m_model->graphs[0].uMax, 3.0);
        std::ostringstream saved;
        QVERIFY(writeSettings(saved, *m_model));
        const std::string file = saved.str();
        // The file for this model has 27 line ends. One left inside a text would raise the count
        // and split its line in the file, so this number changes whenever the settings format
        // gains or loses a line.
        QCOMPARE(std::count(file.begin(), file.end(), '\n'), std::ptrdiff_t(27));
        QCOMPARE(std::count(file.begin(), file.end(), '\r'), std::ptrdiff_t(0));
    }

    void cancelStoresNothing() {
        const int result = run(1, [](SettingsDialog& d) {
            // Every field and the check box are changed first, so a single value written in spite
            // of Cancel shows up below.
            for (int id : kTextFields) pasteInto(d, id, "u*u");
            for (const NumberField& field : kNumberFields) typeInto(d, field.id, "99");
            press(d, kGraphAutoColor);
            pressCancel(d);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        const Graph& slot = m_model->graphs[1];
        const double numbers[6] = {slot.uMin, slot.uMax, slot.uDivisions,
                                   slot.vMin, slot.vMax, slot.vDivisions};
        for (int i = 0; i < 6; ++i) QCOMPARE(numbers[i], kGraph2Numbers[i]);
        QCOMPARE(slot.autoColor, 1);
        QCOMPARE(m_model->graphs[1].xText, "cos(u)");
        QCOMPARE(m_model->graphs[1].blueText, "色");
    }

    void checkBoxGivesAutoColor_data() { addFlagCheckBoxRows(); }
    void checkBoxGivesAutoColor() {
        // The helper gets the field, the flag and a way to open the dialog. The graph that run
        // opens must be the one whose flag is passed.
        checkFlagCheckBoxRow(kGraphAutoColor, m_model->graphs[0].autoColor,
                             [&](const DialogAction& act) { run(0, act); });
    }

    // Positions count from 1: in u*SIM(v) the name starts at 3, and in "1 2" the second value
    // stands at 3. An empty text is reported at 1.
    void wrongExpressionIsMarkedWhileTyped_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown name in Z") << int(kPartZ) << "u*SIM(v)"
                                           << "Z, at 3: unknown name";
        QTest::newRow("X without operand") << int(kPartX) << "u+"
                                           << "X, at 2: operator without operands";
        QTest::newRow("Y emptied") << int(kPartY) << ""
                                   << "Y, at 1: empty text";
        QTest::newRow("red of empty parentheses") << int(kPartRed) << "("
                                                  << "red, at 1: nothing in the parentheses";
        QTest::newRow("blue in kanji") << int(kPartBlue) << "u+色"
                                       << "blue, at 3: unknown character";
        QTest::newRow("green of two values") << int(kPartGreen) << "1 2"
                                             << "green, at 3: more than one value";
    }
    void wrongExpressionIsMarkedWhileTyped() {
        QFETCH(int, part);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        // The texts from init won't do here: sin(u) in Z is itself a fault, and the test needs a
        // dialog that opens with nothing marked.
        setGraph(*m_model, 0, {"u", "v", "u*v", "1", "0", "0.5"}, kGraph1Numbers, false);
        QStringList before, wrong, fixed;
        QString beforeLine, wrongLine, fixedLine;
        const int result = run(0, [&](SettingsDialog& d) {
            before = markedFields(d);
            beforeLine = faultLine(d);
            // QTest has keys for ASCII only; other texts arrive as a paste brings them.
            bool ascii = true;
            for (QChar c : typed) ascii = ascii && c.unicode() < 0x80;
            if (ascii) {
                typeInto(d, kTextFields[part], typed);
            } else {
                pasteInto(d, kTextFields[part], typed);
            }
            wrong = markedFields(d);
            wrongLine = faultLine(d);
            // typeInto replaces the field's content, so this one letter is the whole text and the
            // mark must go while the dialog is still open.
            typeInto(d, kTextFields[part], "u");
            fixed = markedFields(d);
            fixedLine = faultLine(d);
            pressOk(d);
        });
        static const char* const names[kGraphParts] = {"X", "Y", "Z", "red", "green", "blue"};
        QCOMPARE(before, QStringList());
        QCOMPARE(beforeLine, QString());
        // The list must hold this one name, so a mark spreading to another field fails too.
        QCOMPARE(wrong, QStringList{names[part]});
        QCOMPARE(wrongLine, line);
        QCOMPARE(fixed, QStringList());
        QCOMPARE(fixedLine, QString());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m_model->graphs[0].text(part), "u");
    }

    // t is a variable of the texts of a plot that defines it, and the fault it always was in
    // one that does not.
    void tIsMarkedOnlyWhereThePlotLacksIt() {
        // t stands in X and in Z, so without the variable both are framed while the line names
        // only X, where t is the third character.
        setGraph(*m_model, 0, {"u*t", "v", "t", "1", "0", "0.5"}, kGraph1Numbers, false);
        QStringList withT, withoutT;
        QString withTLine, withoutTLine;
        run(
            0,
            [&](SettingsDialog& d) {
                withT = markedFields(d);
                withTLine = faultLine(d);
            },
            ExprVariables::UVT);
        run(0, [&](SettingsDialog& d) {
            withoutT = markedFields(d);
            withoutTLine = faultLine(d);
        });
        QCOMPARE(withT, QStringList());
        QCOMPARE(withTLine, QString());
        QCOMPARE(withoutT, (QStringList{"X", "Z"}));
        QCOMPARE(withoutTLine, QString("X, at 3: unknown character"));
    }

    void firstCountedFaultIsNamedAndEveryOneMarked() {
        // Automatic colour starts switched off, so the colour texts count until the box is
        // pressed.
        setGraph(*m_model, 0, {"", "v", "u*v", "1", "0", "0.5"}, kGraph1Numbers, false);
        QStringList steps;
        run(0, [&](SettingsDialog& d) {
            // Each step becomes one string, the framed fields before the slash and the fault line
            // after it; " / " means no fault at all.
            const auto note = [&] { steps << markedFields(d).join(' ') + " / " + faultLine(d); };
            note();  // an empty X is marked as soon as the dialog opens
            // Green is now wrong as well and gets its frame, but the line stays with X, which
            // comes first in the order of the parts. Only when X is mended does it move to green.
            pasteInto(d, kGraphGreen, "sin(u)");
            note();
            pasteInto(d, kGraphX, "u");
            note();
            press(d, kGraphAutoColor);  // the colours no longer count
            note();
            // The green text was not changed meanwhile, so its frame and line come back with the
            // colours.
            press(d, kGraphAutoColor);
            note();
            pressCancel(d);
        });
        QCOMPARE(steps, (QStringList{"X / X, at 1: empty text", "X green / X, at 1: empty text",
                                     "green / green, at 1: unknown character", " / ",
                                     "green / green, at 1: unknown character"}));
    }

    // A fault only marks the field. OK still accepts the dialog and stores the text as typed.
    void okStoresWrongTexts() {
        setGraph(*m_model, 0, {"u", "v", "u+v", "1", "0", "0.5"}, kGraph1Numbers, false);
        const Graph& slot = m_model->graphs[0];
        bool wasMarked = false;
        const int result = run(0, [&](SettingsDialog& d) {
            typeInto(d, kGraphZ, "u*SIM(v)");
            // The frame is looked at before OK, while the field is still on show; without it the
            // test could pass on a text that was never found wrong.
            wasMarked = marked(d, kGraphZ);
            pressOk(d);
        });
        QVERIFY(wasMarked);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(slot.zText, "u*SIM(v)");
    }

    void writesOnlyItsGraph() {
        run(1, [](SettingsDialog& d) {
            pasteInto(d, kGraphX, "v");
            typeInto(d, kGraphUMax, "8");
            pressOk(d);
        });
        QCOMPARE(m_model->graphs[1].xText, "v");
        QCOMPARE(m_model->graphs[0].xText, "u");
        QCOMPARE(m_model->graphs[1].uMax, 8.0);
        // The full digits show that graph 1 wasn't written at all; a value that had passed through
        // a field would be 6.28319.
        QCOMPARE(m_model->graphs[0].uMax, 6.283185307179586);
    }
};

// Builds a main that creates the application object the widgets need and runs the class's private
// slots. The generated moc code is included after it because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_MAIN(GraphDialogTest)
#include "graph_dialog_test.moc"
