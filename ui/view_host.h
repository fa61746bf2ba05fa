#pragma once
// The window as its document sees it: the Set menu's dialogs, and the view's size and pictures
// for the exports.

#include "document/document_host.h"
#include "ui/settings_commands.h"

class QWidget;

namespace zrt {

class CompressionDialog;
class MeshOptionsDialog;
class PlotView;
class VideoDialog;

class ViewHost : public DocumentHost {
  public:
    // The dialogs are modal to window; view draws the pictures. Both must outlive the host.
    ViewHost(PlotView& view, QWidget* window);
    ~ViewHost() override;

    bool isPlaying() const override;
    void showSettingsDialog(bool open) override;
    bool runGraphDialog(Graph& graph, int g) override;
    bool runDrawingDialog(PlotModel& model) override;
    int clientWidth() const override;
    int clientHeight() const override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    AviResult writeAviFile(const std::string& path, int width, int height, int frameCount,
                           int framesPerSecond) override;
    bool chooseMeshOptions(MeshFormat format, MeshOptions& options) override;
    bool writePicture(const std::string& path) override;
    void describeWebPage(WebPageView& view) const override;
    void copyPicture() override;
    void recordVideo() override;

  private:
    PlotView& m_view;
    QWidget* m_window;
    SettingsDialogs m_dialogs;
    // Made at the first recording and kept, so that the next one starts from the last choice.
    CompressionDialog* m_compressionDialog = nullptr;
    // Made at the first video and kept, so that the next one starts from the last choices.
    VideoDialog* m_videoDialog = nullptr;
    // Likewise for Export Mesh's choices.
    MeshOptionsDialog* m_meshDialog = nullptr;
};

}  // namespace zrt
