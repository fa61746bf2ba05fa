#pragma once
// The mesh of the shown graphs as an STL, OBJ, PLY, glTF (.glb) or 3MF file. The graphs are those
// that the DXF export writes, over the same grid (the division counts truncated toward zero); the
// window's command and zrt-cli write through the same functions.

#include <string>

#include "io/mesh_formats.h"
#include "io/mesh_triangles.h"
#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

class ThreadPool;

enum class MeshResult { Written, ExpressionError, OutOfMemory, CannotWrite };

struct MeshOptions {
    // Into the view box's unit cube as the picture draws it, rather than the surfaces' own
    // coordinates.
    bool fit = false;
    ThreadPool* pool = nullptr;  // evaluates the grids when there is one
    // Seams and poles as one point each, with the normals of both sides (see
    // io/welded_triangulator.h); false writes the grid as it is, each grid point on its own.
    bool weld = true;
    // Above 0, an open surface becomes a solid this thick, in the units written.
    double thickness = 0;
    // Above 0, the positions are scaled about the origin so that the surfaces' longest side is
    // this long (the units of 3MF are millimetres; the other formats carry the numbers).
    double sizeMm = 0;
    // STL as text rather than binary.
    bool asciiStl = false;
    // OBJ and glTF with each grid point's u and v over their ranges (from 0 to 1) as texture
    // coordinates; where a seam welds, its two sides then differ in them.
    bool textureCoordinates = false;
};

// What writing a mesh did and what it leaves to the model (see applyWalkEffects).
struct MeshReport {
    MeshResult result = MeshResult::Written;
    WalkEffects effects;
};

// Hands the triangles of the compiled graphs to sink: graph 1, then each other graph in order that
// is shown and whose surface compiled. A graph is coloured as drawn when its colour texts
// compiled (or it is coloured automatically or by a map), and white otherwise. An expression error of graph 1 hands
// out nothing and is told (kExportExpressionErrorMessage); CannotWrite means the sink failed, and
// nothing is told. The model is only read: the caller applies the report's effects, which tell
// a lack of memory.
MeshReport writeMesh(MeshSink& sink, const PlotModel& model, const CompiledPlot& compiled,
                     Prompts& prompts, const MeshOptions& options = {});

// writeMesh in format into the file at path, which it replaces only once the whole file is
// written (see FileReplacement). Every failure but a lack of memory is told through prompts (a
// write error as kFileCannotBeOpenedMessage), and each leaves the file as it was.
MeshReport writeMeshFile(const std::string& path, MeshFormat format, const PlotModel& model,
                         const CompiledPlot& compiled, Prompts& prompts,
                         const MeshOptions& options = {});

}  // namespace zrt
