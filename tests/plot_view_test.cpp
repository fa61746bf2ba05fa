#include "ui/plot_view.h"

#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "plot/camera.h"
#include "plot/mesh.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"

using namespace zrt;

namespace {

// Counts the timer events that reach a widget.
class TickCounter : public QObject {
  public:
    int ticks = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++ticks;
        return false;
    }
};

using ViewSlot = void (PlotView::*)();
using CameraStep = void (*)(Camera&);

double azimuth(const PlotModel& model) {
    return std::atan2(model.camera.eye[1], model.camera.eye[0]);
}

double turnedSteps(double from, double to) {
    double turned = to - from;
    while (turned < 0) turned += 2 * M_PI;
    return turned / kCameraStepAngle;
}

}  // namespace

Q_DECLARE_METATYPE(ViewSlot)
Q_DECLARE_METATYPE(CameraStep)

class PlotViewTest : public QObject {
    Q_OBJECT

  private:
    RecordingPrompts m_prompts;
    CommandLine m_noFile{{}};
    std::unique_ptr<QWidget> m_window;
    PlotView* m_view = nullptr;

    // A view of 400 by 300 inside a larger window, so that resizing it takes effect at once.
    void showView(CommandLine& line) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 500);
        m_view = new PlotView(m_prompts, line.argc(), line.argv(), m_window.get());
        m_view->setGeometry(0, 0, 400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_view->framesPainted() > 0);
    }

    void waitForPaintsToSettle() {
        int frames = -1;
        while (frames != m_view->framesPainted()) {
            frames = m_view->framesPainted();
            QTest::qWait(50);
        }
    }

  private slots:
    void init() {
        m_prompts = RecordingPrompts();
        showView(m_noFile);
    }

    void cleanup() {
        m_window.reset();
        m_view = nullptr;
    }

    void contextHasTheRequestedFormat() {
        QVERIFY(m_view->hasRenderingContext());
        const QSurfaceFormat format = m_view->context()->format();
        QCOMPARE(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
        QVERIFY(format.depthBufferSize() >= 24);
        QCOMPARE(format.redBufferSize(), 8);
        QCOMPARE(format.greenBufferSize(), 8);
        QCOMPARE(format.blueBufferSize(), 8);
        QVERIFY(m_prompts.messages.empty());
    }

    void playTogglesTheTimerAndTheFlags() {
        QSignalSpy changed(m_view, &PlotView::playingChanged);
        m_view->togglePlay();
        QCOMPARE(m_view->model().playing, 1);
        QVERIFY(m_view->isPlaying());
        m_view->togglePlay();
        QCOMPARE(m_view->model().playing, 0);
        QVERIFY(!m_view->isPlaying());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        const double before = azimuth(m_view->model());
        QTest::qWait(100);
        QCOMPARE(azimuth(m_view->model()), before);
    }

    void eachTickIsOneRightStep() {
        TickCounter counter;
        m_view->installEventFilter(&counter);
        const double before = azimuth(m_view->model());
        m_view->togglePlay();
        QTest::qWait(300);
        m_view->togglePlay();
        m_view->removeEventFilter(&counter);
        QVERIFY(counter.ticks >= 3);
        QCOMPARE(qRound(turnedSteps(before, azimuth(m_view->model())) * 1000),
                 counter.ticks * 1000);
    }

    void ticksDueDuringALongPaintMakeOneStep() {
        m_view->togglePlay();
        QTest::qWait(50);
        const double before = azimuth(m_view->model());
        QThread::msleep(200);  // thirteen periods pass while the program is busy
        QCoreApplication::processEvents();
        const double after = azimuth(m_view->model());
        m_view->togglePlay();
        QCOMPARE(qRound(turnedSteps(before, after) * 1000), 1000);
    }

    void cameraCommandsStepAndInvalidateWithoutPainting_data() {
        QTest::addColumn<ViewSlot>("command");
        QTest::addColumn<CameraStep>("step");
        QTest::newRow("up") << ViewSlot(&PlotView::cameraUp) << CameraStep(stepCameraUp);
        QTest::newRow("down") << ViewSlot(&PlotView::cameraDown) << CameraStep(stepCameraDown);
        QTest::newRow("left") << ViewSlot(&PlotView::cameraLeft) << CameraStep(stepCameraLeft);
        QTest::newRow("right") << ViewSlot(&PlotView::cameraRight) << CameraStep(stepCameraRight);
        QTest::newRow("far") << ViewSlot(&PlotView::cameraFar) << CameraStep(stepCameraFar);
        QTest::newRow("near") << ViewSlot(&PlotView::cameraNear) << CameraStep(stepCameraNear);
        QTest::newRow("big") << ViewSlot(&PlotView::cameraBig) << CameraStep(stepCameraBig);
        QTest::newRow("small") << ViewSlot(&PlotView::cameraSmall) << CameraStep(stepCameraSmall);
        QTest::newRow("reset") << ViewSlot(&PlotView::cameraReset)
                               << CameraStep([](Camera& camera) { camera.reset(); });
    }

    void cameraCommandsStepAndInvalidateWithoutPainting() {
        QFETCH(ViewSlot, command);
        QFETCH(CameraStep, step);
        waitForPaintsToSettle();
        m_view->model().camera.eye[0] = 3;  // so that reset changes something too
        PlotModel expected;
        expected.camera.eye[0] = 3;
        step(expected.camera);
        const int frames = m_view->framesPainted();
        (m_view->*command)();
        QCOMPARE(m_view->framesPainted(), frames);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], expected.camera.eye[i]);
        QCOMPARE(m_view->model().camera.scale, expected.camera.scale);
        QTRY_VERIFY(m_view->framesPainted() > frames);
    }

    void sizeRules_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("paintsAtOnce");
        QTest::addColumn<int>("recordedWidth");
        QTest::addColumn<int>("recordedHeight");
        QTest::addColumn<double>("aspect");
        QTest::newRow("larger") << 500 << 400 << false << 500 << 400 << 1.25;
        QTest::newRow("narrower") << 300 << 300 << true << 300 << 300 << 1.0;
        QTest::newRow("lower") << 400 << 200 << true << 400 << 200 << 2.0;
        QTest::newRow("wider but lower") << 800 << 200 << true << 800 << 200 << 4.0;
        QTest::newRow("same") << 400 << 300 << false << 400 << 300 << 4.0 / 3;
        QTest::newRow("height 0") << 400 << 0 << false << 400 << 300 << 4.0 / 3;
        QTest::newRow("height negative") << 100 << -5 << false << 400 << 300 << 4.0 / 3;
    }

    void sizeRules() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, paintsAtOnce);
        QFETCH(int, recordedWidth);
        QFETCH(int, recordedHeight);
        QFETCH(double, aspect);
        waitForPaintsToSettle();
        QCOMPARE(m_view->clientRect().right, 400);
        QCOMPARE(m_view->clientRect().bottom, 300);
        const int frames = m_view->framesPainted();
        m_view->applyClientSize(width, height);
        QCOMPARE(m_view->framesPainted() - frames, paintsAtOnce ? 1 : 0);
        QCOMPARE(m_view->clientRect().right, recordedWidth);
        QCOMPARE(m_view->clientRect().bottom, recordedHeight);
        QCOMPARE(m_view->model().camera.aspect, aspect);
        if (height > 0) QTRY_VERIFY(m_view->framesPainted() > frames + (paintsAtOnce ? 1 : 0));
    }

    void resizingTheWindowFollowsTheRules() {
        m_view->resize(200, 100);
        QCOMPARE(m_view->clientRect().right, 200);
        QCOMPARE(m_view->clientRect().bottom, 100);
        QCOMPARE(m_view->model().camera.aspect, 2.0);
        m_view->resize(200, 0);
        QCOMPARE(m_view->clientRect().bottom, 100);
        QCOMPARE(m_view->model().camera.aspect, 2.0);
    }

    void openReadsTheChosenFileAndRepaints() {
        QTemporaryDir dir;
        PlotModel saved;
        copyText(saved.graphs[0].xText, kSurfaceTextCapacity, "u");
        saved.box.xMin = -3;
        saved.camera.eye[0] = 7;
        const std::string path = dir.filePath("saved.zrt").toStdString();
        QVERIFY(saveSettingsFile(path, saved, m_prompts));
        waitForPaintsToSettle();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back(path);
        m_view->openSettings();
        QCOMPARE(m_view->model().box.xMin, -3.0);
        QCOMPARE(m_view->model().camera.eye[0], 7.0);
        QCOMPARE(std::string(m_view->model().graphs[0].xText), std::string("u"));
        QCOMPARE(m_view->framesPainted(), frames);
        QTRY_VERIFY(m_view->framesPainted() > frames);

        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        const FileDialogRequest& request = m_prompts.fileRequests[0];
        QVERIFY(!request.save);
        QCOMPARE(std::string(request.defaultExtension), std::string(""));
        QCOMPARE(std::string(request.initialName), std::string("*.*"));
        QCOMPARE(std::string(request.filter), std::string("All(*.*)or(*.ZRT)|*.*||"));
        QVERIFY(!request.overwritePrompt);
    }

    void openOfAFileThatIsNoSettingsFileStillRepaints() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("other.txt").toStdString();
        std::ofstream(path) << "hello\n";
        waitForPaintsToSettle();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back(path);
        m_view->openSettings();
        QCOMPARE(m_prompts.messages, std::vector<std::string>{"not ZRT file format..."});
        QTRY_VERIFY(m_view->framesPainted() > frames);
    }

    void cancelledOpenChangesNothing() {
        waitForPaintsToSettle();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back("");
        m_view->openSettings();
        QTest::qWait(100);
        QCOMPARE(m_view->framesPainted(), frames);
        QVERIFY(m_prompts.messages.empty());
    }

    void saveAsWritesTheChosenFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("out.zrt").toStdString();
        m_view->model().camera.scale = 2.5;
        m_prompts.paths.push_back(path);
        m_view->saveSettingsAs();
        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        const FileDialogRequest& request = m_prompts.fileRequests[0];
        QVERIFY(request.save);
        QCOMPARE(std::string(request.defaultExtension), std::string("*.ZRT"));
        QCOMPARE(std::string(request.initialName), std::string("*.*"));
        QCOMPARE(std::string(request.filter), std::string("ZRT file (*.ZRT)| *.ZRT ||"));
        QVERIFY(request.overwritePrompt);
        PlotModel read;
        QCOMPARE(readSettingsFile(read, path.c_str(), m_prompts), ReadResult::Read);
        QCOMPARE(read.camera.scale, 2.5);
    }

    void openAndSaveAsDoNothingWhilePlaying() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("never.zrt").toStdString();
        m_view->togglePlay();
        m_prompts.paths.push_back(path);
        m_view->saveSettingsAs();
        m_view->openSettings();
        m_view->openSettingsFile(examplePath("torus.zrt"));
        m_view->togglePlay();
        QVERIFY(m_prompts.fileRequests.empty());
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        QCOMPARE(m_view->model().graphs[0].xText[0], '\0');
    }

    void droppedFilesReadAsOpenReads() {
        m_view->openSettingsFile(examplePath("torus.zrt"));
        QVERIFY(m_view->model().graphs[0].xText[0] != '\0');
        m_view->openSettingsFile(examplePath("no-such-file.zrt"));
        QCOMPARE(m_prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
    }

    void commandLineOpen_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("messages");
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        const QString missing = QString::fromStdString(examplePath("missing.zrt"));
        QTest::newRow("no word") << QStringList{} << false << QStringList{};
        QTest::newRow("a settings file") << QStringList{torus} << true << QStringList{};
        QTest::newRow("later words ignored")
            << QStringList{torus, missing} << true << QStringList{};
        QTest::newRow("a switch") << QStringList{"-p"} << false << QStringList{};
        QTest::newRow("a missing file")
            << QStringList{missing} << false << QStringList{"File Cannot be opened!"};
    }

    void commandLineOpen() {
        QFETCH(QStringList, words);
        QFETCH(bool, read);
        QFETCH(QStringList, messages);
        std::vector<std::string> list;
        for (const QString& word : words) list.push_back(word.toStdString());
        CommandLine line(list);
        RecordingPrompts startPrompts;
        PlotView started(startPrompts, line.argc(), line.argv());
        QCOMPARE(started.model().graphs[0].xText[0] != '\0', read);
        QStringList shown;
        for (const std::string& m : startPrompts.messages) shown << QString::fromStdString(m);
        QCOMPARE(shown, messages);
        QVERIFY(!started.isVisible());
    }

    void errorPictureWithoutExpressions() {
        const QImage picture = m_view->grabFramebuffer();
        QCOMPARE(picture.size(), QSize(400, 300));
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(399, 299)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(Qt::white));
        int black = 0;
        for (int x = 100; x < 200; ++x) {
            for (int y = 100; y < 115; ++y) black += picture.pixel(x, y) == qRgb(0, 0, 0);
        }
        QVERIFY(black > 20);
        QCOMPARE(QColor(picture.pixel(99, 99)), QColor(128, 128, 128));
        picture.save(QStringLiteral(ZRT_BINARY_DIR "/view-error-picture.png"));
    }

    void greyWhileASettingsDialogIsOpen() {
        m_view->model().settingsDialogOpen = 1;
        const QImage picture = m_view->grabFramebuffer();
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(150, 150, 150));
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(150, 150, 150));
    }

    void surfaceAndBoxFromAFile() {
        m_view->openSettingsFile(examplePath("torus.zrt"));
        const QImage picture = m_view->grabFramebuffer();
        picture.save(QStringLiteral(ZRT_BINARY_DIR "/view-torus.png"));
        int white = 0, coloured = 0, grey = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c(picture.pixel(x, y));
                if (c == QColor(Qt::white))
                    ++white;
                else if (c == QColor(128, 128, 128))
                    ++grey;
                else if (c != QColor(Qt::black))
                    ++coloured;
            }
        }
        QVERIFY(white > 100);      // the edges of the view box
        QVERIFY(coloured > 2000);  // the surface
        QCOMPARE(grey, 0);
        QCOMPARE(QColor(picture.pixel(2, 2)), QColor(Qt::black));
    }

    void repaintsAfterTheErrorPictureStillHideSurfaces() {
        // A frame with text in it changes GL state; the next surface must still be depth-tested
        // and drawn in colour.
        m_view->grabFramebuffer();
        m_view->openSettingsFile(examplePath("torus.zrt"));
        const QImage first = m_view->grabFramebuffer();
        const QImage second = m_view->grabFramebuffer();
        QCOMPARE(first, second);
        RecordingPrompts other;
        CommandLine line({examplePath("torus.zrt")});
        QWidget fresh;
        fresh.resize(600, 500);
        auto* direct = new PlotView(other, line.argc(), line.argv(), &fresh);
        direct->setGeometry(0, 0, 400, 300);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(direct->grabFramebuffer(), first);
    }

    void messagesOfAPaintComeAfterTheFrame() {
        PlotModel& model = m_view->model();
        copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u");
        copyText(model.graphs[0].yText, kSurfaceTextCapacity, "v");
        copyText(model.graphs[0].zText, kSurfaceTextCapacity, "0");
        model.graphs[0].vDivisions = 1e300;
        m_view->grabFramebuffer();
        QVERIFY(m_prompts.messages.empty());
        QTRY_COMPARE(m_prompts.messages.size(), size_t(1));
        QCOMPARE(m_prompts.messages[0], std::string(kMeshOutOfMemoryMessage));
        QCOMPARE(model.graphs[0].vDivisions, 10.0);
    }

    void destroyingThePlayingViewStopsItsTimer() {
        QSignalSpy changed(m_view, &PlotView::playingChanged);
        m_view->togglePlay();
        m_window.reset();
        m_view = nullptr;
        // Going away is no stop of the motion that the window would have to show.
        QCOMPARE(changed.count(), 1);
        QTest::qWait(60);  // a timer left running would reach a deleted view
    }
};

QTEST_MAIN(PlotViewTest)
#include "plot_view_test.moc"
