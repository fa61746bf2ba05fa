#include "plot/plot_model.h"

#include <cstring>

namespace zrt {

PlotModel::PlotModel() {
    resetCamera();
}

void PlotModel::resetCamera() {
    zNear = 0.1;
    zFar = 100;
    fovY = 30;
    scale = 1.0;
    eye[0] = 2;
    eye[1] = -4;
    eye[2] = 4;
}

char* PlotModel::text(int g, int part) {
    switch (part) {
        case kPartX: return xExpr[g];
        case kPartY: return yExpr[g];
        case kPartZ: return zExpr[g];
        case kPartRed: return redExpr[g];
        case kPartGreen: return greenExpr[g];
        default: return blueExpr[g];
    }
}

const char* PlotModel::text(int g, int part) const {
    return const_cast<PlotModel*>(this)->text(g, part);
}

ExprProgram& PlotModel::program(int g, int part) {
    switch (part) {
        case kPartX: return xProgram[g];
        case kPartY: return yProgram[g];
        case kPartZ: return zProgram[g];
        case kPartRed: return redProgram[g];
        case kPartGreen: return greenProgram[g];
        default: return blueProgram[g];
    }
}

void PlotModel::loadCurrentGraph(int g) {
    for (int p = 0; p < kGraphParts; ++p) {
        currentGraph.text[p] = text(g, p);
        currentGraph.program[p] = &program(g, p);
    }
    currentGraph.uMin = uMin[g];
    currentGraph.uMax = uMax[g];
    currentGraph.uDivisions = uDivisions[g];
    currentGraph.vMin = vMin[g];
    currentGraph.vMax = vMax[g];
    currentGraph.vDivisions = vDivisions[g];
    currentGraph.autoColor = autoColor[g];
}

void PlotModel::storeCurrentGraph(int g) {
    uMin[g] = currentGraph.uMin;
    uMax[g] = currentGraph.uMax;
    uDivisions[g] = currentGraph.uDivisions;
    vMin[g] = currentGraph.vMin;
    vMax[g] = currentGraph.vMax;
    vDivisions[g] = currentGraph.vDivisions;
    autoColor[g] = currentGraph.autoColor;
}

void copyText(char* target, std::size_t capacity, const char* text) {
    if (capacity == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= capacity) n = capacity - 1;
    std::memcpy(target, text, n);
    target[n] = '\0';
}

}  // namespace zrt
