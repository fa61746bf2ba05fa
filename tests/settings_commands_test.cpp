/*
 * Runs the settings commands of a PlotDocument without a window and checks three things: what the
 * user was shown, what the model holds afterwards, and how often the view was told to grey or
 * repaint. A test queues dialog actions and answers on the host, sets the model up and calls
 * runCommand. The document then calls back into the host, which drives real dialogs from the
 * script and logs to seen, flagsWhileShown and greying. Script and logs belong to the host, so
 * each test and data row needs a fresh one.
 */
#include "plot/thread_pool.h"
#include "ui/settings_commands.h"

#include <QtTest/QtTest>
#include <deque>
#include <memory>

#include "document/document_host.h"
#include "document/plot_document.h"
#include "plot/plot_model.h"
#include "tests/dialog_driver.h"
#include "tests/support/document_setup.h"
#include "tests/support/recording_prompts.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"

using namespace zrt;

namespace {

// Compared byte for byte with the text the prompter receives, so the full-width first digit
// matters too.
const char* const kQuestion = "２番目のグラフを表示しますか?";

// A window stand-in: runs the document's dialogs from a script and records what the user saw,
// and when.
class TestHost : public DocumentHost {
  public:
    // Logs a question into the same list as the dialog captions, so one comparison checks the
    // order of both. The answer itself comes from RecordingPrompts, which a test feeds through
    // answers.
    class Prompter : public RecordingPrompts {
      public:
        explicit Prompter(TestHost& host) : m_host(host) {}
        bool askYesNo(const char* text) override {
            m_host.seen << QString::fromUtf8("question ") + QString::fromUtf8(text);
            m_host.flagsWhileShown.push_back(m_host.dialogOpen);
            return RecordingPrompts::askYesNo(text);
        }

      private:
        TestHost& m_host;
    };

    // Replaces just the running of a dialog; building it and taking its fields back stay with
    // SettingsDialogs.
    class Dialogs : public SettingsDialogs {
      public:
        explicit Dialogs(TestHost& host) : SettingsDialogs(nullptr), m_host(host) {}

      protected:
        int runDialog(SettingsDialog& dialog) override {
            // Copied out of the queue, because pop_front below destroys the queued action before
            // it is run.
            const DialogAction act =
                m_host.steps.empty() ? DialogAction(pressOk) : m_host.steps.front();
            if (!m_host.steps.empty()) m_host.steps.pop_front();
            // Caption and flag are logged before the action runs, so they show the state the user
            // would first see.
            return driveDialog(dialog, [&](SettingsDialog& d) {
                m_host.seen << d.windowTitle();
                m_host.flagsWhileShown.push_back(m_host.dialogOpen);
                act(d);
            });
        }

      private:
        TestHost& m_host;
    };

    // Both signals go to one recorder. It reads dialogOpen at the moment of the signal, so a
    // repaint while a dialog is still up is logged as "repaint grey" and fails the comparisons
    // with "repaint".
    TestHost() {
        document.setHost(this);
        const auto record = [this] { greying << (dialogOpen ? "repaint grey" : "repaint"); };
        QObject::connect(&document, &PlotDocument::viewChanged, record);
        QObject::connect(&document, &PlotDocument::plotChanged, record);
    }

    void showSettingsDialog(bool open) override {
        dialogOpen = open;
        greying << (open ? "grey" : "plain");
    }

    bool runGraphDialog(Graph& graph, int g) override { return dialogs.editGraph(graph, g); }
    bool runDrawingDialog(PlotModel& model) override { return dialogs.editDrawing(model); }
    // No test here looks at the client size, pictures or video, so fixed answers do.
    int clientWidth() const override { return 0; }
    int clientHeight() const override { return 0; }
    AviResult writeAviFile(const std::string&, int, int, int, int) override {
        return AviResult::Stopped;
    }
    bool writePicture(const std::string&) override { return false; }
    void copyPicture() override {}
    void recordVideo() override {}

    // The plot as the commands find it and leave it; tests set it up before a command runs.
    const PlotModel& model() const { return document.model(); }
    // Clears greying because setting the document up may itself send signals. Queued steps and
    // answers are kept, so a test may fill the script before it calls this.
    void setUp(const std::function<void(PlotModel&)>& change) {
        setUpDocument(document, change);
        greying.clear();
    }

    // Members are built in this order: document takes prompter and pool, so it must stay below
    // them.
    Prompter prompter{*this};
    Dialogs dialogs{*this};
    ThreadPool pool{machineThreadCount()};
    PlotDocument document{prompter, pool};
    std::deque<DialogAction> steps;  // one per dialog; OK when the script runs out
    QStringList seen;                // captions of the dialogs, and the questions, in order
    bool dialogOpen = false;
    // One entry per dialog or question, 1 when the view was grey at the time.
    std::vector<int> flagsWhileShown;
    // The view told to turn grey or plain, and to paint, in order.
    QStringList greying;
};

const QString kGraph1Caption = QString::fromUtf8("グラフ設定 (Graph 1)");
const QString kGraph2Caption = QString::fromUtf8("グラフ設定 (Graph 2)");
const QString kProjectCaption = QString::fromUtf8("描画設定 (Graph1,2共通)");
const QString kQuestionSeen = QString::fromUtf8("question ") + QString::fromUtf8(kQuestion);

void prepare(PlotModel& model) {
    copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u");
    copyText(model.graphs[1].xText, kSurfaceTextCapacity, "cos(u)");
    model.graphs[0].uMax = 2;
    model.graphs[1].uMax = 3;
    model.graphs[1].vDivisions = 7.5;
    model.graphs[1].autoColor = 1;
}

// Handed around as int, the type of the test data columns.
enum Command { kGraph1, kGraph2, kProject, kShow, kAll };

void runCommand(TestHost& host, int command) {
    PlotDocument& document = host.document;
    switch (command) {
        case kGraph1: document.editGraph1(); break;
        case kGraph2: document.editGraph2(); break;
        case kProject: document.editDrawingSettings(); break;
        case kShow: document.askShowGraph2(); break;
        case kAll: document.editAllSettings(); break;
    }
}

}  // namespace

class SettingsCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> m_host;

  private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so no
    // script or log carries over.
    void init() {
        m_host = std::make_unique<TestHost>();
        m_host->setUp(prepare);
    }

    void eachCommandIsOneGreyEpisode_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("Graph1") << int(kGraph1) << QStringList{kGraph1Caption};
        QTest::newRow("Graph2") << int(kGraph2) << QStringList{kGraph2Caption};
        QTest::newRow("Project") << int(kProject) << QStringList{kProjectCaption};
        QTest::newRow("show graph 2") << int(kShow) << QStringList{kQuestionSeen};
        QTest::newRow("All") << int(kAll)
                             << QStringList{kGraph1Caption, kGraph2Caption, kQuestionSeen,
                                            kProjectCaption};
    }
    // No step is queued, so each dialog is closed with OK. "All" shows four things, which gives
    // four flags of 1, yet greying still holds one "grey" and one "plain": the view stays grey
    // from the first step to the last and repaints once, after it is plain again.
    void eachCommandIsOneGreyEpisode() {
        QFETCH(int, command);
        QFETCH(QStringList, seen);
        runCommand(*m_host, command);
        QCOMPARE(m_host->seen, seen);
        QCOMPARE(m_host->flagsWhileShown, std::vector<int>(std::size_t(seen.size()), 1));
        QCOMPARE(m_host->greying, (QStringList{"grey", "plain", "repaint"}));
        QVERIFY(!m_host->dialogOpen);
    }

    void graphCommandEditsThatGraphOnly_data() {
        QTest::addColumn<int>("graph");
        QTest::addColumn<QString>("shownX");
        QTest::newRow("graph 1") << 0 << "u";
        QTest::newRow("graph 2") << 1 << "cos(u)";
    }
    void graphCommandEditsThatGraphOnly() {
        QFETCH(int, graph);
        QFETCH(QString, shownX);
        QString shown;
        // The field is read inside the action, since the dialog is there only while it is being
        // driven.
        m_host->steps.push_back([&](SettingsDialog& d) {
            shown = fieldOf(d, kGraphX)->text();
            pasteInto(d, kGraphX, "u+v");
            typeInto(d, kGraphUMax, "5");
            pressOk(d);
        });
        // A copy, because the command changes the model; after, below, is a reference to the
        // changed one.
        const PlotModel before = m_host->model();
        runCommand(*m_host, graph == 0 ? kGraph1 : kGraph2);
        const int other = 1 - graph;
        const PlotModel& after = m_host->model();
        QCOMPARE(shown, shownX);
        QCOMPARE(after.graphs[graph].xText, "u+v");
        QCOMPARE(after.graphs[graph].uMax, 5.0);
        QCOMPARE(after.graphs[other].xText, before.graphs[other].xText);
        QCOMPARE(after.graphs[other].uMax, before.graphs[other].uMax);
        QCOMPARE(after.graphs[other].vDivisions, before.graphs[other].vDivisions);
        QCOMPARE(after.graphs[other].autoColor, before.graphs[other].autoColor);
    }

    // Pressing OK without touching a field still stores what the field shows: 12.7 is shown as
    // "12", and 12 comes back.
    void okOnTwelvePointSevenDivisionsStoresTwelve() {
        m_host->setUp([](PlotModel& model) { model.graphs[0].uDivisions = 12.7; });
        QString shown;
        m_host->steps.push_back([&](SettingsDialog& d) {
            shown = fieldOf(d, kGraphUDivisions)->text();
            pressOk(d);
        });
        runCommand(*m_host, kGraph1);
        QCOMPARE(shown, QString("12"));
        QCOMPARE(m_host->model().graphs[0].uDivisions, 12.0);
    }

    // All three edits are dropped, and so is the rounding an accepted dialog would bring: the
    // divisions stay 7.5.
    void cancelLeavesTheGraphAsItWas() {
        m_host->steps.push_back([](SettingsDialog& d) {
            pasteInto(d, kGraphX, "v");
            typeInto(d, kGraphVDivisions, "3");
            press(d, kGraphAutoColor);
            pressCancel(d);
        });
        runCommand(*m_host, kGraph2);
        QCOMPARE(m_host->model().graphs[1].xText, "cos(u)");
        QCOMPARE(m_host->model().graphs[1].vDivisions, 7.5);
        QCOMPARE(m_host->model().graphs[1].autoColor, 1);
    }

    // All four pairs of old state and answer: the answer alone decides, whatever was shown before.
    void answerSetsShowGraph2_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("after");
        QTest::newRow("No hides a shown graph 2") << 1 << false << 0;
        QTest::newRow("No keeps it hidden") << 0 << false << 0;
        QTest::newRow("Yes shows it") << 0 << true << 1;
        QTest::newRow("Yes keeps it shown") << 1 << true << 1;
    }
    void answerSetsShowGraph2() {
        QFETCH(int, before);
        QFETCH(bool, yes);
        QFETCH(int, after);
        m_host->setUp([&](PlotModel& model) { model.graphs[1].show = before; });
        m_host->prompter.answers.push_back(yes);
        runCommand(*m_host, kShow);
        QCOMPARE(m_host->model().graphs[1].show, after);
        QCOMPARE(m_host->prompter.questions, std::vector<std::string>{kQuestion});
    }

    // Whichever step is cancelled, only that step's changes are lost and the rest still run.
    void settingAllRunsToTheEnd_data() {
        QTest::addColumn<int>("cancelled");  // 0 graph 1, 1 graph 2, 2 the question (No), 3 project
        for (int step = 0; step < 4; ++step) QTest::addRow("step %d", step) << step;
    }
    void settingAllRunsToTheEnd() {
        QFETCH(int, cancelled);
        // The returned action captures by value, as field and text are gone by the time the dialog
        // runs.
        const auto edit = [](int field, const char* text) {
            return [=](SettingsDialog& d) {
                typeInto(d, field, text);
                pressOk(d);
            };
        };
        const auto cancelAfter = [](int field) {
            return [=](SettingsDialog& d) {
                typeInto(d, field, "99");
                pressCancel(d);
            };
        };
        // The two lambdas have different types, so each is turned into a DialogAction to give the
        // conditional one type.
        m_host->steps.push_back(cancelled == 0 ? DialogAction(cancelAfter(kGraphUMax))
                                               : DialogAction(edit(kGraphUMax, "20")));
        m_host->steps.push_back(cancelled == 1 ? DialogAction(cancelAfter(kGraphUMax))
                                               : DialogAction(edit(kGraphUMax, "30")));
        m_host->prompter.answers.push_back(cancelled != 2);
        m_host->steps.push_back(cancelled == 3 ? DialogAction(cancelAfter(kProjectScale))
                                               : DialogAction(edit(kProjectScale, "4")));
        // Starts graph 2 hidden so that Yes makes a visible change from 0 to 1. The values from
        // prepare stay, which is why a cancelled step expects 2 or 3 for uMax.
        m_host->setUp([](PlotModel& model) { model.graphs[1].show = 0; });
        runCommand(*m_host, kAll);
        const PlotModel& m = m_host->model();
        QCOMPARE(m_host->seen,
                 (QStringList{kGraph1Caption, kGraph2Caption, kQuestionSeen, kProjectCaption}));
        QCOMPARE(m.graphs[0].uMax, cancelled == 0 ? 2.0 : 20.0);
        QCOMPARE(m.graphs[1].uMax, cancelled == 1 ? 3.0 : 30.0);
        QCOMPARE(m.graphs[1].show, cancelled == 2 ? 0 : 1);
        QCOMPARE(m.camera.scale, cancelled == 3 ? 1.0 : 4.0);
        QCOMPARE(m_host->flagsWhileShown, (std::vector<int>{1, 1, 1, 1}));
        QCOMPARE(m_host->greying, (QStringList{"grey", "plain", "repaint"}));
        QVERIFY(!m_host->dialogOpen);
    }

    void settingAllShowsEachGraphItsOwnFields() {
        QStringList shown;
        const auto look = [&](SettingsDialog& d) {
            shown << fieldOf(d, kGraphX)->text() << fieldOf(d, kGraphVDivisions)->text()
                  << (d.isChecked(kGraphAutoColor) ? "auto" : "own colours");
            pressOk(d);
        };
        // Two steps for the two graph dialogs; the project dialog finds the script empty and gets
        // OK. Graph 2's 7.5 is shown as "7" and stored as 7.
        m_host->steps = {look, look};
        runCommand(*m_host, kAll);
        QCOMPARE(shown, (QStringList{"u", "10", "own colours", "cos(u)", "7", "auto"}));
        QCOMPARE(m_host->model().graphs[0].vDivisions, 10.0);
        QCOMPARE(m_host->model().graphs[1].vDivisions, 7.0);
    }
};

// The include below is needed because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(SettingsCommandsTest)
#include "settings_commands_test.moc"
