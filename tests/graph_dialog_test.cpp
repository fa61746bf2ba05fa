#include "ui/graph_dialog.h"

#include <QCheckBox>
#include <QtTest/QtTest>
#include <cstring>
#include <memory>
#include <string>

#include "plot/plot_model.h"
#include "tests/dialog_driver.h"

using namespace zrt;

namespace {

// The slot's numbers by the fields that show them.
struct NumberField {
    int id;
    double Graph::*member;
};

constexpr NumberField kNumberFields[] = {
    {kGraphUMin, &Graph::uMin}, {kGraphUMax, &Graph::uMax}, {kGraphUDivisions, &Graph::uDivisions},
    {kGraphVMin, &Graph::vMin}, {kGraphVMax, &Graph::vMax}, {kGraphVDivisions, &Graph::vDivisions},
};

constexpr int kTextFields[kGraphParts] = {kGraphX,   kGraphY,     kGraphZ,
                                          kGraphRed, kGraphGreen, kGraphBlue};

double& numberOf(Graph& slot, int id) {
    for (const NumberField& field : kNumberFields)
        if (field.id == id) return slot.*field.member;
    return slot.*kNumberFields[0].member;
}

void setGraph(PlotModel& model, int g, const char* const (&texts)[kGraphParts],
              const double (&numbers)[6], bool autoColor) {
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
const double kGraph2Numbers[6] = {1, 3, 40, -1, 1, 7.5};

}  // namespace

class GraphDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotModel> m_model;

    // Runs the dialog on graph g.
    int run(int g, const DialogAction& act) {
        GraphDialog dialog(m_model->graphs[g]);
        dialog.setCaptionSuffix(g == 0 ? "(Graph 1)" : "(Graph 2)");
        return driveDialog(dialog, act);
    }

  private slots:
    void init() {
        m_model = std::make_unique<PlotModel>();
        setGraph(*m_model, 0, {"u", "v", "sin(u)", "u", "v", "0.5"}, kGraph1Numbers, false);
        setGraph(*m_model, 1, {"cos(u)", "sin(v)", "u*v", "0", "1", "色"}, kGraph2Numbers, true);
    }

    void fieldsShowTheLoadedGraph_data() {
        QTest::addColumn<int>("graph");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("texts");    // X, Y, Z, red, green, blue
        QTest::addColumn<QStringList>("numbers");  // uMin, uMax, uDiv, vMin, vMax, vDiv
        QTest::addColumn<bool>("autoColor");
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
        bool shownAutoColor = !autoColor;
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

    void okWithoutEditsStoresWhatTheFieldsShow() {
        QCOMPARE(run(0, pressOk), int(QDialog::Accepted));
        const Graph& slot = m_model->graphs[0];
        QCOMPARE(slot.uMin, -0.5);
        QCOMPARE(slot.uMax, 6.28319);
        QCOMPARE(slot.uDivisions, 12.0);
        QCOMPARE(slot.vMin, 1e-7);
        QCOMPARE(slot.vMax, 2.0);
        QCOMPARE(slot.vDivisions, -3.0);
        QCOMPARE(slot.autoColor, false);
        QCOMPARE(m_model->graphs[0].zText, "sin(u)");
        QCOMPARE(m_model->graphs[0].blueText, "0.5");
    }

    void okReadsTheNumberFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("abc keeps") << int(kGraphUMax) << "abc" << 6.283185307179586;
        QTest::newRow("empty keeps") << int(kGraphUMax) << "" << 6.283185307179586;
        QTest::newRow("blanks keep") << int(kGraphUMin) << "   " << -0.5;
        QTest::newRow("2.5abc") << int(kGraphUMax) << "2.5abc" << 2.5;
        QTest::newRow("blank then 3") << int(kGraphUMax) << " 3" << 3.0;
        QTest::newRow("exponent") << int(kGraphVMin) << "-1e-3" << -0.001;
        QTest::newRow("fractional division") << int(kGraphUDivisions) << "7.5" << 7.5;
        QTest::newRow("division keeps") << int(kGraphVDivisions) << "many" << -3.9;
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
        QCOMPARE(numberOf(m_model->graphs[0], field), stored);
    }

    void okCutsLongTexts_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("keptCharacters");
        QTest::newRow("X of 1200") << int(kPartX) << QString(1200, 'x') << 989;
        QTest::newRow("Y of 989") << int(kPartY) << QString(989, 'y') << 989;
        QTest::newRow("Z of 990") << int(kPartZ) << QString(990, 'z') << 989;
        QTest::newRow("X of 500 kanji") << int(kPartX) << QString(500, QChar(0x8272)) << 329;
        QTest::newRow("red of 300") << int(kPartRed) << QString(300, 'r') << 189;
        QTest::newRow("green of 189") << int(kPartGreen) << QString(189, 'g') << 189;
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
        const QString stored = QString::fromUtf8(m_model->graphs[1].text(part));
        QCOMPARE(stored, entered.left(keptCharacters));
    }

    void cancelStoresNothing() {
        const int result = run(1, [](SettingsDialog& d) {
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
        QCOMPARE(slot.autoColor, true);
        QCOMPARE(m_model->graphs[1].xText, "cos(u)");
        QCOMPARE(m_model->graphs[1].blueText, "色");
    }

    void checkBoxGivesAutoColor_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("after");
        QTest::newRow("off, clicked") << false << true << true;
        QTest::newRow("on, clicked") << true << true << false;
        QTest::newRow("on, left") << true << false << true;
    }
    void checkBoxGivesAutoColor() {
        QFETCH(bool, before);
        QFETCH(bool, click);
        QFETCH(bool, after);
        m_model->graphs[0].autoColor = before;
        run(0, [&](SettingsDialog& d) {
            if (click) press(d, kGraphAutoColor);
            pressOk(d);
        });
        QCOMPARE(m_model->graphs[0].autoColor, after);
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
        QCOMPARE(m_model->graphs[0].uMax, 6.283185307179586);
    }
};

QTEST_MAIN(GraphDialogTest)
#include "graph_dialog_test.moc"
