#pragma once
// The subcommands of zrt-cli. Each declares its operands and switches on line, returns what
// line.parse() returns when that is set, and otherwise runs and returns the process's exit
// status; main.cpp lists them in its command table and also runs each on a line that only
// collects the declarations, for the usage lines of "zrt-cli --help".

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "expr/expr_diagnostic.h"

namespace zrt {

// eval EXPR [U [V]] [--t VALUE]: prints the value of EXPR at u = U, v = V, with --t at t = VALUE.
int evalCommand(CommandLine& line);

// check FILE [--fit | --fit-equal]: prints the settings file as Save As would write what Open
// reads from FILE, with --fit or --fit-equal after its view box was fitted as the Set menu fits
// it, and names every counted expression that does not compile and where it fails; 1 when one
// does not or the box could not be fitted (the reason told, the box printed as read).
int checkCommand(CommandLine& line);

// Prints text indented by two spaces, each control character as a space, and under it a caret
// at the fault's position followed by the position (counted from 1) and the reason:
// "  SIN(u)+*v\n        ^ at 7: operator without operands\n"; then the hint on a line of its
// own, when there is one: "  functions are upper case: SIN\n".
void printFault(std::FILE* out, const char* text, const ExprDiagnostic& where,
                const std::string& hint);

struct PlotModel;
struct CompiledPlot;
// Prints "graph N PART: status S" on stderr for every text of graph g of model that a drawing
// pass counts and that did not compile, each followed by its fault (printFault); false when
// there was one.
bool checkGraph(const PlotModel& model, const CompiledPlot& compiled, int g);
// checkGraph for graph 1 and every other graph that is shown; false when one named a fault.
bool checkShownGraphs(const PlotModel& model, const CompiledPlot& compiled);

// png FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire] [--threads N] [--t VALUE] ...: writes
// the picture that the window shows for FILE at that client size, the grids evaluated on N
// threads; 1 when it is the error picture (or memory ran short).
int pngCommand(CommandLine& line);

// dxf FILE OUT.dxf [--threads N] [--t VALUE]: writes what the DXF command writes for FILE; 1
// when graph 1 does not compile or its mesh does not fit in memory.
int dxfCommand(CommandLine& line);

// mesh FILE OUT.{stl,obj,ply} [--fit] [--threads N] [--t VALUE]: writes the mesh that Export
// Mesh writes for FILE in the format the extension names, with --fit in the view box's unit cube; 1
// when graph 1 does not compile or its mesh does not fit in memory.
int meshCommand(CommandLine& line);

// html FILE OUT.html [--size WxH] [--eye X,Y,Z] [--wire] [--light] [--axes] ...: writes
// the plot as one web page that draws it as png draws it and turns it in a browser; 1 when graph
// 1 does not compile or its mesh does not fit in memory.
int htmlCommand(CommandLine& line);

// avi FILE OUT.avi [--size WxH] [--codec NAME] [--frames N] [--fps R] [--threads T] ...:
// records the camera motion for FILE as the window's AVI output does; avi --help lists the
// encoders.
int aviCommand(CommandLine& line);

// video FILE OUT.EXT [--size WxH] [--frames N] [--fps R] [--codec NAME] [--turn DEGREES]
// [--quality Q] [--threads T] [--sweep] [--orbit]: an orbit video in the container of OUT's
// extension, or a sweep of t over its range.
int videoCommand(CommandLine& line);

}  // namespace zrt
