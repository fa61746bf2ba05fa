/*
 * Picks a graph's texts by number, compares graphs and finds named parameters in a plot's plain
 * values. Each const and non-const pair of lookups shares one body, and graph comparison walks the
 * texts through that lookup. Copied text is cut to fit its buffer.
 */
#include "plot/plot_model.h"

#include <cstring>
#include <tuple>
#include <utility>

#include "plot/utf8.h"

namespace zrt {

char* Graph::text(int part) {
    switch (part) {
        case kPartX: return xText;
        case kPartY: return yText;
        case kPartZ: return zText;
        case kPartRed: return redText;
        case kPartGreen: return greenText;
        case kPartImplicit: return implicitText;
        // kPartBlue lands here, and so does any number outside the parts.
        default: return blueText;
    }
}

const char* Graph::text(int part) const {
    return const_cast<Graph*>(this)->text(part);
}

std::vector<Graph> freshGraphs() {
    std::vector<Graph> graphs(2);
    graphs[1].show = 0;
    return graphs;
}

bool graphShown(const PlotModel& model, std::size_t g) {
    return g == 0 || model.graphs[g].show != 0;
}

ExprVariables plotVariables(const PlotModel& model) {
    ExprVariables variables = model.t.variables();
    for (const NamedParameter& p : model.named) variables = variables.with(p.name);
    return variables;
}

const NamedParameter* findNamed(const PlotModel& model, char name) {
    for (const NamedParameter& p : model.named)
        if (p.name == name) return &p;
    return nullptr;
}

NamedParameter* findNamed(PlotModel& model, char name) {
    // std::as_const selects the const overload; without it this function would call itself without
    // end.
    return const_cast<NamedParameter*>(findNamed(std::as_const(model), name));
}

bool Graph::operator==(const Graph& other) const {
    for (int part = 0; part < kGraphTexts; ++part) {
        if (std::strcmp(text(part), other.text(part)) != 0) return false;
    }
    // A non-text field added to Graph must join both ties, or graphs differing only in it compare
    // equal.
    return std::tie(uMin, uMax, uDivisions, vMin, vMax, vDivisions, autoColor, colourMap, show,
                    opacity, implicit, implicitBox, implicitCells) ==
           std::tie(other.uMin, other.uMax, other.uDivisions, other.vMin, other.vMax,
                    other.vDivisions, other.autoColor, other.colourMap, other.show, other.opacity,
                    other.implicit, other.implicitBox, other.implicitCells);
}

void Camera::reset() {
    const double kept = aspect;
    *this = Camera{};
    aspect = kept;
}

void copyText(char* target, std::size_t capacity, const char* text) {
    // With no room even for the NUL, capacity - 1 would wrap round to a huge length.
    if (capacity == 0) return;
    const std::string_view kept = cutUtf8(text, capacity - 1);
    std::memcpy(target, kept.data(), kept.size());
    target[kept.size()] = '\0';
}

}  // namespace zrt
