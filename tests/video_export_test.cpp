// File, Save Picture... and Record Video... run through the main window under Xvfb: the files
// they leave as readers see them, the record dialog's choices, and a cancelled recording.

#include "plot/thread_pool.h"
#include "ui/video_export.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/plot_document.h"
#include "io/frame_encoder.h"
#include "io/video_format.h"
#include "plot/camera.h"
#include "render/offscreen_picture.h"
#include "tests/support/caught_standard_error.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"
#include "tests/video_reader.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"
#include "ui/video_dialog.h"

using namespace zrt;

namespace {

// What the test sets in the record dialog before it accepts it.
struct DialogChoice {
    // Applied on each run, even by an empty choice, which sets the list to index 0; the tests use
    // 0 for MP4 and 4 for APNG.
    int container = 0;  // index into videoContainers()
    // Zero leaves the dialog's spin box at the value it already shows.
    int width = 0, height = 0, frames = 0, rate = 0;
    int motion = -1;  // VideoDialog::Motion; -1 leaves the list as it is
};

// Packs the rows without gaps, as the decoded video frames they are compared with. QImage pads
// each scan line to a multiple of 4 bytes, so only 3 * width bytes are taken: a row 17 pixels wide
// has 51 bytes of colour in 52.
std::vector<uint8_t> rgbOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgb.height(); ++y)
        pixels.insert(pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + 3 * rgb.width());
    return pixels;
}

}  // namespace

// Each test queues answers in m_prompts and m_choice, opens a window and triggers a menu item. The
// dialogs that appear are answered from within by the event filter, so the test's own code
// continues only when the action is over, and then reads the files, the prompts' records and the
// model.
class VideoExportTest : public QObject {
    Q_OBJECT

    RecordingPrompts m_prompts;
    // Declared before m_frame, so it is destroyed after the window that was built with it.
    ThreadPool m_pool{machineThreadCount()};
    std::unique_ptr<CommandLine> m_line;
    std::unique_ptr<MainWindow> m_frame;
    DialogChoice m_choice;
    bool m_cancelProgress = false;
    // Record dialogs shown since init().
    int m_dialogs = 0;
    // The progress dialog's texts in order, a repeated one noted once; the watch timer in
    // eventFilter() fills it.
    QStringList m_progressLabels;
    // The motions the dialog offered, 1 for each enabled one, in the list's order.
    QString m_motionsOffered;

    // Usable only between open() and cleanup(), while m_frame exists.
    PlotView* view() const { return m_frame->view(); }

    // Builds the window as a start with the example on the command line would, and returns once
    // the view has painted, so there is a frame to save or compare.
    void open(QSize viewSize, const char* example = "torus.zrt") {
        m_line = std::make_unique<CommandLine>(std::vector<std::string>{examplePath(example)});
        m_frame = std::make_unique<MainWindow>(m_prompts, m_pool, m_line->argc(), m_line->argv());
        // Fixed before the window is shown, because the tests rely on the exact size for pictures,
        // the SVG's viewBox and the camera's aspect.
        view()->setFixedSize(viewSize);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(view()->framesPainted() > 0);
    }

    // trigger() calls the connected slots directly, so a whole save or recording, dialogs
    // included, has run when this returns.
    void runMenuItem(const char* name) {
        QAction* item = m_frame->findChild<QAction*>(QString::fromUtf8(name));
        QVERIFY(item);
        item->trigger();
    }

  protected:
    // Installed on the application, it sees the events of every object in it and picks out the
    // Show events of the two dialogs. It returns false throughout, so each event still reaches its
    // receiver.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* dialog = qobject_cast<VideoDialog*>(object)) {
            ++m_dialogs;
            const DialogChoice choice = m_choice;
            // The zero timer puts the work off until the event loop runs again, after the Show
            // event has been handled. With the dialog as context, the call is dropped if the
            // dialog goes first.
            QTimer::singleShot(0, dialog, [this, dialog, choice] {
                // Without a name, findChild gives the first combo box it meets, which is taken to
                // be the container list; the motion list is asked for by name.
                dialog->findChild<QComboBox*>()->setCurrentIndex(choice.container);
                auto* motion = dialog->findChild<QComboBox*>("motion");
                // Whether an entry is enabled is known to the model's items, not to the combo box;
                // a combo box has a QStandardItemModel unless it is given another.
                const auto* motions = qobject_cast<QStandardItemModel*>(motion->model());
                m_motionsOffered.clear();
                for (int i = 0; i < motion->count(); ++i)
                    m_motionsOffered += motions->item(i)->isEnabled() ? '1' : '0';
                if (choice.motion >= 0) motion->setCurrentIndex(choice.motion);
                const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
                // Width, height, frames, rate, quality, in the order they were made.
                const int values[] = {choice.width, choice.height, choice.frames, choice.rate};
                // Four values for five boxes: the quality box keeps what the dialog gave it.
                for (int i = 0; i < 4; ++i)
                    if (values[i] > 0) boxes[i]->setValue(values[i]);
                dialog->accept();
            });
        } else if (auto* progress = qobject_cast<QProgressDialog*>(object)) {
            // Cancels at the first pass of the event loop after the dialog appears, so early in
            // the recording.
            if (m_cancelProgress) QTimer::singleShot(0, progress, &QProgressDialog::cancel);
            // A child of the progress dialog, so it stops and goes with it and cannot read the
            // label of a deleted dialog.
            auto* watch = new QTimer(progress);
            connect(watch, &QTimer::timeout, [this, progress] {
                if (m_progressLabels.isEmpty() || m_progressLabels.last() != progress->labelText())
                    m_progressLabels << progress->labelText();
            });
            // An interval of zero fires on every pass of the event loop, which catches labels that
            // stand only briefly.
            watch->start(0);
        }
        return false;
    }

  private slots:
    void initTestCase() { qApp->installEventFilter(this); }

    // Runs before every test function and every data row, so no answer or count carries over.
    // m_motionsOffered needs no reset, as each record dialog fills it anew.
    void init() {
        m_prompts = RecordingPrompts();
        m_choice = DialogChoice();
        m_cancelProgress = false;
        m_dialogs = 0;
        m_progressLabels.clear();
    }

    // Runs after a failed test too. The window goes before the command line whose argc and argv it
    // was given.
    void cleanup() {
        m_frame.reset();
        m_line.reset();
    }

    // The first bytes tell the format really written, whatever the name says. The upper-case JPEG
    // and PDF rows check that the extension's case does not matter.
    void savePictureWritesTheView_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("png") << "view.png" << QByteArray("\x89PNG");
        QTest::newRow("jpg") << "view.jpg" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("JPEG") << "view.JPEG" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("svg") << "view.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "view.PDF" << QByteArray("%PDF");
    }

    void savePictureWritesTheView() {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        open(QSize(90, 70));
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        m_prompts.paths.push_back(path.toStdString());
        runMenuItem("actionSavePicture");
        QVERIFY(m_prompts.messages.empty());
        QCOMPARE(m_prompts.fileRequests.size(), std::size_t{1});
        QCOMPARE(QString::fromUtf8(m_prompts.fileRequests[0].defaultExtension), "*.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(magic.size()), magic);
        // The vector pictures are drawn by Qt's painters, at the view's size in pixels.
        if (!magic.startsWith("\x89") && !magic.startsWith("\xFF")) {
            // readAll() continues behind the magic bytes read above, which is enough, as the
            // viewBox comes later in the file.
            if (name.endsWith(".svg")) QVERIFY(file.readAll().contains("viewBox=\"0 0 90 70\""));
            return;
        }
        const QImage saved(path);
        const qreal ratio = view()->devicePixelRatioF();
        // The saved picture counts device pixels: at a ratio of 2 a view of 90x70 gives 180x140.
        QCOMPARE(saved.size(), QSize(qRound(90 * ratio), qRound(70 * ratio)));
        // PNG loses nothing, so its pixels must equal the view's; for JPEG, which does, the size
        // is all that is compared. RGB32 leaves alpha out of it.
        if (name.endsWith(".png")) {
            QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                     view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32));
        }
    }

    void savePictureTellsWhatFailed() {
        open(QSize(40, 30));
        m_prompts.paths.push_back("/nonexistent-folder/view.png");
        runMenuItem("actionSavePicture");
        QCOMPARE(m_prompts.messages, std::vector<std::string>{kPictureNotWrittenMessage});
    }

    // The dialog's choices make the video; APNG keeps every bit, so its frames are the pictures
    // of the view drawn at the frame's size for their cameras.
    void recordVideoWritesTheDialogsChoice() {
        // 91/67 is about 1.358 and the video's 40/30 about 1.333, so an aspect left over from
        // recording would show below.
        open(QSize(91, 67));
        const Camera start = view()->model().camera;
        QTemporaryDir dir;
        // APNG, 40x30, 3 frames at 10 a second, the motion left as the dialog has it.
        m_choice = {4, 40, 30, 3, 10};
        // Given without an extension; the file is looked for as orbit.apng below, so the
        // container's extension has to be added.
        m_prompts.paths.push_back(dir.filePath("orbit").toStdString());
        runMenuItem("actionRecordVideo");
        QCOMPARE(m_dialogs, 1);
        QVERIFY(m_prompts.messages.empty());
        QCOMPARE(QString::fromUtf8(m_prompts.fileRequests.at(0).defaultExtension), "*.apng");
        QVERIFY(!m_progressLabels.isEmpty());
        QCOMPARE(m_progressLabels.last(), QStringLiteral("3 コマ中 3 コマ目"));

        const std::string path = dir.filePath("orbit.apng").toStdString();
        const ProbedVideo probed = probeVideo(path);
        QCOMPARE(probed.codec, std::string("apng"));
        QCOMPARE(probed.width, 40);
        QCOMPARE(probed.height, 30);
        QCOMPARE(probed.frames, 3);
        QCOMPARE(probed.frameRate, std::string("10/1"));

        // One orbit in three frames: 40 right steps each, the view's aspect untouched.
        const double aspect = view()->model().camera.aspect;
        // The orbit's end is reached by the same 120 steps, since rounding may keep it from
        // landing exactly on the start.
        Camera expected = start;
        for (int i = 0; i < 120; ++i) stepCameraRight(expected);
        for (int i = 0; i < 3; ++i) QCOMPARE(view()->model().camera.eye[i], expected.eye[i]);
        QCOMPARE(aspect, 91.0 / 67.0);

        // A copy, so the view's own model stays as it is. Its camera is set back to the start
        // because the view now stands at the orbit's end; frame 0 is already 40 steps on.
        PlotModel model = view()->document().model();
        model.camera = start;
        for (int i = 0; i < 40; ++i) stepCameraRight(model.camera);
        const QImage picture = drawOffscreenFrame(*view(), view()->sceneRenderer(), model,
                                                  view()->document().compiled(), 40, 30)
                                   .picture;
        const std::vector<std::vector<uint8_t>> frames = decodeVideoFrames(path);
        QCOMPARE(frames.size(), std::size_t{3});
        QVERIFY(frames[0] == rgbOf(picture));
        QVERIFY(frames[1] != rgbOf(picture));

        // The dialog keeps its choices for the next recording.
        m_choice = {};
        // The empty choice sets no spin box, so the 3 frames checked below are those kept from the
        // first recording.
        m_prompts.paths.push_back(dir.filePath("again.apng").toStdString());
        runMenuItem("actionRecordVideo");
        QCOMPARE(probeVideo(dir.filePath("again.apng").toStdString()).frames, 3);
    }

    // Record Video offers the orbit, t swept over its range, or both, the sweeps only where the
    // plot defines t; a sweep alone leaves the camera as it was, and t is given back its value.
    void recordVideoSweepsTWhereThePlotDefinesIt_data() {
        QTest::addColumn<int>("motion");
        QTest::newRow("orbit") << int(VideoDialog::Motion::Orbit);
        QTest::newRow("sweep") << int(VideoDialog::Motion::Sweep);
        QTest::newRow("both") << int(VideoDialog::Motion::OrbitAndSweep);
    }
    void recordVideoSweepsTWhereThePlotDefinesIt() {
        QFETCH(int, motion);
        open(QSize(64, 48), "swelling-torus.zrt");
        // A reference, so later checks read the model as it then is, while start and t are copies
        // from before the recording.
        const PlotModel& model = view()->model();
        const Camera start = model.camera;
        const double t = model.t.value;
        QTemporaryDir dir;
        m_choice = {4, 40, 30, 3, 10, motion};
        const std::string path = dir.filePath("motion.apng").toStdString();
        m_prompts.paths.push_back(path);
        runMenuItem("actionRecordVideo");
        QCOMPARE(m_motionsOffered, QString("111"));
        QVERIFY(m_prompts.messages.empty());
        const std::vector<std::vector<uint8_t>> frames = decodeVideoFrames(path);
        QCOMPARE(frames.size(), std::size_t{3});
        QVERIFY(frames[0] != frames[2]);
        QCOMPARE(model.t.value, t);
        const bool orbit = motion != int(VideoDialog::Motion::Sweep);
        Camera expected = start;
        // After a sweep alone, expected stays at the start.
        if (orbit)
            for (int i = 0; i < 120; ++i) stepCameraRight(expected);
        for (int i = 0; i < 3; ++i) QCOMPARE(model.camera.eye[i], expected.eye[i]);

        // Kept by the window for the next recording, the dialog offers a plot without t its
        // orbit alone, whatever was chosen before.
        view()->document().openFile(QString::fromStdString(examplePath("torus.zrt")));
        const Camera torus = model.camera;
        // The motion is -1 here, so after the sweep rows the dialog itself has to fall back to the
        // orbit; the 120 steps checked below show that it ran.
        m_choice = {4, 40, 30, 3, 10};
        m_prompts.paths.push_back(dir.filePath("torus.apng").toStdString());
        runMenuItem("actionRecordVideo");
        QCOMPARE(m_motionsOffered, QString("100"));
        QVERIFY(m_prompts.messages.empty());
        expected = torus;
        for (int i = 0; i < 120; ++i) stepCameraRight(expected);
        for (int i = 0; i < 3; ++i) QCOMPARE(model.camera.eye[i], expected.eye[i]);
    }

    // The encoders' chatter has no one to read it from the window, whatever FFmpeg's level was.
    void recordingKeepsTheEncodersQuiet() {
        open(QSize(64, 48));
        QTemporaryDir dir;
        m_choice = {0, 64, 48, 2, 30};
        const QString path = dir.filePath("quiet.mp4");
        m_prompts.paths.push_back(path.toStdString());
        // Turned up first, so that silence can only come from the recording itself.
        setEncoderLog(EncoderLog::Information);
        const std::optional<std::string> said =
            standardErrorWhile([this] { runMenuItem("actionRecordVideo"); });
        // Empty if standard error could not be caught, which would prove nothing about the
        // encoder.
        QVERIFY(said);
        QVERIFY(m_prompts.messages.empty());
        QCOMPARE(probeVideo(path.toStdString()).frames, 2);
        QVERIFY2(said->find("x264") == std::string::npos, said->c_str());
    }

    void cancelledRecordingLeavesNoFile() {
        open(QSize(64, 48));
        QTemporaryDir dir;
        // 200 frames leave plenty to cancel: fewer than 50 labels at the end shows that the
        // recording stopped early instead of running on and deleting its file.
        m_choice = {0, 64, 48, 200, 30};
        m_cancelProgress = true;
        const QString path = dir.filePath("cancelled.mp4");
        m_prompts.paths.push_back(path.toStdString());
        runMenuItem("actionRecordVideo");
        QVERIFY(m_prompts.messages.empty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_progressLabels.size() < 50);
    }

    // Calls the text function directly, without a window. A cancelled recording has an empty text,
    // in keeping with the test above, where no message appears.
    void missingEncoderNamesTheOnesPresent() {
        const VideoContainer* webm = videoContainerForPath("x.webm");
        const QString text = videoOutcomeText({VideoResult::EncoderMissing, "libx264", webm, 0});
        QVERIFY2(
            text.contains("「libx264」") && text.contains("WebM") && text.contains("libvpx-vp9"),
            qPrintable(text));
        QVERIFY(videoOutcomeText({VideoResult::Cancelled, "", webm, 0}).isEmpty());
    }
};

// Makes a main() that creates the application before initTestCase() uses qApp. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(VideoExportTest)
#include "video_export_test.moc"
