#pragma once
// Filling a graph of a PlotModel for a test.

#include "plot/plot_model.h"

namespace zrt {

inline void setSurface(PlotModel& model, int g, const char* x, const char* y, const char* z) {
    copyText(model.graphs[g].xText, kSurfaceTextCapacity, x);
    copyText(model.graphs[g].yText, kSurfaceTextCapacity, y);
    copyText(model.graphs[g].zText, kSurfaceTextCapacity, z);
}

inline void setColours(PlotModel& model, int g, const char* red, const char* green,
                       const char* blue) {
    copyText(model.graphs[g].redText, kColourTextCapacity, red);
    copyText(model.graphs[g].greenText, kColourTextCapacity, green);
    copyText(model.graphs[g].blueText, kColourTextCapacity, blue);
}

// u from uMin to uMax in U divisions, v likewise.
inline void setGrid(PlotModel& model, int g, double uMin, double uMax, double U, double vMin,
                    double vMax, double V) {
    model.graphs[g].uMin = uMin;
    model.graphs[g].uMax = uMax;
    model.graphs[g].uDivisions = U;
    model.graphs[g].vMin = vMin;
    model.graphs[g].vMax = vMax;
    model.graphs[g].vDivisions = V;
}

}  // namespace zrt
