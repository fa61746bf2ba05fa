/*
 * Opens the drawing dialog on a prepared model and checks what its fields show and what OK or
 * Cancel leaves in the model. Qt Test calls init before each test function and each data row, so
 * every run starts from the same numbers. The tests pass an action to run, which builds the dialog
 * and hands both to driveDialog; the action reads or types into fields and presses a button. The
 * dialog is gone when run returns, so anything wanted from its fields is copied out inside the
 * action.
 */
#include "ui/drawing_dialog.h"

#include <QtTest/QtTest>
#include <memory>

#include "plot/plot_model.h"
#include "tests/dialog_driver.h"

using namespace zrt;

namespace {

// The model's numbers by the fields that show them, in the dialog's order.
double* numberOf(PlotModel& model, int id) {
    // An id without a number, such as kProjectWireframe, gives nullptr. okReadsTheFields
    // dereferences the result unchecked, so its rows may name number fields only.
    switch (id) {
        case kProjectXMin: return &model.box.xMin;
        case kProjectXMax: return &model.box.xMax;
        case kProjectYMin: return &model.box.yMin;
        case kProjectYMax: return &model.box.yMax;
        case kProjectZMin: return &model.box.zMin;
        case kProjectZMax: return &model.box.zMax;
        case kProjectEyeX: return &model.camera.eye[0];
        case kProjectEyeY: return &model.camera.eye[1];
        case kProjectEyeZ: return &model.camera.eye[2];
        case kProjectScale: return &model.camera.scale;
    }
    return nullptr;
}

// fieldsShowTheModel compares the texts it collects in this order with a fixed list, so the two
// must be changed together.
constexpr int kNumberFields[] = {kProjectXMin, kProjectXMax, kProjectYMin, kProjectYMax,
                                 kProjectZMin, kProjectZMax, kProjectEyeX, kProjectEyeY,
                                 kProjectEyeZ, kProjectScale};

}  // namespace

class DrawingDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotModel> m_model;

    // Gives kLeftOpen when act did not close the dialog, so comparing the result with Accepted or
    // Rejected also proves that the button closed it.
    int run(const DialogAction& act) {
        DrawingDialog dialog(*m_model);
        return driveDialog(dialog, act);
    }

  private slots:
    // Some numbers have more digits than a field shows, such as 1.23456789, 123456789 and 1.0 / 3,
    // so that a value rounded by its trip through the field differs from one that was kept.
    void init() {
        m_model = std::make_unique<PlotModel>();
        m_model->box.xMin = -2.5;
        m_model->box.xMax = 1e6;
        m_model->box.yMin = 0.1;
        m_model->box.yMax = 1.0 / 3;
        m_model->box.zMin = -1;
        m_model->box.zMax = 123456789;
        m_model->wireframe = 1;
        m_model->camera.eye[0] = 1.23456789;
        m_model->camera.eye[1] = -4;
        m_model->camera.eye[2] = 4;
        m_model->camera.scale = 0.75;
    }

    void fieldsShowTheModel() {
        QStringList shown;
        bool wireframe = false;
        QCOMPARE(run([&](SettingsDialog& d) {
                     for (int id : kNumberFields) shown << fieldOf(d, id)->text();
                     wireframe = d.isChecked(kProjectWireframe);
                     pressCancel(d);
                 }),
                 int(QDialog::Rejected));
        QCOMPARE(shown, (QStringList{"-2.5", "1e+06", "0.1", "0.333333", "-1", "1.23457e+08",
                                     "1.23457", "-4", "4", "0.75"}));
        QVERIFY(wireframe);
    }

    void okReadsTheFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("magnification abc keeps") << int(kProjectScale) << "abc" << 0.75;
        QTest::newRow("magnification empty keeps") << int(kProjectScale) << "" << 0.75;
        // An emptied field keeps the model's full 1.23456789, whereas an untouched one is read
        // back from its text as 1.23457.
        QTest::newRow("eye empty keeps all digits") << int(kProjectEyeX) << "" << 1.23456789;
        QTest::newRow("eye 2.5abc") << int(kProjectEyeY) << "2.5abc" << 2.5;
        QTest::newRow("eye blank then 3") << int(kProjectEyeZ) << " 3" << 3.0;
        QTest::newRow("bounds in either order") << int(kProjectXMax) << "-5" << -5.0;
        QTest::newRow("hexadecimal") << int(kProjectXMax) << "0x10" << 16.0;
        QTest::newRow("infinity") << int(kProjectYMax) << "inf" << qInf();
        QTest::newRow("not a number") << int(kProjectZMax) << "nan" << qQNaN();
        QTest::newRow("0x alone keeps") << int(kProjectScale) << "0x" << 0.75;
        // The text has 250 characters, a 1 and 249 zeros. The 199 that count are a 1 and 198
        // zeros, hence 1e198.
        QTest::newRow("only 199 characters")
            << int(kProjectZMin) << "1" + QString(249, '0') << 1e198;
    }
    void okReadsTheFields() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QCOMPARE(run([&](SettingsDialog& d) {
                     typeInto(d, field, typed);
                     pressOk(d);
                 }),
                 int(QDialog::Accepted));
        // The "not a number" row relies on QCOMPARE taking two NaNs as equal, which == would not.
        QCOMPARE(*numberOf(*m_model, field), stored);
        // No row types into the lower x bound, so it must come through OK unchanged.
        QCOMPARE(m_model->box.xMin, -2.5);
    }

    // OK reads every field back, including those nobody touched, so 123456789 shown as
    // "1.23457e+08" is stored as 123457000. Cancel leaves the full digits.
    void okRoundsToWhatIsShownAndCancelKeepsAll_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("eyeX");
        QTest::addColumn<double>("zMax");
        QTest::addColumn<double>("yMax");
        QTest::newRow("OK") << true << 1.23457 << 123457000.0 << 0.333333;
        QTest::newRow("Cancel") << false << 1.23456789 << 123456789.0 << 1.0 / 3;
    }
    void okRoundsToWhatIsShownAndCancelKeepsAll() {
        QFETCH(bool, ok);
        QFETCH(double, eyeX);
        QFETCH(double, zMax);
        QFETCH(double, yMax);
        run(ok ? DialogAction(pressOk) : DialogAction(pressCancel));
        QCOMPARE(m_model->camera.eye[0], eyeX);
        QCOMPARE(m_model->box.zMax, zMax);
        QCOMPARE(m_model->box.yMax, yMax);
    }

    void checkBoxGivesWireframe_data() { addFlagCheckBoxRows(); }
    void checkBoxGivesWireframe() {
        // The flag goes in by reference because the check stores the row's starting value in it
        // before run opens the dialog on the same model.
        checkFlagCheckBoxRow(kProjectWireframe, m_model->wireframe,
                             [&](const DialogAction& act) { run(act); });
    }

    // A range of no length is framed in red as it is typed and named under the box; OK still
    // stores it, as it stores a text that does not compile.
    void anEmptyRangeIsMarkedAsItIsTyped() {
        QString fault, cleared;
        QString styleOfY;
        run([&](SettingsDialog& d) {
            // The cast holds because run builds nothing but a DrawingDialog.
            auto& dialog = static_cast<DrawingDialog&>(d);
            // A failing QVERIFY returns from this lambda only, not from the test; driveDialog then
            // finds the dialog still visible and rejects it.
            QVERIFY(dialog.rangeFault().isEmpty());
            typeInto(d, kProjectXMin, "1");
            typeInto(d, kProjectXMax, "1");
            fault = dialog.rangeFault();
            QVERIFY(fieldOf(d, kProjectXMin)->styleSheet().contains("#d00000"));
            QVERIFY(fieldOf(d, kProjectXMax)->styleSheet().contains("#d00000"));
            styleOfY = fieldOf(d, kProjectYMin)->styleSheet();
            typeInto(d, kProjectXMax, "2");
            cleared = dialog.rangeFault();
            QVERIFY(fieldOf(d, kProjectXMin)->styleSheet().isEmpty());
            // The range is made empty once more so that OK is pressed while the fault is showing.
            typeInto(d, kProjectXMax, "1");
            pressOk(d);
        });
        QVERIFY(fault.contains("x"));
        QVERIFY(fault.contains("1~1"));
        QVERIFY(styleOfY.isEmpty());
        QVERIFY(cleared.isEmpty());
        QCOMPARE(m_model->box.xMax, 1.0);
    }

    void cancelStoresNothing() {
        run([](SettingsDialog& d) {
            // The 7s would also make each range empty, so Cancel is tried with both changed
            // numbers and faults present.
            for (int id : kNumberFields) typeInto(d, id, "7");
            pressCancel(d);
        });
        QCOMPARE(m_model->box.xMin, -2.5);
        QCOMPARE(m_model->box.yMax, 1.0 / 3);
        QCOMPARE(m_model->camera.eye[0], 1.23456789);
        QCOMPARE(m_model->camera.scale, 0.75);
    }
};

QTEST_MAIN(DrawingDialogTest)
#include "drawing_dialog_test.moc"
