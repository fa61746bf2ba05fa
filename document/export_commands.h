#pragma once
// The window's export commands, DXF output, Export Mesh and AVI output. They run on the
// document's plot and ask the window only for Export Mesh's choices and the recording, through
// the document's DocumentHost, so that they run and are tested without a window.

#include "document/document_host.h"
#include "plot/plot_owner.h"
#include "plot/prompts.h"
#include "plot/thread_pool.h"
#include "record/avi_recorder.h"

namespace zrt {

// What an export command works on: the document's plot, which takes back what writing it leaves
// to the model, and where it speaks, the window as the document sees it, and the pool the walks
// run on (nullptr for the calling thread alone).
struct ExportContext {
    PlotOwner& plot;
    Prompts& prompts;
    DocumentHost& host;
    ThreadPool* pool = nullptr;
};

// Each command answers whether the view is to be drawn again: after a file was written (the
// walk may have lowered a division count that ran out of memory, as the drawing pass does), and
// after AVI output's question, whether it recorded or not.

// File menu "DXF output..": asks for a file and writes the shown graphs' mesh into it. Does
// nothing while the camera plays; refuses before any dialog when graph 1 does not compile.
bool runDxfExport(const ExportContext& context);

// File menu "Export Mesh...": asks for a file, then for the mesh's choices (welding, thickness,
// size, text STL), and writes the shown graphs' mesh into it in the format its extension names,
// or else the format of the filter left selected (see meshFormats). Does nothing while the
// camera plays; refuses before any dialog when graph 1 does not compile.
bool runMeshExport(const ExportContext& context);

// File menu "Export Web Page...": asks for a file and writes the plot into it as one web page
// (see writeWebPage) that starts as the view shows it: its size, camera, lamp, axes and
// background.
// Does nothing while the camera plays; refuses before any dialog when graph 1 does not compile.
bool runWebPageExport(const ExportContext& context);

constexpr const char* kWebPageFilter = "Web page (*.html)| *.html *.htm ||";

// File menu "AVI output...": after a question and a file dialog, records 120 frames at 2 per
// second of the camera turning right, at the client size rounded down to multiples of 8. Does
// nothing while the camera plays; a cancelled compression choice ends it without a message.
bool runAviExport(const ExportContext& context);

constexpr const char* kAviQuestion =
    "ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。\n"
    "動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてください。\n"
    "また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので、最小限"
    "の\n"
    "大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。\n"
    "また、画面の色数を 16bits/pixel以上にしてください。";

}  // namespace zrt
