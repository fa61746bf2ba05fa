#include "io/mesh_formats.h"

#include <cctype>

namespace zrt {

namespace {

constexpr MeshFormatRow kMeshFormats[] = {
    {MeshFormat::Stl, "stl", "STL file (*.stl)"},
    {MeshFormat::Obj, "obj", "OBJ file (*.obj)"},
    {MeshFormat::Ply, "ply", "PLY file (*.ply)"},
    {MeshFormat::Glb, "glb", "glTF binary file (*.glb)"},
    {MeshFormat::ThreeMf, "3mf", "3MF file (*.3mf)"},
};

// Whether a, in any case, is b, which is in lower case.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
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
        return text + "|";
    }();
    return filter;
}

std::string meshExtensions(const char* prefix, const char* separator, const char* last) {
    std::string text;
    const std::size_t count = std::size(kMeshFormats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += i + 1 == count ? last : separator;
        text += std::string(prefix) + kMeshFormats[i].extension;
    }
    return text;
}

}  // namespace zrt
