// Pictures drawn off screen for the clipboard copy and the AVI recording, and the export commands
// that use them, run through the main window under Xvfb; also on a screen of scale factor 2
// (QT_SCALE_FACTOR=2), where the pictures have the view's device pixels.

#include "plot/thread_pool.h"
#include "render/offscreen_picture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/export_commands.h"
#include "document/plot_document.h"
#include "io/frame_encoder.h"
#include "plot/camera.h"
#include "plot/mesh.h"
#include "record/avi_recorder.h"
#include "tests/avi_reader.h"
#include "tests/support/caught_standard_error.h"
#include "tests/support/command_line.h"
#include "tests/support/document_setup.h"
#include "tests/support/recording_prompts.h"
#include "ui/compression_dialog.h"
#include "ui/main_window.h"
#include "ui/plot_view.h"

using namespace zrt;

namespace {

// Compared as a whole string with the message the prompts recorded, and decoded as UTF-8, so this
// source has to stay in that encoding.
const char* const kDxfExpressionError = "式が誤っているので、出力できませんでした。";

// Counts exact black, so the greys of a smoothed edge are left out. QRect::bottom() is top +
// height - 1, hence the <=: QRect(100, 100, 100, 15) covers rows 100 to 114. The area must lie
// inside the image.
int blackPixelsIn(const QImage& image, const QRect& area) {
    int black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            black += image.pixel(x, y) == qRgb(0, 0, 0);
    return black;
}

// The largest difference of a colour channel between an RGB24 frame and a picture.
int largestDifference(const std::vector<uint8_t>& rgb, const QImage& picture) {
    int largest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The frame must have the picture's width and height, with rows packed without padding
            // at three bytes a pixel. At width 96, pixel (2, 1) starts at byte 3 * (96 + 2) = 294.
            const uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * picture.width() + x);
            const QRgb want = picture.pixel(x, y);
            largest = std::max({largest, std::abs(p[0] - qRed(want)), std::abs(p[1] - qGreen(want)),
                                std::abs(p[2] - qBlue(want))});
        }
    return largest;
}

// What the X server shows at a point of the screen.
QColor screenColourAt(QPoint global) {
    // Window 0 stands for the whole screen, so whatever window lies on top at that point is what
    // gets read.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

// An absent file and an empty one both give "", so a caller that must tell them apart checks for
// the file itself. Opened without the Text flag, which keeps the \r\n line ends as written.
std::string readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

// Each test opens its own main window with open(), queues in m_prompts the answers and paths that
// a command will ask for, sets what the compression dialog is to do, and then triggers the menu
// item. The queueing has to come first, because the command asks while the trigger is still
// running. Dialogs that the command makes for itself are handled by the event filter on the
// application. init() resets the recorded state and cleanup() destroys the window, so no test sees
// what another left behind.
class OffscreenPictureTest : public QObject {
    Q_OBJECT

    RecordingPrompts m_prompts;
    ThreadPool m_pool{machineThreadCount()};
    std::unique_ptr<CommandLine> m_line;
    // Built from m_prompts, m_pool and the arguments of m_line, so it is declared after them:
    // members are destroyed in reverse order, and the window goes first.
    std::unique_ptr<MainWindow> m_frame;
    // The texts the progress dialog showed, in order, without repeats in a row.
    QStringList m_progressLabels;
    bool m_progressHadButtons = false;
    int m_compressionDialogs = 0;
    QString m_chooseCodec;  // picked in the compression dialog; its current choice when empty
    // Wins over m_chooseCodec: a dialog to be cancelled is rejected even when a codec was picked
    // in it.
    bool m_cancelCompression = false;

    // Needs open() to have run, as the window is null before it and after cleanup().
    PlotView* view() const { return m_frame->view(); }

    // A size or an area of the view in its device pixels.
    int ratio() const { return qRound(view()->devicePixelRatioF()); }
    // Takes the ratio as a whole number, which holds for the scale factors 1 and 2 the tests are
    // run at.
    QSize pixels(QSize logical) const { return logical * ratio(); }
    // Scales the corner and the size, not the two corners, because QRect's bottom right lies one
    // pixel inside the edge. At ratio 2 the single point QRect(100, 101, 1, 1) becomes the 2 by 2
    // block at (200, 202).
    QRect pixels(QRect logical) const {
        return QRect(logical.topLeft() * ratio(), logical.size() * ratio());
    }

    // With a null example the command line names no file, and the view then shows the expression
    // error that several tests look for. An invalid viewSize, the default, leaves the size to the
    // window's layout.
    void open(const char* example, QSize viewSize = QSize()) {
        std::vector<std::string> words;
        if (example) words.push_back(examplePath(example));
        m_line = std::make_unique<CommandLine>(words);
        m_frame = std::make_unique<MainWindow>(m_prompts, m_pool, m_line->argc(), m_line->argv());
        // Fixed before the window is shown, so the layout forms around this size and the first
        // paint already has it.
        if (viewSize.isValid()) view()->setFixedSize(viewSize);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // An exposed window need not have painted yet; the tests start from a view that has drawn
        // at least one frame.
        QTRY_VERIFY(view()->framesPainted() > 0);
    }

    // Images of different formats compare as unequal, so this and windowPicture() both convert to
    // RGB32. As init() clears the clipboard, a command that copied nothing leaves a null image
    // here, not the picture of an earlier test.
    QImage clipboardImage() const {
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

    // The view's framebuffer, to be compared pixel for pixel with the copies.
    QImage windowPicture() const {
        QImage picture = view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        // With a ratio of 1 the image is plain pixels, and the rectangles scaled by pixels() index
        // it directly.
        picture.setDevicePixelRatio(1);
        return picture;
    }

    // Finds the action by its object name. The tests look at files, prompts and clipboard right
    // after this call, so they count on the command finishing inside trigger(), dialogs included.
    void runMenuItem(const char* name) {
        QAction* item = m_frame->findChild<QAction*>(QString::fromUtf8(name));
        QVERIFY(item);
        item->trigger();
    }

  protected:
    // Accepts the compression dialog with the codec the test picks (else with the dialog's current
    // choice, full frames at first), or cancels it, and notes what the progress dialog shows.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Installed on the application, the filter is called for the events of its objects at
        // large. It returns false in each case, so the dialogs still get their Show event.
        if (event->type() != QEvent::Show) return false;
        if (auto* chooser = qobject_cast<CompressionDialog*>(object)) {
            ++m_compressionDialogs;
            const QString codec = m_chooseCodec;
            const bool cancel = m_cancelCompression;
            // Put off to the next turn of the event loop: at the Show event a dialog run by exec()
            // has not entered its own loop yet, and accepting it now would not end that loop. With
            // chooser as the context, the call is dropped if the dialog is gone by then.
            QTimer::singleShot(0, chooser, [chooser, codec, cancel] {
                auto* list = chooser->findChild<QListWidget*>();
                const QList<QListWidgetItem*> found = list->findItems(codec, Qt::MatchExactly);
                // A codec the list does not hold leaves the current choice in place without
                // complaint, which is why the tests that pick one also check the codec of the
                // written file.
                if (!codec.isEmpty() && !found.isEmpty()) list->setCurrentItem(found.first());
                cancel ? chooser->reject() : chooser->accept();
            });
        } else if (auto* progress = qobject_cast<QProgressDialog*>(object)) {
            // The search goes through all descendants, so a cancel button anywhere in the dialog
            // would be found.
            m_progressHadButtons = !progress->findChildren<QPushButton*>().isEmpty();
            // A child of the dialog, so it stops with it and the lambda's progress pointer is not
            // used after the dialog is deleted.
            auto* watch = new QTimer(progress);
            connect(watch, &QTimer::timeout, [this, progress] {
                const QLabel* label = progress->findChild<QLabel*>();
                if (label &&
                    (m_progressLabels.isEmpty() || m_progressLabels.last() != label->text()))
                    m_progressLabels << label->text();
            });
            // An interval of 0 fires whenever the event loop has nothing else waiting, so the
            // label is sampled as often as the recording lets events run.
            watch->start(0);
        }
        return false;
    }

  private slots:
    // Done once before the first test, on the application, because the tests hold no pointer to
    // the dialogs the commands create.
    void initTestCase() { qApp->installEventFilter(this); }

    void init() {
        m_prompts = RecordingPrompts();
        m_progressLabels.clear();
        m_progressHadButtons = false;
        m_compressionDialogs = 0;
        m_chooseCodec.clear();
        m_cancelCompression = false;
        // Keeps a picture copied by an earlier test from passing for this one's.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() {
        // This also runs after a test that failed or was skipped before open(), as the x264 test
        // may be, so there may be no window to ask.
        if (m_frame && view()->isPlaying()) view()->togglePlay();
        // The window goes before the command line whose argc and argv it was given.
        m_frame.reset();
        m_line.reset();
    }

    void copyHoldsThePictureFiveSmaller_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("covered");
        QTest::newRow("still") << false << false;
        QTest::newRow("while playing") << true << false;
        QTest::newRow("covered by another window") << false << true;
    }

    void copyHoldsThePictureFiveSmaller() {
        QFETCH(bool, playing);
        QFETCH(bool, covered);
        open("torus.zrt");
        std::unique_ptr<QWidget> cover;
        // A red window exactly over the view: a copy taken from the screen would come out red and
        // differ from the view's framebuffer.
        if (covered) {
            cover = std::make_unique<QWidget>();
            // Without a frame the window's geometry is its visible area, so it covers the view to
            // the pixel.
            cover->setWindowFlags(Qt::FramelessWindowHint);
            cover->setStyleSheet(QStringLiteral("background: red"));
            cover->setGeometry(QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size()));
            cover->show();
            QVERIFY(QTest::qWaitForWindowExposed(cover.get()));
            const QPoint centre = view()->mapToGlobal(view()->rect().center());
            // Waits for the screen itself to turn red, since the rest of the case means nothing
            // until the view is really hidden.
            QTRY_COMPARE(screenColourAt(centre), QColor(Qt::red));
        }
        if (playing) {
            view()->togglePlay();
            // The camera must have moved once before the copy, which shows that the motion is
            // running and not merely switched on.
            const double x = view()->model().camera.eye[0];
            QTRY_VERIFY(view()->model().camera.eye[0] != x);
        }
        const int frames = view()->framesPainted();
        runMenuItem("actionCopyToClipboard");
        // Stopped before the next tick, so the window's picture has the copy's camera.
        if (playing) view()->togglePlay();
        const QImage copy = clipboardImage();
        // The five pixels are logical ones: a view of 100 by 70 gives a copy of 95 by 65, and at
        // ratio 2 one of 190 by 130.
        const QSize expected = pixels(view()->frameGeometry().size() - QSize(5, 5));
        QCOMPARE(copy.size(), expected);
        // The copy is the upper left part of the window's picture, unscaled; what is missing lies
        // at the right and bottom edges.
        QCOMPARE(copy, windowPicture().copy(QRect(QPoint(0, 0), expected)));
        // Kept in the build folder to be looked at, under names such as
        // clipboard-while-playing.png.
        copy.save(QStringLiteral(ZRT_BINARY_DIR "/clipboard-%1.png")
                      .arg(QTest::currentDataTag())
                      .replace(' ', '-'));
        int coloured = 0;
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x) {
                const QRgb c = copy.pixel(x, y);
                coloured += c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255);
            }
        QVERIFY(coloured > 5000);  // the surface, not what covers the view
        // The view has to go on painting after the copy was taken from its renderer.
        QTRY_VERIFY(view()->framesPainted() > frames);
    }

    void copyOfTheErrorPictureHasNoText() {
        open(nullptr);
        const QImage window = windowPicture();
        // Shows first that the window has text in this area, so that the count of 0 in the copy
        // below means something.
        QVERIFY(blackPixelsIn(window, pixels(QRect(100, 100, 100, 15))) > 20);
        runMenuItem("actionCopyToClipboard");
        const QImage copy = clipboardImage();
        QCOMPARE(copy.size(), pixels(view()->size() - QSize(5, 5)));
        QCOMPARE(blackPixelsIn(copy, pixels(QRect(100, 100, 100, 15))), 0);
        QCOMPARE(copy.pixelColor(pixels(QRect(100, 101, 1, 1)).topLeft()), QColor(128, 128, 128));
        QCOMPARE(copy.pixelColor(10, 10), QColor(128, 128, 128));
    }

    void canvasFramesAreTheDrawingPassWithItsText_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("surface") << "torus.zrt" << false;
        QTest::newRow("surface while a dialog is open") << "torus.zrt" << true;
        QTest::newRow("expression error") << "" << false;
    }

    void canvasFramesAreTheDrawingPassWithItsText() {
        QFETCH(QString, example);
        QFETCH(bool, dialogOpen);
        const std::string name = example.toStdString();
        open(name.empty() ? nullptr : name.c_str());
        const QImage window = windowPicture();
        // The window was grabbed before this flag is set, so in the dialog case the frame is held
        // against the picture without a dialog.
        view()->setSettingsDialogOpen(dialogOpen);
        // Just large enough for the error text's area, which ends at column 199 and row 114.
        const QSize size = pixels(QSize(200, 120));
        const int width = size.width(), height = size.height();
        // Four bytes a pixel, filled with 0x55, so a pixel that was not drawn reads (85, 85, 85)
        // and matches none of the colours checked below.
        std::vector<uint8_t> frame(4 * width * height, 0x55);
        WidgetFrameCanvas canvas(*view(), view()->sceneRenderer());
        const PlotDocument& document = view()->document();
        QVERIFY(canvas.drawFrame(document.model(), document.compiled(), width, height, frame.data())
                    .drawn);
        // The first QImage only wraps the vector's bytes; the conversion to another format gives
        // frameImage pixels of its own.
        const QImage frameImage = QImage(frame.data(), width, height, QImage::Format_RGBA8888)
                                      .convertToFormat(QImage::Format_RGB32);
        if (name.empty()) {
            // The text is the frame's own, in the cell that a device context writes.
            QVERIFY(blackPixelsIn(frameImage, pixels(QRect(100, 100, 100, 15))) > 20);
            // White here, where the clipboard copy has the grey background: the frame has the
            // text's cell and the copy does not.
            QCOMPARE(frameImage.pixelColor(pixels(QRect(100, 101, 1, 1)).topLeft()),
                     QColor(Qt::white));
            QCOMPARE(frameImage.pixelColor(10, 10), QColor(128, 128, 128));
            // One device pixel up and left of the cell, (199, 199) at ratio 2, is still
            // background, so the cell starts exactly at (100, 100).
            QCOMPARE(frameImage.pixelColor(pixels(QRect(100, 100, 1, 1)).topLeft() - QPoint(1, 1)),
                     QColor(128, 128, 128));
        } else {
            QCOMPARE(frameImage, window.copy(0, 0, width, height));
        }
    }

    // The copy and the frames are drawn as the view's preferences say: multisampled into a
    // framebuffer that is resolved when read, lit, and with the axes' numbers painted over them.
    void offscreenPicturesFollowTheViewOptions() {
        open("torus.zrt", QSize(320, 240));
        // Draws with the options given, not those set in the view, so one open window serves all
        // the cases.
        const auto draw = [this](const ViewOptions& options) {
            const PlotDocument& document = view()->document();
            QImage picture =
                drawOffscreenPicture(*view(), view()->sceneRenderer(), document.model(),
                                     document.compiled(), OffscreenPicture::Copy, options)
                    .picture.convertToFormat(QImage::Format_RGB32);
            picture.setDevicePixelRatio(1);
            return picture;
        };
        // Counts the greys strictly between black and white, the shades that blending at a
        // smoothed edge adds.
        const auto greys = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    n += qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0 &&
                         qRed(c) < 255;
                }
            return n;
        };
        const QImage plain = draw({});
        // Default options give the view's own picture at its full size, so the five pixels the
        // clipboard copy lacks are taken off by the command and not by this drawing.
        QCOMPARE(plain, windowPicture());
        // The margin of 100 keeps a few stray pixels from passing as smoothed edges.
        QVERIFY(greys(draw({.samples = kSmoothEdgeSamples})) > greys(plain) + 100);
        QVERIFY(draw({.lighting = true}) != plain);
        const QImage axes = draw({.axes = true});
        QVERIFY(axes != plain);
        // The labels stand outside the box; its middle is as it was.
        const QPoint middle(plain.width() / 2, plain.height() / 2);
        QCOMPARE(axes.pixel(middle), plain.pixel(middle));
        QVERIFY(m_prompts.messages.empty());
    }

    // A count that a picture drawn off screen had to lower, before any paint of the view did,
    // is kept as drawn and makes the plot unsaved, as the view's own paint does; the copy, the
    // picture file and the frames alike.
    void aCountLoweredOffScreenIsUnsaved_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save Picture") << "actionSavePicture";
        QTest::newRow("Copy to Clipboard") << "actionCopyToClipboard";
        QTest::newRow("AVI output") << "actionAviOutput";
    }
    void aCountLoweredOffScreenIsUnsaved() {
        QFETCH(QString, command);
        open("torus.zrt", QSize(96, 64));
        PlotDocument& document = *m_frame->document();
        // Three thousand million divisions are far more than a mesh can be built for, so the first
        // drawing has to lower the count. The document must still be unmodified after this, or the
        // later check would prove nothing.
        setUpDocument(document, [](PlotModel& model) { model.graphs[0].vDivisions = 3e9; });
        QVERIFY(!document.isModified());
        QTemporaryDir dir;
        m_prompts.answers.push_back(true);
        m_prompts.paths.push_back(dir.filePath("lowered").toStdString() +
                                  (command == "actionAviOutput" ? ".avi" : ".png"));
        // The command runs before the event loop lets the view paint the new count.
        runMenuItem(command.toUtf8().constData());
        QCOMPARE(document.model().graphs[0].vDivisions, 10.0);
        QVERIFY(document.isModified());
        // Exactly one message, also for the recording with its many frames: once the count is
        // lowered, later frames draw with it and do not report again.
        QCOMPARE(m_prompts.messages, std::vector<std::string>{kMeshOutOfMemoryMessage});
    }

    void canvasCopiesIntoAFrameWiderThanTheView() {
        open("torus.zrt", QSize(96, 64));
        const QSize client = pixels(QSize(96, 64));
        // Four columns more than the view has, so the frame's rows are longer than the rows copied
        // into it; a mix-up of the two widths would shear the picture and fail the comparison.
        const int width = client.width() + 4, height = client.height();
        std::vector<uint8_t> frame(4 * width * height, 0xFF);
        WidgetFrameCanvas canvas(*view(), view()->sceneRenderer());
        const PlotDocument& document = view()->document();
        QVERIFY(canvas.drawFrame(document.model(), document.compiled(), width, height, frame.data())
                    .drawn);
        const QImage frameImage = QImage(frame.data(), width, height, QImage::Format_RGBA8888)
                                      .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frameImage.copy(QRect(QPoint(0, 0), client)), windowPicture());
        // A point among the four extra columns, at ratio 1 column 98 of 100. It must read white,
        // the value the frame was filled with.
        QCOMPARE(frameImage.pixelColor(client.width() + 2, 10), QColor(Qt::white));
    }

    void dxfOutput_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("messages");
        // The number of 3DFACE entities expected in the file, 48 * 32 = 1536 for the torus; -1
        // means that no file may exist afterwards.
        QTest::addColumn<int>("faces");
        QTest::newRow("written") << "torus.zrt" << true << false << true << QStringList{}
                                 << 48 * 32;
        QTest::newRow("cancelled") << "torus.zrt" << false << false << true << QStringList{} << -1;
        // The path is ready to be given, yet no request for it may come: the message takes the
        // place of the file dialog.
        QTest::newRow("expression error: message before any dialog")
            << "" << true << false << false << QStringList{QString::fromUtf8(kDxfExpressionError)}
            << -1;
        QTest::newRow("while playing")
            << "torus.zrt" << true << true << false << QStringList{} << -1;
    }

    void dxfOutput() {
        QFETCH(QString, example);
        QFETCH(bool, answered);
        QFETCH(bool, playing);
        QFETCH(bool, asked);
        QFETCH(QStringList, messages);
        QFETCH(int, faces);
        const std::string name = example.toStdString();
        open(name.empty() ? nullptr : name.c_str());
        QTemporaryDir dir;
        const std::string path = dir.filePath("mesh.dxf").toStdString();
        // An empty path stands for a file dialog that was cancelled.
        m_prompts.paths.push_back(answered ? path : "");
        if (playing) view()->togglePlay();
        runMenuItem("actionDxfOutput");
        QCOMPARE(m_prompts.fileRequests.size(), size_t(asked ? 1 : 0));
        if (asked) QCOMPARE(std::string(m_prompts.fileRequests[0].defaultExtension), "*.DXF");
        QStringList shown;
        for (const std::string& m : m_prompts.messages) shown << QString::fromStdString(m);
        QCOMPARE(shown, messages);
        const std::string text = readAll(path);
        QCOMPARE(QFile::exists(QString::fromStdString(path)), faces >= 0);
        if (faces < 0) return;
        // Compared byte for byte, so the \r\n line ends are part of what is checked, as is the
        // extra one at the end of the trailer.
        const std::string header = "0\r\nSECTION\r\n2\r\nENTITIES\r\n999\r\nZRT user\r\n";
        const std::string trailer = "0\r\nENDSEC\r\n0\r\nEOF\r\n\r\n";
        // Must come before the substr at the end, whose start would wrap round if the text were
        // shorter than the trailer.
        QVERIFY(text.size() > header.size() + trailer.size());
        QCOMPARE(text.substr(0, header.size()), header);
        QCOMPARE(occurrences(text, "\r\n3DFACE\r\n8\r\nthe3Dobj1\r\n"), faces);
        QCOMPARE(text.substr(text.size() - trailer.size()), trailer);
    }

    void aviOutputRecordsTheMotionOfTheView() {
        // Neither the width nor, at ratio 1, the height is a multiple of 8, so the rounding of the
        // frame size shows in the file.
        open("torus.zrt", QSize(100, 70));
        QCOMPARE(view()->size(), QSize(100, 70));
        QTemporaryDir dir;
        const std::string path = dir.filePath("motion.avi").toStdString();
        // A copy and not a reference, as the recording moves the camera of the view's own model.
        PlotModel start = view()->model();
        m_prompts.answers.push_back(true);
        m_prompts.paths.push_back(path);
        runMenuItem("actionAviOutput");
        QCOMPARE(m_prompts.questions, std::vector<std::string>{kAviQuestion});
        QVERIFY(m_prompts.messages.empty());
        QCOMPARE(m_compressionDialogs, 1);
        QVERIFY(!m_progressHadButtons);
        QVERIFY(!m_progressLabels.isEmpty());
        QCOMPARE(m_progressLabels.last(), QStringLiteral("frame 120 of 120"));
        // The busy cursor must be gone, whichever way the command ended.
        QVERIFY(!QGuiApplication::overrideCursor());

        PlotModel expected = start;
        // One step more than there are frames: the first frame already shows two steps, so frame n
        // shows n + 1 and frame 120 shows 121, where the view's camera is left.
        for (int step = 0; step < kAviFrameCount + 1; ++step) stepCameraRight(expected.camera);
        for (int i = 0; i < 3; ++i) QCOMPARE(view()->model().camera.eye[i], expected.camera.eye[i]);

        const AviContents avi = readAvi(path);
        QVERIFY(avi.opened);
        QCOMPARE(avi.packets, kAviFrameCount);
        // The view's device pixels, each rounded down to a multiple of 8.
        const QSize frame = ratio() == 1 ? QSize(96, 64) : QSize(200, 136);
        QCOMPARE(QSize(avi.width, avi.height), frame);
        // av_cmp_q gives 0 for equal values, so 4/2 would pass as well as 2/1. At two frames a
        // second the 120 frames last a minute.
        QCOMPARE(av_cmp_q(avi.frameRate, AVRational{2, 1}), 0);

        // The first frame shows the camera two right steps on, upright.
        Camera& camera = view()->document().camera();
        for (int i = 0; i < 3; ++i) camera.eye[i] = start.camera.eye[i];
        stepCameraRight(camera);
        stepCameraRight(camera);
        // Grabbing the framebuffer renders the view anew, so the camera just set is in the picture
        // without waiting for a paint.
        const QImage own = windowPicture().copy(QRect(QPoint(0, 0), frame));
        // Allows each channel a small loss on the way through the file. The mirrored picture must
        // exceed the same bound, which shows that it is tight enough to catch a frame stored
        // upside down.
        QVERIFY(largestDifference(avi.firstFrame, own) <= 7);
        QVERIFY(largestDifference(avi.firstFrame, own.mirrored(false, true)) > 7);
    }

    void cancelInTheCompressionDialogEndsQuietly() {
        open("torus.zrt", QSize(96, 64));
        QTemporaryDir dir;
        const QString path = dir.filePath("cancelled.avi");
        m_prompts.answers.push_back(true);
        m_prompts.paths.push_back(path.toStdString());
        // The question and the file name have been answered by the time this dialog comes, so the
        // command must stop with a path in hand and still leave no file there.
        m_cancelCompression = true;
        runMenuItem("actionAviOutput");
        QCOMPARE(m_compressionDialogs, 1);
        QVERIFY(m_prompts.messages.empty());
        QVERIFY(!QFile::exists(path));
        // No label was sampled, so no progress dialog got as far as showing one.
        QVERIFY(m_progressLabels.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // x264 among the compressions has no one to read its chatter from the window.
    void aviOutputKeepsTheEncodersQuiet() {
        if (!avcodec_find_encoder_by_name("libx264")) QSKIP("no libx264 in this FFmpeg");
        open("torus.zrt", QSize(96, 64));
        QTemporaryDir dir;
        const std::string path = dir.filePath("quiet.avi").toStdString();
        m_prompts.answers.push_back(true);
        m_prompts.paths.push_back(path);
        m_chooseCodec = QStringLiteral("H.264 (x264)");
        // Raised so that the encoder's lines would reach standard error if nothing held them back;
        // at a quieter level the check at the end could pass for the wrong reason.
        setEncoderLog(EncoderLog::Information);
        const std::optional<std::string> said =
            standardErrorWhile([this] { runMenuItem("actionAviOutput"); });
        // The optional is empty when nothing could be caught, so it is checked before it is used
        // below.
        QVERIFY(said);
        QVERIFY(m_prompts.messages.empty());
        // Confirms that x264 did the encoding, as silence from another codec would prove nothing.
        QCOMPARE(readAvi(path).codec, AV_CODEC_ID_H264);
        QVERIFY2(said->find("x264") == std::string::npos, said->c_str());
    }

    void theCompressionChoiceCarriesOverToTheNextRecording() {
        open("torus.zrt", QSize(96, 64));
        QTemporaryDir dir;
        const std::string first = dir.filePath("first.avi").toStdString();
        const std::string second = dir.filePath("second.avi").toStdString();
        m_prompts.answers = {true, true};
        m_prompts.paths = {first, second};
        m_chooseCodec = QStringLiteral("Motion JPEG");
        runMenuItem("actionAviOutput");
        // With no codec named, the filter accepts the second dialog as it stands, so the second
        // file can be Motion JPEG only if the dialog came up with the first choice.
        m_chooseCodec.clear();
        runMenuItem("actionAviOutput");
        QCOMPARE(m_compressionDialogs, 2);
        QVERIFY(m_prompts.messages.empty());
        QCOMPARE(readAvi(first).codec, AV_CODEC_ID_MJPEG);
        QCOMPARE(readAvi(second).codec, AV_CODEC_ID_MJPEG);
    }
};

// Creates the QApplication that the widgets and the event filter need, then runs the test slots in
// the order they are declared.
QTEST_MAIN(OffscreenPictureTest)
#include "offscreen_picture_test.moc"
