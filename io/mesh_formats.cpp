/*
 * Ties each mesh format to its extension, its dialog text and the function that makes its writer,
 * in one constant table that every lookup here walks. A path or a format leads to a row, and the
 * row's function turns a setup into the sink for that format. The dialog filter and the list of
 * extensions are built from the same rows, so the order of the table is the order in both.
 */
#include "io/mesh_formats.h"

#include <cctype>

#include "io/glb_writer.h"
#include "io/obj_writer.h"
#include "io/ply_writer.h"
#include "io/stl_writer.h"
#include "io/three_mf_writer.h"

namespace zrt {

namespace {

// STL has two writers but one row in the table, so the choice between text and binary is made
// here.
std::unique_ptr<MeshSink> stlWriter(const MeshWriterSetup& setup) {
    if (setup.asciiStl) return std::make_unique<StlTextWriter>(setup.file);
    return std::make_unique<StlWriter>(setup.file);
}

std::unique_ptr<MeshSink> objWriter(const MeshWriterSetup& setup) {
    return std::make_unique<ObjWriter>(setup.file, setup.textureCoordinates, setup.pool);
}

std::unique_ptr<MeshSink> plyWriter(const MeshWriterSetup& setup) {
    return std::make_unique<PlyWriter>(setup.file, setup.scratch.another(), setup.pool);
}

std::unique_ptr<MeshSink> glbWriter(const MeshWriterSetup& setup) {
    // Each stream is taken in a statement of its own, which fixes the order of the calls to
    // another(); as arguments of one call their order would be unspecified.
    std::iostream& vertices = setup.scratch.another();
    std::iostream& indices = setup.scratch.another();
    return std::make_unique<GlbWriter>(setup.file, vertices, indices, setup.textureCoordinates,
                                       setup.pool);
}

std::unique_ptr<MeshSink> threeMfWriter(const MeshWriterSetup& setup) {
    std::iostream& vertices = setup.scratch.another();
    std::iostream& colours = setup.scratch.another();
    std::iostream& triangles = setup.scratch.another();
    std::iostream& deflated = setup.scratch.another();
    return std::make_unique<ThreeMfWriter>(
        setup.file, ThreeMfScratch{vertices, colours, triangles, deflated}, setup.pool);
}

// Extensions must be in lower case, as sameLetters lowers only the path's side. The first row is
// also what meshFormatRow falls back on.
constexpr MeshFormatRow kMeshFormats[] = {
    {MeshFormat::Stl, "stl", "STL file (*.stl)", stlWriter},
    {MeshFormat::Obj, "obj", "OBJ file (*.obj)", objWriter},
    {MeshFormat::Ply, "ply", "PLY file (*.ply)", plyWriter},
    {MeshFormat::Glb, "glb", "glTF binary file (*.glb)", glbWriter},
    {MeshFormat::ThreeMf, "3mf", "3MF file (*.3mf)", threeMfWriter},
};

// Whether a, in any case, is b, which is in lower case.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
        // behaviour is undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::span<const MeshFormatRow> meshFormats() {
    return kMeshFormats;
}

const MeshFormatRow& meshFormatRow(MeshFormat format) {
    for (const MeshFormatRow& row : kMeshFormats)
        if (row.format == format) return row;
    // A value that has no row gets the first one, STL, so the reference is always valid.
    return kMeshFormats[0];
}

// Only the name after the last slash is searched, so a dot in a directory does not count:
// "out.d/mesh" has no format, while "a.b.stl" is STL. A name ending in a dot has an empty
// extension, which matches no row.
std::optional<MeshFormat> meshFormatOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    for (const MeshFormatRow& row : kMeshFormats)
        if (sameLetters(extension, row.extension)) return row.format;
    return std::nullopt;
}

const std::string& meshFileFilter() {
    static const std::string filter = [] {
        std::string text;
        for (const MeshFormatRow& row : kMeshFormats) {
            const std::string extension = row.extension;
            text +=
                std::string(row.filter) + "| *." + extension + " *." + upperCase(extension) + " |";
        }
        // Each row has closed its own entry with a bar, so this one more makes the double bar that
        // ends the list.
        return text + "|";
    }();
    return filter;
}

std::string meshExtensions(const char* prefix, const char* separator, const char* last) {
    std::string text;
    const std::size_t count = std::size(kMeshFormats);
    for (std::size_t i = 0; i < count; ++i) {
        // With five rows, i = 1 to 3 put separator before their extension and i = 4 puts last; the
        // first has neither.
        if (i > 0) text += i + 1 == count ? last : separator;
        text += std::string(prefix) + kMeshFormats[i].extension;
    }
    return text;
}

}  // namespace zrt
