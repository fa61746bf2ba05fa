// The Set menu through the main window: the view is grey on the screen while each dialog or the
// question is up, and shows the surfaces again, with the changes, once the command ends.

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/plot_document.h"
#include "plot/thread_pool.h"
#include "plot/view_box_fit.h"
#include "tests/dialog_driver.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"
#include "ui/graph_dialog.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

using namespace zrt;

namespace {

// Compared exactly with a pixel read off the screen, so it has to be the very colour that the view
// shows while a dialog is open.
const QColor kDialogGrey(150, 150, 150);
const char* const kQuestion = "２番目のグラフを表示しますか?";
const QString kGraph1Caption = QString::fromUtf8("グラフ設定 (Graph 1)");
const QString kGraph2Caption = QString::fromUtf8("グラフ設定 (Graph 2)");
const QString kProjectCaption = QString::fromUtf8("描画設定 (Graph1,2共通)");
const QString kQuestionSeen = QStringLiteral("question");

// What the user saw while one dialog or the question was up.
struct Sighting {
    QString what;         // the dialog's caption, or "question"
    QColor screenCorner;  // the screen at the view's top left corner
    bool greyed = false;  // the view told that a settings dialog is open
};

}  // namespace

// Drives the menu from inside the modal loops it starts: the application-wide filter sees a
// settings dialog shown, act() notes the screen and runs the next scripted step on it, and the
// test reads m_sightings once trigger() has returned. The question takes the same way through
// LookingPrompts.
class PlotViewSettingsTest : public QObject {
    Q_OBJECT

    // Answers the question after looking at the screen.
    class LookingPrompts : public RecordingPrompts {
      public:
        explicit LookingPrompts(PlotViewSettingsTest& test) : m_test(test) {}
        // Looks first, since the command goes on as soon as the answer is returned.
        bool askYesNo(const char* text) override {
            m_test.look(kQuestionSeen);
            return RecordingPrompts::askYesNo(text);
        }

      private:
        PlotViewSettingsTest& m_test;
    };

    // The window is built with references to the prompts and the pool and with the command line's
    // arguments, so these have to outlive m_frame.
    std::unique_ptr<LookingPrompts> m_prompts;
    ThreadPool m_pool{machineThreadCount()};
    std::unique_ptr<CommandLine> m_line;
    std::unique_ptr<MainWindow> m_frame;
    std::deque<DialogAction> m_steps;  // one per dialog shown; Cancel when none is left
    std::vector<Sighting> m_sightings;

    PlotView* view() const { return m_frame->view(); }

    void open(const char* example) {
        m_line = std::make_unique<CommandLine>(std::vector<std::string>{examplePath(example)});
        m_frame = std::make_unique<MainWindow>(*m_prompts, m_pool, m_line->argc(), m_line->argv());
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // A painted frame may not be on the screen yet, so the pixel is polled too. Black there is
        // the baseline against which the grey counts as a change.
        QTRY_VERIFY(view()->framesPainted() > 0);
        QTRY_COMPARE(screenAtViewCorner(), QColor(Qt::black));
    }

    // Reads the composed screen, not the view's own buffer, so a frame that was drawn but not
    // presented does not count. Two pixels in from the corner keeps clear of the edge.
    QColor screenAtViewCorner() const {
        const QPoint at = view()->mapToGlobal(QPoint(2, 2));
        return view()->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    // Lets the event loop of the open dialog run until the screen shows the grey, or for as long
    // as a loaded machine could take to show it, then notes what the screen shows where the
    // dialog does not cover the view.
    void look(const QString& what) {
        // A dialog lying over the sampled point would be measured instead of the view. The
        // question opens no widget before look() runs, so there may be none to check.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QVERIFY(!modal->frameGeometry().contains(view()->mapToGlobal(QPoint(2, 2))));
        }
        (void)QTest::qWaitFor([&] { return screenAtViewCorner() == kDialogGrey; }, 20000);
        // Noted even when the wait ran out, so that the test's comparison reports the colour that
        // was there instead.
        m_sightings.push_back({what, screenAtViewCorner(), view()->isSettingsDialogOpen()});
    }

    void act(SettingsDialog* dialog) {
        look(dialog->windowTitle());
        // A copy, because pop_front() destroys the stored step before it is called.
        const DialogAction step = m_steps.empty() ? DialogAction(pressCancel) : m_steps.front();
        if (!m_steps.empty()) m_steps.pop_front();
        step(*dialog);
        // A step that leaves the dialog open would keep its loop running and runMenuItem() from
        // returning.
        if (dialog->isVisible()) dialog->reject();
    }

    // Renders a new frame from the present model, so it needs no wait for the screen.
    QImage picture() const { return view()->grabFramebuffer(); }

    void runMenuItem(const QString& name) {
        QAction* item = m_frame->findChild<QAction*>(name);
        QVERIFY(item);
        // Runs the command to its end, with the loops of its dialogs inside, so the caller can
        // check the results straight after.
        item->trigger();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<SettingsDialog*>(object)) {
                // The Show event comes before the dialog's own event loop has started; the zero
                // timer puts act() off until that loop runs.
                QTimer::singleShot(0, this, [this, dialog] { act(dialog); });
            }
        }
        return false;
    }

  private slots:
    void initTestCase() { qApp->installEventFilter(this); }

    void init() {
        m_prompts = std::make_unique<LookingPrompts>(*this);
        m_steps.clear();
        m_sightings.clear();
    }

    // The window goes first, while the arguments and the prompts it was built with still exist.
    void cleanup() {
        m_frame.reset();
        m_line.reset();
    }

    void greyOnTheScreenWhileADialogIsUp_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Setting[Graph1]") << "actionSettingGraph1" << QStringList{kGraph1Caption};
        QTest::newRow("Setting[Graph2]") << "actionSettingGraph2" << QStringList{kGraph2Caption};
        QTest::newRow("Setting[Project]") << "actionSettingProject" << QStringList{kProjectCaption};
        QTest::newRow("the question") << "actionShowGraph2" << QStringList{kQuestionSeen};
        // Four stops in one command, listed in the order in which they have to come up.
        QTest::newRow("Setting [All]")
            << "actionSettingAll"
            << QStringList{kGraph1Caption, kGraph2Caption, kQuestionSeen, kProjectCaption};
    }

    void greyOnTheScreenWhileADialogIsUp() {
        QFETCH(QString, item);
        QFETCH(QStringList, shown);
        open("torus.zrt");
        runMenuItem(item);
        QStringList seen;
        for (const Sighting& s : m_sightings) {
            seen << s.what;
            QVERIFY(s.greyed);
            QCOMPARE(s.screenCorner, kDialogGrey);
        }
        // Also fails when nothing was shown, a case in which the loop above checks nothing.
        QCOMPARE(seen, shown);
        QVERIFY(!view()->isSettingsDialogOpen());
        QTRY_COMPARE(screenAtViewCorner(), QColor(Qt::black));
    }

    void theAnswerDecidesOnGraph2_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("showGraph2");
        QTest::addColumn<bool>("pictureChanges");
        QTest::newRow("No hides the shown graph") << false << 0 << true;
        QTest::newRow("Yes keeps it") << true << 1 << false;
    }

    void theAnswerDecidesOnGraph2() {
        QFETCH(bool, answer);
        QFETCH(int, showGraph2);
        QFETCH(bool, pictureChanges);
        open("two-graphs.zrt");
        // Both rows start from a shown graph 2; otherwise No would have nothing to hide.
        QCOMPARE(view()->model().graphs[1].show, 1);
        const QImage before = picture();
        m_prompts->answers.push_back(answer);
        runMenuItem("actionShowGraph2");
        QCOMPARE(m_prompts->questions, std::vector<std::string>{kQuestion});
        QCOMPARE(view()->model().graphs[1].show, showGraph2);
        QCOMPARE(picture() != before, pictureChanges);
    }

    void theGraphDialogChangesThePictureAfter_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void theGraphDialogChangesThePictureAfter() {
        QFETCH(bool, ok);
        open("torus.zrt");
        const QImage before = picture();
        // A string of its own, since the model's buffer is overwritten when OK stores the new
        // text.
        const std::string zBefore = view()->model().graphs[0].zText;
        m_steps.push_back([ok](SettingsDialog& dialog) {
            pasteInto(dialog, kGraphZ, QStringLiteral("0"));
            ok ? pressOk(dialog) : pressCancel(dialog);
        });
        runMenuItem("actionSettingGraph1");
        QCOMPARE(m_sightings.size(), size_t(1));
        QCOMPARE(std::string(view()->model().graphs[0].zText), ok ? std::string("0") : zBefore);
        // z = 0 flattens the torus, so OK must alter the picture and Cancel must leave it equal
        // pixel by pixel.
        QCOMPARE(picture() != before, ok);
        QTRY_COMPARE(screenAtViewCorner(), QColor(Qt::black));
    }

    void fittingTheBoxRedrawsInTheFittedBox_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("zMax");
        // x and y run to 3.3 in both rows. Per axis, z gets its own 1.1; at equal scale it takes
        // the 3.3 of the others.
        QTest::newRow("per axis") << "actionFitViewBox" << 1.1;
        QTest::newRow("equal scale") << "actionFitViewBoxEqualScale" << 3.3;
    }

    void fittingTheBoxRedrawsInTheFittedBox() {
        QFETCH(QString, item);
        QFETCH(double, zMax);
        open("torus.zrt");
        const QImage before = picture();
        runMenuItem(item);
        const ViewBox& box = view()->model().box;
        const double fitted[] = {box.xMin, box.xMax, box.yMin, box.yMax, box.zMin, box.zMax};
        const double wanted[] = {-3.3, 3.3, -3.3, 3.3, -zMax, zMax};
        for (int i = 0; i < 6; ++i) QVERIFY2(std::abs(fitted[i] - wanted[i]) < 1e-6, "range");
        QVERIFY(m_prompts->messages.empty());
        QVERIFY(picture() != before);
    }

    void aBoxThatCannotBeFittedStaysWithAMessage() {
        open("torus.zrt");
        m_frame->document()->edit(QString(), [](PlotModel& model) {
            copyText(model.graphs[0].zText, kSurfaceTextCapacity, "sin(v)");
        });
        const QImage before = picture();
        // Copied, because a reference would follow a box that the command changed after all.
        const ViewBox kept = view()->model().box;
        runMenuItem("actionFitViewBox");
        QCOMPARE(m_prompts->messages, std::vector<std::string>{kFitGraph1FailsMessage});
        const ViewBox& box = view()->model().box;
        QCOMPARE(box.xMin, kept.xMin);
        QCOMPARE(box.zMax, kept.zMax);
        QCOMPARE(picture(), before);
    }
};

QTEST_MAIN(PlotViewSettingsTest)
#include "plot_view_settings_test.moc"
