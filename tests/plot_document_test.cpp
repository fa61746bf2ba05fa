// The plot document: which commands make a plot unsaved and a step of its history, what Save
// writes, and what happens to unsaved changes when another plot would replace them.

#include "document/plot_document.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "document/document_host.h"
#include "io/settings_file.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "tests/support/command_line.h"
#include "tests/support/document_setup.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

// The window's part played by scripts: each dialog does what the test says and answers OK.
class ScriptedHost : public DocumentHost {
  public:
    // The defaults are empty lambdas, not empty std::function objects, because calling an empty
    // std::function throws. With no script set, OK leaves the graph as it was.
    std::function<void(Graph&, int)> graphDialog = [](Graph&, int) {};
    std::function<void(PlotModel&)> drawingDialog = [](PlotModel&) {};
    // One answer serves every dialog of a command: false skips the scripts, so nothing is changed,
    // and reports Cancel to the document.
    bool okPressed = true;
    bool playing = false;
    // Holds the last state reported, so it is still true after a command that opened the settings
    // dialog and did not close it.
    bool dialogShown = false;

    bool isPlaying() const override { return playing; }
    void showSettingsDialog(bool open) override { dialogShown = open; }
    // The script edits the graph through the reference it is handed, and only on OK; the returned
    // bool is all the document learns of the answer.
    bool runGraphDialog(Graph& graph, int g) override {
        if (okPressed) graphDialog(graph, g);
        return okPressed;
    }
    bool runDrawingDialog(PlotModel& model) override {
        if (okPressed) drawingDialog(model);
        return okPressed;
    }
    // A fixed client size of 64 by 48 stands in for a window, so a result that depends on the
    // view's shape is the same on every machine.
    int clientWidth() const override { return 64; }
    int clientHeight() const override { return 48; }
    AviResult writeAviFile(const std::string&, int, int, int, int) override {
        return AviResult::Stopped;
    }
    bool writePicture(const std::string&) override { return true; }
    void copyPicture() override {}
    void recordVideo() override {}
};

// Two plots count as equal here when writeSettings gives the same bytes for both, so a comparison
// covers everything Save would store, the camera included.
std::string fileBytes(const PlotModel& model) {
    std::ostringstream out;
    writeSettings(out, model);
    return out.str();
}

// Binary mode keeps line ends as they are on disk, which the byte comparisons with fileBytes need.
// A file that cannot be opened gives an empty string, so such a comparison fails instead of
// crashing.
std::string readBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void setZ(Graph& graph, const char* text) {
    copyText(graph.zText, kSurfaceTextCapacity, text);
}

// A command of the document and what the scripted dialogs do in it.
struct Command {
    // Names the test row, and is not compared with anything the document says.
    const char* name;
    const char* step;  // the history's name of the step it makes
    // Run before the command, to set what the dialogs do and queue the answers to questions; it
    // does not touch the document.
    std::function<void(ScriptedHost&, RecordingPrompts&)> script;
    std::function<void(PlotDocument&)> run;
};

// Built once, on the first call. The data function hands out indexes into this table and the test
// looks them up again, so both must see the same list in the same order.
const std::vector<Command>& changingCommands() {
    static const std::vector<Command> commands = {
        {"graph 1 dialog", "Setting[Graph1]",
         [](ScriptedHost& host, RecordingPrompts&) {
             // The value has to differ from the one in torus.zrt: an OK that changes nothing makes
             // no step, and the row would fail.
             host.graphDialog = [](Graph& graph, int) { setZ(graph, "u*v"); };
         },
         [](PlotDocument& d) { d.editGraph1(); }},
        {"graph 2 dialog", "Setting[Graph2]",
         [](ScriptedHost& host, RecordingPrompts&) {
             host.graphDialog = [](Graph& graph, int) { graph.uDivisions = 7; };
         },
         [](PlotDocument& d) { d.editGraph2(); }},
        {"drawing dialog", "Setting[Project]",
         [](ScriptedHost& host, RecordingPrompts&) {
             host.drawingDialog = [](PlotModel& model) { model.wireframe = true; };
         },
         [](PlotDocument& d) { d.editDrawingSettings(); }},
        {"show graph 2", "Show Graph2",
         [](ScriptedHost&, RecordingPrompts& prompts) { prompts.answers = {true}; },
         [](PlotDocument& d) { d.askShowGraph2(); }},
        {"setting all", "Setting [All]",
         [](ScriptedHost& host, RecordingPrompts& prompts) {
             // Several dialogs change the plot within this one command, yet the test still expects
             // a single step; 2 + g gives graphs with different g different values.
             host.graphDialog = [](Graph& graph, int g) { graph.vMax = 2 + g; };
             host.drawingDialog = [](PlotModel& model) { model.box.zMax = 3; };
             prompts.answers = {true};
         },
         [](PlotDocument& d) { d.editAllSettings(); }},
        {"fit", "Fit View Box to Surfaces", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) { d.fitViewBox(); }},
        {"fit equal", "Fit View Box, Equal Scale", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) { d.fitViewBoxEqualScale(); }},
        {"parameter t", "t", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) {
             // Both assignments sit in one edit call, so they are undone together as one step.
             d.edit(QStringLiteral("t"), [](PlotModel& model) {
                 model.t.defined = true;
                 model.t.to = 2;
             });
         }},
        {"an edited field", "graph 1 Z", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) {
             // Step names count graphs from 1 while the graphs vector counts from 0, so "graph 1"
             // is graphs[0] here and "graph 2" is graphs[1] below.
             d.edit(QStringLiteral("graph 1 Z"),
                    [](PlotModel& model) { setZ(model.graphs[0], "SIN(u)"); });
         }},
        {"a colour map", "graph 1 colour map", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) {
             d.edit(QStringLiteral("graph 1 colour map"), [](PlotModel& model) {
                 // Only the map and the quantity are given; the remaining members keep their
                 // defaults, so the map has no range of its own, unlike the next command's.
                 model.graphs[0].colourMap = {ColourMapName::Viridis, ColourQuantity::Z};
             });
         }},
        {"a colour map's range", "graph 2 map to", [](ScriptedHost&, RecordingPrompts&) {},
         [](PlotDocument& d) {
             d.edit(QStringLiteral("graph 2 map to"), [](PlotModel& model) {
                 model.graphs[1].colourMap = {ColourMapName::Turbo, ColourQuantity::U, true, -1,
                                              2.5};
             });
         }},
    };
    return commands;
}

}  // namespace

class PlotDocumentTest : public QObject {
    Q_OBJECT

    RecordingPrompts m_prompts;
    // Made once with the test object and shared by every document the tests create.
    ThreadPool m_pool{machineThreadCount()};
    ScriptedHost m_host;
    // Declared after the prompts, the pool and the host it is given, so it is destroyed before
    // them.
    std::unique_ptr<PlotDocument> m_document;
    // Lives for the whole run, so files that one test leaves here are still present in the next.
    QTemporaryDir m_dir;

    // Tests work on a copy, so that Save never writes over the example itself.
    QString copyOfExample(const char* name) {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        // QFile::copy does not overwrite an existing file. Without this removal, a torus.zrt saved
        // by an earlier test would be read in place of the example.
        QFile::remove(path);
        QFile::copy(QString::fromStdString(examplePath(name)), path);
        return path;
    }

    // The usual way for a test here to make the plot unsaved: one edit, one step in the history.
    // The text must differ from the Z already there.
    void changeZ(const char* text) {
        m_document->edit(QStringLiteral("graph 1 Z"),
                         [&](PlotModel& model) { setZ(model.graphs[0], text); });
    }

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no queued
    // answer, script or history step carries over. If the read fails, the test itself is skipped.
    void init() {
        m_prompts = RecordingPrompts();
        m_host = ScriptedHost();
        m_document = std::make_unique<PlotDocument>(m_prompts, m_pool);
        m_document->setHost(&m_host);
        QVERIFY(m_document->readFile(copyOfExample("torus.zrt")));
    }

    void aFileJustReadIsSavedWithNoHistory() {
        QVERIFY(!m_document->isModified());
        QVERIFY(!m_document->history().canUndo());
        QCOMPARE(m_document->filePath(), m_dir.filePath("torus.zrt"));
        // Reading has to compile the texts too: graph 1 can be drawn before any edit is made.
        QVERIFY(m_document->compiled().draws(0));
    }

    // Every command that changes what the file stores is one step: the plot is unsaved, undo
    // gives back the very file it was and the saved state, redo the changed one.
    void eachChangeIsOneStep_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(changingCommands().size()); ++i)
            QTest::newRow(changingCommands()[i].name) << i;
    }
    // Takes the file's bytes before and after the command, then expects undo and redo to move
    // between exactly these two states.
    void eachChangeIsOneStep() {
        QFETCH(int, index);
        const Command& command = changingCommands()[index];
        command.script(m_host, m_prompts);
        // The spies are made after init has read the file, so they count only what the command
        // itself signals.
        QSignalSpy modified(m_document.get(), &PlotDocument::modifiedChanged);
        QSignalSpy changed(m_document.get(), &PlotDocument::plotChanged);
        const std::string before = fileBytes(m_document->model());
        command.run(*m_document);
        const std::string after = fileBytes(m_document->model());
        QVERIFY(after != before);
        QVERIFY(m_document->isModified());
        // The unsaved mark changes exactly once however many dialogs the command runs, while
        // plotChanged may come more often.
        QCOMPARE(modified.count(), 1);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(m_document->history().count(), 1);
        QCOMPARE(m_document->history().undoText(), QString::fromUtf8(command.step));
        QVERIFY(m_prompts.messages.empty());

        // Going back to the state that was read must also clear the unsaved mark, and redo must
        // set it again.
        m_document->history().undo();
        QCOMPARE(fileBytes(m_document->model()), before);
        QVERIFY(!m_document->isModified());
        m_document->history().redo();
        QCOMPARE(fileBytes(m_document->model()), after);
        QVERIFY(m_document->isModified());
    }

    // What leaves the file as it was makes no step and nothing unsaved: Cancel, OK on what is
    // there, the camera (which the file does store, and which Save writes as it stands).
    void whatStoresNothingNewMakesNoStep_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("cancelled dialog") << 0;
        QTest::newRow("OK on the same values") << 1;
        QTest::newRow("camera in the drawing dialog") << 2;
        QTest::newRow("camera keys and Play") << 3;
        QTest::newRow("No to graph 2 that is hidden") << 4;
    }
    void whatStoresNothingNewMakesNoStep() {
        QFETCH(int, kind);
        const double eyeBefore = m_document->model().camera.eye[0];
        switch (kind) {
            case 0:
                // Cancel in the dialogs of the longest command, so a cancelled chain must leave no
                // part of itself behind.
                m_host.okPressed = false;
                m_document->editAllSettings();
                break;
            case 1:
                // The dialog answers OK here, so the document has to compare the values; the
                // answer alone does not make a step.
                m_host.graphDialog = [](Graph& graph, int) { setZ(graph, graph.zText); };
                m_document->editGraph1();
                break;
            case 2:
                // The new eye position is kept, as the check below expects 9, but a camera change
                // alone is no step.
                m_host.drawingDialog = [](PlotModel& model) { model.camera.eye[0] = 9; };
                m_document->editDrawingSettings();
                break;
            case 3:
                m_host.playing = true;
                // Written straight through the reference that camera() returns, without edit(),
                // and while the host says it is playing.
                m_document->camera().eye[0] = 9;
                m_host.playing = false;
                break;
            // No answer is queued, which this row relies on as a No.
            case 4: m_document->askShowGraph2(); break;
        }
        QVERIFY(!m_document->isModified());
        QCOMPARE(m_document->history().count(), 0);
        // Only kinds 2 and 3 move the camera; the others must leave the eye where the file put it.
        QCOMPARE(m_document->model().camera.eye[0], kind >= 2 && kind <= 3 ? 9.0 : eyeBefore);
        QVERIFY(!m_host.dialogShown);
        // Save is called on a plot that is not marked unsaved and still has to write. Reading into
        // a separate model shows that the 9 reached the file and not only memory.
        if (kind == 2 || kind == 3) {
            m_document->save();
            PlotModel read;
            QCOMPARE(readSettingsFile(read, m_document->filePath().toLocal8Bit(), m_prompts),
                     ReadResult::Read);
            QCOMPARE(read.camera.eye[0], 9.0);
        }
    }

    // A step is made when the file would store another plot: a number that is no number stays
    // itself, so an edit that leaves it makes no step, while -0 for 0 is a change the file holds.
    void aStepIsWhatTheFileWouldStore_data() {
        // The value put in the plot first; the next column is then written over it by the edit.
        QTest::addColumn<double>("held");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("steps");
        // A plain == on doubles fails this table both ways: NaN never equals itself, so leaving it
        // would make a step, and -0.0 equals 0.0, so that change would be missed.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("no number over no number") << nan << nan << 0;
        QTest::newRow("-0 over 0") << 0.0 << -0.0 << 1;
        QTest::newRow("0 over -0") << -0.0 << 0.0 << 1;
        QTest::newRow("a number over no number") << nan << 2.0 << 1;
        QTest::newRow("the same number") << 2.0 << 2.0 << 0;
    }
    void aStepIsWhatTheFileWouldStore() {
        QFETCH(double, held);
        QFETCH(double, stored);
        QFETCH(int, steps);
        // Puts the starting value in without leaving a step, so the count below is the edit's
        // alone.
        setUpDocument(*m_document, [&](PlotModel& model) { model.graphs[0].uMax = held; });
        m_document->edit(QStringLiteral("u to"),
                         [&](PlotModel& model) { model.graphs[0].uMax = stored; });
        QCOMPARE(m_document->history().count(), steps);
        QCOMPARE(m_document->isModified(), steps != 0);
    }

    // A run moves the parameter it names, t or a named one, drawing each value with no step,
    // and its end makes one step from the value at its start; a name the plot does not define
    // moves nothing and makes no step.
    void aRunMovesTheParameterItNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("moves");
        QTest::newRow("t") << "t" << true;
        QTest::newRow("a named one") << "b" << true;
        QTest::newRow("t not defined") << "t" << false;
        QTest::newRow("a name not defined") << "c" << false;
    }
    void aRunMovesTheParameterItNames() {
        QFETCH(QString, name);
        QFETCH(bool, moves);
        setUpDocument(*m_document, [&](PlotModel& model) {
            // t is defined in every row but "t not defined". The numbers are a range from 0 to 1
            // in 10 steps, with the value at 0.5.
            model.t = {moves || name != "t", 0, 1, 10, 0.5};
            // Two named parameters, so that a run which simply took the first would move a and
            // fail the row for b.
            model.named = {{'a', {true, 0, 1, 10, 0.5}}, {'b', {true, 0, 1, 10, 0.5}}};
        });
        // A name the plot does not hold falls back to t, so the row for c checks that t stays at
        // 0.5.
        const auto value = [&](const PlotModel& model) {
            const NamedParameter* named = findNamed(model, name[0].toLatin1());
            return named ? named->range.value : model.t.value;
        };
        // A copy, since the document's own model changes during the run.
        const PlotModel before = m_document->model();
        QSignalSpy moved(m_document.get(), &PlotDocument::parameterMoved);
        m_document->startParameterRun(name[0].toLatin1());
        m_document->moveParameter(0.7);
        QCOMPARE(value(m_document->model()), moves ? 0.7 : 0.5);
        m_document->moveParameter(0.9);
        // Both moves are signalled, 0.7 and then 0.9, while the history stays empty until the run
        // ends.
        QCOMPARE(moved.count(), moves ? 2 : 0);
        QCOMPARE(m_document->history().count(), 0);
        m_document->endParameterRun(QStringLiteral("slid"));
        QCOMPARE(m_document->history().count(), moves ? 1 : 0);
        QCOMPARE(value(m_document->model()), moves ? 0.9 : 0.5);
        // The others stay where they were.
        PlotModel others = m_document->model();
        // Puts the moved value back to 0.5 in a copy and compares whole models, so a change to
        // anything else in the plot fails the test. Where nothing moved, the value is 0.5 already.
        if (const NamedParameter* named = findNamed(before, name[0].toLatin1()))
            findNamed(others, named->name)->range.value = 0.5;
        else
            others.t.value = 0.5;
        QVERIFY(others == before);
        if (!moves) return;
        m_document->history().undo();
        // Undo skips the 0.7 on the way and lands on the value at the start of the run.
        QCOMPARE(value(m_document->model()), 0.5);
    }

    // Save writes the plot's own file, the bytes Save As writes; undoing back to it is saved.
    void saveWritesTheOwnFileAndMarksItSaved() {
        changeZ("u+v");
        QSignalSpy used(m_document.get(), &PlotDocument::settingsFileUsed);
        m_document->save();
        // The plot already has a file, so Save must not ask for a path.
        QVERIFY(m_prompts.fileRequests.empty());
        QVERIFY(!m_document->isModified());
        QCOMPARE(used.count(), 1);
        const std::string saved = readBytes(m_document->filePath());
        QCOMPARE(saved, fileBytes(m_document->model()));
        // Pins the number of lines written for this plot; a line added to or dropped from its
        // output shows up here.
        QCOMPARE(std::count(saved.begin(), saved.end(), '\n'), 27);

        const QString other = m_dir.filePath("other.zrt");
        m_prompts.paths = {other.toStdString()};
        m_document->saveAs();
        QCOMPARE(readBytes(other), saved);
        // After Save As the document belongs to the new file, and a later Save would go there.
        QCOMPARE(m_document->filePath(), other);

        // The saved mark belongs to the state that was written, not to the one first read:
        // stepping back from it is unsaved, and redo returns to it.
        m_document->history().undo();
        QVERIFY(m_document->isModified());
        m_document->history().redo();
        QVERIFY(!m_document->isModified());
    }

    void saveOfANewPlotAsksForAName() {
        PlotDocument fresh(m_prompts, m_pool);
        fresh.setHost(&m_host);
        fresh.edit(QStringLiteral("graph 1 X"),
                   [](PlotModel& model) { copyText(model.graphs[0].xText, 10, "u"); });
        // An empty path stands for a cancelled file dialog: the question is asked, but the plot
        // stays unsaved and without a name.
        m_prompts.paths = {""};
        fresh.save();
        QCOMPARE(m_prompts.fileRequests.size(), std::size_t{1});
        QVERIFY(fresh.isModified());
        QVERIFY(fresh.filePath().isEmpty());
        const QString path = m_dir.filePath("new.zrt");
        m_prompts.paths = {path.toStdString()};
        fresh.save();
        QVERIFY(!fresh.isModified());
        QCOMPARE(fresh.filePath(), path);
        QCOMPARE(readBytes(path), fileBytes(fresh.model()));
    }

    void aSaveThatFailsKeepsTheMark() {
        changeZ("u+v");
        // The folders do not exist, so the file cannot be created.
        m_prompts.paths = {m_dir.filePath("no/such/folder/x.zrt").toStdString()};
        m_document->saveAs();
        QCOMPARE(m_prompts.messages, std::vector<std::string>{kFileCannotBeOpenedMessage});
        QVERIFY(m_document->isModified());
        // The document keeps its old path, so the next Save does not go to the file that could not
        // be written.
        QCOMPARE(m_document->filePath(), m_dir.filePath("torus.zrt"));
    }

    // Open, Recent Files and a drop all replace the plot through openFile.
    void replacingAnUnsavedPlotAsksFirst_data() {
        QTest::addColumn<int>("choice");
        QTest::newRow("save") << int(SaveChoice::Save);
        QTest::newRow("discard") << int(SaveChoice::Discard);
        QTest::newRow("cancel") << int(SaveChoice::Cancel);
    }
    void replacingAnUnsavedPlotAsksFirst() {
        QFETCH(int, choice);
        changeZ("u+v");
        const std::string changed = fileBytes(m_document->model());
        const QString saddle = copyOfExample("saddle.zrt");
        m_prompts.saveChoices = {SaveChoice(choice)};
        m_document->openFile(saddle);
        // Asked once, and with the bare file name, not the whole path.
        QCOMPARE(m_prompts.saveQuestions, std::vector<std::string>{"torus.zrt"});
        if (SaveChoice(choice) == SaveChoice::Cancel) {
            QCOMPARE(fileBytes(m_document->model()), changed);
            QVERIFY(m_document->isModified());
            QVERIFY(m_document->history().canUndo());
            QCOMPARE(m_document->filePath(), m_dir.filePath("torus.zrt"));
            return;
        }
        QCOMPARE(m_document->filePath(), saddle);
        QVERIFY(!m_document->isModified());
        QVERIFY(!m_document->history().canUndo());
        // Compares two bools, so it covers both answers: the old file holds the changed bytes
        // after Save and must not hold them after Discard.
        QCOMPARE(readBytes(m_dir.filePath("torus.zrt")) == changed,
                 SaveChoice(choice) == SaveChoice::Save);
    }

    void aSavedPlotIsReplacedWithoutAQuestion() {
        // Nothing was changed since init read the torus, so no answer is queued and none may be
        // needed.
        m_document->openFile(copyOfExample("saddle.zrt"));
        QVERIFY(m_prompts.saveQuestions.empty());
        QCOMPARE(m_document->filePath(), m_dir.filePath("saddle.zrt"));
    }

    void openWhileTheOpenIsCancelledOrFailsKeepsTheHistory() {
        changeZ("u+v");
        m_prompts.paths = {""};
        m_document->open();
        m_prompts.saveChoices = {SaveChoice::Discard};
        // Discard alone does not drop the old plot: the missing file fails to open, and the
        // changes, their history and the path all have to survive.
        m_document->openFile(m_dir.filePath("missing.zrt"));
        QCOMPARE(m_prompts.messages, std::vector<std::string>{kFileCannotBeOpenedMessage});
        QVERIFY(m_document->history().canUndo());
        QCOMPARE(m_document->filePath(), m_dir.filePath("torus.zrt"));
    }

    // A pass that had to lower a division count changed what Save would write; one that only
    // made a count whole, as every pass does, changed nothing the user did. Either is shown
    // (plotChanged), and effects that change nothing are not.
    void aCountLoweredByAPassIsUnsaved() {
        // 12.7 is not whole, so the first pass has something to round: 12.7 becomes 12, which is
        // shown but not counted as unsaved.
        setUpDocument(*m_document, [](PlotModel& model) { model.graphs[0].vDivisions = 12.7; });
        QSignalSpy shown(m_document.get(), &PlotDocument::plotChanged);
        WalkEffects effects;
        // Records the grid drawn for graph 1, from which applyWalkEffects gets the whole count.
        effects.walking(0, drawingGrid(m_document->model().graphs[0]));
        m_document->applyWalkEffects(effects, m_prompts);
        QCOMPARE(m_document->model().graphs[0].vDivisions, 12.0);
        QVERIFY(!m_document->isModified());
        QCOMPARE(shown.count(), 1);
        // The same effects again find 12 already stored, so no second plotChanged is sent.
        m_document->applyWalkEffects(effects, m_prompts);
        QCOMPARE(shown.count(), 1);
        // With the same grid now marked as out of memory, the count falls from 12 to 10, the
        // message appears and the plot becomes unsaved.
        effects.outOfMemory = true;
        m_document->applyWalkEffects(effects, m_prompts);
        QVERIFY(m_document->isModified());
        QCOMPARE(m_document->model().graphs[0].vDivisions, 10.0);
        QCOMPARE(m_prompts.messages, std::vector<std::string>{kMeshOutOfMemoryMessage});
        QCOMPARE(shown.count(), 2);
    }

    void editorsStoreBeforeACommand() {
        // The signal on which an editor can store text still being typed, so that the command
        // works on what the user sees.
        QSignalSpy before(m_document.get(), &PlotDocument::aboutToChange);
        const std::function<void()> commands[] = {
            [this] { m_document->save(); }, [this] { m_document->editGraph1(); },
            [this] { m_document->fitViewBox(); }, [this] { m_document->maybeSave(); }};
        for (const auto& command : commands) {
            // The spy keeps counting across commands and one command may signal more than once, so
            // each is measured against the count just before it.
            const qsizetype told = before.count();
            command();
            QVERIFY(before.count() > told);
        }
    }
};

// Starts only a QCoreApplication: the host and the prompts are scripted, so the test needs no
// window or display.
QTEST_GUILESS_MAIN(PlotDocumentTest)
#include "plot_document_test.moc"
