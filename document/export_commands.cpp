#include "document/export_commands.h"

#include "io/dxf_writer.h"
#include "io/mesh_export.h"
#include "record/avi_recorder.h"

namespace zrt {

void runDxfExport(ExportHost& host) {
    PlotOwner& plot = host.plot();
    if (host.isPlaying()) return;
    Prompts& prompts = host.prompts();
    if (!dxfGraph1CompilesOrTell(plot.compiled(), prompts)) return;
    std::string path;
    if (!prompts.chooseFile(saveFileRequest("*.DXF", "DXF-format file (*.DXF)| *.DXF ||"), path)) return;
    const DxfReport report =
        writeDxfFile(path, plot.model(), plot.compiled(), prompts, host.threadPool());
    plot.applyWalkEffects(report.effects);
    if (report.result == DxfResult::Written) host.invalidate();
}

void runMeshExport(ExportHost& host) {
    PlotOwner& plot = host.plot();
    if (host.isPlaying()) return;
    Prompts& prompts = host.prompts();
    if (!dxfGraph1CompilesOrTell(plot.compiled(), prompts)) return;
    // In the order of the filters; Linux names are case-sensitive, so both cases are listed.
    constexpr MeshFormat kFilterFormats[] = {MeshFormat::Stl, MeshFormat::Obj, MeshFormat::Ply,
                                             MeshFormat::Glb, MeshFormat::ThreeMf};
    constexpr int kFilters = sizeof kFilterFormats / sizeof kFilterFormats[0];
    const FileDialogRequest request =
        saveFileRequest("*.stl",
                   "STL file (*.stl)| *.stl *.STL |OBJ file (*.obj)| *.obj *.OBJ |"
                   "PLY file (*.ply)| *.ply *.PLY |glTF binary file (*.glb)| *.glb *.GLB |"
                   "3MF file (*.3mf)| *.3mf *.3MF ||");
    std::string path;
    int filter = 0;
    if (!prompts.chooseFileAndFilter(request, path, filter)) return;
    const MeshFormat format = meshFormatOfPath(path).value_or(
        kFilterFormats[filter >= 0 && filter < kFilters ? filter : 0]);
    MeshOptions options;
    options.pool = host.threadPool();
    if (!host.chooseMeshOptions(format, options)) return;
    host.beginWaitCursor();
    const MeshReport report =
        writeMeshFile(path, format, plot.model(), plot.compiled(), prompts, options);
    host.endWaitCursor();
    plot.applyWalkEffects(report.effects);
    if (report.result == MeshResult::Written) host.invalidate();
}

void runAviExport(ExportHost& host) {
    if (host.isPlaying()) return;
    Prompts& prompts = host.prompts();
    std::string path;
    if (!prompts.askYesNo(kAviQuestion) ||
        !prompts.chooseFile(saveFileRequest("*.AVI", "AVI-format file (*.AVI)| *.AVI ||"), path)) {
        host.invalidate();
        return;
    }
    host.beginWaitCursor();
    const int width = aviFrameExtent(host.clientWidth());
    const int height = aviFrameExtent(host.clientHeight());
    const AviResult result =
        width > 0 && height > 0
            ? host.writeAviFile(path, width, height, kAviFrameCount, kAviFramesPerSecond)
            : AviResult::Stopped;
    if (result != AviResult::Written && result != AviResult::Cancelled)
        prompts.message(kAviFailedMessage);
    host.invalidate();
    host.endWaitCursor();
}

}  // namespace zrt
