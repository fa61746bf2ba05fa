#pragma once
// The window's export commands, DXF output, Export Mesh and AVI output, on a small interface of the
// view that hosts them, so that they run and are tested without a window.

#include <string>

#include "plot/plot_owner.h"
#include "plot/prompts.h"
#include "plot/thread_pool.h"
#include "record/avi_recorder.h"

namespace zrt {

struct MeshOptions;
enum class MeshFormat;

// What the export commands need of the view.
class ExportHost {
  public:
    virtual ~ExportHost() = default;
    // The plot the commands export, which takes back what writing it leaves to the model, and
    // where they speak to the user.
    virtual PlotOwner& plot() = 0;
    virtual Prompts& prompts() = 0;
    // Whether the camera turns by itself; the commands do nothing meanwhile.
    virtual bool isPlaying() const = 0;
    // The view's client area in device pixels, which the frames of a recording have.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // Asks for a repaint of the whole client area without erasing it.
    virtual void invalidate() = 0;
    // The wait cursor, shown from begin to end.
    virtual void beginWaitCursor() {}
    virtual void endWaitCursor() {}
    // The pool the export's grids are evaluated on; nullptr walks on the calling thread alone.
    virtual ThreadPool* threadPool() { return nullptr; }
    // Export Mesh's choices for a file in format, after the file: sets options' weld,
    // thickness, size and text STL; false when cancelled. Without a dialog, options stay.
    virtual bool chooseMeshOptions(MeshFormat, MeshOptions&) { return true; }
    // Records the camera motion into path (AviRecorder::writeAviFile with the view's canvas and
    // compression dialog).
    virtual AviResult writeAviFile(const std::string& path, int width, int height, int frameCount,
                                   int framesPerSecond) = 0;
};

// File menu "DXF output..": asks for a file and writes the shown graphs' mesh into it. Does
// nothing while the camera plays; refuses before any dialog when graph 1 does not compile.
void runDxfExport(ExportHost& host);

// File menu "Export Mesh...": asks for a file, then for the mesh's choices (welding, thickness,
// size, text STL), and writes the shown graphs' mesh into it in the format its extension names,
// or else the format of the filter left selected (STL, OBJ, PLY, glTF, 3MF). Does nothing while
// the camera plays; refuses before any dialog when graph 1 does not compile.
void runMeshExport(ExportHost& host);

// File menu "AVI output...": after a question and a file dialog, records 120 frames at 2 per
// second of the camera turning right, at the client size rounded down to multiples of 8. Does
// nothing while the camera plays; a cancelled compression choice ends it without a message.
void runAviExport(ExportHost& host);

constexpr const char* kAviQuestion =
    "ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。\n"
    "動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてください。\n"
    "また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので、最小限"
    "の\n"
    "大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。\n"
    "また、画面の色数を 16bits/pixel以上にしてください。";

}  // namespace zrt
