/*
 * Judges a model's settings by their values, without compiling a text, and words a message for
 * each one that leaves something undrawn or t unable to step. drawWarnings hands one list to the
 * check helpers, which append to it, so the order of its calls is the order of the warnings.
 * Messages quote the offending value through numberText. drawsNothing then separates the kinds by
 * how far they reach.
 */
#include "plot/draw_warnings.h"

#include <charconv>
#include <cmath>

#include "plot/implicit_graph.h"
#include "plot/mesh.h"
#include "plot/plot_parameter.h"

namespace zrt {

namespace {

// A number as the settings file writes it (six significant digits), whatever the locale.
std::string numberText(double value) {
    // The values that are not finite get fixed spellings, so a NaN reads the same whatever its
    // sign.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[32];
    // Six digits with sign, point and exponent, as in -1.23457e-308, fit easily in 32 characters,
    // so the error code is not read. to_chars writes no terminating zero, hence the string is
    // built up to end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, end.ptr);
}

void checkRange(std::vector<DrawWarning>& warnings, int axis, double min, double max) {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    const std::string range = std::string("the view box ") + kAxes[axis] + " range " +
                              numberText(min) + "~" + numberText(max);
    // Finiteness comes first because infinity minus infinity is NaN, which would slip past the
    // test for length 0. A reversed range such as 5~1 has length -4 and gives no warning.
    if (!std::isfinite(min) || !std::isfinite(max)) {
        warnings.push_back({DrawWarningKind::ViewBoxRange, 0, axis, range + " is not finite"});
    } else if (max - min == 0) {
        warnings.push_back({DrawWarningKind::ViewBoxRange, 0, axis, range + " has length 0"});
    }
}

void checkDivisions(std::vector<DrawWarning>& warnings, int graph, int axis, double count) {
    // A count is walked as its whole part, and one that is not finite as none.
    if (wholeCount(count) >= 1) return;
    const std::string what = "graph " + std::to_string(graph + 1) + (axis == 0 ? " u" : " v") +
                             " divisions " + numberText(count);
    // The last wording fits only because NaN and the infinities are taken before it; 0.5 arrives
    // here too, its whole part being 0.
    const char* why = std::isnan(count)   ? " is not a number"
                      : std::isinf(count) ? " is not finite"
                                          : " is below 1";
    warnings.push_back({DrawWarningKind::Divisions, graph, axis, what + why});
}

void checkImplicit(std::vector<DrawWarning>& warnings, int graph, const Graph& g,
                   const ViewBox& view) {
    ImplicitLattice lattice;
    const std::string what = "graph " + std::to_string(graph + 1);
    const double cells = implicitCellsOf(g);
    // Only the result matters here; the lattice is filled because the call needs somewhere to put
    // it. One result comes back, so a graph gets at most one of the two warnings.
    switch (implicitLatticeOf(implicitBoxOf(g, view), cells, lattice)) {
        case ImplicitResult::BadCells:
            warnings.push_back({DrawWarningKind::ImplicitCells, graph, 0,
                                what + " cells " + numberText(cells) +
                                    " are not a whole number from 2 to 1024"});
            break;
        case ImplicitResult::BadBox:
            warnings.push_back({DrawWarningKind::ImplicitBox, graph, 0,
                                what + " box has a side of no length or not finite"});
            break;
        default: break;
    }
}

// The three tests are independent, so one parameter can give up to three warnings; two bad ends of
// its range still give a single one.
void checkParameter(std::vector<DrawWarning>& warnings, const PlotParameter& t) {
    if (!t.defined) return;
    if (!std::isfinite(t.value)) {
        warnings.push_back({DrawWarningKind::ParameterValue, 0, 0,
                            "the parameter t value " + numberText(t.value) + " is not finite"});
    }
    if (!std::isfinite(t.from) || !std::isfinite(t.to)) {
        warnings.push_back({DrawWarningKind::ParameterRange, 0, 0,
                            "the parameter t range " + numberText(t.from) + "~" +
                                numberText(t.to) + " is not finite"});
    }
    if (parameterStepCount(t) == 0) {
        warnings.push_back({DrawWarningKind::ParameterSteps, 0, 0,
                            "the parameter t steps " + numberText(t.steps) +
                                (std::isnan(t.steps) ? " are not a number" : " are below 1")});
    }
}

}  // namespace

// Names the exceptions, so a kind added to the enum counts as drawing nothing until it is listed
// here.
bool drawsNothing(DrawWarningKind kind) {
    return kind != DrawWarningKind::ParameterValue && kind != DrawWarningKind::ParameterRange &&
           kind != DrawWarningKind::ParameterSteps && kind != DrawWarningKind::ImplicitCells &&
           kind != DrawWarningKind::ImplicitBox;
}

std::vector<DrawWarning> drawWarnings(const PlotModel& model) {
    std::vector<DrawWarning> warnings;
    const ViewBox& box = model.box;
    checkRange(warnings, 0, box.xMin, box.xMax);
    checkRange(warnings, 1, box.yMin, box.yMax);
    checkRange(warnings, 2, box.zMin, box.zMax);

    const Camera& camera = model.camera;
    if (!std::isfinite(camera.scale)) {
        warnings.push_back({DrawWarningKind::Scale, 0, 0,
                            "the scale " + numberText(camera.scale) + " is not finite"});
    } else if (camera.scale == 0) {
        warnings.push_back({DrawWarningKind::Scale, 0, 0, "the scale is 0"});
    }

    const double* eye = camera.eye;
    const std::string at = "the camera (" + numberText(eye[0]) + "," + numberText(eye[1]) + "," +
                           numberText(eye[2]) + ")";
    // At most one camera warning is given, as the origin is tested only for a finite eye.
    if (!std::isfinite(eye[0]) || !std::isfinite(eye[1]) || !std::isfinite(eye[2])) {
        warnings.push_back({DrawWarningKind::Camera, 0, 0, at + " is not finite"});
    } else if (eye[0] == 0 && eye[1] == 0 && eye[2] == 0) {
        warnings.push_back(
            {DrawWarningKind::Camera, 0, 0, at + " is at the origin, where it looks"});
    }

    for (std::size_t g = 0; g < model.graphs.size(); ++g) {
        if (!graphShown(model, g)) continue;
        // An implicit graph is checked by its cells and box, and its division counts are passed
        // over.
        if (model.graphs[g].implicit) {
            checkImplicit(warnings, int(g), model.graphs[g], model.box);
            continue;
        }
        checkDivisions(warnings, int(g), 0, model.graphs[g].uDivisions);
        checkDivisions(warnings, int(g), 1, model.graphs[g].vDivisions);
    }
    checkParameter(warnings, model.t);
    return warnings;
}

}  // namespace zrt
