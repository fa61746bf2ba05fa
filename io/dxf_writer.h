#pragma once
// The mesh of the shown graphs as a drawing-exchange (DXF) file of 3-D faces and polylines.
// The window's command and zrt-cli write through the same functions.

#include <ostream>
#include <string>

#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

enum class DxfResult { Written, ExpressionError, OutOfMemory, CannotWrite };

// Before DXF output and Export Mesh: compiles graph 1's Y, Z and X texts; false, after telling
// the user kExportExpressionErrorMessage, when one of them does not compile.
bool graph1SurfaceCompilesOrTell(PlotModel& model, Prompts& prompts);

// What writing the mesh did and what it leaves to the model (see applyWalkEffects): each
// written graph keeps its division counts as whole numbers.
struct DxfReport {
    DxfResult result = DxfResult::Written;
    WalkEffects effects;
};

// Writes the whole file to out from compiled surfaces: graph 1, then graph 2 when graph2 says
// so, their grids evaluated on pool when there is one. Reads the model only; never
// ExpressionError.
DxfReport writeDxfMesh(std::ostream& out, const PlotModel& model, bool graph2,
                       ThreadPool* pool = nullptr);

// Compiles and writes the whole file to out: graph 1, then graph 2 when it is shown and
// compiles; then applies the report to the model. An expression error of graph 1 writes
// nothing; it and a lack of memory are told through prompts. CannotWrite means out failed;
// nothing is told.
DxfResult writeDxf(std::ostream& out, PlotModel& model, Prompts& prompts,
                   ThreadPool* pool = nullptr);

// writeDxf into the file at path, which it replaces only once the whole file is written (see
// FileReplacement). Every failure is told through prompts and leaves the file as it was.
DxfResult writeDxfFile(const std::string& path, PlotModel& model, Prompts& prompts,
                       ThreadPool* pool = nullptr);

constexpr const char* kExportExpressionErrorMessage = "式が誤っているので、出力できませんでした。";

}  // namespace zrt
