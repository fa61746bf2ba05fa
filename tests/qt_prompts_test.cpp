#include "ui/qt_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace zrt;

namespace {

// Runs act on the modal dialog that is on the screen once it is there.
void whenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(100, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) act(modal);
    });
}

}  // namespace

class QtPromptsTest : public QObject {
    Q_OBJECT

  private slots:
    void filtersBecomeNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::newRow("save") << "ZRT file (*.ZRT)| *.ZRT ||"
                              << QStringList{"ZRT file (*.ZRT) (*.ZRT)"};
        // "*.*" lists every file, names without a dot included.
        QTest::newRow("open") << "All(*.*)or(*.ZRT)|*.*||" << QStringList{"All(*.*)or(*.ZRT) (*)"};
        QTest::newRow("two entries")
            << "DXF (*.dxf)|*.dxf|All|*.*||" << QStringList{"DXF (*.dxf) (*.dxf)", "All (*)"};
        QTest::newRow("any among others") << "Plots|*.zrt;*.*||" << QStringList{"Plots (*.zrt *)"};
        QTest::newRow("pattern list")
            << "Video|*.avi;*.AVI||" << QStringList{"Video (*.avi *.AVI)"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void filtersBecomeNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(nameFiltersFrom(filter.toUtf8().constData()), nameFilters);
    }

    void defaultExtensionBecomesSuffix_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("wildcard and dot") << "*.ZRT"
                                          << "ZRT";
        QTest::newRow("dot") << ".dxf"
                             << "dxf";
        QTest::newRow("bare") << "avi"
                              << "avi";
        QTest::newRow("none") << ""
                              << "";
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
        QTest::newRow("application title") << QString() << "ZRT";
        QTest::newRow("own caption") << "AVI ERR"
                                     << "AVI ERR";
    }

    void messageBoxHasTheCaptionAndNoIcon() {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QtPrompts prompts;
        QString seenTitle, seenText;
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            icon = box->icon();
            buttons = int(box->standardButtons());
            box->button(QMessageBox::Ok)->click();
        });
        const QByteArray captionBytes = caption.toUtf8();
        prompts.message("File Cannot be opened!",
                        caption.isNull() ? nullptr : captionBytes.constData());
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QString("File Cannot be opened!"));
        QCOMPARE(icon, QMessageBox::NoIcon);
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
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            title = box->windowTitle();
            box->button(QMessageBox::StandardButton(pressed))->click();
        });
        QCOMPARE(prompts.askYesNo("２番目のグラフを表示しますか?"), answer);
        QCOMPARE(title, QString("ZRT"));
    }

    void saveDialogAddsTheDefaultExtension() {
        QTemporaryDir dir;
        QtPrompts prompts;
        QStringList filters;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            filters = dialog->nameFilters();
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("plot");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogRequest request;
        request.save = true;
        request.defaultExtension = "*.ZRT";
        request.filter = "ZRT file (*.ZRT)| *.ZRT ||";
        request.overwritePrompt = true;
        std::string path;
        QVERIFY(prompts.chooseFile(request, path));
        QCOMPARE(QString::fromStdString(path), dir.filePath("plot.ZRT"));
        QCOMPARE(filters, QStringList{"ZRT file (*.ZRT) (*.ZRT)"});
    }

    void formatDialogTakesTheSuffixOfTheSelectedFilter_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first, as it opens") << 0 << "mesh"
                                            << "mesh.stl";
        QTest::newRow("third") << 2 << "mesh"
                               << "mesh.ply";
        QTest::newRow("a name with its own") << 1 << "mesh.stl"
                                             << "mesh.stl";
    }

    void formatDialogTakesTheSuffixOfTheSelectedFilter() {
        QFETCH(int, selected);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QtPrompts prompts;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(dir.path());
            // As the user picks it from the list of types.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            types->setCurrentIndex(selected);
            emit types->activated(selected);
            emit types->textActivated(types->currentText());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogRequest request;
        request.defaultExtension = "*.stl";
        request.filter = "STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply||";
        std::string path;
        int filter = -1;
        QVERIFY(prompts.chooseFileAndFilter(request, path, filter));
        QCOMPARE(QString::fromStdString(path), dir.filePath(chosen));
        QCOMPARE(filter, selected);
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
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("old.ZRT");
            QTimer::singleShot(100, [&, dialog] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box) {
                    asked = true;
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                }
                if (!replace) dialog->reject();
            });
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogRequest request;
        request.save = true;
        request.defaultExtension = "*.ZRT";
        request.filter = "ZRT file (*.ZRT)| *.ZRT ||";
        request.overwritePrompt = true;
        std::string path;
        QCOMPARE(prompts.chooseFile(request, path), replace);
        QVERIFY(asked);
        if (replace) QCOMPARE(QString::fromStdString(path), dir.filePath("old.ZRT"));
    }

    void openDialogTakesAnyName() {
        QTemporaryDir dir;
        QtPrompts prompts;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialog->setDirectory(dir.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("not-there");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogRequest request;
        request.save = false;
        request.defaultExtension = "";
        request.filter = "All(*.*)or(*.ZRT)|*.*||";
        std::string path;
        QVERIFY(prompts.chooseFile(request, path));
        QCOMPARE(QString::fromStdString(path), dir.filePath("not-there"));
    }

    void cancelledDialogChoosesNothing() {
        QtPrompts prompts;
        bool shown = false;
        whenModal([&](QWidget* modal) {
            shown = qobject_cast<QFileDialog*>(modal) != nullptr;
            modal->close();
        });
        FileDialogRequest request;
        std::string path = "unchanged";
        QVERIFY(!prompts.chooseFile(request, path));
        QVERIFY2(shown, "no file dialog was on the screen to cancel");
        QCOMPARE(path, std::string("unchanged"));
    }
};

QTEST_MAIN(QtPromptsTest)
#include "qt_prompts_test.moc"
