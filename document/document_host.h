#pragma once
// What a plot document needs of the window it is shown in: the settings dialogs, the view's
// size and pictures, and the commands that draw with the view's GL context. The window answers
// with its widgets; tests answer without any.

#include <string>

#include "record/avi_recorder.h"

namespace zrt {

struct Graph;
struct MeshOptions;
struct WebPageView;
struct PlotModel;
enum class MeshFormat;

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // Whether the camera turns by itself (Play); the file and export commands refuse meanwhile.
    virtual bool isPlaying() const { return false; }
    // A settings dialog of the Set menu, or its question, is shown (true) or gone (false): the
    // picture is grey meanwhile.
    virtual void showSettingsDialog(bool) {}
    // The graph dialog for graph g (0 or 1) editing graph; true after OK, which stored the fields.
    virtual bool runGraphDialog(Graph& graph, int g) = 0;
    // The drawing dialog editing model's shared settings and camera; true after OK.
    virtual bool runDrawingDialog(PlotModel& model) = 0;
    // The view's client area in device pixels.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // The wait cursor, shown from begin to end.
    virtual void beginWaitCursor() {}
    virtual void endWaitCursor() {}
    // Export Mesh's choices for a file in format, after the file: sets options' weld, thickness,
    // size and text STL; false when cancelled. Without a dialog, options stay.
    virtual bool chooseMeshOptions(MeshFormat, MeshOptions&) { return true; }
    // How the view shows the plot, for Export Web Page: sets view's size (in the view's own
    // pixels), lamp, axes and background. Without a window, view stays.
    virtual void describeWebPage(WebPageView&) const {}
    // Records AVI output's frames of the view into path (AviRecorder::writeAviFile with the
    // view's canvas and compression dialog).
    virtual AviResult writeAviFile(const std::string& path, int width, int height, int frameCount,
                                   int framesPerSecond) = 0;
    // Writes the view's picture into path (PNG, or JPEG by the name); false when it could not.
    virtual bool writePicture(const std::string& path) = 0;
    // Copies the view's picture to the clipboard.
    virtual void copyPicture() = 0;
    // Record Video: its dialog, file and progress.
    virtual void recordVideo() = 0;
};

}  // namespace zrt
