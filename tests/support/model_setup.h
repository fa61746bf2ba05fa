#pragma once
// Filling a graph of a PlotModel for a test.

#include "plot/plot_model.h"

namespace zrt {

inline void setSurface(PlotModel& model, int g, const char* x, const char* y, const char* z) {
    copyText(model.xExpr[g], kSurfaceTextCapacity, x);
    copyText(model.yExpr[g], kSurfaceTextCapacity, y);
    copyText(model.zExpr[g], kSurfaceTextCapacity, z);
}

inline void setColours(PlotModel& model, int g, const char* red, const char* green,
                       const char* blue) {
    copyText(model.redExpr[g], kColourTextCapacity, red);
    copyText(model.greenExpr[g], kColourTextCapacity, green);
    copyText(model.blueExpr[g], kColourTextCapacity, blue);
}

// u from uMin to uMax in U divisions, v likewise.
inline void setGrid(PlotModel& model, int g, double uMin, double uMax, double U, double vMin,
                    double vMax, double V) {
    model.uMin[g] = uMin;
    model.uMax[g] = uMax;
    model.uDivisions[g] = U;
    model.vMin[g] = vMin;
    model.vMax[g] = vMax;
    model.vDivisions[g] = V;
}

}  // namespace zrt
