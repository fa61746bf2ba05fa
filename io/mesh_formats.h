#pragma once
// The mesh formats in one table: the extension that names each, the text of its filter in
// Export Mesh's file dialog, in the order of those filters, and the writer of each. The mesh
// export, Export Mesh, zrt-cli's usage and messages (and through them its completion) read it.

#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zrt {

class MeshSink;
class ThreadPool;

enum class MeshFormat { Stl, Obj, Ply, Glb, ThreeMf };

// Where a writer keeps what waits for the end of its file: streams of its own, each empty and
// readable from its start, lasting as long as the writer.
class ScratchStreams {
  public:
    virtual ~ScratchStreams() = default;
    virtual std::iostream& another() = 0;
};

// What a writer is made with: the file, seekable, and how to write it.
struct MeshWriterSetup {
    std::ostream& file;
    ScratchStreams& scratch;
    bool asciiStl = false;            // STL as text
    bool textureCoordinates = false;  // OBJ and glTF
    ThreadPool* pool = nullptr;       // formats (and compresses) on it when there is one
};

struct MeshFormatRow {
    MeshFormat format;
    const char* extension;  // in lower case, without the dot: "stl"
    const char* filter;     // the file dialog's text of it: "STL file (*.stl)"
    // The writer of the format into setup's file.
    std::unique_ptr<MeshSink> (*writer)(const MeshWriterSetup& setup);
};

// Every format, in the order of Export Mesh's filters.
std::span<const MeshFormatRow> meshFormats();
// The row of format.
const MeshFormatRow& meshFormatRow(MeshFormat format);

// The format that the extension of path names (".stl", ".obj", ".ply", ".glb", ".3mf" in any
// case); none for any other name.
std::optional<MeshFormat> meshFormatOfPath(std::string_view path);

// Export Mesh's filters: each format's text and its extension in both cases, as Linux names
// are case-sensitive ("STL file (*.stl)| *.stl *.STL |...||"). Made once, it lasts as long as
// the program, as a file dialog's request may.
const std::string& meshFileFilter();

// The extensions, each after prefix, between separator and before the last after last:
// ("", "|", "|") gives "stl|obj|ply|glb|3mf", (".", ", ", " or ") ".stl, .obj, ... or .3mf".
std::string meshExtensions(const char* prefix, const char* separator, const char* last);

}  // namespace zrt
