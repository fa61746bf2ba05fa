// The editor dock as a user meets it: View, Editor shows it with the keys at graph 1's X, a typed
// change redraws the picture with no OK and is one step that Undo takes back pixel for pixel,
// faults are framed in red, and the editor and the dialogs show the same values.

#include "plot/thread_pool.h"
#include "ui/plot_editor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "document/plot_document.h"
#include "expr/expression.h"
#include "io/settings_file.h"
#include "plot/draw_warnings.h"
#include "plot/mesh.h"
#include "tests/dialog_driver.h"
#include "tests/support/command_line.h"
#include "tests/support/own_settings.h"
#include "tests/support/recording_prompts.h"
#include "ui/dialog_numbers.h"
#include "ui/graph_dialog.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/messages.h"
#include "ui/plot_view.h"

using namespace zrt;

namespace {

// Replaces the text of field by typing, as a user selects it and types over it.
void typeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

std::string fileBytes(const PlotModel& model) {
    std::ostringstream out;
    writeSettings(out, model);
    return out.str();
}

// The window's texts in a language for as long as it lives; a translator of the test's own, so
// that the other tests see the window untranslated as before.
class Translation {
  public:
    explicit Translation(Language language) {
        m_loaded = m_translator.load(translationsPath(language));
        if (m_loaded) QCoreApplication::installTranslator(&m_translator);
    }
    ~Translation() { QCoreApplication::removeTranslator(&m_translator); }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    bool loaded() const { return m_loaded; }

  private:
    QTranslator m_translator;
    bool m_loaded = false;
};

}  // namespace

class PlotEditorTest : public QObject {
    Q_OBJECT

    RecordingPrompts m_prompts;
    ThreadPool m_pool{machineThreadCount()};
    std::unique_ptr<CommandLine> m_line;
    std::unique_ptr<MainWindow> m_frame;
    QTemporaryDir m_settingsDir;

    PlotEditor* editor() const { return m_frame->editor(); }
    PlotDocument* document() const { return m_frame->document(); }
    PlotView* view() const { return m_frame->view(); }
    QLineEdit* line(const char* name) const {
        return qobject_cast<QLineEdit*>(editor()->control(name));
    }

    void open(const std::string& path) {
        m_line = std::make_unique<CommandLine>(std::vector<std::string>{path});
        m_frame = std::make_unique<MainWindow>(m_prompts, m_pool, m_line->argc(), m_line->argv());
        m_frame->show();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTRY_VERIFY(view()->framesPainted() > 0);
    }

    void toggleEditor() { QTest::keyClick(m_frame.get(), Qt::Key_E, Qt::ControlModifier); }

    void showEditor() {
        toggleEditor();
        QTRY_VERIFY(editor()->isVisible());
        QTRY_VERIFY(line("graph1X")->hasFocus());
    }

    // Closing the window with the plot changed asks whether to save it; Cancel keeps it open.
    void closingAsksAboutTheUnsavedChanges() {
        m_prompts.saveChoices = {SaveChoice::Cancel};
        m_frame->close();
        QCOMPARE(m_prompts.saveQuestions, std::vector<std::string>{"torus.zrt"});
        QVERIFY(m_frame->isVisible());
    }

    // The screen as the user sees it, saved beside the build for a look.
    // A section made or shown anew is laid out once the events it posted have run: the page as
    // tall as its rows need, the dock within the window.
    void settleEditor() {
        if (!editor()->isVisible()) return;
        const QWidget* page = editor()->findChild<QScrollArea*>()->widget();
        QTRY_VERIFY(page->height() >= page->minimumSizeHint().height());
        QTRY_VERIFY(editor()->geometry().right() < m_frame->width());
    }

    void saveScreen(const char* name) {
        settleEditor();
        // Painted at once, so that the grab shows the widgets as they stand (their layouts done,
        // a change of language taken in); the X server takes the pixels before it answers the
        // grab.
        QCoreApplication::sendPostedEvents();
        m_frame->repaint();
        const QImage screen = m_frame->screen()->grabWindow(0).toImage();
        screen.copy(m_frame->frameGeometry()).save(QStringLiteral(ZRT_BINARY_DIR "/") + name);
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        useOwnSettings(m_settingsDir.path());
    }

    void init() {
        m_prompts = RecordingPrompts();
        open(examplePath("torus.zrt"));
    }

    void cleanup() {
        m_frame.reset();
        m_line.reset();
    }

    // The walk of the issue: show, type a Z, see it drawn, hide, undo and redo, and close.
    void typedChangeIsDrawnAndUndoneAsAUserSeesIt() {
        const QImage before = view()->grabFramebuffer();
        const QSize viewSize = view()->size();
        QVERIFY(!editor()->isVisible());
        QVERIFY(actionNamed(m_frame.get(), "actionEditor"));
        showEditor();
        QVERIFY(actionNamed(m_frame.get(), "actionEditor")->isChecked());
        saveScreen("editor-shown.png");

        const int frames = view()->framesPainted();
        typeOver(line("graph1Z"), "SIN(v)*2");
        QCOMPARE(std::string(document()->model().graphs[0].zText), std::string("SIN(v)"));
        // Stored once the typing pauses, the field still in use; a loaded machine may take long.
        QTRY_VERIFY_WITH_TIMEOUT(std::string(document()->model().graphs[0].zText) == "SIN(v)*2",
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(view()->framesPainted() > frames, 20000);
        QVERIFY(line("graph1Z")->hasFocus());
        QCOMPARE(line("graph1Z")->cursorPosition(), 8);
        QVERIFY(document()->isModified());
        QVERIFY(m_frame->fileStatus()->text().contains("torus.zrt"));
        QVERIFY(m_frame->fileStatus()->text() != "torus.zrt");
        saveScreen("editor-typed.png");

        toggleEditor();
        QTRY_VERIFY(!editor()->isVisible());
        QTRY_VERIFY(view()->hasFocus());
        QTRY_COMPARE(view()->size(), viewSize);
        const QImage edited = view()->grabFramebuffer();
        QVERIFY(edited != before);
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view()->grabFramebuffer(), before);
        QVERIFY(!document()->isModified());
        saveScreen("editor-undone.png");
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view()->grabFramebuffer(), edited);
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_frame.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(view()->grabFramebuffer(), edited);

        closingAsksAboutTheUnsavedChanges();
    }

    // The plot's keys with the focus in a field, where it is right after typing: Ctrl+Z takes
    // back what was typed (stored first, as one step) and then a step that no field holds,
    // Ctrl+Shift+Z and Ctrl+Y make them again, and Ctrl+E hides the editor from inside it.
    void thePlotsKeysWorkWithTheFocusInAField() {
        showEditor();
        const std::string saved = fileBytes(document()->model());
        const QString zSaved = line("graph1Z")->text();
        const QImage before = view()->grabFramebuffer();
        actionNamed(m_frame.get(), "actionFitViewBox")->trigger();
        const std::string fitted = fileBytes(document()->model());
        QVERIFY(fitted != saved);
        QLineEdit* z = line("graph1Z");
        typeOver(z, "SIN(v)*2");
        QTest::keyClick(z, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileBytes(document()->model()), fitted);
        QCOMPARE(z->text(), zSaved);
        QVERIFY(z->hasFocus());
        QTest::keyClick(z, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileBytes(document()->model()), saved);
        QVERIFY(!document()->isModified());
        QCOMPARE(m_frame->fileStatus()->text(), QString("torus.zrt"));
        QCOMPARE(view()->grabFramebuffer(), before);

        QTest::keyClick(z, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fileBytes(document()->model()), fitted);
        QTest::keyClick(z, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(std::string(document()->model().graphs[0].zText), std::string("SIN(v)*2"));
        QCOMPARE(z->text(), QString("SIN(v)*2"));
        QVERIFY(document()->isModified());

        QTest::keyClick(z, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(!editor()->isVisible());
        QTRY_VERIFY(view()->hasFocus());
        closingAsksAboutTheUnsavedChanges();
    }

    // Edit, Undo picked with the mouse while the keys are still in the field typed into: what
    // was typed is the step it takes back.
    void theMenusUndoTakesBackWhatWasJustTyped() {
        showEditor();
        const std::string saved = fileBytes(document()->model());
        typeOver(line("graph1Z"), "0");
        QAction* undo = actionNamed(m_frame.get(), "actionUndo");
        QMenu* edit = nullptr;
        for (QObject* shown : undo->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(shown)) edit = menu;
        QVERIFY(edit);
        QMenuBar* bar = m_frame->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(edit->menuAction()).center());
        QTRY_VERIFY(edit->isVisible());
        QTRY_VERIFY(undo->isEnabled());
        QVERIFY(undo->text().endsWith("\tCtrl+Z"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(undo).center());
        QTRY_VERIFY(!edit->isVisible());
        QCOMPARE(fileBytes(document()->model()), saved);
        QVERIFY(!document()->isModified());
        QCOMPARE(document()->history().redoText(), QString("Graph 1, Z"));
    }

    // A click or a drag on the picture gives it the keys the field had, so that the arrows turn
    // the camera; Escape in a field does the same. The editor stays open.
    void thePictureTakesTheKeysFromAField_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click") << "click";
        QTest::newRow("a drag") << "drag";
        QTest::newRow("escape") << "escape";
    }
    void thePictureTakesTheKeysFromAField() {
        QFETCH(QString, how);
        showEditor();
        QLineEdit* x = line("graph1X");
        const double eye = document()->model().camera.eye[0];
        QTest::keyClick(x, Qt::Key_Left);
        QCOMPARE(document()->model().camera.eye[0], eye);
        const QPoint middle = view()->rect().center();
        if (how == "click") {
            QTest::mouseClick(view(), Qt::LeftButton, {}, middle);
        } else if (how == "drag") {
            QTest::mousePress(view(), Qt::LeftButton, {}, middle);
            QTest::mouseMove(view(), middle + QPoint(20, 0));
            QTest::mouseRelease(view(), Qt::LeftButton, {}, middle + QPoint(20, 0));
        } else {
            QTest::keyClick(x, Qt::Key_Escape);
        }
        QTRY_VERIFY(view()->hasFocus());
        QVERIFY(editor()->isVisible());
        const double turned = document()->model().camera.eye[0];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(document()->model().camera.eye[0] != turned);
        QVERIFY(!document()->isModified());
    }

    void tabRunsThroughTheFieldsInTheirOrder() {
        // t's fields are open to the keys only while t is defined, and a colour map's quantity
        // and ends only while the graph has a map.
        document()->edit("t", [](PlotModel& model) { model.t.defined = true; });
        showEditor();
        QStringList expected, skipped, hidden;
        for (std::size_t i = 1; i < editorFields().size(); ++i) {
            const char* name = editorFields()[i].name;
            const QWidget* control = editor()->control(name);
            (!control->isVisible()  ? hidden
             : control->isEnabled() ? expected
                                    : skipped)
                << QString::fromUtf8(name);
        }
        QStringList reached;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, expected);
        QCOMPARE(skipped,
                 (QStringList{"graph1ColourQuantity", "graph1ColourFrom", "graph1ColourTo",
                              "graph2ColourQuantity", "graph2ColourFrom", "graph2ColourTo"}));
        // Parametric graphs have no F, box or cells.
        QStringList implicitFields;
        for (const char* graph : {"graph1", "graph2"})
            for (const char* part :
                 {"F", "BoxXMin", "BoxXMax", "BoxYMin", "BoxYMax", "BoxZMin", "BoxZMax", "Cells"})
                implicitFields << QString::fromUtf8(graph) + part;
        QCOMPARE(hidden, implicitFields);
        QCOMPARE(expected.mid(0, 5),
                 (QStringList{"graph1Y", "graph1Z", "graph1Red", "graph1Green", "graph1Blue"}));
        QCOMPARE(expected.at(5), QString("graph1UMin"));
    }

    // Each field is one step, named by its group and label; keys typed into a field do not
    // reach the camera.
    void eachFieldIsOneStep() {
        showEditor();
        const Camera camera = document()->model().camera;
        typeOver(line("graph1X"), "u");
        typeOver(line("graph1Y"), "v");
        editor()->storeTypedChanges();
        QCOMPARE(document()->history().count(), 2);
        QCOMPARE(document()->history().text(0), QString("Graph 1, X"));
        QCOMPARE(document()->history().text(1), QString("Graph 1, Y"));
        QCOMPARE(document()->model().camera.eye[0], camera.eye[0]);
        QCOMPARE(document()->model().camera.scale, camera.scale);
        document()->history().undo();
        QCOMPARE(line("graph1Y")->text(), QString("(2+COS(v))*SIN(u)"));
        QCOMPARE(line("graph1X")->text(), QString("u"));
    }

    void aFaultIsFramedInRedAndNamed() {
        showEditor();
        typeOver(line("graph1X"), "u?");
        QVERIFY(line("graph1X")->styleSheet().contains("#d00000"));
        ExprDiagnostic where;
        where.position = 1;
        where.reason = ExprReason::UnknownCharacter;
        QCOMPARE(editor()->faultOf(0), translatedPartFault(kPartX, where));
        typeOver(line("graph1X"), "u");
        QVERIFY(line("graph1X")->styleSheet().isEmpty());
        QVERIFY(editor()->faultOf(0).isEmpty());
        // Colours count only without automatic colour, as in the graph dialog.
        typeOver(line("graph1Red"), "(");
        QVERIFY(!editor()->faultOf(0).isEmpty());
        qobject_cast<QCheckBox*>(editor()->control("graph1AutoColor"))->click();
        QTRY_VERIFY(editor()->faultOf(0).isEmpty());
    }

    // A count that the picture refuses falls back as the picture draws it: the field shows what
    // was drawn, not what was typed, and the plot is unsaved with that count.
    void aCountThePictureLowersIsShown() {
        showEditor();
        typeOver(line("graph1VDivisions"), "3000000000");
        editor()->storeTypedChanges();
        line("graph1X")->setFocus();
        QTRY_COMPARE(document()->model().graphs[0].vDivisions, 10.0);
        QTRY_COMPARE(line("graph1VDivisions")->text(), QString("10"));
        QTRY_COMPARE(m_prompts.messages, std::vector<std::string>{kMeshOutOfMemoryMessage});
        QVERIFY(document()->isModified());
        // Undo gives back the count as the file had it, which draws as it did.
        document()->history().undo();
        QCOMPARE(line("graph1VDivisions")->text(), QString("32"));
    }

    // The plot's parameters come first, then the graphs, then the drawing settings; a section
    // folds under its title and opens again, its fault line in sight either way.
    void theSectionsFoldAndTheParametersComeFirst_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("ja") << int(Language::Japanese);
    }
    void theSectionsFoldAndTheParametersComeFirst() {
        QFETCH(int, language);
        const Translation translation{Language(language)};
        QVERIFY(translation.loaded());
        // A window made in the language, as the program starts in it.
        cleanup();
        open(examplePath("torus.zrt"));
        document()->edit("t", [](PlotModel& model) { model.t.defined = true; });
        showEditor();
        const auto top = [this](const char* name) {
            auto* widget = editor()->findChild<QWidget*>(name);
            return widget ? widget->mapTo(editor(), QPoint(0, 0)).y() : -1;
        };
        QVERIFY(top("sectionParameters") >= 0);
        QVERIFY(top("sectionParameters") < top("parameterDefined"));
        QVERIFY(top("parameterValue") < top("sectionGraph1"));
        QVERIFY(top("sectionGraph1") < top("graph1X"));
        QVERIFY(top("graph1ColourTo") < top("sectionGraph2"));
        QVERIFY(top("graph2ColourTo") < top("sectionDrawing"));
        QVERIFY(top("sectionDrawing") < top("boxXMin"));
        saveScreen(language == int(Language::English) ? "editor-layout-en.png"
                                                      : "editor-layout-ja.png");
        // Laid out, the editor as wide as its fields need stands within the window.
        QVERIFY(editor()->geometry().right() < m_frame->width());

        typeOver(line("graph1X"), "sin(u)");
        auto* fold = editor()->findChild<QToolButton*>("sectionGraph1");
        const auto* fault = editor()->findChild<QLabel*>("sectionGraph1Fault");
        QVERIFY(fold && fault);
        const int graph2Open = top("sectionGraph2");
        QTest::mouseClick(fold, Qt::LeftButton);
        QTRY_VERIFY(!line("graph1X")->isVisible());
        QVERIFY(!editor()->control("graph1ColourMap")->isVisible());
        QVERIFY(fault->isVisible());
        QVERIFY(!fault->text().isEmpty());
        QTRY_VERIFY(top("sectionGraph2") < graph2Open);
        QVERIFY(line("graph2X")->isVisible());
        QTest::mouseClick(fold, Qt::LeftButton);
        QTRY_VERIFY(line("graph1X")->isVisible());
        QVERIFY(top("graph1ColourTo") < top("sectionGraph2"));
    }

    // A slip gets its way forward on a line of its own under the fault's line, which reads as
    // before; the field tells it where the pointer rests.
    void aSlipGetsItsWayForwardUnderTheFault_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("hint");
        const int en = int(Language::English), ja = int(Language::Japanese);
        QTest::newRow("lower case") << "sin(u)" << en << "functions are upper case: SIN";
        QTest::newRow("lower case, ja") << "sin(u)" << ja << "関数名は大文字で書きます: SIN";
        QTest::newRow("t not defined") << "u*t" << en << "define t under Parameter t";
        QTest::newRow("t not defined, ja") << "u*t" << ja << "t は「パラメータ t」で定義します";
        QTest::newRow("no star") << "2u" << en << "write 2*u";
        QTest::newRow("values") << "SLER(u)" << en << "SLER takes two values";
        QTest::newRow("values, ja") << "SIN(u,v)" << ja << "SIN は値を一つ取ります";
        QTest::newRow("nothing to add") << "u?" << en << QString();
    }
    void aSlipGetsItsWayForwardUnderTheFault() {
        QFETCH(QString, typed);
        QFETCH(int, language);
        QFETCH(QString, hint);
        const bool english = language == int(Language::English);
        const Translation translation{Language(language)};
        QVERIFY(translation.loaded());
        // A window made in the language, as the program starts in it.
        cleanup();
        open(examplePath("torus.zrt"));
        showEditor();
        typeOver(line("graph1X"), typed);
        ExprProgram program;
        ExprDiagnostic where;
        QVERIFY(compileExpression(program, qPrintable(typed), where) != kExprOk);
        const QStringList lines = editor()->faultOf(0).split('\n');
        QCOMPARE(lines.at(0), translatedPartFault(kPartX, where));
        QCOMPARE(lines.mid(1), hint.isEmpty() ? QStringList() : QStringList{hint});
        QCOMPARE(line("graph1X")->toolTip(), hint);
        if (typed == "sin(u)") saveScreen(english ? "editor-hint-en.png" : "editor-hint-ja.png");
        typeOver(line("graph1X"), "u");
        QVERIFY(editor()->faultOf(0).isEmpty());
        QVERIFY(line("graph1X")->toolTip().isEmpty());
    }

    // The editor reads numbers as the dialogs do; a field without a number keeps the value.
    void numbersAreReadAsTheDialogsReadThem_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "2.5" << 2.5 << "2.5";
        QTest::newRow("exponent") << "1e1" << 10.0 << "10";
        QTest::newRow("trailing text") << "3abc" << 3.0 << "3";
        // NaN stands for the value the field had.
        QTest::newRow("no number") << "abc" << std::nan("") << QString();
    }
    void numbersAreReadAsTheDialogsReadThem() {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        showEditor();
        const QString before = line("boxXMax")->text();
        if (std::isnan(stored)) {
            stored = document()->model().box.xMax;
            shown = before;
        }
        typeOver(line("boxXMax"), typed);
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().box.xMax, stored);
        line("graph1X")->setFocus();
        QTRY_VERIFY(!line("boxXMax")->hasFocus());
        if (document()->history().canUndo()) {
            document()->history().undo();
            QCOMPARE(line("boxXMax")->text(), before);
            document()->history().redo();
        }
        QCOMPARE(line("boxXMax")->text(), shown);
    }

    // A dialog's OK reaches the editor; what the editor holds is stored before a dialog opens.
    void editorAndDialogsShowTheSameValues() {
        showEditor();
        typeOver(line("graph1UMax"), "4");
        QString shownInDialog;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<GraphDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownInDialog = fieldOf(*dialog, kGraphUMax)->text();
            typeInto(*dialog, kGraphZ, "0");
            pressOk(*dialog);
        });
        actionNamed(m_frame.get(), "actionSettingGraph1")->trigger();
        QCOMPARE(shownInDialog, QString("4"));
        QCOMPARE(line("graph1Z")->text(), QString("0"));
        QCOMPARE(document()->history().count(), 2);
    }

    // A range of no length draws nothing: the editor frames it, and the picture says which.
    void anEmptyRangeIsMarkedAndNamed() {
        showEditor();
        const auto whiteInCorner = [this] {
            const QImage picture = view()->grabFramebuffer();
            int white = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 200; ++x) white += picture.pixel(x, y) == qRgb(255, 255, 255);
            return white;
        };
        QCOMPARE(whiteInCorner(), 0);
        typeOver(line("boxZMax"), line("boxZMin")->text());
        editor()->storeTypedChanges();
        QVERIFY(line("boxZMin")->styleSheet().contains("#d00000"));
        QVERIFY(line("boxZMax")->styleSheet().contains("#d00000"));
        QVERIFY(line("boxXMin")->styleSheet().isEmpty());
        QCOMPARE(
            editor()->faultOf(2),
            translatedDrawWarning(drawWarnings(document()->model()).at(0), document()->model()));
        QVERIFY(editor()->faultOf(2).contains("z"));
        QVERIFY(whiteInCorner() > 100);
        saveScreen("editor-empty-range.png");
        document()->history().undo();
        QVERIFY(editor()->faultOf(2).isEmpty());
        QVERIFY(line("boxZMax")->styleSheet().isEmpty());
        QCOMPARE(whiteInCorner(), 0);
    }

    // A count typed too large is refused by the picture, which names the count at fault.
    void aRefusedCountNamesItsParameter_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("u") << "graph1UDivisions" << kMeshUOutOfMemoryMessage;
        QTest::newRow("v") << "graph1VDivisions" << kMeshOutOfMemoryMessage;
    }
    void aRefusedCountNamesItsParameter() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        showEditor();
        typeOver(line(qPrintable(field)), "3000000000");
        editor()->storeTypedChanges();
        QTRY_COMPARE(m_prompts.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(m_prompts.messages[0]), message);
        QTRY_COMPARE(line(qPrintable(field))->text(), QString("10"));
    }

    // A flag read as 2 shows checked and stays 2 until its own box is clicked.
    void aFlagKeepsItsValueUntilItsBoxIsClicked() {
        QTemporaryDir dir;
        PlotModel model;
        model.wireframe = 2;
        const std::string path = dir.filePath("flag.zrt").toStdString();
        std::ofstream(path, std::ios::binary) << fileBytes(model);
        m_frame.reset();
        open(path);
        showEditor();
        auto* box = qobject_cast<QCheckBox*>(editor()->control("wireframe"));
        QVERIFY(box->isChecked());
        typeOver(line("graph1X"), "u");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().wireframe, 2);
        box->click();
        QCOMPARE(document()->model().wireframe, 0);
        box->click();
        QCOMPARE(document()->model().wireframe, 1);
    }

    // The slider draws each value at once; a drag is one step, and so is a key that moves it.
    // Removing t makes the texts in t faults, as they are in a plot without t.
    void theSliderMovesTAndEachMoveIsOneStep() {
        cleanup();
        open(examplePath("swelling-torus.zrt"));
        showEditor();
        auto* slider = editor()->findChild<QSlider*>("parameterValue");
        QVERIFY(slider);
        const auto* shown = editor()->findChild<QLabel*>("parameterValueShown");
        QCOMPARE(slider->maximum(), 50);
        QCOMPARE(slider->value(), 25);
        QCOMPARE(shown->text(), QString("0.7"));
        slider->setSliderDown(true);
        const int frames = view()->framesPainted();
        slider->setValue(40);
        QCOMPARE(document()->model().t.value, parameterStepValue(document()->model().t, 40));
        QTRY_VERIFY(view()->framesPainted() > frames);
        slider->setValue(45);
        QCOMPARE(document()->history().count(), 0);
        slider->setSliderDown(false);
        saveScreen("editor-slider.png");
        QCOMPARE(document()->history().count(), 1);
        QCOMPARE(document()->history().text(0), QString("Parameter t, value"));
        QCOMPARE(document()->model().t.value, parameterStepValue(document()->model().t, 45));
        QCOMPARE(shown->text(), QString("1.1"));

        // The arrows turn the camera everywhere in the window; End, Home and the page keys are
        // the slider's.
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(document()->history().count(), 2);
        QCOMPARE(slider->value(), 50);
        QCOMPARE(document()->model().t.value, 1.2);
        document()->history().undo();
        document()->history().undo();
        QCOMPARE(document()->model().t.value, 0.7);
        QCOMPARE(slider->value(), 25);

        qobject_cast<QCheckBox*>(editor()->control("parameterDefined"))->click();
        QCOMPARE(document()->history().text(0), QString("Parameter t, t defined"));
        QVERIFY(!document()->model().t.defined);
        QVERIFY(!slider->isEnabled());
        QVERIFY(!editor()->control("parameterFrom")->isEnabled());
        QVERIFY(line("graph1X")->styleSheet().contains("#d00000"));
        QVERIFY(!editor()->faultOf(0).isEmpty());
        document()->history().undo();
        QVERIFY(document()->model().t.defined);
        QVERIFY(slider->isEnabled());
        QVERIFY(line("graph1X")->styleSheet().isEmpty());

        typeOver(line("parameterTo"), "2.2");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().t.to, 2.2);
        QCOMPARE(document()->history().undoText(), QString("Parameter t, t to"));
    }

    // Each named parameter is a slider with its value, its name and its range beside t's; a drag
    // draws each value at once and is one step, as is a key that moves it.
    void eachNamedParameterIsASliderAndADragIsOneStep() {
        cleanup();
        open(examplePath("tubes/torus-knot-windings.zrt"));
        // The pictures compare at the size the view has without the editor beside it.
        const QImage before = view()->grabFramebuffer();
        const QSize viewSize = view()->size();
        showEditor();
        const auto slider = [this](int i) {
            return editor()->findChild<QSlider*>(QStringLiteral("parameter%1Value").arg(i));
        };
        const auto shown = [this](const QString& name) {
            return editor()->findChild<QLabel*>(name)->text();
        };
        QVERIFY(slider(1) && slider(2) && slider(3));
        QVERIFY(!slider(4));
        QCOMPARE(shown("parameter3Shown"), QString("r"));
        QCOMPARE(slider(3)->maximum(), 12);
        QCOMPARE(slider(3)->value(), 4);
        QCOMPARE(shown("parameter3ValueShown"), QString("0.25"));
        QCOMPARE(line("parameter3Name")->text(), QString("r"));
        QCOMPARE(line("parameter3From")->text(), QString("0.05"));
        QCOMPARE(line("parameter3To")->text(), QString("0.65"));
        QCOMPARE(line("parameter3Steps")->text(), QString("12"));
        const auto top = [this](QWidget* widget) { return widget->mapTo(editor(), QPoint()).y(); };
        QVERIFY(top(editor()->findChild<QSlider*>("parameterValue")) < top(slider(1)));
        QVERIFY(top(slider(3)) < top(editor()->findChild<QWidget*>("sectionGraph1")));

        slider(2)->setSliderDown(true);
        const int frames = view()->framesPainted();
        slider(2)->setValue(3);
        QCOMPARE(findNamed(document()->model(), 'q')->range.value, 4.0);
        QTRY_VERIFY(view()->framesPainted() > frames);
        slider(2)->setValue(2);
        QCOMPARE(document()->history().count(), 0);
        slider(2)->setSliderDown(false);
        QCOMPARE(document()->history().count(), 1);
        QCOMPARE(document()->history().text(0), QString("Parameter q, value"));
        QCOMPARE(findNamed(document()->model(), 'q')->range.value, 3.0);
        QCOMPARE(shown("parameter2ValueShown"), QString("3"));
        saveScreen("editor-named-sliders.png");

        QTest::keyClick(slider(1), Qt::Key_End);
        QCOMPARE(document()->history().count(), 2);
        QCOMPARE(findNamed(document()->model(), 'p')->range.value, 7.0);
        QCOMPARE(findNamed(document()->model(), 'q')->range.value, 3.0);

        typeOver(line("parameter3To"), "1.25");
        editor()->storeTypedChanges();
        QCOMPARE(findNamed(document()->model(), 'r')->range.to, 1.25);
        QCOMPARE(document()->history().undoText(), QString("Parameter r, to"));
        QCOMPARE(slider(3)->maximum(), 12);
        QCOMPARE(slider(3)->value(), 2);

        toggleEditor();
        QTRY_COMPARE(view()->size(), viewSize);
        QTRY_VERIFY(view()->grabFramebuffer() != before);
        while (document()->history().canUndo()) document()->history().undo();
        QCOMPARE(findNamed(document()->model(), 'p')->range.value, 2.0);
        QCOMPARE(findNamed(document()->model(), 'q')->range.value, 5.0);
        QCOMPARE(slider(2)->value(), 4);
        QTRY_COMPARE(view()->grabFramebuffer(), before);
    }

    // A parameter is added with the first free letter, renamed to a letter that may name one and
    // no other parameter has, and removed, each one step; the texts that use it follow whether
    // it is there, and the file holds its line.
    void aParameterIsAddedRenamedAndRemoved_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");  // the parameter's name afterwards
        QTest::newRow("a free letter") << "b" << "b";
        QTest::newRow("w") << "w" << "w";
        QTest::newRow("t") << "t" << "a";
        QTest::newRow("u") << "u" << "a";
        QTest::newRow("two letters") << "bc" << "a";
        QTest::newRow("a capital") << "B" << "a";
        QTest::newRow("nothing") << "" << "a";
        QTest::newRow("the other parameter's") << "k" << "a";
    }
    void aParameterIsAddedRenamedAndRemoved() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        showEditor();
        auto* add = editor()->findChild<QToolButton*>("addParameter");
        QVERIFY(add && add->isEnabled());
        typeOver(line("graph1Z"), "a*SIN(v)");
        editor()->storeTypedChanges();
        QVERIFY(!editor()->faultOf(0).isEmpty());
        add->click();
        QCOMPARE(document()->history().undoText(), QString("Add Parameter a"));
        QCOMPARE(document()->model().named.size(), std::size_t{1});
        QVERIFY(editor()->faultOf(0).isEmpty());
        QVERIFY(fileBytes(document()->model()).ends_with("param=a,0,2/20,1\n"));
        QTRY_VERIFY(line("parameter1Name"));
        QCOMPARE(line("parameter1Name")->text(), QString("a"));
        document()->edit("k", [](PlotModel& model) { model.named.push_back({'k', {true}}); });
        QTRY_VERIFY(line("parameter2Name"));
        const int steps = document()->history().count();

        typeOver(line("parameter1Name"), typed);
        if (typed.isEmpty()) QTest::keyClick(line("parameter1Name"), Qt::Key_Delete);
        QTest::keyClick(line("parameter1Name"), Qt::Key_Return);
        QCOMPARE(QChar(document()->model().named[0].name), name[0]);
        QCOMPARE(line("parameter1Name")->text(), name);
        QCOMPARE(editor()->findChild<QLabel*>("parameter1Shown")->text(), name);
        QCOMPARE(document()->history().count(), steps + (name != "a"));
        if (name != "a") {
            QCOMPARE(document()->history().undoText(), QString("Parameter a, name"));
            // The text still names a, which the plot no longer defines.
            QVERIFY(!editor()->faultOf(0).isEmpty());
        }

        auto* remove = editor()->findChild<QToolButton*>("parameter1Remove");
        QVERIFY(remove);
        QCOMPARE(remove->toolTip(), QString("Remove Parameter %1").arg(name));
        remove->click();
        QCOMPARE(document()->history().undoText(), QString("Remove Parameter %1").arg(name));
        QCOMPARE(document()->model().named.size(), std::size_t{1});
        QCOMPARE(document()->model().named[0].name, 'k');
        QTRY_VERIFY(!line("parameter2Name"));
        QCOMPARE(line("parameter1Name")->text(), QString("k"));
        document()->history().undo();
        QTRY_VERIFY(line("parameter2Name"));
        QCOMPARE(line("parameter1Name")->text(), name);
        QCOMPARE(line("parameter2Name")->text(), QString("k"));
    }

    // A plot holds at most 16 named parameters; at the last one Add does nothing more.
    void addStopsAtTheLimit() {
        showEditor();
        auto* add = editor()->findChild<QToolButton*>("addParameter");
        for (std::size_t i = 0; i < kNamedParameterLimit; ++i) add->click();
        QCOMPARE(document()->model().named.size(), kNamedParameterLimit);
        QVERIFY(!add->isEnabled());
        QCOMPARE(document()->model().named.back().name, 'p');
        QTRY_VERIFY(line("parameter16Name"));
        QCOMPARE(line("parameter16Name")->text(), QString("p"));
    }

    // Opens a plot of five spheres in a row, graph 2 shown, graph 4 half see-through.
    void openFiveSpheres(const QTemporaryDir& dir) {
        PlotModel model;
        model.graphs.resize(5);
        for (int g = 0; g < 5; ++g) {
            Graph& graph = model.graphs[g];
            const std::string x = "COS(u)*COS(v)*0.9+(" + std::to_string(2 * g - 4) + ")";
            copyText(graph.xText, kSurfaceTextCapacity, x.c_str());
            copyText(graph.yText, kSurfaceTextCapacity, "SIN(u)*COS(v)*0.9");
            copyText(graph.zText, kSurfaceTextCapacity, "SIN(v)*0.9");
            graph.uMax = 6.2832;
            graph.vMin = -1.5708;
            graph.vMax = 1.5708;
            graph.uDivisions = graph.vDivisions = 24;
            graph.autoColor = 1;
            graph.show = 1;
        }
        model.graphs[3].opacity = 0.5;
        model.box = {-5.5, 5.5, -5.5, 5.5, -5.5, 5.5};
        const std::string path = dir.filePath("five.zrt").toStdString();
        std::ofstream(path, std::ios::binary) << fileBytes(model);
        cleanup();
        open(path);
    }

    QCheckBox* box(const QString& name) const {
        return qobject_cast<QCheckBox*>(editor()->control(qPrintable(name)));
    }
    QToolButton* button(const char* name) const {
        return editor()->findChild<QToolButton*>(name);
    }
    void chooseGraph(int number) {
        auto* choice = editor()->findChild<QRadioButton*>(QStringLiteral("graph%1Chosen").arg(number));
        QVERIFY(choice);
        choice->click();
        QVERIFY(choice->isChecked());
    }

    // The list holds a line for each graph: its name, whether it is shown (graph 1 always) and
    // its opacity; each change there is one step, drawn at once.
    void theListShowsEachGraph() {
        QTemporaryDir dir;
        openFiveSpheres(dir);
        const QImage before = view()->grabFramebuffer();
        const QSize viewSize = view()->size();
        showEditor();
        for (int number = 1; number <= 5; ++number) {
            QVERIFY(box(QStringLiteral("graph%1Shown").arg(number))->isChecked());
            QCOMPARE(line(qPrintable(QStringLiteral("graph%1Opacity").arg(number)))->text(),
                     number == 4 ? QString("0.5") : QString("1"));
        }
        QVERIFY(!editor()->findChild<QRadioButton*>("graph6Chosen"));
        QVERIFY(!box("graph1Shown")->isEnabled());
        QVERIFY(box("graph2Shown")->isEnabled());
        QCOMPARE(editor()->findChild<QRadioButton*>("graph3Chosen")->text(), QString("Graph 3"));
        // For the look, a window with room for the whole list beside the spheres.
        m_frame->resize(1000, 700);
        QTRY_VERIFY(editor()->geometry().right() < m_frame->width());
        saveScreen("editor-five-graphs.png");
        m_frame->resize(800, 600);
        QTRY_COMPARE(m_frame->width(), 800);

        box("graph5Shown")->click();
        QCOMPARE(document()->model().graphs[4].show, 0);
        QCOMPARE(document()->history().undoText(), QString("Graph 5, shown"));
        box("graph2Shown")->click();
        QCOMPARE(document()->model().graphs[1].show, 0);
        QCOMPARE(document()->history().undoText(), QString("Graph 2, shown"));
        typeOver(line("graph3Opacity"), "0.25");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().graphs[2].opacity, 0.25);
        QCOMPARE(document()->history().undoText(), QString("Graph 3, opacity"));
        // Beyond either end the graph is as opaque or as see-through as it may be.
        typeOver(line("graph1Opacity"), "7");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().graphs[0].opacity, 1.0);
        QCOMPARE(document()->history().count(), 3);
        typeOver(line("graph1Opacity"), "-1");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().graphs[0].opacity, 0.0);
        QCOMPARE(line("graph1Opacity")->text(), QString("0"));
        QCOMPARE(document()->history().count(), 4);

        toggleEditor();
        QTRY_COMPARE(view()->size(), viewSize);
        QTRY_VERIFY(view()->grabFramebuffer() != before);
        while (document()->history().canUndo()) document()->history().undo();
        QTRY_COMPARE(view()->grabFramebuffer(), before);
        QVERIFY(box("graph5Shown")->isChecked());
        QCOMPARE(line("graph3Opacity")->text(), QString("1"));
    }

    // Add Graph adds the fresh start's graph after the last, Copy Graph a copy of the chosen one,
    // Remove Graph takes the chosen one out and the graphs after it take the numbers before
    // theirs; each is one step. A graph from 3 on is edited in a section of its own once chosen.
    void graphsAreAddedCopiedAndRemoved() {
        QTemporaryDir dir;
        openFiveSpheres(dir);
        showEditor();
        QVERIFY(!editor()->findChild<QWidget*>("sectionChosenGraph")->isVisible());
        const auto xOf = [this](int g) { return std::string(document()->model().graphs[g].xText); };
        const std::string third = xOf(2);
        const std::string fourth = xOf(3);

        chooseGraph(3);
        auto* title = editor()->findChild<QToolButton*>("sectionChosenGraph");
        QTRY_VERIFY(title->isVisible());
        QCOMPARE(title->text(), QString("Graph 3"));
        QCOMPARE(line("graph3X")->text(), QString::fromStdString(third));
        typeOver(line("graph3Z"), "(");
        editor()->storeTypedChanges();
        QCOMPARE(document()->history().undoText(), QString("Graph 3, Z"));
        QVERIFY(!document()->compiled().draws(2));
        QVERIFY(!editor()->findChild<QLabel*>("sectionChosenGraphFault")->text().isEmpty());
        QVERIFY(editor()->findChild<QRadioButton*>("graph3Chosen")->styleSheet().contains("#d00000"));
        QVERIFY(editor()->findChild<QRadioButton*>("graph2Chosen")->styleSheet().isEmpty());
        settleEditor();
        editor()->findChild<QScrollArea*>()->ensureWidgetVisible(title);
        saveScreen("editor-chosen-graph.png");
        document()->history().undo();
        QVERIFY(editor()->findChild<QRadioButton*>("graph3Chosen")->styleSheet().isEmpty());

        // What was typed and not yet stored is copied too.
        typeOver(line("graph3Opacity"), "0.75");
        button("copyGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Copy Graph 3"));
        QCOMPARE(document()->model().graphs.size(), std::size_t{6});
        QCOMPARE(xOf(5), third);
        QCOMPARE(document()->model().graphs[5].opacity, 0.75);
        // The copy is chosen, and its own section shows it.
        QTRY_VERIFY(line("graph6X"));
        QCOMPARE(title->text(), QString("Graph 6"));
        QVERIFY(!line("graph3X"));

        button("addGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Add Graph 7"));
        QCOMPARE(document()->model().graphs.size(), std::size_t{7});
        QVERIFY(document()->model().graphs[6] == Graph{});
        QCOMPARE(line("graph7X")->text(), QString());

        chooseGraph(3);
        button("removeGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Remove Graph 3"));
        QCOMPARE(document()->model().graphs.size(), std::size_t{6});
        QCOMPARE(xOf(2), fourth);
        QCOMPARE(document()->model().graphs[2].opacity, 0.5);
        QTRY_VERIFY(!editor()->findChild<QRadioButton*>("graph7Chosen"));
        QCOMPARE(line("graph3Opacity")->text(), QString("0.5"));
        QCOMPARE(line("graph3X")->text(), QString::fromStdString(fourth));

        document()->history().undo();
        QCOMPARE(xOf(2), third);
        QTRY_VERIFY(editor()->findChild<QRadioButton*>("graph7Chosen"));
        QCOMPARE(line("graph3X")->text(), QString::fromStdString(third));
        // The opacity, copy, add and remove (the undone Z gave way to them), the remove undone.
        QCOMPARE(document()->history().count(), 4);
        QCOMPARE(document()->history().index(), 3);
    }

    // The file holds graphs 1 and 2 always: removing one of two leaves a fresh graph 2, hidden.
    void removingOneOfTwoGraphsLeavesAFreshGraph2() {
        showEditor();
        const Graph torus = document()->model().graphs[0];
        const Graph second = document()->model().graphs[1];
        button("removeGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Remove Graph 1"));
        QCOMPARE(document()->model().graphs.size(), std::size_t{2});
        QVERIFY(document()->model().graphs[0] == second);
        QVERIFY(document()->model().graphs[1] == freshGraphs()[1]);
        QVERIFY(!box("graph2Shown")->isChecked());
        document()->history().undo();
        QVERIFY(document()->model().graphs[0] == torus);
    }

    // An implicit graph shows its F, box and cells in place of X, Y, Z, u and v, F taking the
    // keys first; a faulty F is framed and named as the implicit text, and a refused count of
    // cells is framed as a refused division count is.
    void anImplicitGraphShowsItsFBoxAndCells() {
        open(examplePath("implicit/gyroid.zrt"));
        const PlotModel& model = document()->model();
        toggleEditor();
        QTRY_VERIFY(editor()->isVisible());
        QTRY_VERIFY(line("graph1F")->hasFocus());
        for (const char* name : {"graph1F", "graph1BoxXMin", "graph1BoxZMax", "graph1Cells"})
            QVERIFY2(line(name)->isVisible(), name);
        for (const char* name : {"graph1X", "graph1Z", "graph1UMin", "graph1VDivisions"})
            QVERIFY2(!line(name)->isVisible(), name);
        QCOMPARE(line("graph1F")->text(), QString(model.graphs[0].implicitText));
        QCOMPARE(line("graph1Cells")->text(), QString("96"));
        // Without a box of its own the graph is sampled in the view box, which the empty ends
        // show faintly.
        QCOMPARE(line("graph1BoxXMin")->text(), QString());
        QCOMPARE(line("graph1BoxXMin")->placeholderText(),
                 QString::fromStdString(formatNumber(model.box.xMin)));
        QVERIFY(box("graph1Implicit")->isChecked());
        // An implicit graph has no u and v to colour by.
        auto* quantities = qobject_cast<QComboBox*>(editor()->control("graph1ColourQuantity"));
        QCOMPARE(quantities->count(), 3);
        QCOMPARE(quantities->itemText(2), QString("z"));
        // For the look, a window with room for the whole graph's section.
        m_frame->resize(1000, 900);
        QTRY_VERIFY(editor()->geometry().right() < m_frame->width());
        settleEditor();
        editor()->findChild<QScrollArea*>()->ensureWidgetVisible(line("graph1Cells"));
        saveScreen("editor-implicit.png");

        // F is in x, y and z, which a parametric text knows nothing of.
        typeOver(line("graph1F"), "x*x+y*y+z*z-1");
        QVERIFY(editor()->faultOf(0).isEmpty());
        editor()->storeTypedChanges();
        QCOMPARE(document()->history().undoText(), QString("Graph 1, F"));
        typeOver(line("graph1F"), "x*(");
        QVERIFY(line("graph1F")->styleSheet().contains("#d00000"));
        ExprProgram program;
        ExprDiagnostic where;
        compileExpression(program, "x*(", where, plotVariables(model).inSpace());
        QVERIFY(where.status != kExprOk);
        QCOMPARE(editor()->faultOf(0), translatedPartFault(kPartImplicit, where));
        QVERIFY(editor()->faultOf(0).contains("implicit"));
        typeOver(line("graph1F"), "x");
        QVERIFY(line("graph1F")->styleSheet().isEmpty());

        typeOver(line("graph1Cells"), "5000");
        editor()->storeTypedChanges();
        QCOMPARE(document()->model().graphs[0].implicitCells, std::optional<double>(5000));
        QVERIFY(line("graph1Cells")->styleSheet().contains("#d00000"));
        QVERIFY(line("graph1BoxXMin")->styleSheet().isEmpty());
        QVERIFY(editor()->findChild<QLabel*>("sectionDrawingFault")->text().contains("5000"));
    }

    // F, the box and the cells are stored as the other fields are, each change one step that
    // Undo takes back; Save writes the lines that hold them.
    void anImplicitGraphsFieldsAreStoredLikeTheOthers_data() {
        QTest::addColumn<QStringList>("steps");  // field=value, a text typed, a box clicked
        QTest::addColumn<QString>("written");    // what the file says of it afterwards
        const QString sphere = "graph1F=x*x+y*y+z*z-4";
        const QStringList made{"graph1Implicit=1", sphere};
        QTest::newRow("made implicit") << made << "implicit1=x*x+y*y+z*z-4\n";
        QTest::newRow("one end of the box: the others the view box's")
            << made + QStringList{"graph1BoxZMax=2.5"}
            << "implicit1=x*x+y*y+z*z-4\nbox1=-3.2~3.2,-3.2~3.2,-3.2~2.5\n";
        QTest::newRow("two ends") << made + QStringList{"graph1BoxXMin=-1", "graph1BoxYMax=1"}
                                  << "implicit1=x*x+y*y+z*z-4\nbox1=-1~3.2,-3.2~1,-3.2~3.2\n";
        QTest::newRow("an end emptied: the view box again")
            << made + QStringList{"graph1BoxXMin=-1", "graph1BoxXMin="}
            << "implicit1=x*x+y*y+z*z-4\n";
        QTest::newRow("cells") << made + QStringList{"graph1Cells=128"}
                               << "implicit1=x*x+y*y+z*z-4\ncells1=128\n";
        QTest::newRow("cells emptied: the default again")
            << made + QStringList{"graph1Cells=40", "graph1Cells="} << "implicit1=x*x+y*y+z*z-4\n";
    }
    void anImplicitGraphsFieldsAreStoredLikeTheOthers() {
        QFETCH(QStringList, steps);
        QFETCH(QString, written);
        const std::string before = fileBytes(document()->model());
        const QImage picture = view()->grabFramebuffer();
        const QSize viewSize = view()->size();
        showEditor();
        takeSteps(steps);
        QCOMPARE(document()->history().count(), steps.size());
        QCOMPARE(document()->history().text(0), QString("Graph 1, implicit"));
        QVERIFY(!line("graph1X")->isVisible());
        const std::string after = fileBytes(document()->model());
        QCOMPARE(QString::fromStdString(after.substr(before.size())), written);
        QCOMPARE(after.substr(0, before.size()), before);
        toggleEditor();
        QTRY_COMPARE(view()->size(), viewSize);
        QTRY_VERIFY(view()->grabFramebuffer() != picture);
        while (document()->history().canUndo()) document()->history().undo();
        QCOMPARE(fileBytes(document()->model()), before);
        QTRY_COMPARE(view()->grabFramebuffer(), picture);
        showEditor();
        QVERIFY(!line("graph1F")->isVisible());
        QCOMPARE(line("graph1Cells")->text(), QString());
    }

    // Add Graph and Add Implicit Graph each add a graph of their kind, and the implicit box
    // turns a graph into the other kind; each is one step.
    void eitherKindOfGraphIsAdded() {
        showEditor();
        button("addImplicitGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Add Implicit Graph 3"));
        QCOMPARE(document()->model().graphs.size(), std::size_t{3});
        QVERIFY(document()->model().graphs[2].implicit);
        QTRY_VERIFY(line("graph3F"));
        QTRY_VERIFY(line("graph3F")->isVisible());
        QVERIFY(!line("graph3X")->isVisible());
        // A fresh graph's empty text is named, as Add Graph's are.
        QVERIFY(
            editor()->findChild<QLabel*>("sectionChosenGraphFault")->text().contains("implicit"));

        box("graph3Implicit")->click();
        QCOMPARE(document()->history().undoText(), QString("Graph 3, implicit"));
        QVERIFY(!document()->model().graphs[2].implicit);
        QVERIFY(line("graph3X")->isVisible());
        QVERIFY(!line("graph3F")->isVisible());
        document()->history().undo();
        QVERIFY(line("graph3F")->isVisible());

        button("addGraph")->click();
        QCOMPARE(document()->history().undoText(), QString("Add Graph 4"));
        QVERIFY(!document()->model().graphs[3].implicit);
        QTRY_VERIFY(line("graph4X"));
        QTRY_VERIFY(line("graph4X")->isVisible());
        QVERIFY(!line("graph4F")->isVisible());
    }

    // Takes each step field=value as a user would: a box clicked, a choice picked, a text typed
    // (an empty one emptying the field) and stored.
    void takeSteps(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString name = step.section('=', 0, 0);
            const QString value = step.section('=', 1);
            if (QCheckBox* check = box(name)) {
                check->click();
            } else if (qobject_cast<QComboBox*>(editor()->control(qPrintable(name)))) {
                choose(qPrintable(name), value);
            } else {
                typeOver(line(qPrintable(name)), value);
                if (value.isEmpty()) QTest::keyClick(line(qPrintable(name)), Qt::Key_Delete);
                editor()->storeTypedChanges();
            }
        }
    }

    // Picks item of the choice named name with the mouse, as a user opens its list and clicks
    // (the arrow keys turn the camera everywhere in the window).
    void choose(const char* name, const QString& item) {
        auto* choice = qobject_cast<QComboBox*>(editor()->control(name));
        QVERIFY(choice);
        const int index = choice->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        QTest::mouseClick(choice, Qt::LeftButton);
        QAbstractItemView* list = choice->view();
        QTRY_VERIFY(list->isVisible());
        // The open list takes no click as quick as a double click's, lest the one that opened
        // it choose at once: the user clicks again until the list takes it.
        const QRect cell = list->visualRect(list->model()->index(index, 0));
        QTRY_VERIFY_WITH_TIMEOUT(
            (QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center()),
             !list->isVisible()),
            20000);
        QCOMPARE(choice->currentText(), item);
    }

    // The colour map is chosen in the editor, each change one step that Undo takes back, and
    // Save writes the lines that hold it.
    void aColourMapIsChosenLikeTheOtherFields_data() {
        QTest::addColumn<QStringList>("steps");  // field=value, a choice picked or a text typed
        QTest::addColumn<QString>("written");    // what the file says of the map afterwards
        QTest::newRow("a map") << QStringList{"graph1ColourMap=plasma"}
                               << "colormap1=plasma,z\n";
        QTest::newRow("its quantity")
            << QStringList{"graph1ColourMap=grey", "graph1ColourQuantity=u"} << "colormap1=grey,u\n";
        QTest::newRow("a range of its own")
            << QStringList{"graph2ColourMap=turbo", "graph2ColourFrom=-2", "graph2ColourTo=4.5"}
            << "colormap2=turbo,z,-2,4.5\n";
        QTest::newRow("one end: the other keeps its value")
            << QStringList{"graph1ColourMap=cividis", "graph1ColourTo=3"}
            << "colormap1=cividis,z,0,3\n";
        QTest::newRow("an end emptied: the extent again")
            << QStringList{"graph1ColourMap=magma", "graph1ColourFrom=-1", "graph1ColourFrom="}
            << "colormap1=magma,z\n";
        QTest::newRow("back to none")
            << QStringList{"graph1ColourMap=inferno", "graph1ColourMap=none"} << QString();
    }
    void aColourMapIsChosenLikeTheOtherFields() {
        QFETCH(QStringList, steps);
        QFETCH(QString, written);
        const std::string before = fileBytes(document()->model());
        const QImage picture = view()->grabFramebuffer();
        const QSize viewSize = view()->size();
        showEditor();
        takeSteps(steps);
        QCOMPARE(document()->history().count(), steps.size());
        const std::string after = fileBytes(document()->model());
        QCOMPARE(QString::fromStdString(after.substr(before.size())), written);
        QCOMPARE(after.substr(0, before.size()), before);
        // The pictures compare at the size the view has without the editor beside it.
        toggleEditor();
        QTRY_COMPARE(view()->size(), viewSize);
        // Graph 2, which the torus does not show, leaves the picture as it is.
        if (written.startsWith("colormap1")) QTRY_VERIFY(view()->grabFramebuffer() != picture);
        while (document()->history().canUndo()) document()->history().undo();
        QCOMPARE(fileBytes(document()->model()), before);
        QTRY_COMPARE(view()->grabFramebuffer(), picture);
        QCOMPARE(qobject_cast<QComboBox*>(editor()->control("graph1ColourMap"))->currentText(),
                 QString("none"));
        QCOMPARE(line("graph2ColourFrom")->text(), QString());
    }

    // t is offered to colour by only where the plot defines it; the colour texts of a graph with
    // a map do not count, as in the picture.
    void theChoicesFollowThePlot() {
        showEditor();
        const auto items = [this] {
            auto* choice = qobject_cast<QComboBox*>(editor()->control("graph1ColourQuantity"));
            QStringList all;
            for (int i = 0; i < choice->count(); ++i) all << choice->itemText(i);
            return all;
        };
        QCOMPARE(items(), (QStringList{"x", "y", "z", "u", "v"}));
        document()->edit("t", [](PlotModel& model) { model.t.defined = true; });
        QCOMPARE(items(), (QStringList{"x", "y", "z", "u", "v", "t"}));
        // The wheel over a list the pointer passes scrolls the editor and changes nothing.
        auto* maps = qobject_cast<QComboBox*>(editor()->control("graph1ColourMap"));
        const int steps = document()->history().count();
        QWheelEvent wheel(QPointF(5, 5), maps->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(maps, &wheel);
        QCOMPARE(maps->currentText(), QString("none"));
        QCOMPARE(document()->history().count(), steps);
        typeOver(line("graph1Red"), "(");
        QVERIFY(!editor()->faultOf(0).isEmpty());
        choose("graph1ColourMap", "viridis");
        QVERIFY(editor()->faultOf(0).isEmpty());
        QVERIFY(line("graph1Red")->styleSheet().isEmpty());
    }

    // The fields that the graph's colouring ignores are disabled, their tool tips saying why: a
    // map ignores the colour texts and automatic colour, automatic colour the texts, and without
    // a map its quantity and ends do nothing.
    void theFieldsTheColouringIgnoresAreDisabled_data() {
        QTest::addColumn<QString>("step");  // what the user does first
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QString>("why");  // the disabled fields' tool tip
        const QStringList texts{"graph1Red", "graph1Green", "graph1Blue"};
        const QStringList mapParts{"graph1ColourQuantity", "graph1ColourFrom", "graph1ColourTo"};
        QTest::newRow("nothing") << QString() << mapParts
                                 << "No colour map is chosen, so this field is not used.";
        QTest::newRow("automatic colour")
            << "automatic" << texts + mapParts
            << "Automatic colour colours this graph, so this field is not used.";
        QTest::newRow("a map") << "map" << texts + QStringList{"graph1AutoColor"}
                               << "The colour map colours this graph, so this field is not used.";
    }
    void theFieldsTheColouringIgnoresAreDisabled() {
        QFETCH(QString, step);
        QFETCH(QStringList, disabled);
        QFETCH(QString, why);
        showEditor();
        if (step == "automatic")
            qobject_cast<QCheckBox*>(editor()->control("graph1AutoColor"))->click();
        if (step == "map") choose("graph1ColourMap", "turbo");
        QStringList off;
        for (const EditorField& field : editorFields()) {
            const QWidget* control = editor()->control(field.name);
            if (field.graph == 0 && !control->isEnabled()) off << QString::fromUtf8(field.name);
            // A disabled field says why; one in use has no such tip.
            if (field.graph == 0 && field.kind != EditorFieldKind::Text)
                QCOMPARE(control->toolTip().isEmpty(), control->isEnabled());
        }
        for (const QString& name : disabled) {
            const QString tip = editor()->control(qPrintable(name))->toolTip();
            if (!(step == "automatic" && name.contains("Colour"))) QCOMPARE(tip, why);
        }
        QCOMPARE(off, disabled);
        QVERIFY(line("graph1X")->isEnabled());
        if (step == "map") saveScreen("editor-colour-map.png");
    }

    // The list of maps shows each as a small gradient beside its name, low end at the left.
    void theMapsListShowsEachMapsColours_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("ja") << int(Language::Japanese);
    }
    void theMapsListShowsEachMapsColours() {
        QFETCH(int, language);
        const Translation translation{Language(language)};
        QVERIFY(translation.loaded());
        // A window made in the language, as the program starts in it.
        cleanup();
        open(examplePath("torus.zrt"));
        showEditor();
        choose("graph1ColourMap", "turbo");
        auto* maps = qobject_cast<QComboBox*>(editor()->control("graph1ColourMap"));
        // Open, for a look at the list beside the graph it colours.
        editor()->findChild<QScrollArea*>()->ensureWidgetVisible(maps);
        QTest::mouseClick(maps, Qt::LeftButton);
        QTRY_VERIFY(maps->view()->isVisible());
        saveScreen(language == int(Language::English) ? "editor-map-list-en.png"
                                                      : "editor-map-list-ja.png");
        QTest::keyClick(maps->view(), Qt::Key_Escape);
        QTRY_VERIFY(!maps->view()->isVisible());
        QCOMPARE(maps->itemText(0), QString("none"));
        const int grey = maps->findText("grey");
        QVERIFY(grey > 0);
        const QImage swatch = maps->itemIcon(grey).pixmap(maps->iconSize()).toImage();
        QVERIFY(!swatch.isNull());
        const int middle = swatch.height() / 2;
        QVERIFY(qGray(swatch.pixel(0, middle)) < 16);
        QVERIFY(qGray(swatch.pixel(swatch.width() - 1, middle)) > 239);
        QVERIFY(qGray(swatch.pixel(swatch.width() / 2, middle)) > 64);
        QVERIFY(qGray(swatch.pixel(swatch.width() / 2, middle)) < 192);
        const QImage none = maps->itemIcon(0).pixmap(maps->iconSize()).toImage();
        QCOMPARE(qAlpha(none.pixel(none.width() / 2, middle)), 0);
        const QImage viridis =
            maps->itemIcon(maps->findText("viridis")).pixmap(maps->iconSize()).toImage();
        QVERIFY(viridis.pixel(0, middle) != swatch.pixel(0, middle));
    }

    void hidingGivesTheKeysBackToThePicture() {
        showEditor();
        toggleEditor();
        QTRY_VERIFY(view()->hasFocus());
        const double scale = document()->model().camera.scale;
        QTest::keyClick(m_frame.get(), Qt::Key_B);
        QVERIFY(document()->model().camera.scale > scale);
        QVERIFY(!document()->isModified());
    }

  private:
    static QAction* actionNamed(MainWindow* frame, const char* name) {
        return frame->findChild<QAction*>(QString::fromUtf8(name));
    }
};

QTEST_MAIN(PlotEditorTest)
#include "plot_editor_test.moc"
