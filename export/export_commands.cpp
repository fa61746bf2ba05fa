/*
 * Runs the two export commands, each of which does nothing while the model is playing. Both settle
 * their questions and the file dialog through the host's prompts before they write, and they ask
 * the host to repaint afterwards.
 */
#include "export/export_commands.h"

#include <filesystem>
#include <system_error>

#include "export/dxf_writer.h"

namespace {

FileDialogRequest saveDialog(const char* defaultExtension, const char* filter) {
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = defaultExtension;
    request.initialName = "*.*";
    request.filter = filter;
    request.overwritePrompt = true;
    return request;
}

}  // namespace

// The compile check comes before the dialog, so nobody picks a file for a graph that cannot be
// written. Only a written file leads to a repaint.
void OnDxfOutput(ExportHost& host) {
    PlotModel& model = host.model();
    if (model.playing) return;
    Prompts& prompts = host.prompts();
    if (!dxfGraph1CompilesOrTell(model, prompts)) return;
    std::string path;
    if (!prompts.chooseFile(saveDialog("*.DXF", "DXF-format file (*.DXF)| *.DXF ||"), path)) return;
    if (writeDxfFile(path, model, prompts) == DxfResult::Written) host.invalidate();
}

// Rounds down to a multiple of 8: 645 gives 640, while 7 and anything negative give 0.
int aviFrameExtent(int clientExtent) {
    return clientExtent > 0 ? clientExtent / 8 * 8 : 0;
}

// Directories are left alone, and the error_code overloads keep a failed check or removal from
// throwing.
void deleteReplacedFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

void OnAviOutput(ExportHost& host) {
    if (host.model().playing) return;
    Prompts& prompts = host.prompts();
    std::string path;
    if (!prompts.askYesNo(kAviQuestion) ||
        !prompts.chooseFile(saveDialog("*.AVI", "AVI-format file (*.AVI)| *.AVI ||"), path)) {
        host.invalidate();
        return;
    }
    // The file dialog asked before overwriting, so the old file goes even if the recording fails.
    deleteReplacedFile(path);
    host.beginWaitCursor();
    const int width = aviFrameExtent(host.clientWidth());
    const int height = aviFrameExtent(host.clientHeight());
    // A window under 8 pixels either way gives a zero extent, which skips the writer and ends in
    // the failure message.
    const bool written =
        width > 0 && height > 0 &&
        host.writeAviFile(path, width, height, kAviFrameCount, kAviFramesPerSecond) == 0;
    if (!written) prompts.message(kAviFailedMessage);
    host.invalidate();
    host.endWaitCursor();
}
