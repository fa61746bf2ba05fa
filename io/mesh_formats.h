#pragma once
// The mesh formats in one table: the extension that names each, the text of its filter in
// Export Mesh's file dialog, in the order of those filters. The writer, Export Mesh, zrt-cli's
// usage and messages (and through them its completion) read it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zrt {

enum class MeshFormat { Stl, Obj, Ply, Glb, ThreeMf };

struct MeshFormatRow {
    MeshFormat format;
    const char* extension;  // in lower case, without the dot: "stl"
    const char* filter;     // the file dialog's text of it: "STL file (*.stl)"
};

// Every format, in the order of Export Mesh's filters.
std::span<const MeshFormatRow> meshFormats();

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
