#pragma once
// The subcommands of zrt-cli. Each takes the arguments that follow its name and returns the
// process's exit status; main.cpp lists them in its command table.

#include <cstdio>

#include "expr/expr_diagnostic.h"

namespace zrt {

// Exit status of a command line that names no known command or lacks arguments.
constexpr int kUsageExit = 2;

// eval EXPR [U [V]]: prints the value of EXPR at u = U, v = V.
int evalCommand(int argc, char** argv);

// check FILE [--fit | --fit-equal]: prints the settings file as Save As would write what Open
// reads from FILE, with --fit or --fit-equal after its view box was fitted as the Set menu fits
// it, and names every counted expression that does not compile and where it fails; 1 when one
// does not or the box could not be fitted (the reason told, the box printed as read).
int checkCommand(int argc, char** argv);

// Prints text indented by two spaces, each control character as a space, and under it a caret
// at the fault's position followed by the position (counted from 1) and the reason:
// "  SIN(u)+*v\n        ^ at 7: operator without operands\n".
void printFault(std::FILE* out, const char* text, const ExprDiagnostic& where);

struct PlotModel;
// Prints "graph N PART: status S" on stderr for every text of graph g that a drawing pass
// counts and that does not compile, each followed by its fault (printFault); false when there
// was one.
bool checkGraph(PlotModel& model, int g);

// png FILE OUT.png [--size WxH] [--eye X,Y,Z] [--wire] [--threads N]: writes the picture that
// the window shows for FILE at that client size, the grids evaluated on N threads; 1 when it is
// the error picture (or memory ran short).
int pngCommand(int argc, char** argv);

// dxf FILE OUT.dxf [--threads N]: writes what the DXF command writes for FILE; 1 when graph 1
// does not compile or its mesh does not fit in memory.
int dxfCommand(int argc, char** argv);

// mesh FILE OUT.{stl,obj,ply} [--fit] [--threads N]: writes the mesh that Export Mesh writes for
// FILE in the format the extension names, with --fit in the view box's unit cube; 1 when graph 1
// does not compile or its mesh does not fit in memory.
int meshCommand(int argc, char** argv);

// avi FILE OUT.avi [--size WxH] [--codec NAME] [--frames N] [--fps R] [--threads T]: records
// the camera motion for FILE as the window's AVI output does; avi --help lists the encoders.
int aviCommand(int argc, char** argv);

// video FILE OUT.EXT [--size WxH] [--frames N] [--fps R] [--codec NAME] [--turn DEGREES]
// [--quality Q] [--threads T]: an orbit video in the container of OUT's extension.
int videoCommand(int argc, char** argv);

}  // namespace zrt
