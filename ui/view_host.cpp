/*
 * Answers the document's requests by passing them to the view, the dialogs or an exporter. Every
 * call works on the one view held by reference, and the pictures and recordings drawn here go
 * through its scene renderer and current view options. The compression, mesh and video dialogs are
 * made on first use and then reused. Sizes for pictures are in device pixels, while those for a
 * web page stay in logical pixels.
 */
#include "ui/view_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

#include "document/plot_document.h"
#include "io/frame_encoder.h"
#include "io/web_page.h"
#include "render/offscreen_picture.h"
#include "ui/compression_dialog.h"
#include "ui/plot_view.h"
#include "ui/mesh_options_dialog.h"
#include "ui/video_dialog.h"
#include "ui/video_export.h"

namespace zrt {

ViewHost::ViewHost(PlotView& view, QWidget* window)
    : m_view(view), m_window(window), m_dialogs(window) {}

ViewHost::~ViewHost() = default;

bool ViewHost::isPlaying() const {
    return m_view.isPlaying();
}

void ViewHost::showSettingsDialog(bool open) {
    m_view.setSettingsDialogOpen(open);
}

// The variables are read from the view's model at each call, so the dialog gets those of the plot
// as it stands now.
bool ViewHost::runGraphDialog(Graph& graph, int g) {
    return m_dialogs.editGraph(graph, g, plotVariables(m_view.model()));
}

bool ViewHost::runDrawingDialog(PlotModel& model) {
    return m_dialogs.editDrawing(model);
}

// Logical width times the screen's ratio, rounded to the nearest pixel: 801 at 1.25 gives 1001.25,
// so 1001.
int ViewHost::clientWidth() const {
    return qRound(m_view.width() * m_view.devicePixelRatioF());
}

int ViewHost::clientHeight() const {
    return qRound(m_view.height() * m_view.devicePixelRatioF());
}

// Qt stacks override cursors, so each call needs exactly one endWaitCursor() to bring the earlier
// cursor back.
void ViewHost::beginWaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void ViewHost::endWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

AviResult ViewHost::writeAviFile(const std::string& path, int width, int height, int frameCount,
                                 int framesPerSecond) {
    PlotDocument& document = m_view.document();
    WidgetFrameCanvas canvas(m_view, m_view.sceneRenderer(), WidgetFrameCanvas::Extent::ClientArea,
                             m_view.viewOptions());
    if (!m_compressionDialog) m_compressionDialog = new CompressionDialog(&m_view);
    AviRecorder writer(document, canvas, *m_compressionDialog, document.prompts());
    // Made at the first frame, so that it never stands in front of the compression dialog.
    std::unique_ptr<QProgressDialog> progress;
    // The handler holds progress by reference; both are locals of this call, so the dialog goes
    // away when the call returns, whatever the result.
    writer.setFrameWrittenHandler([&](int written, int total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(m_window);
            progress->setCancelButton(nullptr);
            progress->setWindowModality(Qt::ApplicationModal);
            // With auto close and auto reset on, Qt would hide and reset the dialog as soon as the
            // value reached total, while the writer may still be finishing the file.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->setMinimumDuration(0);
            progress->setRange(0, total);
            progress->show();
        }
        progress->setLabelText(PlotView::tr("frame %1 of %2").arg(written).arg(total));
        // For a modal progress dialog setValue() also processes events, which keeps the window
        // repainting during the recording; the application-wide modality keeps user input from the
        // other windows meanwhile.
        progress->setValue(written);
    });
    setEncoderLog(EncoderLog::Errors);
    return writer.writeAviFile(path, width, height, frameCount, framesPerSecond);
}

bool ViewHost::writePicture(const std::string& path) {
    return writeViewPicture(m_view, path);
}

void ViewHost::copyPicture() {
    PlotDocument& document = m_view.document();
    // The view's own paint, drawn off screen; its error text is left out of the copy.
    const OffscreenDrawing drawing = drawOffscreenPicture(
        m_view, m_view.sceneRenderer(), document.model(), document.compiled(),
        m_view.isSettingsDialogOpen() ? OffscreenPicture::CopyUnderDialog : OffscreenPicture::Copy,
        m_view.viewOptions());
    // Applied before the checks below, so the document receives the effects of the drawing even
    // when nothing is copied.
    document.applyWalkEffects(drawing.report.effects);
    const QImage& picture = drawing.picture;
    const QRect outer = m_view.frameGeometry();
    const qreal ratio = m_view.devicePixelRatioF();
    // The bitmap's size comes from the frame geometry less 5 logical pixels, scaled afterwards:
    // 805 at a ratio of 1.5 gives 1200. It need not match the picture's size, so a larger picture
    // is cropped at the right and bottom.
    const int width = qRound((outer.width() - 5) * ratio);
    const int height = qRound((outer.height() - 5) * ratio);
    // Returning here leaves the clipboard's earlier contents in place.
    if (picture.isNull() || width <= 0 || height <= 0) return;
    // Where the bitmap reaches past the picture it stays black, as a new screen bitmap is.
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    QImage pixels = picture;
    pixels.setDevicePixelRatio(1);  // laid pixel on pixel
    // The temporary painter ends with this statement, so the bitmap is no longer being painted on
    // when the clipboard takes it.
    QPainter(&bitmap).drawImage(0, 0, pixels);
    QGuiApplication::clipboard()->setImage(bitmap);
}

void ViewHost::describeWebPage(WebPageView& view) const {
    // The page's pixels are those a browser lays out, as the view's are before the screen's ratio.
    view.width = std::max(1, m_view.width());
    view.height = std::max(1, m_view.height());
    const ViewOptions& options = m_view.viewOptions();
    view.lighting = options.lighting;
    view.axes = options.axes;
    view.background[0] = options.background.red;
    view.background[1] = options.background.green;
    view.background[2] = options.background.blue;
    view.transparent = options.background.transparent;
    view.lightInk = !options.background.isLight();
}

bool ViewHost::chooseMeshOptions(MeshFormat format, MeshOptions& options) {
    if (!m_meshDialog) m_meshDialog = new MeshOptionsDialog(m_window);
    return m_meshDialog->choose(format, options);
}

void ViewHost::recordVideo() {
    if (!m_videoDialog) m_videoDialog = new VideoDialog(&m_view);
    runVideoRecording(m_view, *m_videoDialog);
}

}  // namespace zrt
