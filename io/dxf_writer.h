#pragma once
// The mesh of the shown graphs as a drawing-exchange (DXF) file of 3-D faces and polylines.
// The window's command and zrt-cli write through the same functions.

#include <ostream>
#include <string>

#include "plot/compiled_plot.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

enum class DxfResult { Written, ExpressionError, OutOfMemory, CannotWrite };

// Before DXF output and Export Mesh: whether graph 1's X, Y and Z texts compiled; false, after
// telling the user kExportExpressionErrorMessage, when one of them did not.
bool graph1SurfaceCompilesOrTell(const CompiledPlot& compiled, Prompts& prompts);

// What writing the mesh did and what it leaves to the model (see applyWalkEffects): each
// written graph keeps its division counts as whole numbers.
struct DxfReport {
    DxfResult result = DxfResult::Written;
    WalkEffects effects;
};

// Writes the whole file to out from the compiled plot: graph 1, whose surface must have compiled,
// then every other graph that is shown and whose surface compiled, in order, each on a layer of
// its own ("the3Dobj1", "the3Dobj2", ...), their grids evaluated on pool when there is one. Reads the model only; never ExpressionError.
DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                       ThreadPool* pool = nullptr);
// The same, telling through prompts why an implicit graph cannot be meshed (then OutOfMemory,
// nothing written).
DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                       Prompts& prompts, ThreadPool* pool = nullptr);

// Writes the whole file to out: graph 1, then the other shown graphs whose surfaces compiled.
// An expression error of graph 1 writes nothing and is told through prompts. CannotWrite means
// out failed; nothing is told. The model is only read: the caller applies the report's effects,
// which tell a lack of memory.
DxfReport writeDxf(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                   Prompts& prompts, ThreadPool* pool = nullptr);

// writeDxf into the file at path, which it replaces only once the whole file is written (see
// FileReplacement). Every failure but a lack of memory is told through prompts, and each leaves
// the file as it was.
DxfReport writeDxfFile(const std::string& path, const PlotModel& model,
                       const CompiledPlot& compiled, Prompts& prompts, ThreadPool* pool = nullptr);

constexpr const char* kExportExpressionErrorMessage = "式が誤っているので、出力できませんでした。";

}  // namespace zrt
