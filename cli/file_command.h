#pragma once
// The steps that the commands reading a settings file share, written once: the plot, FILE
// read (see readCommandSettings), --t applied, its texts compiled, the command's own checks, OUT
// made ready (see OutputOperand), the command's work, and what was written aside handed to
// standard output.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_prompts.h"
#include "cli/parameter_option.h"
#include "io/mesh_export.h"
#include "plot/plot_owner.h"
#include "plot/thread_pool.h"

namespace zrt {

class CommandLine;

// The switches of every command that draws FILE's plot: how many threads evaluate its grids, and
// the values of t and of its named parameters instead of the file's.
struct PlotOptions {
    int threads = machineThreadCount();
    std::optional<double> t;
    std::vector<NamedValue> set;
};

// Declares --threads N (T as valueName shows it), --t VALUE and --set NAME=VALUE on line, read
// into options.
void declarePlotOptions(CommandLine& line, PlotOptions& options, const char* valueName = "N");

struct FileCommand {
    const char* name;                 // as the messages name the command: "dxf"
    const std::string& settingsPath;  // FILE
    const std::string& outputPath;    // OUT; empty for a command that writes no file
    std::string asideExtension;       // ends the name of the file aside for OUT "-": ".dxf"
    // --t and --set, for a command that draws; its named parameters outside their ranges are
    // then warned of.
    const PlotOptions* plot = nullptr;
    // Whether a command without OUT writes standard output, which must then not be FILE.
    bool printsToStandardOutput = false;
    // Whether the command walks the grids, which are then held to the machine's memory.
    bool walks = true;
};

// What a command's work ended with: its exit status, and whether OUT holds what it wrote, which
// then goes on to standard output when OUT is "-" (a failure there makes the status 2, or
// kClosedOutputExit when the reader closed it).
struct FileCommandEnd {
    int status = 2;
    bool written = false;
};

// A command's checks of the plot read and compiled, before OUT is made ready, which may set up
// what is no text (the camera, the wire frame): nullopt when it goes on, else its exit status,
// told.
using FileCommandCheck = std::function<std::optional<int>(ModelOwner&, CliPrompts&)>;
// A command's work on the plot, writing the file at path (OUT or the file aside).
using FileCommandWork =
    std::function<FileCommandEnd(ModelOwner&, CliPrompts&, const std::string& path)>;

// Runs command's steps in order and gives its exit status: 2 when FILE cannot be read, --t or
// --set names no parameter of the plot or no file aside can be made, check's status when it gives
// one, else work's.
int runFileCommand(const FileCommand& command, const FileCommandCheck& check,
                   const FileCommandWork& work);

// How writing a DXF file, a mesh or a page of it (its writer's DxfResult or MeshResult) ends a
// command: 0 written; 1 when graph 1 does not compile or memory ran short; 2 when the file
// cannot be written.
template <typename WriterResult>
FileCommandEnd writerCommandEnd(WriterResult result) {
    switch (result) {
        case WriterResult::Written: return {0, true};
        case WriterResult::ExpressionError:
        case WriterResult::OutOfMemory: return {1, false};
        case WriterResult::CannotWrite: return {2, false};
    }
    return {2, false};
}

}  // namespace zrt
