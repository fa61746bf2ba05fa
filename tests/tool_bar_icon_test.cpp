// The tool bar's icons: today's pictures at their own size, drawings that stay sharp at every
// other scale, and the buttons of the window on a screen of scale factor 2 (the test runs with
// QT_SCALE_FACTOR=2).

#include "plot/thread_pool.h"
#include "ui/tool_bar_icon.h"

#include <QAction>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "res/image_resource.h"
#include "tests/support/command_line.h"
#include "tests/support/recording_prompts.h"
#include "ui/main_window.h"

using namespace zrt;

namespace {

// Both sides of a comparison pass through this, because images of different formats do not compare
// equal. ARGB32 also keeps opacity apart from colour, as qAlpha() reads it.
QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether every 2 by 2 block of image, from (0, 0), is of one colour: a picture doubled.
bool isDoubled(const QImage& image) {
    // The bounds leave out an odd last row or column, and an image under 2 by 2 has no block to
    // fail, so it counts as doubled.
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                image.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}

// Whether grabbed shows drawing, laid over the colour of grabbed's top-left corner, somewhere:
// the colour channels differ by 2 at most.
bool showsDrawing(const QImage& grabbed, QImage drawing) {
    // drawing is the function's own copy, so its ratio can be reset. With a ratio of 2 kept,
    // drawImage() would paint it at half its size.
    drawing.setDevicePixelRatio(1);
    QImage expected(drawing.size(), QImage::Format_ARGB32);
    // The corner pixel stands for the button's background, so it must lie outside the picture, and
    // grabbed must not be empty.
    expected.fill(grabbed.pixel(0, 0));
    // The painter is a temporary: it ends with this statement, before expected is read.
    QPainter(&expected).drawImage(0, 0, drawing);
    // Tries each position at which the drawing fits whole. A drawing larger than grabbed fits
    // nowhere, and the result is false.
    for (int top = 0; top + expected.height() <= grabbed.height(); ++top)
        for (int left = 0; left + expected.width() <= grabbed.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < expected.height(); ++y)
                for (int x = 0; same && x < expected.width(); ++x) {
                    const QRgb a = grabbed.pixel(left + x, top + y), b = expected.pixel(x, y);
                    same = std::abs(qRed(a) - qRed(b)) <= 2 &&
                           std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                           std::abs(qBlue(a) - qBlue(b)) <= 2;
                }
            if (same) return true;
        }
    return false;
}

// The share of the picture's pixels whose opacity differs by more than half from the opacity of
// the drawing over the same square: how far the drawing strays from the picture.
double strayShare(const QImage& picture, const QImage& drawing) {
    // The scale must be at least 1. Below that, some squares would hold no pixel of the drawing
    // and count would stay 0.
    const double scale = drawing.width() / double(picture.width());
    int stray = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            double covered = 0;
            int count = 0;
            // Truncated bounds share out the drawing's pixels without gap or overlap. At scale
            // 1.5, column 0 takes pixel 0 and column 1 takes pixels 1 and 2.
            for (int dy = int(y * scale); dy < int((y + 1) * scale); ++dy)
                for (int dx = int(x * scale); dx < int((x + 1) * scale); ++dx, ++count)
                    covered += qAlpha(drawing.pixel(dx, dy)) / 255.0;
            // The mean opacity of the square is compared. At scale 2, an opaque pixel drawn with
            // two of four pixels clear differs by 0.5 and passes; with three clear it differs by
            // 0.75 and is stray.
            if (std::abs(covered / count - qAlpha(picture.pixel(x, y)) / 255.0) > 0.5) ++stray;
        }
    return stray / double(picture.width() * picture.height());
}

}  // namespace

class ToolBarIconTest : public QObject {
    Q_OBJECT

  private slots:
    // Three pictures in three modes make nine rows. The mode travels as an int and is cast back in
    // the test.
    void pictureAtItsOwnSizeIsQtsIconOfIt_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("mode");
        for (const char* image : {kPlayButtonImage, kAboutButtonImage, kPlayTButtonImage}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                QTest::addRow("%s mode %d", image, int(mode))
                    << QString::fromUtf8(image) << int(mode);
            }
        }
    }

    void pictureAtItsOwnSizeIsQtsIconOfIt() {
        QFETCH(QString, image);
        QFETCH(int, mode);
        const QIcon own = toolBarIcon(image.toUtf8().constData());
        const QIcon plain(image);
        const auto m = static_cast<QIcon::Mode>(mode);
        // The ratio 1.0 is given outright, since without it Qt takes the application's ratio,
        // which is 2 in this test.
        const QPixmap shown = own.pixmap(kToolBarImageSize, 1.0, m);
        QCOMPARE(shown.size(), kToolBarImageSize);
        QCOMPARE(imageOf(shown), imageOf(plain.pixmap(kToolBarImageSize, 1.0, m)));
        // Only the picture's size is on offer, though the icon can draw at other scales too.
        QCOMPARE(own.availableSizes(), QList<QSize>{kToolBarImageSize});
    }

    void drawingAtOtherScalesFollowsThePicture_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<double>("scale");
        for (const char* image : {kPlayButtonImage, kAboutButtonImage, kPlayTButtonImage}) {
            for (double scale : {1.5, 2.0, 3.0, 4.0})
                QTest::addRow("%s at %g", image, scale) << QString::fromUtf8(image) << scale;
        }
    }

    void drawingAtOtherScalesFollowsThePicture() {
        QFETCH(QString, image);
        QFETCH(double, scale);
        const QIcon icon = toolBarIcon(image.toUtf8().constData());
        const QPixmap drawn = icon.pixmap(kToolBarImageSize, scale);
        // A pixmap's size counts device pixels, so it grows with the scale, while the ratio below
        // keeps its logical size at that of the picture.
        QCOMPARE(drawn.size(), (QSizeF(kToolBarImageSize) * scale).toSize());
        QCOMPARE(drawn.devicePixelRatio(), scale);
        const QImage picture = imageOf(QIcon(image).pixmap(kToolBarImageSize, 1.0));
        const QImage drawing = imageOf(drawn);
        // Smoothed edges may stray a little, but at a tenth of the picture's pixels the shape no
        // longer counts as the same.
        QVERIFY2(strayShare(picture, drawing) < 0.1, qPrintable(image));
        // Neither the picture's pixels doubled nor Qt's enlargement of the picture.
        if (scale == 2.0) QVERIFY(!isDoubled(drawing));
        QVERIFY(drawing != imageOf(QIcon(image).pixmap(kToolBarImageSize, scale)));
        // A disabled button has to look different at the enlarged scales too.
        QVERIFY(imageOf(icon.pixmap(kToolBarImageSize, scale, QIcon::Disabled)) != drawing);
    }

    void toolBarButtonsAreDrawnAtTheScreensPixels() {
        RecordingPrompts prompts;
        // A plot with t, so that every button is enabled, Play t's among them.
        CommandLine line({examplePath("swelling-torus.zrt")});
        ThreadPool pool(machineThreadCount());
        MainWindow window(prompts, pool, line.argc(), line.argv());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatioF(), 2.0);
        for (QAction* action : window.toolBar()->actions()) {
            auto* button = qobject_cast<QToolButton*>(window.toolBar()->widgetForAction(action));
            QVERIFY(button);
            QCOMPARE(button->iconSize(), kToolBarImageSize);
            const QImage grabbed = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(grabbed.size(), button->size() * 2);
            const QImage drawing = imageOf(action->icon().pixmap(kToolBarImageSize, 2.0));
            QCOMPARE(drawing.size(), kToolBarImageSize * 2);
            QVERIFY2(showsDrawing(grabbed, drawing), qPrintable(action->objectName()));
        }
    }
};

QTEST_MAIN(ToolBarIconTest)
#include "tool_bar_icon_test.moc"
