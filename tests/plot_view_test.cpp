/*
 * Drives one plot view and the document behind it without the main window, with recorded prompts
 * in place of dialogs. init() builds document, window, view and host anew for a test and waits for
 * the first frame; cleanup() takes them down so that nothing outlives what it refers to. Tests
 * call the view's slots or send it synthetic events, then compare the model's camera, the recorded
 * prompts, the count of painted frames or the grabbed pixels. A camera command only asks for a
 * frame, so tests that count frames first let the pending ones out with settlePaints().
 */
#include "plot/thread_pool.h"
#include "ui/plot_view.h"

#include <sys/stat.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/plot_document.h"
#include "io/settings_file.h"
#include "plot/camera.h"
#include "plot/mesh.h"
#include "render/offscreen_picture.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"
#include "ui/view_host.h"

using namespace zrt;

namespace {

// A pipe that nothing writes to.
std::string pipePath() {
    const std::string path = ZRT_BINARY_DIR "/plot-view-test-pipe.zrt";
    // If the pipe is there from an earlier call or run, mkfifo leaves it as it is, and it serves
    // again. Opening a pipe for reading normally blocks until a writer comes, which is what makes
    // it a useful file to refuse.
    mkfifo(path.c_str(), 0600);
    return path;
}

// Counts the timer events that reach a widget.
class TickCounter : public QObject {
  public:
    int ticks = 0;
    // Returns false so that the view still gets the timer event: the counter watches the steps and
    // must not stop them.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++ticks;
        return false;
    }
};

using ViewSlot = void (PlotView::*)();
using CameraStep = void (*)(Camera&);

// Lies between -pi and pi and jumps by a full turn where the eye crosses the negative x axis, so
// two azimuths must not be compared by plain subtraction alone.
double azimuth(const PlotModel& model) {
    return std::atan2(model.camera.eye[1], model.camera.eye[0]);
}

// The angle above the xy plane, from -pi/2 to pi/2; hypot gives the eye's distance from the z
// axis.
double elevation(const PlotModel& model) {
    const double* eye = model.camera.eye;
    return std::atan2(eye[2], std::hypot(eye[0], eye[1]));
}

double eyeDistance(const PlotModel& model) {
    const double* eye = model.camera.eye;
    return std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
}

// Here button is the one whose state changes and held the state after the event: a press includes
// its button in held, a release leaves it out, and a move has no button of its own. sendEvent()
// delivers at once, so the model can be checked on return.
void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A press of button at from, moves in equal parts to to, and the release there.
void drag(QWidget* target, QPointF from, QPointF to, int moves,
          Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(target, QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= moves; ++i) {
        // The last move lands on to itself, so the release adds no way: from x = 100 to 140 in 4
        // moves gives 110, 120, 130 and 140.
        sendMouse(target, QEvent::MouseMove, from + (to - from) * i / moves, Qt::NoButton, button);
    }
    sendMouse(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// The angle is in Qt's eighths of a degree, 120 for one notch of a common wheel. No pixel delta is
// given, so the angle is all the view has to go by.
void turnWheel(QWidget* target, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Counts the steps to the right between two azimuths. A negative difference means that the turn
// crossed the jump at pi: from 3.1 to -3.1 is -6.2, plus 2 pi about 0.083. Full turns are lost, so
// the way measured has to be shorter than one.
double turnedSteps(double from, double to) {
    double turned = to - from;
    while (turned < 0) turned += 2 * M_PI;
    return turned / kCameraStepAngle;
}

}  // namespace

// Without these, addColumn() and QFETCH cannot carry the types in a QVariant. The macro has to
// stand outside any namespace and before the first use of the types.
Q_DECLARE_METATYPE(ViewSlot)
Q_DECLARE_METATYPE(CameraStep)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class PlotViewTest : public QObject {
    Q_OBJECT

  private:
    RecordingPrompts m_prompts;
    // Declared before the document and the window, which are handed a reference to it, so that it
    // is destroyed after them.
    ThreadPool m_pool{machineThreadCount()};
    CommandLine m_noFile{{}};
    std::unique_ptr<PlotDocument> m_document;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child widget; it is set to null wherever the window is destroyed.
    PlotView* m_view = nullptr;
    std::unique_ptr<ViewHost> m_host;

    // Stores text as part of graph g, as a field edited in a dialog or the editor does.
    void setText(int g, int part, const char* text) {
        // Graphs count from 0, so g = 1 is graph 2. The capacity is asked for by part because the
        // limit passed to copyText() has to be that of the buffer written.
        m_document->edit(QString(), [&](PlotModel& model) {
            copyText(model.graphs[g].text(part), Graph::textCapacity(part), text);
        });
    }

    void openExample(const char* name) {
        m_document->openFile(QString::fromStdString(examplePath(name)));
    }

    // A view of 400 by 300 inside a larger window, so that resizing it takes effect at once.
    void showView(CommandLine& line) {
        // The document reads its command line before a view exists, so the first frame already
        // shows the file named there, if there is one.
        m_document = std::make_unique<PlotDocument>(m_prompts, m_pool);
        m_document->readCommandLine(line.argc(), line.argv());
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 500);
        m_view = new PlotView(*m_document, m_pool, m_window.get());
        // The window's host: the document asks it whether the camera plays.
        m_host = std::make_unique<ViewHost>(*m_view, m_window.get());
        // From here on the document may call the host, which is why cleanup() takes the host away
        // again before destroying it.
        m_document->setHost(m_host.get());
        m_view->setGeometry(0, 0, 400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Tests start from a view that has painted at least once, so its rendering context has
        // been set up.
        QTRY_VERIFY(m_view->framesPainted() > 0);
    }

    // Delivers the frames already asked for, and the window system's events that may ask for
    // more, until a round of them paints nothing: then no frame is due.
    void settlePaints() {
        // No frame count is -1, so the loop makes at least one round. It ends when a whole round
        // has left the count as it was.
        int frames = -1;
        while (frames != m_view->framesPainted()) {
            frames = m_view->framesPainted();
            // Exchanges pending events with the window system and handles them, so expose events
            // arrive here and not in the middle of a later count.
            QGuiApplication::sync();
        }
    }

    // The timers that run on the view, as the event loop holds them.
    int viewTimers() const {
        return int(QAbstractEventDispatcher::instance()->registeredTimers(m_view).size());
    }

  private slots:
    void init() {
        // Assigned in place: the object stays the same, and the records of the test before are
        // gone.
        m_prompts = RecordingPrompts();
        showView(m_noFile);
    }

    void cleanup() {
        // The order matters: the document lets go of the host, the host goes before the view it
        // refers to, the window takes the view with it, and the document goes last because the
        // view was built on it.
        m_document->setHost(nullptr);
        m_host.reset();
        m_window.reset();
        m_view = nullptr;
        m_document.reset();
    }

    void contextHasTheRequestedFormat() {
        QVERIFY(m_view->hasRenderingContext());
        const QSurfaceFormat format = m_view->context()->format();
        QCOMPARE(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
        // The depth buffer may be deeper than asked for, while the colours need exactly 8 bits
        // each, since other tests compare pixels with exact values.
        QVERIFY(format.depthBufferSize() >= 24);
        QCOMPARE(format.redBufferSize(), 8);
        QCOMPARE(format.greenBufferSize(), 8);
        QCOMPARE(format.blueBufferSize(), 8);
        QVERIFY(m_prompts.messages.empty());
    }

    void playTogglesTheTimerAndTheFlags() {
        QSignalSpy changed(m_view, &PlotView::playingChanged);
        m_view->togglePlay();
        QVERIFY(m_view->isPlaying());
        // One timer and no more: a second one would turn the camera at twice the speed.
        QCOMPARE(viewTimers(), 1);
        m_view->togglePlay();
        QVERIFY(!m_view->isPlaying());
        // One signal for each toggle, carrying the new state: true for the start, false for the
        // stop.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        // No timer is left to turn the camera.
        QCOMPARE(viewTimers(), 0);
    }

    void eachTickIsOneRightStep() {
        TickCounter counter;
        // Installed before play starts and removed after it stops, so no tick can turn the camera
        // uncounted.
        m_view->installEventFilter(&counter);
        const double before = azimuth(m_view->model());
        m_view->togglePlay();
        // However slowly a loaded machine delivers them, each tick that came made one step.
        QTRY_VERIFY(counter.ticks >= 3);
        m_view->togglePlay();
        m_view->removeEventFilter(&counter);
        // Both sides are in thousandths of a step, which takes up the rounding of the angles: 3
        // ticks need 3000, and 2999.9998 rounds to it. A tick that made two steps, or none, would
        // be off by 1000.
        QCOMPARE(qRound(turnedSteps(before, azimuth(m_view->model())) * 1000),
                 counter.ticks * 1000);
    }

    // The busy time only has to exceed one period, which holds on any machine, loaded or not:
    // the check counts the ticks of one pass of the event loop, not the time they took. The
    // sleep is the long paint itself, the program kept from its events; the periods are timed
    // by the system's clock, which a test cannot set.
    void ticksDueDuringALongPaintMakeOneStep() {
        m_view->togglePlay();
        // No event is handled between the start and this line, so the azimuth is still the one
        // from before the first tick.
        const double before = azimuth(m_view->model());
        QThread::msleep(200);  // thirteen periods pass while the program is busy
        TickCounter counter;
        // Early enough although play is already running: timer events are delivered by the event
        // loop alone, and that runs in the next line.
        m_view->installEventFilter(&counter);
        QCoreApplication::processEvents();
        m_view->removeEventFilter(&counter);
        const double after = azimuth(m_view->model());
        m_view->togglePlay();
        // Qt does not queue up missed periods of a timer, so the sleep leaves one tick due. The
        // camera must not catch up on the others.
        QCOMPARE(counter.ticks, 1);
        QCOMPARE(qRound(turnedSteps(before, after) * 1000), 1000);
    }

    void cameraCommandsStepAndInvalidateWithoutPainting_data() {
        QTest::addColumn<ViewSlot>("command");
        QTest::addColumn<CameraStep>("step");
        // Each row pairs a slot of the view with the camera function it has to amount to. The
        // casts give the values exactly the column's type; a bare function name or a lambda has a
        // type of its own.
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
        // A frame still pending from the start would be painted later and be taken for the one the
        // command asks for.
        settlePaints();
        m_document->camera().eye[0] = 3;  // so that reset changes something too
        PlotModel expected;
        // The document has read no file, so a default model with the same change made to it is
        // where the view's camera stands too.
        expected.camera.eye[0] = 3;
        step(expected.camera);
        const int frames = m_view->framesPainted();
        (m_view->*command)();
        // The command has returned and nothing is painted yet: it marks the view for an update,
        // and the event loop paints later.
        QCOMPARE(m_view->framesPainted(), frames);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], expected.camera.eye[i]);
        QCOMPARE(m_view->model().camera.scale, expected.camera.scale);
        QTRY_VERIFY(m_view->framesPainted() > frames);
    }

    // The view is 400 pixels wide: a drag across all of it turns the eye by half a turn.
    void dragAcrossTurnsTheEyeAboutTheVerticalAxis_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("moves");
        QTest::addColumn<double>("turned");
        QTest::newRow("right across the whole width")
            << QPointF(0, 150) << QPointF(400, 150) << 1 << M_PI;
        QTest::newRow("left by half the width in many moves")
            << QPointF(300, 100) << QPointF(100, 100) << 50 << -M_PI / 2;
        QTest::newRow("a tenth to the right in four moves")
            << QPointF(100, 200) << QPointF(140, 200) << 4 << M_PI / 10;
    }

    void dragAcrossTurnsTheEyeAboutTheVerticalAxis() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, moves);
        QFETCH(double, turned);
        // A copy of the whole model, because model() gives access to the one that the drag
        // changes.
        const PlotModel before = m_view->model();
        drag(m_view, from, to, moves);
        const double change = azimuth(m_view->model()) - azimuth(before);
        // Cosine and sine are compared because the difference of two azimuths may be off by a full
        // turn. The cosine alone could not tell right from left: for pi/10 and -pi/10 it is the
        // same.
        QCOMPARE_LT(std::fabs(std::cos(change) - std::cos(turned)), 1e-9);
        QCOMPARE_LT(std::fabs(std::sin(change) - std::sin(turned)), 1e-9);
        // A sideways drag moves the eye on a circle at constant height, so elevation and distance
        // stay as they were but for rounding.
        QCOMPARE_LT(std::fabs(elevation(m_view->model()) - elevation(before)), 1e-12);
        QCOMPARE_LT(std::fabs(eyeDistance(m_view->model()) - eyeDistance(before)), 1e-12);
        QCOMPARE(m_view->model().camera.scale, before.camera.scale);
    }

    void dragUpAndDownChangesTheElevation_data() {
        QTest::addColumn<double>("pixelsUp");
        QTest::addColumn<double>("lowestDegrees");
        QTest::addColumn<double>("highestDegrees");
        // The view under test starts from the same default camera, so the expected angles follow
        // it if the defaults change.
        const double start = elevation(PlotModel()) * 180 / M_PI;
        // 40 pixels of 400 are a tenth of half a turn, 18 degrees.
        QTest::newRow("up") << 40.0 << start + 18 - 1e-9 << start + 18 + 1e-9;
        QTest::newRow("down") << -40.0 << start - 18 - 1e-9 << start - 18 + 1e-9;
        // Moves of 2.8 or 2.9 pixels, 1.3 degrees each, until the steps' guard refuses them.
        QTest::newRow("far up stops at the pole guard") << 280.0 << 85.5 << 86.8;
        // The band from 85.5 to 86.8 degrees is one move wide, because the place of the last
        // accepted move depends on where the drag began.
        QTest::newRow("far down stops at the pole guard") << -290.0 << -86.8 << -85.5;
    }

    void dragUpAndDownChangesTheElevation() {
        QFETCH(double, pixelsUp);
        QFETCH(double, lowestDegrees);
        QFETCH(double, highestDegrees);
        const PlotModel before = m_view->model();
        // Window y grows downwards, so pixels up are subtracted. Dragging down from y = 295 by 290
        // ends at 585, below the view; the events are sent to the view directly and still arrive.
        drag(m_view, QPointF(200, 295), QPointF(200, 295 - pixelsUp), 100);
        const double degrees = elevation(m_view->model()) * 180 / M_PI;
        QVERIFY2(degrees >= lowestDegrees && degrees <= highestDegrees,
                 qPrintable(QString::number(degrees, 'g', 12)));
        QCOMPARE_LT(std::fabs(azimuth(m_view->model()) - azimuth(before)), 1e-9);
        QCOMPARE_LT(std::fabs(eyeDistance(m_view->model()) - eyeDistance(before)), 1e-12);
    }

    void dragRepaintsAtEachMoveAndOnlyTheLeftButtonDrags() {
        settlePaints();
        const PlotModel before = m_view->model();
        // Whole drags with the other buttons, long enough to turn the eye visibly if they were
        // taken for left ones.
        drag(m_view, QPointF(10, 10), QPointF(300, 200), 5, Qt::RightButton);
        drag(m_view, QPointF(10, 10), QPointF(300, 200), 5, Qt::MiddleButton);
        // Moves after the release turn nothing, nor do those after a move that shows the left
        // button let go without a release reaching the view.
        sendMouse(m_view, QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::LeftButton);
        sendMouse(m_view, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton,
                  Qt::LeftButton);
        // The drag began at (50, 50), but this move shows the left button no longer held, which
        // has to end it. The next move has it held again without a new press and must not take the
        // drag up from there.
        sendMouse(m_view, QEvent::MouseMove, QPointF(60, 60), Qt::NoButton, Qt::RightButton);
        sendMouse(m_view, QEvent::MouseMove, QPointF(90, 90), Qt::NoButton, Qt::LeftButton);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], before.camera.eye[i]);

        int frames = m_view->framesPainted();
        sendMouse(m_view, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton,
                  Qt::LeftButton);
        for (int x = 60; x <= 80; x += 10) {
            sendMouse(m_view, QEvent::MouseMove, QPointF(x, 50), Qt::NoButton, Qt::LeftButton);
            // The move itself only asks for a frame. Waiting for that frame before the next move
            // shows that each of the three gets its own, not one for all.
            QCOMPARE(m_view->framesPainted(), frames);
            QTRY_VERIFY(m_view->framesPainted() > frames);
            frames = m_view->framesPainted();
        }
        sendMouse(m_view, QEvent::MouseButtonRelease, QPointF(80, 50), Qt::LeftButton,
                  Qt::NoButton);
        QVERIFY(azimuth(m_view->model()) != azimuth(before));
    }

    void dragTurnsTheEyeWhilePlaying() {
        const double before = elevation(m_view->model());
        m_view->togglePlay();
        drag(m_view, QPointF(200, 200), QPointF(200, 160), 4);
        m_view->togglePlay();
        // The elevation is compared because the ticks of play step to the right and would blur the
        // azimuth. The drag goes 40 pixels up, 40/400 of half a turn, which is pi/10.
        QCOMPARE_LT(std::fabs(elevation(m_view->model()) - before - M_PI / 10), 1e-9);
    }

    // One notch of 120 is one step; Shift turns the steps into far and near.
    void wheelNotchesAreCameraSteps_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<CameraStep>("step");
        QTest::addColumn<int>("steps");
        const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
        QTest::newRow("forward magnifies")
            << QList<int>{120} << none << CameraStep(stepCameraBig) << 1;
        QTest::newRow("back shrinks")
            << QList<int>{-120} << none << CameraStep(stepCameraSmall) << 1;
        QTest::newRow("three notches at once")
            << QList<int>{360} << none << CameraStep(stepCameraBig) << 3;
        QTest::newRow("shift forward nearer")
            << QList<int>{120} << shift << CameraStep(stepCameraNear) << 1;
        QTest::newRow("shift back away")
            << QList<int>{-240} << shift << CameraStep(stepCameraFar) << 2;
        QTest::newRow("with other keys held too")
            << QList<int>{-120} << (shift | Qt::ControlModifier) << CameraStep(stepCameraFar) << 1;
        // Seven times 30 is 210: the fourth event completes 120 and makes the step, and the
        // remaining 90 is not enough for another.
        QTest::newRow("fine deltas add up")
            << QList<int>{30, 30, 30, 30, 30, 30, 30} << none << CameraStep(stepCameraBig) << 1;
        // Five times -50 is -250, two whole notches back with -10 left over. The steps come at the
        // third event, with -30 carried on, and at the fifth.
        QTest::newRow("fine deltas back")
            << QList<int>{-50, -50, -50, -50, -50} << none << CameraStep(stepCameraSmall) << 2;
        // The sum goes 100, 0, 100, 0 and never reaches 120. Adding up the sizes without their
        // signs would give 400 and three steps.
        QTest::newRow("to and fro cancel")
            << QList<int>{100, -100, 100, -100} << none << CameraStep(stepCameraBig) << 0;
    }

    void wheelNotchesAreCameraSteps() {
        QFETCH(QList<int>, deltas);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(CameraStep, step);
        QFETCH(int, steps);
        PlotModel expected = m_view->model();
        // The expected camera takes the steps one at a time, as the view has to for several
        // notches in one event.
        for (int i = 0; i < steps; ++i) step(expected.camera);
        settlePaints();
        const int frames = m_view->framesPainted();
        for (int delta : deltas) turnWheel(m_view, QPoint(0, delta), modifiers);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], expected.camera.eye[i]);
        QCOMPARE(m_view->model().camera.scale, expected.camera.scale);
        // With no step made the camera is unchanged, so no frame can be demanded.
        if (steps > 0) QTRY_VERIFY(m_view->framesPainted() > frames);
    }

    void partsOfANotchCountOnlyForTheStepTheyWereTurnedFor() {
        const PlotModel before = m_view->model();
        // 100 is short of a notch. The 60 with Shift belongs to another step and must not be added
        // to it, which would give 160. It also ends the first count: otherwise the second 100
        // would make 200, and a step.
        turnWheel(m_view, QPoint(0, 100), Qt::NoModifier);
        turnWheel(m_view, QPoint(0, 60), Qt::ShiftModifier);
        turnWheel(m_view, QPoint(0, 100), Qt::NoModifier);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], before.camera.eye[i]);
        QCOMPARE(m_view->model().camera.scale, before.camera.scale);
        // The 100 from the last turn without Shift is still held, so 20 more complete 120 and make
        // exactly one step.
        turnWheel(m_view, QPoint(0, 20), Qt::NoModifier);
        PlotModel expected = before;
        stepCameraBig(expected.camera);
        QCOMPARE(m_view->model().camera.scale, expected.camera.scale);
    }

    void shiftWheelTurnedSidewaysStillMovesTheEye() {
        PlotModel expected = m_view->model();
        stepCameraNear(expected.camera);
        // Some platforms report a wheel turned with Shift as horizontal, so the x part has to
        // count when the y part is 0.
        turnWheel(m_view, QPoint(120, 0), Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i) QCOMPARE(m_view->model().camera.eye[i], expected.camera.eye[i]);
        // Without Shift a sideways turn is not a step: the scale stays as it was.
        turnWheel(m_view, QPoint(120, 0), Qt::NoModifier);
        QCOMPARE(m_view->model().camera.scale, expected.camera.scale);
    }

    void sizeRules_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("paintsAtOnce");
        QTest::addColumn<int>("recordedWidth");
        QTest::addColumn<int>("recordedHeight");
        QTest::addColumn<double>("aspect");
        // Growing in both directions leaves the painting to the event loop; the aspect is 500 /
        // 400 = 1.25.
        QTest::newRow("larger") << 500 << 400 << false << 500 << 400 << 1.25;
        QTest::newRow("narrower") << 300 << 300 << true << 300 << 300 << 1.0;
        QTest::newRow("lower") << 400 << 200 << true << 400 << 200 << 2.0;
        // One side getting smaller is enough for painting at once, even while the other doubles.
        QTest::newRow("wider but lower") << 800 << 200 << true << 800 << 200 << 4.0;
        QTest::newRow("same") << 400 << 300 << false << 400 << 300 << 4.0 / 3;
        // A height of 0 or less is refused as a whole: the old size and aspect stay, so the
        // division by the height never meets a 0. The row after it shows that the width of 100 is
        // dropped too.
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
        settlePaints();
        QCOMPARE(m_view->clientRect().right, 400);
        QCOMPARE(m_view->clientRect().bottom, 300);
        const int frames = m_view->framesPainted();
        // Called directly, without resizing the widget, so that Qt's own repaints after a resize
        // do not enter the count.
        m_view->applyClientSize(width, height);
        QCOMPARE(m_view->framesPainted() - frames, paintsAtOnce ? 1 : 0);
        QCOMPARE(m_view->clientRect().right, recordedWidth);
        QCOMPARE(m_view->clientRect().bottom, recordedHeight);
        QCOMPARE(m_view->model().camera.aspect, aspect);
        // A further frame comes through the event loop for each accepted size, the unchanged one
        // included, and also after one painted at once.
        if (height > 0) QTRY_VERIFY(m_view->framesPainted() > frames + (paintsAtOnce ? 1 : 0));
    }

    void resizingTheWindowFollowsTheRules() {
        // The view is visible, so resize() delivers the resize event before it returns and the
        // size can be checked straight away.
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
        // The values differ from the defaults, so the checks below cannot pass on a model that was
        // not read.
        saved.box.xMin = -3;
        saved.camera.eye[0] = 7;
        const std::string path = dir.filePath("saved.zrt").toStdString();
        QVERIFY(saveSettingsFile(path, saved, m_prompts));
        settlePaints();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back(path);
        m_document->open();
        QCOMPARE(m_view->model().box.xMin, -3.0);
        QCOMPARE(m_view->model().camera.eye[0], 7.0);
        QCOMPARE(std::string(m_view->model().graphs[0].xText), std::string("u"));
        // Opening only asks for the new picture, as the camera commands do; it is painted once the
        // event loop runs.
        QCOMPARE(m_view->framesPainted(), frames);
        QTRY_VERIFY(m_view->framesPainted() > frames);

        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        const FileDialogRequest& request = m_prompts.fileRequests[0];
        QVERIFY(!request.save);
        QCOMPARE(std::string(request.defaultExtension), std::string(""));
        QCOMPARE(std::string(request.initialName), std::string("*.*"));
        QCOMPARE(std::string(request.filter),
                 std::string("ZRT (*.zrt)| *.zrt *.ZRT |All(*.*)or(*.ZRT)|*.*||"));
        QVERIFY(!request.overwritePrompt);
    }

    void openOfAFileThatIsNoSettingsFileStillRepaints() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("other.txt").toStdString();
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the document reads it.
        std::ofstream(path) << "hello\n";
        settlePaints();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back(path);
        m_document->open();
        QCOMPARE(m_prompts.messages, std::vector<std::string>{"not ZRT file format..."});
        QTRY_VERIFY(m_view->framesPainted() > frames);
    }

    void cancelledOpenChangesNothing() {
        settlePaints();
        const int frames = m_view->framesPainted();
        m_prompts.paths.push_back("");
        m_document->open();
        // Gives a frame that was wrongly asked for the chance to be painted, without which the
        // count would prove nothing.
        settlePaints();
        QCOMPARE(m_view->framesPainted(), frames);
        QVERIFY(m_prompts.messages.empty());
    }

    void saveAsWritesTheChosenFile() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("out.zrt").toStdString();
        // Set on the document directly. The value comes back at the end through a model read from
        // the file, which shows that the present camera was written.
        m_document->camera().scale = 2.5;
        m_prompts.paths.push_back(path);
        m_document->saveAs();
        QCOMPARE(m_prompts.fileRequests.size(), size_t(1));
        const FileDialogRequest& request = m_prompts.fileRequests[0];
        QVERIFY(request.save);
        QCOMPARE(std::string(request.defaultExtension), std::string("*.ZRT"));
        QCOMPARE(std::string(request.initialName), std::string("*.*"));
        QCOMPARE(std::string(request.filter),
                 std::string("ZRT (*.zrt)| *.zrt *.ZRT |ZRT file (*.ZRT)| *.ZRT ||"));
        QVERIFY(request.overwritePrompt);
        PlotModel read;
        QCOMPARE(readSettingsFile(read, path.c_str(), m_prompts), ReadResult::Read);
        QCOMPARE(read.camera.scale, 2.5);
        // Saved once, the plot's next Save As starts at its file.
        m_prompts.paths.push_back("");
        m_document->saveAs();
        // The second request, index 1, offers the path of the first save where the first one
        // offered the general pattern.
        QCOMPARE(m_prompts.initialNames.at(1), path);
    }

    // A flag keeps the number the file gave it, through the window's Open and Save As.
    void openThenSaveAsKeepsTheFlagsAsRead() {
        QTemporaryDir dir;
        const std::string in = dir.filePath("in.zrt").toStdString();
        const std::string out = dir.filePath("out.zrt").toStdString();
        PlotModel fresh;
        std::ostringstream text;
        QVERIFY(writeSettings(text, fresh));
        std::string file = text.str();
        const auto replace = [&](const std::string& from, const std::string& to) {
            // Changes the first place found. The text has to be there: find() gives npos
            // otherwise, and replace() throws on that position.
            file.replace(file.find(from), from.size(), to);
        };
        replace("draw=0", "draw=2");
        replace("wire=0", "wire=-7");
        replace("autocolor1=0", "autocolor1=99999999999");
        // Binary on both ways, so that line ends are not translated and the files can be compared
        // byte for byte.
        std::ofstream(in, std::ios::binary) << file;
        m_prompts.paths = {in, out};
        m_document->open();
        m_document->saveAs();
        QVERIFY(m_prompts.messages.empty());
        std::ifstream written(out, std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(written)),
                               std::istreambuf_iterator<char>());
        // The one number that cannot come back as it was: 99999999999 is beyond a 32-bit int and
        // is held at its largest value, 2147483647. The 2 and the -7 have to survive although they
        // are neither 0 nor 1.
        replace("autocolor1=99999999999", "autocolor1=2147483647");
        QCOMPARE(back, file);
    }

    void openAndSaveAsDoNothingWhilePlaying() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("never.zrt").toStdString();
        m_view->togglePlay();
        m_prompts.paths.push_back(path);
        m_document->saveAs();
        m_document->open();
        openExample("torus.zrt");
        m_view->togglePlay();
        // No request at all: the commands stop before asking for a file, so the queued path is
        // still unused.
        QVERIFY(m_prompts.fileRequests.empty());
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        // The example's x text is not empty, so an empty one shows that openFile() was refused as
        // well.
        QCOMPARE(m_view->model().graphs[0].xText[0], '\0');
    }

    // What the window lists as recent files: only files actually read or written.
    void settingsFileUsedForFilesReadOrWritten() {
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.zrt");
        const QString other = dir.filePath("other.txt");
        std::ofstream(other.toStdString()) << "hello\n";
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        QSignalSpy used(m_document.get(), &PlotDocument::settingsFileUsed);
        // The second path lies in a folder that does not exist, so writing it fails; of these
        // saves the first alone is to be reported.
        m_prompts.paths = {saved.toStdString(), dir.filePath("none/x.zrt").toStdString(), ""};
        m_document->saveAs();
        m_document->saveAs();
        m_document->saveAs();
        // The text file is opened but is no settings file; torus.zrt is the one to be reported
        // here.
        m_prompts.paths = {other.toStdString(), torus.toStdString(), ""};
        m_document->open();
        m_document->open();
        m_document->open();
        openExample("no-such-file.zrt");
        // A file that could be read is refused while the camera plays, and must not be reported
        // either.
        m_view->togglePlay();
        openExample("saddle.zrt");
        m_view->togglePlay();
        QStringList paths;
        for (const QList<QVariant>& signal : used) paths << signal.at(0).toString();
        QCOMPARE(paths, (QStringList{saved, torus}));
    }

    void droppedFilesReadAsOpenReads() {
        openExample("torus.zrt");
        QVERIFY(m_view->model().graphs[0].xText[0] != '\0');
        openExample("no-such-file.zrt");
        QCOMPARE(m_prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        // A pipe without a writer, a device and a folder are refused at once, never waited on.
        for (const std::string& path : {pipePath(), std::string("/dev/zero"), std::string("/")}) {
            // Cleared for each path, so that exactly one message has to come from each and not one
            // from the path before.
            m_prompts.messages.clear();
            m_document->openFile(QString::fromStdString(path));
            QCOMPARE(m_prompts.messages, std::vector<std::string>{"File Cannot be opened!"});
        }
    }

    void commandLineOpen_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("messages");
        const QString torus = QString::fromStdString(examplePath("torus.zrt"));
        const QString missing = QString::fromStdString(examplePath("missing.zrt"));
        QTest::newRow("no word") << QStringList{} << false << QStringList{};
        QTest::newRow("a settings file") << QStringList{torus} << true << QStringList{};
        // The second word names a missing file: if it were read too, its message would appear.
        QTest::newRow("later words ignored")
            << QStringList{torus, missing} << true << QStringList{};
        // A word that begins with a dash is not taken for a file name, so there is no message
        // about a file that cannot be opened.
        QTest::newRow("a switch") << QStringList{"-p"} << false << QStringList{};
        QTest::newRow("a missing file")
            << QStringList{missing} << false << QStringList{"File Cannot be opened!"};
        QTest::newRow("a pipe without a writer") << QStringList{QString::fromStdString(pipePath())}
                                                 << false << QStringList{"File Cannot be opened!"};
    }

    void commandLineOpen() {
        QFETCH(QStringList, words);
        QFETCH(bool, read);
        QFETCH(QStringList, messages);
        std::vector<std::string> list;
        for (const QString& word : words) list.push_back(word.toStdString());
        CommandLine line(list);
        RecordingPrompts startPrompts;
        // A document of its own, with its own prompts and no view: reading the command line needs
        // neither, and the messages of init()'s document stay apart.
        PlotDocument started(startPrompts, m_pool);
        started.readCommandLine(line.argc(), line.argv());
        QCOMPARE(started.model().graphs[0].xText[0] != '\0', read);
        QCOMPARE(started.filePath().isEmpty(), !read);
        // Reading a file at the start is no edit, so there is nothing to save yet.
        QVERIFY(!started.isModified());
        QStringList shown;
        for (const std::string& m : startPrompts.messages) shown << QString::fromStdString(m);
        QCOMPARE(shown, messages);
    }

    void errorPictureWithoutExpressions() {
        const QImage picture = m_view->grabFramebuffer();
        QCOMPARE(picture.size(), QSize(400, 300));
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(399, 299)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(Qt::white));
        int black = 0;
        for (int x = 100; x < 200; ++x) {
            // Counts the black pixels of the letters on the white ground. A lower bound is enough,
            // since the exact number depends on how the font is drawn.
            for (int y = 100; y < 115; ++y) black += picture.pixel(x, y) == qRgb(0, 0, 0);
        }
        QVERIFY(black > 20);
        // One pixel up and left of the white area the ground is grey again, which fixes the corner
        // of the text at (100, 100).
        QCOMPARE(QColor(picture.pixel(99, 99)), QColor(128, 128, 128));
        picture.save(QStringLiteral(ZRT_BINARY_DIR "/view-error-picture.png"));
    }

    void greyWhileASettingsDialogIsOpen() {
        m_view->setSettingsDialogOpen(true);
        const QImage picture = m_view->grabFramebuffer();
        // The error picture is white at this point, so its grey shows that the text is not drawn
        // while a dialog is open.
        QCOMPARE(QColor(picture.pixel(100, 101)), QColor(150, 150, 150));
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(150, 150, 150));
    }

    void surfaceAndBoxFromAFile() {
        openExample("torus.zrt");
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
        // No grey at all means that the error picture is gone, its ground included.
        QCOMPARE(grey, 0);
        QCOMPARE(QColor(picture.pixel(2, 2)), QColor(Qt::black));
    }

    // A graph 2 that is shown but does not compile is named in the picture's bottom-left corner,
    // which the surfaces of the example leave black.
    void failingGraph2IsNamedInTheCorner() {
        openExample("two-graphs.zrt");
        QVERIFY(m_view->model().graphs[1].show);
        const auto whiteInCorner = [this] {
            const QImage picture = m_view->grabFramebuffer();
            int white = 0;
            for (int y = picture.height() - 40; y < picture.height(); ++y) {
                // Adds 1 for each white pixel in the strip 150 wide and 40 high at the bottom
                // left; the comparison gives 0 or 1.
                for (int x = 0; x < 150; ++x) white += picture.pixel(x, y) == qRgb(255, 255, 255);
            }
            return white;
        };
        QCOMPARE(whiteInCorner(), 0);
        // The question mark keeps the expression from compiling. Graph 1 is still fine, so the
        // surfaces stay and the message goes into the corner.
        setText(1, kPartX, "u?");
        QVERIFY(whiteInCorner() > 100);
        setText(1, kPartX, "u");
        QCOMPARE(whiteInCorner(), 0);
    }

    void repaintsAfterTheErrorPictureStillHideSurfaces() {
        // A frame with text in it changes GL state; the next surface must still be depth-tested
        // and drawn in colour.
        m_view->grabFramebuffer();
        openExample("torus.zrt");
        const QImage first = m_view->grabFramebuffer();
        // A second frame of the same model: state left over from the first would show as a
        // difference.
        const QImage second = m_view->grabFramebuffer();
        QCOMPARE(first, second);
        RecordingPrompts other;
        CommandLine line({examplePath("torus.zrt")});
        // Declared before the widget, so that the view, a child of it, is destroyed before the
        // document it draws.
        PlotDocument freshDocument(other, m_pool);
        freshDocument.readCommandLine(line.argc(), line.argv());
        QWidget fresh;
        fresh.resize(600, 500);
        auto* direct = new PlotView(freshDocument, m_pool, &fresh);
        direct->setGeometry(0, 0, 400, 300);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // This view has not drawn the error picture, so equality shows that the text left no trace
        // in the other one's drawing.
        QCOMPARE(direct->grabFramebuffer(), first);
    }

    void messagesOfAPaintComeAfterTheFrame() {
        settlePaints();
        m_document->edit(QString(), [](PlotModel& model) {
            copyText(model.graphs[0].xText, kSurfaceTextCapacity, "u");
            copyText(model.graphs[0].yText, kSurfaceTextCapacity, "v");
            copyText(model.graphs[0].zText, kSurfaceTextCapacity, "0");
            // The three texts compile, so the paint gets as far as making the mesh, and it is the
            // number of divisions that asks for more memory than there is.
            model.graphs[0].vDivisions = 1e300;
        });
        const PlotModel& model = m_view->model();
        m_view->grabFramebuffer();
        const int framesBeforeMessage = m_view->framesPainted();
        // The frame is finished and the message still waits: a message box opened inside a paint
        // would run an event loop there and could start another paint.
        QVERIFY(m_prompts.messages.empty());
        QTRY_COMPARE(m_prompts.messages.size(), size_t(1));
        QCOMPARE(m_prompts.messages[0], std::string(kMeshOutOfMemoryMessage));
        // Seen through the reference, which follows the model: the document has put the divisions
        // back to 10.
        QCOMPARE(model.graphs[0].vDivisions, 10.0);
        // The frame that ended for the message is drawn again, now with 10 v divisions, without
        // waiting for a key.
        QTRY_VERIFY(m_view->framesPainted() > framesBeforeMessage);
        // The repeated frame raises no second message, so the correction does not start a loop of
        // paints and messages.
        QCOMPARE(m_prompts.messages.size(), size_t(1));
    }

    // Play draws the meshes the view keeps as a pass that keeps none draws them in the same
    // context, and a change that shapes a surface, as a dialog's OK makes it, reaches the next
    // paint.
    void playDrawsTheKeptMeshesAsTheStreamDoes() {
        openExample("two-graphs.zrt");
        SceneRenderer streaming(1, 0);
        const auto streamed = [&] {
            // Drawn in the view's own context from the same model and compiled expressions, so
            // that the way the meshes are supplied is the one thing that differs.
            return drawOffscreenPicture(*m_view, streaming, m_document->model(),
                                        m_document->compiled(), OffscreenPicture::Copy)
                .picture.convertToFormat(QImage::Format_RGB32);
        };
        const auto painted = [&] {
            // Both pictures are brought to one format without alpha, since QImage's comparison
            // should not turn on how they are stored.
            return m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        };
        const QImage first = painted();
        QCOMPARE(first, streamed());
        // Checked after the paint that makes them. Without this the pictures could agree because
        // the view kept no mesh either.
        QVERIFY(m_view->sceneRenderer().keptMesh(0).isMade());
        QVERIFY(m_view->sceneRenderer().keptMesh(1).isMade());

        const int frames = m_view->framesPainted();
        m_view->togglePlay();
        QTRY_VERIFY(m_view->framesPainted() >= frames + 3);
        m_view->togglePlay();
        const QImage turned = painted();
        // Shows that play did turn the camera, so the next comparison tests kept meshes under a
        // new view and not the first frame again.
        QVERIFY(turned != first);
        QCOMPARE(turned, streamed());

        setText(1, kPartZ, "v/2");
        const QImage changed = painted();
        // A mesh kept from before the edit would still give the old surface; the picture has to
        // change and to match the streamed one.
        QVERIFY(changed != turned);
        QCOMPARE(changed, streamed());
        QVERIFY(m_prompts.messages.empty());
    }

    void destroyingThePlayingViewStopsItsTimer() {
        QSignalSpy changed(m_view, &PlotView::playingChanged);
        m_view->togglePlay();
        // Takes the view with it while it plays. The spy keeps what it has recorded, so it can be
        // read after the view is gone.
        m_window.reset();
        m_view = nullptr;
        // Going away is no stop of the motion that the window would have to show. (The timer
        // goes with the view: an object's timers end with it.)
        QCOMPARE(changed.count(), 1);
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The class with Q_OBJECT stands in a source file, so moc's output has to be included below
// it.
QTEST_MAIN(PlotViewTest)
#include "plot_view_test.moc"
