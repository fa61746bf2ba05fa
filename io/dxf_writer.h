#pragma once
// The mesh of the shown graphs as a drawing-exchange (DXF) file of 3-D faces and polylines.
// The window's command and zrt-cli write through the same functions.

#include <ostream>
#include <string>

#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

enum class DxfResult { Written, ExpressionError, OutOfMemory, CannotWrite };

// Points the slot's X, Y, Z references at graph 1's and compiles its Y, Z and X texts; true when
// all three compiled.
bool dxfGraph1Compiles(PlotModel& model);
// The same, telling the user kDxfExpressionErrorMessage when graph 1 does not compile.
bool dxfGraph1CompilesOrTell(PlotModel& model, Prompts& prompts);

// Writes the whole file to out: graph 1, then graph 2 when it is shown and compiles. Truncates
// the divisions of each written graph in the model. An expression error of graph 1 writes nothing;
// it and a lack of memory are told through prompts. CannotWrite means out failed; nothing is told.
DxfResult writeDxf(std::ostream& out, PlotModel& model, Prompts& prompts);

// writeDxf into the file at path, created or emptied. Every failure is told through prompts, and
// a file that could not be finished is removed.
DxfResult writeDxfFile(const std::string& path, PlotModel& model, Prompts& prompts);

constexpr const char* kDxfExpressionErrorMessage = "式が誤っているので、出力できませんでした。";
constexpr const char* kDxfCannotOpenMessage = "File Cannot be opened!";

}  // namespace zrt
