/*
 * Checks the prompts of QtPrompts from both sides: what the user sees on the screen and what the
 * caller gets back. A prompt blocks in a modal dialog's own event loop, so a test first sets up a
 * WhenModal with a callback that plays the user, and only then makes the blocking call. The
 * callback notes what it sees in the test's locals and ends the dialog; the checks on those locals
 * come after the call has returned. The conversions of filter strings and default extensions need
 * no dialog and are compared directly. Qt Test runs each test slot once for every row of its _data
 * slot, where it has one.
 */
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>

using namespace zrt;

namespace {

// Runs act once on the first modal dialog on the screen other than over, from within that
// dialog's own event loop. It looks for one as long as it lives, so that act cannot run once the
// test's locals it uses are gone.
class WhenModal {
  public:
    // act has to end the dialog it is given, since the test's blocking call returns only then.
    // Pass over when the awaited dialog opens on top of one that is already modal.
    explicit WhenModal(std::function<void(QWidget*)> act, const QWidget* over = nullptr)
        : m_act(std::move(act)), m_over(over) {
        // The lambda holds this, which stays valid because the timer that calls it is a member,
        // and a QTimer member also makes the class impossible to copy.
        QObject::connect(&m_look, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Nothing new is on the screen yet: the timer keeps running and looks again at the
            // next tick.
            if (!modal || modal == m_over) return;
            // Stopped before act runs, because act may itself run an event loop, as when it waits
            // for a folder or opens a question; a live timer would fire there and call act a
            // second time.
            m_look.stop();
            m_act(modal);
        });
        // Ticks arrive only while an event loop runs, so starting the timer ahead of the blocking
        // call is enough.
        m_look.start(10);
    }

  private:
    std::function<void(QWidget*)> m_act;
    // Compared by address only and never dereferenced; null means that no dialog is passed over.
    const QWidget* m_over;
    // Declared last and so destroyed first: the timer is gone before the function it calls.
    QTimer m_look;
};

}  // namespace

class QtPromptsTest : public QObject {
    Q_OBJECT

  private slots:
    // In the filter string labels and patterns alternate between bars, and each pair becomes one
    // Qt name filter, "label (patterns)". An upper-case pattern gains its lower-case twin in
    // front, so " *.ZRT " gives "*.zrt *.ZRT", while a lower-case "*.dxf" stays alone.
    void filtersBecomeNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        // The label, then the patterns that match: either case of the extension.
        QTest::newRow("save") << "ZRT file (*.ZRT)| *.ZRT ||"
                              << QStringList{"ZRT file (*.ZRT) (*.zrt *.ZRT)"};
        // "*.*" lists every file, names without a dot included.
        QTest::newRow("open") << "All(*.*)or(*.ZRT)|*.*||" << QStringList{"All(*.*)or(*.ZRT) (*)"};
        // Patterns may be separated by spaces as well as by semicolons, and a pair that already
        // has both cases gains nothing.
        QTest::newRow("the window's open")
            << "ZRT (*.zrt)| *.zrt *.ZRT |All(*.*)or(*.ZRT)|*.*||"
            << QStringList{"ZRT (*.zrt) (*.zrt *.ZRT)", "All(*.*)or(*.ZRT) (*)"};
        // A label without a pattern of its own shows the patterns.
        QTest::newRow("two entries")
            << "DXF (*.dxf)|*.dxf|All|*.*||" << QStringList{"DXF (*.dxf) (*.dxf)", "All (*) (*)"};
        // "*.*" turns into "*" in its place in the list and does not swallow the patterns beside
        // it.
        QTest::newRow("any among others")
            << "Plots|*.zrt;*.*||" << QStringList{"Plots (*.zrt *) (*.zrt *)"};
        // The lower case comes first even when the upper case was given first, and neither is
        // repeated.
        QTest::newRow("either case given")
            << "Video|*.AVI;*.avi||" << QStringList{"Video (*.avi *.AVI) (*.avi *.AVI)"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void filtersBecomeNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(nameFiltersFrom(filter.toUtf8().constData()), nameFilters);
    }

    // "*.ZRT" loses its "*." and is put in lower case, giving "zrt"; a leading dot alone is
    // dropped too.
    void defaultExtensionBecomesSuffix_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("wildcard and dot") << "*.ZRT"
                                          << "zrt";
        QTest::newRow("dot") << ".dxf"
                             << "dxf";
        QTest::newRow("bare") << "avi"
                              << "avi";
        QTest::newRow("none") << ""
                              << "";
        // A wildcard is no extension, so nothing may be appended to a typed name.
        QTest::newRow("any") << "*.*"
                             << "";
    }

    void defaultExtensionBecomesSuffix() {
        QFETCH(QString, extension);
        QFETCH(QString, suffix);
        QCOMPARE(defaultSuffixFrom(extension.toUtf8().constData()), suffix);
    }

    void messageBoxHasTheCaptionAndNoIcon_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        // A null QString, as opposed to an empty one, stands for no caption; the test turns it
        // into a null pointer.
        QTest::newRow("application title") << QString() << "ZRT";
        QTest::newRow("own caption") << "AVI ERR"
                                     << "AVI ERR";
    }

    void messageBoxHasTheCaptionAndNoIcon() {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QtPrompts prompts;
        QString seenTitle, seenText;
        // This and the icon below start at values the checks reject, so a box that was never
        // inspected cannot pass.
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        const WhenModal act([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            icon = box->icon();
            buttons = int(box->standardButtons());
            // The click ends the box's event loop, which lets message() return to the test.
            box->button(QMessageBox::Ok)->click();
        });
        const QByteArray captionBytes = caption.toUtf8();
        prompts.message("File Cannot be opened!",
                        caption.isNull() ? nullptr : captionBytes.constData());
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QString("File Cannot be opened!"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        // The standard buttons are a set of flags, so equality also proves that there is no button
        // besides OK.
        QCOMPARE(buttons, int(QMessageBox::Ok));
    }

    void questionAnswersYesOrNo_data() {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void questionAnswersYesOrNo() {
        QFETCH(int, pressed);
        QFETCH(bool, answer);
        QtPrompts prompts;
        QString title;
        const WhenModal act([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            title = box->windowTitle();
            // The button travels through the table as an int and is cast back here.
            box->button(QMessageBox::StandardButton(pressed))->click();
        });
        QCOMPARE(prompts.askYesNo("２番目のグラフを表示しますか?"), answer);
        QCOMPARE(title, QString("ZRT"));
    }

    // The list shows a filter without its last bracketed patterns: "Video|*.avi" reads "Video
    // (*.avi)" and not "Video (*.avi) (*.avi)".
    void dialogShowsEachFilterOnce_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("save") << "ZRT file (*.ZRT)| *.ZRT ||" << QStringList{"ZRT file (*.ZRT)"};
        QTest::newRow("open") << "All(*.*)or(*.ZRT)|*.*||" << QStringList{"All(*.*)or(*.ZRT)"};
        QTest::newRow("the window's save") << "ZRT (*.zrt)| *.zrt *.ZRT |ZRT file (*.ZRT)| *.ZRT ||"
                                           << QStringList{"ZRT (*.zrt)", "ZRT file (*.ZRT)"};
        QTest::newRow("dxf") << "DXF-format file (*.DXF)| *.DXF ||"
                             << QStringList{"DXF-format file (*.DXF)"};
        QTest::newRow("labels without patterns")
            << "Video|*.avi|All|*.*||" << QStringList{"Video (*.avi)", "All (*)"};
    }

    void dialogShowsEachFilterOnce() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QtPrompts prompts;
        QStringList listed;
        const WhenModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            // Without the combo box the list stays empty and the comparison after the call fails,
            // instead of a null pointer being followed.
            for (int i = 0; types && i < types->count(); ++i) listed << types->itemText(i);
            dialog->reject();
        });
        FileDialogRequest request;
        // A named local keeps the bytes alive until chooseFile has returned, however the request
        // holds them.
        const QByteArray filterBytes = filter.toUtf8();
        request.filter = filterBytes.constData();
        std::string path;
        QVERIFY(!prompts.chooseFile(request, path));
        QCOMPARE(listed, shown);
    }

    // A save dialog given a file's path starts in its folder at its name.
    void aPathAsInitialNameStartsAtThatFile() {
        QTemporaryDir dir;
        // Only a path: the file itself is not created, so the dialog has to take the name without
        // finding it.
        const QString file = dir.filePath("plot.zrt");
        QtPrompts prompts;
        QString folder, name;
        const WhenModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            folder = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
            dialog->reject();
        });
        const QByteArray initial = file.toUtf8();
        FileDialogRequest request = saveFileRequest("*.ZRT", "ZRT file (*.ZRT)| *.ZRT ||");
        request.initialName = initial.constData();
        std::string path;
        QVERIFY(!prompts.chooseFile(request, path));
        // Both sides go through QDir::absolutePath, so that they are spelled the same way.
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        QCOMPARE(name, QString("plot.zrt"));
    }

    void filterListsTheExtensionInEitherCase() {
        QTemporaryDir dir;
        for (const char* name : {"lower.zrt", "upper.ZRT", "other.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QtPrompts prompts;
        QStringList listed;
        bool read = false;
        const WhenModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            // The directory is read on a thread of the dialog's model, which tells when it has
            // read all of it.
            auto* files = dialog->findChild<QFileSystemModel*>();
            // Rejecting lets chooseFile return; read is still false, so the test fails rather than
            // hangs.
            if (!files) {
                dialog->reject();
                return;
            }
            // The spy must listen before the folder is set, or a signal sent early would be
            // missed.
            QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
            dialog->setDirectory(dir.path());
            read = QTest::qWaitFor(
                [&] {
                    // The model may also report the folder the dialog opened in, so only a signal
                    // that names the test's folder counts.
                    return std::any_of(loaded.begin(), loaded.end(), [&](const QVariantList& a) {
                        return QDir(a.at(0).toString()) == QDir(dir.path());
                    });
                },
                60000);
            auto* view = dialog->findChild<QListView*>("listView");
            const QModelIndex root = view->rootIndex();
            // Rows are counted below the view's root index, which is the folder on display, and
            // read through the view's own model to get what the user sees.
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                listed << view->model()->index(row, 0, root).data().toString();
            dialog->reject();
        });
        FileDialogRequest request;
        request.filter = "ZRT file (*.ZRT)| *.ZRT ||";
        std::string path;
        QVERIFY(!prompts.chooseFile(request, path));
        QVERIFY(read);
        // The order of the rows is not under test.
        listed.sort();
        QCOMPARE(listed, (QStringList{"lower.zrt", "upper.ZRT"}));
    }

    // What the dialog gives for a typed name: a bare name gets the default extension in lower
    // case, or in a save dialog that of the filter the user selected; a name with an extension
    // keeps its own; an open dialog takes any name.
    void dialogCompletesTheTypedName_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("selected");  // the filter the user picks; -1: none
        QTest::addColumn<bool>("told");     // chooseFileAndFilter, which tells the filter left
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        const QString zrt = "ZRT file (*.ZRT)| *.ZRT ||";
        const QString meshes = "STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply||";
        // JPEG has two patterns, and the first one supplies the extension: "view" becomes
        // "view.jpg", not "view.jpeg".
        const QString pictures =
            "PNG 画像| *.png |JPEG 画像| *.jpg *.jpeg |SVG 画像| *.svg |PDF 文書| *.pdf ||";
        QTest::newRow("settings") << true << "*.ZRT" << zrt << -1 << false << "plot"
                                  << "plot.zrt";
        QTest::newRow("dxf") << true << "*.DXF"
                             << "DXF-format file (*.DXF)| *.DXF ||" << -1 << false << "mesh"
                             << "mesh.dxf";
        QTest::newRow("avi") << true << "*.AVI"
                             << "AVI-format file (*.AVI)| *.AVI ||" << -1 << false << "orbit"
                             << "orbit.avi";
        QTest::newRow("own extension") << true << "*.ZRT" << zrt << -1 << false << "plot.ZRT"
                                       << "plot.ZRT";
        QTest::newRow("first filter, as it opens")
            << true << "*.stl" << meshes << 0 << true << "mesh"
            << "mesh.stl";
        // The chosen filter outranks the default extension: with "*.stl" as default and index 2
        // selected, "mesh" becomes "mesh.ply".
        QTest::newRow("third filter") << true << "*.stl" << meshes << 2 << true << "mesh"
                                      << "mesh.ply";
        // The OBJ filter is selected, yet the typed ".stl" stays.
        QTest::newRow("a filter and a name with its own")
            << true << "*.stl" << meshes << 1 << true << "mesh.stl"
            << "mesh.stl";
        QTest::newRow("picture, as it opens")
            << true << "*.png" << pictures << -1 << false << "view"
            << "view.png";
        QTest::newRow("picture, JPEG") << true << "*.png" << pictures << 1 << false << "view"
                                       << "view.jpg";
        QTest::newRow("picture, SVG") << true << "*.png" << pictures << 2 << false << "view"
                                      << "view.svg";
        // No such file exists in the folder, and the name still comes back as typed, with nothing
        // appended.
        QTest::newRow("open") << false << ""
                              << "All(*.*)or(*.ZRT)|*.*||" << -1 << false << "not-there"
                              << "not-there";
    }

    void dialogCompletesTheTypedName() {
        QFETCH(bool, save);
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        QFETCH(int, selected);
        QFETCH(bool, told);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QtPrompts prompts;
        const WhenModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(dir.path());
            if (selected >= 0) {
                // As the user picks it from the list of types.
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                types->setCurrentIndex(selected);
                // Qt emits activated and textActivated only for a choice made by the user, not for
                // setCurrentIndex, so both are sent by hand.
                emit types->activated(selected);
                emit types->textActivated(types->currentText());
            }
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QByteArray extensionBytes = extension.toUtf8(), filterBytes = filter.toUtf8();
        const FileDialogRequest request =
            save ? saveFileRequest(extensionBytes.constData(), filterBytes.constData())
                 : openFileRequest(filterBytes.constData());
        std::string path;
        int filterLeft = -1;
        if (told) {
            QVERIFY(prompts.chooseFileAndFilter(request, path, filterLeft));
            // With no selection, -1, the first filter stays in force and index 0 is expected.
            QCOMPARE(filterLeft, std::max(selected, 0));
        } else {
            QVERIFY(prompts.chooseFile(request, path));
        }
        QCOMPARE(QString::fromStdString(path), dir.filePath(chosen));
    }

    void saveDialogAsksBeforeOverwriting_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }

    void saveDialogAsksBeforeOverwriting() {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        QFile existing(dir.filePath("old.ZRT"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QtPrompts prompts;
        bool asked = false;
        // Filled only once the file dialog exists, because the second watcher needs its address to
        // tell the question from it.
        std::optional<WhenModal> answer;  // the question the accepted dialog asks over itself
        const WhenModal act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("old.ZRT");
            answer.emplace(
                [&, dialog](QWidget* question) {
                    if (auto* box = qobject_cast<QMessageBox*>(question)) {
                        asked = true;
                        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                    }
                    // Answering No returns the user to the file dialog, which would stay open;
                    // rejecting it makes chooseFile return false.
                    if (!replace) dialog->reject();
                },
                dialog);
            // The watcher above must be in place by now, since this call blocks while the question
            // is open.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        std::string path;
        QCOMPARE(prompts.chooseFile(saveFileRequest("*.ZRT", "ZRT file (*.ZRT)| *.ZRT ||"), path),
                 replace);
        // Checked on its own, because in the "keep" row chooseFile would return false even if no
        // question had come up.
        QVERIFY(asked);
        if (replace) QCOMPARE(QString::fromStdString(path), dir.filePath("old.ZRT"));
    }

    void cancelledDialogChoosesNothing() {
        QtPrompts prompts;
        bool shown = false;
        const WhenModal act([&](QWidget* modal) {
            shown = qobject_cast<QFileDialog*>(modal) != nullptr;
            // Closes whatever modal came up, so the call returns even if it was no file dialog;
            // shown then reports the mismatch.
            modal->close();
        });
        FileDialogRequest request;
        // A recognisable value, to prove that cancelling leaves the caller's path untouched.
        std::string path = "unchanged";
        QVERIFY(!prompts.chooseFile(request, path));
        QVERIFY2(shown, "no file dialog was on the screen to cancel");
        QCOMPARE(path, std::string("unchanged"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QtPromptsTest)
#include "qt_prompts_test.moc"
