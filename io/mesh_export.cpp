#include "io/mesh_export.h"

#include <cctype>

#include "io/dxf_writer.h"
#include "io/obj_writer.h"
#include "io/ply_writer.h"
#include "io/replace_file.h"
#include "io/stl_writer.h"
#include "plot/mesh.h"

namespace zrt {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

// One graph's triangles; false, with effects told so, when its rows cannot be had.
bool triangulate(MeshSink& sink, const Graph& graph, const MeshGrid& grid, bool colours,
                 const MeshOptions& options, const MeshPlacement& placement, int64_t& vertices,
                 WalkEffects& effects) {
    // A grid without cells has no triangles; its walk is left out.
    if (!(grid.uDivisions >= 1 && grid.vDivisions >= 1)) return true;
    const CornerRows rows = rowBufferBytes(grid.vDivisions) != 0
                                ? allocateCornerRows(static_cast<int64_t>(grid.vDivisions) + 2)
                                : CornerRows{};
    if (!rows.corners) {
        effects.outOfMemory = true;
        return false;
    }
    MeshTriangulator triangulator(sink, placement, colours, rows, vertices);
    if (walkGraph(graph, grid, triangulator, colours ? MeshColours::Evaluated : MeshColours::Left,
                  options.pool) == WalkResult::OutOfMemory) {
        effects.outOfMemory = true;
        return false;
    }
    triangulator.finishGraph();
    vertices = triangulator.vertexCount();
    return true;
}

// The file after graph 1's surface has compiled.
MeshResult writeCompiled(MeshSink& sink, PlotModel& model, Prompts& prompts,
                         const MeshOptions& options) {
    const bool graph2 = model.showGraph2 && compileSurface(model.graphs[1], model.t.variables());
    // With the surface compiled, compileGraph tells whether the colours did.
    const bool colours[2] = {compileGraph(model.graphs[0], model.t.variables()),
                             graph2 && compileGraph(model.graphs[1], model.t.variables())};
    const MeshPlacement placement = options.fit ? viewBoxPlacement(model.box) : kSurfacePlacement;
    WalkEffects effects;
    MeshResult result = MeshResult::Written;
    int64_t vertices = 0;
    for (int g = 0; g < 2 && result == MeshResult::Written; ++g) {
        if (g == 1 && !graph2) break;
        const MeshGrid grid = wholeGrid(model.graphs[g], model.t.value);
        effects.walking(g, grid);
        sink.beginGraph(g);
        if (!triangulate(sink, model.graphs[g], grid, colours[g], options, placement, vertices,
                         effects)) {
            result = MeshResult::OutOfMemory;
        } else if (!sink.good()) {
            result = MeshResult::CannotWrite;
        }
    }
    if (result == MeshResult::Written) {
        sink.finish();
        if (!sink.good()) result = MeshResult::CannotWrite;
    }
    applyWalkEffects(model, effects, prompts);
    return result;
}

MeshResult writeFormat(std::ostream& file, const std::string& path, MeshFormat format,
                       PlotModel& model, Prompts& prompts, const MeshOptions& options) {
    switch (format) {
        case MeshFormat::Stl: {
            StlWriter writer(file);
            return writeCompiled(writer, model, prompts, options);
        }
        case MeshFormat::Obj: {
            ObjWriter writer(file);
            return writeCompiled(writer, model, prompts, options);
        }
        case MeshFormat::Ply: {
            ScratchFile faces(path);
            PlyWriter writer(file, faces.stream());
            return writeCompiled(writer, model, prompts, options);
        }
    }
    return MeshResult::CannotWrite;
}

}  // namespace

std::optional<MeshFormat> meshFormatOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    if (sameLetters(extension, "stl")) return MeshFormat::Stl;
    if (sameLetters(extension, "obj")) return MeshFormat::Obj;
    if (sameLetters(extension, "ply")) return MeshFormat::Ply;
    return std::nullopt;
}

MeshResult writeMesh(MeshSink& sink, PlotModel& model, Prompts& prompts,
                     const MeshOptions& options) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return MeshResult::ExpressionError;
    return writeCompiled(sink, model, prompts, options);
}

MeshResult writeMeshFile(const std::string& path, MeshFormat format, PlotModel& model,
                         Prompts& prompts, const MeshOptions& options) {
    if (!dxfGraph1CompilesOrTell(model, prompts)) return MeshResult::ExpressionError;
    FileReplacement file(path);
    if (!file.isOpen()) {
        prompts.message(kDxfCannotOpenMessage);
        return MeshResult::CannotWrite;
    }
    MeshResult result = writeFormat(file.stream(), path, format, model, prompts, options);
    if (result == MeshResult::Written && !file.commit()) result = MeshResult::CannotWrite;
    if (result == MeshResult::CannotWrite) prompts.message(kDxfCannotOpenMessage);
    return result;
}

}  // namespace zrt
