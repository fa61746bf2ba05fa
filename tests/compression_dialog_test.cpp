// The compression dialog: what it lists, when its quality setting applies, and what OK and
// Cancel hand back to the recording.

#include "ui/compression_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "tests/support/qt_environment.h"

using namespace zrt;

namespace {

// Initialising this constant registers the environment before the tests run, so the QApplication
// that widgets need can be set up first. GoogleTest takes ownership of the object, hence no
// delete.
const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>);

// Gives the codec's index in the available list, which is also its row in the dialog, or -1 when
// it is not there.
int rowOf(const std::vector<VideoCodecChoice>& codecs, const std::string& encoder) {
    for (std::size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].encoder == encoder) return static_cast<int>(i);
    return -1;
}

// Runs choose() while act works the dialog from inside its event loop.
bool chooseWith(CompressionDialog& dialog, CompressionOptions& options,
                const std::function<void()>& act) {
    // The timer cannot fire until an event loop runs, which happens inside choose(), so act finds
    // the dialog open. It has to accept or reject the dialog to let choose() come back.
    QTimer::singleShot(0, &dialog, act);
    return dialog.choose(options);
}

TEST(CompressionDialogTest, ListsTheAvailableCodecsInOrder) {
    CompressionDialog dialog;
    const auto codecs = availableVideoCodecs();
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    // The counts must agree before the loop indexes codecs by row.
    ASSERT_EQ(list->count(), static_cast<int>(codecs.size()));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->text().toStdString(),
                  codecs[static_cast<std::size_t>(i)].displayName);
    EXPECT_EQ(list->currentRow(), 0) << "full frames are preselected";
}

TEST(CompressionDialogTest, OkAndCancel) {
    const auto codecs = availableVideoCodecs();
    struct Case {
        const char* encoder;
        int quality;  // typed into the quality box
        bool accept;
        bool qualityEnabled;
        // A codec without a quality setting hands back -1 whatever was typed, and cancelling
        // leaves the caller's options as they were.
        CompressionOptions expected;
    };
    const Case cases[] = {
        {"mjpeg", 40, true, true, {"mjpeg", 40}},
        {"rawvideo", 40, true, false, {"rawvideo", -1}},
        {"ffv1", 10, true, false, {"ffv1", -1}},
        {"mpeg4", 90, false, true, {"unchanged", 5}},
    };
    // The recording asks under the command's wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoder);
        const int row = rowOf(codecs, c.encoder);
        ASSERT_GE(row, 0);
        // A new dialog for each case keeps an earlier row or quality from carrying over.
        CompressionDialog dialog;
        auto* list = dialog.findChild<QListWidget*>();
        auto* quality = dialog.findChild<QSpinBox*>();
        auto* slider = dialog.findChild<QSlider*>();
        // These values match no accepted case, so it shows whether choose() wrote to the options.
        CompressionOptions options{"unchanged", 5};
        bool enabled = false;
        // overrideCursor() is null when no override is set; BitmapCursor stands for that state
        // here and below.
        const Qt::CursorShape before = QApplication::overrideCursor()
                                           ? QApplication::overrideCursor()->shape()
                                           : Qt::BitmapCursor;
        Qt::CursorShape during = Qt::BitmapCursor;
        const bool chosen = chooseWith(dialog, options, [&] {
            // The row comes first because the selected codec decides whether the quality widgets
            // are enabled.
            list->setCurrentRow(row);
            quality->setValue(c.quality);
            enabled = quality->isEnabled() && slider->isEnabled();
            // The slider must follow the box even while both are disabled, as setValue() also
            // works on a disabled widget.
            EXPECT_EQ(slider->value(), c.quality);
            if (QApplication::overrideCursor()) during = QApplication::overrideCursor()->shape();
            c.accept ? dialog.accept() : dialog.reject();
        });
        EXPECT_EQ(chosen, c.accept);
        EXPECT_EQ(enabled, c.qualityEnabled);
        EXPECT_EQ(options.encoder, c.expected.encoder);
        EXPECT_EQ(options.quality, c.expected.quality);
        // The user must see an arrow while choosing, although the wait cursor was set before the
        // dialog opened.
        EXPECT_EQ(during, Qt::ArrowCursor);
        const Qt::CursorShape after = QApplication::overrideCursor()
                                          ? QApplication::overrideCursor()->shape()
                                          : Qt::BitmapCursor;
        // Whatever the dialog did to the override cursor must be undone by the time choose()
        // returns, whether accepted or cancelled.
        EXPECT_EQ(after, before);
    }
    // Override cursors form a stack, so this takes off the wait cursor pushed before the loop.
    QApplication::restoreOverrideCursor();
}

}  // namespace
