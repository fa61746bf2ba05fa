/*
 * Runs the window's exports of the plot, each as one sequence: see whether exporting may start,
 * ask for a file, write it and answer whether the view needs drawing again. The exports that walk
 * the surfaces share one gate and hand the walk's effects back to the plot, while AVI output
 * leaves the drawing of its frames to the host. What they work on comes in through ExportContext.
 */
#include "document/export_commands.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

#include "io/dxf_writer.h"
#include "io/mesh_export.h"
#include "io/web_page.h"
#include "record/avi_recorder.h"

namespace zrt {

namespace {

// What DXF output, Export Mesh and the web page ask first: nothing is exported while the camera
// plays, nor before any dialog when graph 1's surface did not compile (which is told).
bool meshMayBeExported(const ExportContext& context) {
    // The test for playing comes first, so that a moving camera ends the command silently, without
    // the message about graph 1.
    return !context.host.isPlaying() &&
           graph1SurfaceCompilesOrTell(context.plot.compiled(), context.prompts);
}

}  // namespace

bool runDxfExport(const ExportContext& context) {
    if (!meshMayBeExported(context)) return false;
    PlotOwner& plot = context.plot;
    Prompts& prompts = context.prompts;
    std::string path;
    if (!prompts.chooseFile(saveFileRequest("*.DXF", "DXF-format file (*.DXF)| *.DXF ||"), path))
        return false;
    const DxfReport report =
        writeDxfFile(path, plot.model(), plot.compiled(), prompts, context.pool);
    // Applied whatever the result, as a walk whose file failed may still have lowered a division
    // count.
    plot.applyWalkEffects(report.effects);
    return report.result == DxfResult::Written;
}

bool runMeshExport(const ExportContext& context) {
    if (!meshMayBeExported(context)) return false;
    PlotOwner& plot = context.plot;
    Prompts& prompts = context.prompts;
    const std::span<const MeshFormatRow> formats = meshFormats();
    // A request may be kept past the dialog, so its texts last as long as the program.
    static const std::string initial = std::string("*.") + formats[0].extension;
    std::string path;
    int filter = 0;
    if (!prompts.chooseFileAndFilter(saveFileRequest(initial.c_str(), meshFileFilter().c_str()),
                                     path, filter))
        return false;
    // The filter is used as an index only when it lies inside the table. If there were 5 formats,
    // a filter of 7 or -1 would fall back to row 0.
    const bool listed = filter >= 0 && static_cast<std::size_t>(filter) < formats.size();
    // A known extension in the path decides first; the selected filter counts only when the name
    // settles nothing.
    const MeshFormat format = meshFormatOfPath(path).value_or(formats[listed ? filter : 0].format);
    MeshOptions options;
    options.pool = context.pool;
    DocumentHost& host = context.host;
    // Asked before the wait cursor appears, and a cancel leaves before anything is written.
    if (!host.chooseMeshOptions(format, options)) return false;
    host.beginWaitCursor();
    const MeshReport report =
        writeMeshFile(path, format, plot.model(), plot.compiled(), prompts, options);
    host.endWaitCursor();
    plot.applyWalkEffects(report.effects);
    return report.result == MeshResult::Written;
}

bool runWebPageExport(const ExportContext& context) {
    if (!meshMayBeExported(context)) return false;
    PlotOwner& plot = context.plot;
    Prompts& prompts = context.prompts;
    std::string path;
    if (!prompts.chooseFile(saveFileRequest("*.html", kWebPageFilter), path)) return false;
    DocumentHost& host = context.host;
    WebPageView view;
    view.width = host.clientWidth();
    view.height = host.clientHeight();
    // Comes after the client size is stored: a host with a window replaces that size with its own
    // pixels, and one without leaves it as the fallback.
    host.describeWebPage(view);
    // The title is the file's name without folder and extension: "plots/wave.html" gives "wave".
    view.title = std::filesystem::path(path).stem().string();
    MeshOptions options;
    options.pool = context.pool;
    host.beginWaitCursor();
    const MeshReport report =
        writeWebPageFile(path, plot.model(), plot.compiled(), prompts, view, options);
    host.endWaitCursor();
    plot.applyWalkEffects(report.effects);
    return report.result == MeshResult::Written;
}

bool runAviExport(const ExportContext& context) {
    if (context.host.isPlaying()) return false;
    Prompts& prompts = context.prompts;
    DocumentHost& host = context.host;
    std::string path;
    // A no or a cancelled dialog answers true as well, since the question has already covered the
    // view.
    if (!prompts.askYesNo(kAviQuestion) ||
        !prompts.chooseFile(saveFileRequest("*.AVI", "AVI-format file (*.AVI)| *.AVI ||"), path))
        return true;
    host.beginWaitCursor();
    // The extents are rounded down to multiples of 8: a client 645 wide gives 640, and one
    // narrower than 8 gives 0, for which the recording is not started and Stopped is the result.
    const int width = aviFrameExtent(host.clientWidth());
    const int height = aviFrameExtent(host.clientHeight());
    const AviResult result =
        width > 0 && height > 0
            ? host.writeAviFile(path, width, height, kAviFrameCount, kAviFramesPerSecond)
            : AviResult::Stopped;
    // Cancelled is the user's own choice and stays silent; other failures, a window too small
    // included, are told.
    if (result != AviResult::Written && result != AviResult::Cancelled)
        prompts.message(kAviFailedMessage);
    host.endWaitCursor();
    return true;
}

}  // namespace zrt
