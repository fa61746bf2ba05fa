#pragma once
// The whole plot state of the program: settings, camera, both graphs and their compiled programs.
// The view owns one by value; nothing here knows of a window.

#include <cstddef>
#include <cstdint>

#include "expr/expr_program.h"

namespace zrt {

constexpr std::size_t kSurfaceTextCapacity = 1000;  // X, Y, Z texts, NUL included
constexpr std::size_t kColourTextCapacity = 200;    // red, green, blue texts, NUL included

// The six texts and programs of a graph, in this order everywhere.
enum GraphPart { kPartX = 0, kPartY, kPartZ, kPartRed, kPartGreen, kPartBlue, kGraphParts };

// Working slot through which one graph at a time is edited, drawn or exported.
struct CurrentGraph {
    double uMin = 0, uMax = 0, uDivisions = 0, vMin = 0, vMax = 0, vDivisions = 0;
    char* text[kGraphParts] = {};
    ExprProgram* program[kGraphParts] = {};
    int32_t autoColor = 0;
};

struct PlotModel {
    // Every value at its start-up default.
    PlotModel();

    // Camera values back to their start-up defaults; nothing else changes.
    void resetCamera();
    // Points the slot at graph g's texts and programs and copies its numbers and flag.
    void loadCurrentGraph(int g);
    // Copies the slot's numbers and flag back into graph g.
    void storeCurrentGraph(int g);

    // Capacity of text part p, NUL included.
    static constexpr std::size_t textCapacity(int part) {
        return part <= kPartZ ? kSurfaceTextCapacity : kColourTextCapacity;
    }
    // Graph g's text of part p, and its program.
    char* text(int g, int part);
    const char* text(int g, int part) const;
    ExprProgram& program(int g, int part);

    int32_t playing = 0;

    // Camera
    double aspect = 1.0;
    double zNear = 0, zFar = 0, fovY = 0, scale = 0;
    double eye[3] = {};

    CurrentGraph currentGraph;

    // Graphs, element 0 for graph 1
    double uMin[2] = {0, 0}, uMax[2] = {1, 1}, uDivisions[2] = {10, 10};
    double vMin[2] = {0, 0}, vMax[2] = {1, 1}, vDivisions[2] = {10, 10};

    // View box
    double xMin = -1, xMax = 1, yMin = -1, yMax = 1, zMin = -1, zMax = 1;

    char xExpr[2][kSurfaceTextCapacity] = {};
    char yExpr[2][kSurfaceTextCapacity] = {};
    char zExpr[2][kSurfaceTextCapacity] = {};
    char redExpr[2][kColourTextCapacity] = {"1", "1"};
    char greenExpr[2][kColourTextCapacity] = {"0", "0"};
    char blueExpr[2][kColourTextCapacity] = {"0", "0"};

    ExprProgram xProgram[2], yProgram[2], zProgram[2];
    ExprProgram redProgram[2], greenProgram[2], blueProgram[2];

    int32_t settingsDialogOpen = 0;
    int32_t showGraph2 = 0;
    int32_t wireframe = 0;
    int32_t autoColor[2] = {0, 0};
};

// Copies text into a buffer of capacity bytes, cutting it so that the NUL fits.
void copyText(char* target, std::size_t capacity, const char* text);

}  // namespace zrt
