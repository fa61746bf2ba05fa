/*
 * Saves what a PlotView shows, as a single picture or as a recorded video. writeViewPicture()
 * picks vector or raster output by the file name's suffix, and both ways hand the effects reported
 * by the drawing back to the document. runVideoRecording() goes through the video dialog, the file
 * dialog and VideoRecorder in that order, with a progress dialog that can cancel the run.
 * videoOutcomeText() turns the recorder's result into the message shown at the end, an empty text
 * meaning that there is nothing to report.
 */
#include "ui/video_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QStringList>
#include <string>

#include "document/plot_document.h"
#include "io/frame_encoder.h"
#include "io/picture_file.h"
#include "io/replace_file.h"
#include "io/video_file_writer.h"
#include "io/video_format.h"
#include "plot/thread_pool.h"
#include "render/offscreen_picture.h"
#include "render/vector_picture.h"
#include "ui/plot_view.h"
#include "ui/video_dialog.h"

namespace zrt {

namespace {

// What the save dialog needs for one container: the default extension as a "*.mp4" pattern, which
// is also the key fileDialogFor() searches by, and the filter as a "text|pattern|" pair closed by
// "|".
struct VideoFileDialog {
    const char* defaultExtension;
    const char* filter;
};

// One for each container of videoContainers().
constexpr VideoFileDialog kVideoFileDialogs[] = {
    {"*.mp4", "MP4 動画| *.mp4 ||"},
    {"*.mkv", "Matroska 動画| *.mkv ||"},
    {"*.webm", "WebM 動画| *.webm ||"},
    {"*.gif", "GIF アニメーション| *.gif ||"},
    {"*.apng", "APNG アニメーション| *.apng ||"},
    {"*.avi", "AVI 動画| *.avi ||"},
};

// The container's extension has no dot or star, so "webm" is looked up as "*.webm". A container
// without a row gets the first one. The reference is to the static table and stays valid.
const VideoFileDialog& fileDialogFor(const VideoContainer& container) {
    const std::string extension = std::string("*.") + container.extension;
    for (const VideoFileDialog& dialog : kVideoFileDialogs)
        if (extension == dialog.defaultExtension) return dialog;
    return kVideoFileDialogs[0];
}

// The suffix is what follows the last dot, compared in lower case: "view.JPG" gives "JPEG". A name
// with any other suffix, or with none, gives "PNG".
const char* pictureFormatOf(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPEG" : "PNG";
}

}  // namespace

namespace {

// A vector picture of the view at its size in pixels.
bool writeViewVectorPicture(PlotView& view, const std::string& path, VectorFormat format) {
    PlotDocument& document = view.document();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is built in memory, so the file at path is not touched unless the drawing
    // succeeded. The size is in Qt's device-independent pixels, without the factor that
    // runVideoRecording() applies.
    const VectorReport report =
        writeVectorPicture(buffer, format, view.width(), view.height(), document.model(),
                           document.compiled(), view.viewOptions(), &view.sceneRenderer().pool());
    // The effects go to the document before the result is looked at, so they are applied after a
    // failed drawing too.
    document.applyWalkEffects(report.scene.effects);
    // replaceFileWith() runs only after Written, and its result tests true on an error, hence the
    // negation. Passing the size along keeps zero bytes inside a PDF from ending the data early.
    return report.result == VectorResult::Written &&
           !replaceFileWith(
               path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

bool writeViewPicture(PlotView& view, const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return writeViewVectorPicture(view, path, VectorFormat::Svg);
    if (suffix == QLatin1String("pdf"))
        return writeViewVectorPicture(view, path, VectorFormat::Pdf);
    PlotDocument& document = view.document();
    const OffscreenDrawing drawing =
        drawOffscreenPicture(view, view.sceneRenderer(), document.model(), document.compiled(),
                             OffscreenPicture::Picture, view.viewOptions());
    document.applyWalkEffects(drawing.report.effects);
    // A null picture means the drawing failed, and nothing is written then. Like
    // replaceFileWith(), writePictureFile() gives a result that tests true on an error.
    return !drawing.picture.isNull() &&
           !writePictureFile(path, drawing.picture, pictureFormatOf(path));
}

void runVideoRecording(PlotView& view, VideoDialog& dialog) {
    if (view.isPlaying()) return;
    const qreal ratio = view.devicePixelRatioF();
    const VideoContainer* container = nullptr;
    VideoRequest request;
    // The dialog starts from the view's size in device pixels: 800 by 600 at a ratio of 1.5 is
    // offered as 1200 by 900. container is set only when choose() returns true, so it must not be
    // read before this check.
    if (!dialog.choose(qRound(view.width() * ratio), qRound(view.height() * ratio),
                       view.model().t.defined, container, request))
        return;
    const VideoFileDialog& fileDialog = fileDialogFor(*container);
    Prompts& prompts = view.prompts();
    std::string path;
    if (!prompts.chooseFile(saveFileRequest(fileDialog.defaultExtension, fileDialog.filter),
                            path)) {
        view.redraw();
        return;
    }
    // record() gets the path but not the container, so the name has to carry the format. With
    // Matroska chosen, "clip" becomes "clip.mkv", while "clip.avi" already names a container and
    // stays as it is.
    if (!videoContainerForPath(path)) path += std::string(".") + container->extension;

    WidgetFrameCanvas canvas(view, view.sceneRenderer(), WidgetFrameCanvas::Extent::FrameSize,
                             view.viewOptions());
    VideoRecorder recorder(view.document(), canvas);
    QProgressDialog progress(view.window());
    progress.setWindowTitle(QCoreApplication::translate("zrt::VideoExport", "動画の記録"));
    progress.setCancelButtonText(QCoreApplication::translate("zrt::VideoExport", "キャンセル"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Shows the dialog at once instead of after Qt's default delay of four seconds.
    progress.setMinimumDuration(0);
    // With Qt's defaults the last setValue, at frameCount, would reset and hide the dialog while
    // record() is still running; it is closed by hand afterwards instead.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, request.frameCount);
    progress.show();
    recorder.setProgressHandler([&](int written, int total) {
        // arg() fills the lowest number first, so %1 is the frame written and %2 the total,
        // although %2 stands first in the text.
        progress.setLabelText(QCoreApplication::translate("zrt::VideoExport", "%2 コマ中 %1 コマ目")
                                  .arg(written)
                                  .arg(total));
        // For a modal progress dialog setValue also processes pending events. That lets a click on
        // Cancel through during record(), so wasCanceled() has to be asked after it.
        progress.setValue(written);
        return !progress.wasCanceled();
    });
    // The window has no terminal to speak to; zrt-cli says more with --verbose.
    setEncoderLog(EncoderLog::Errors);
    const VideoOutcome outcome = recorder.record(path, request);
    progress.close();
    const QString text = videoOutcomeText(outcome);
    // A finished or cancelled recording has an empty text and shows no box. The temporary UTF-8
    // array lives until message() returns.
    if (!text.isEmpty()) prompts.message(text.toUtf8().constData());
    view.redraw();
}

QString videoOutcomeText(const VideoOutcome& outcome) {
    // container can be null in an outcome; its name is then empty.
    const QString container =
        outcome.container ? QString::fromUtf8(outcome.container->displayName) : QString();
    const QString encoder = QString::fromStdString(outcome.encoder);
    switch (outcome.result) {
        case VideoResult::Written:
        case VideoResult::Cancelled: return QString();
        case VideoResult::BadRequest:
            return QCoreApplication::translate("zrt::VideoExport",
                                               "ファイル名の拡張子が %1 のどれでもありません。")
                .arg(QString::fromStdString(videoExtensionList()));
        case VideoResult::EncoderMissing: {
            QStringList present;
            // Without a container the list stays empty, which leads to the text that names no
            // alternatives.
            if (outcome.container)
                for (const std::string& name : encodersForContainer(*outcome.container))
                    present << QString::fromStdString(name);
            if (present.isEmpty())
                return QCoreApplication::translate(
                           "zrt::VideoExport",
                           "この FFmpeg には %2 "
                           "用のエンコーダ「%1」も、ほかのエンコーダもありません。")
                    .arg(encoder, container);
            // In these messages %1 is the encoder and %2 the container, whatever their order in
            // the sentence, so a translation can move them freely. The arg() with several
            // arguments replaces them in one pass, so a percent sign inside a name is not taken
            // for a placeholder.
            return QCoreApplication::translate(
                       "zrt::VideoExport",
                       "この FFmpeg には %2 用のエンコーダ「%1」がありません。あるもの: %3")
                .arg(encoder, container, present.join(QStringLiteral(", ")));
        }
        case VideoResult::OddSize:
            return QCoreApplication::translate("zrt::VideoExport",
                                               "%2 の %1 には偶数の幅と高さが必要です。")
                .arg(encoder, container);
        case VideoResult::DrawingFailed:
            return QCoreApplication::translate("zrt::VideoExport",
                                               "動画のコマを描けませんでした。");
        case VideoResult::WritingFailed:
            return QCoreApplication::translate("zrt::VideoExport", "動画を書き込めませんでした: %1")
                .arg(QString::fromStdString(ffmpegErrorText(outcome.ffmpegStatus)));
    }
    // Reached only by a result without a case above, which then shows no message.
    return QString();
}

}  // namespace zrt
