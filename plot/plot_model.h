#pragma once
// The whole plot state of the program as values: the graphs, the view box, the camera, the
// parameter and the flags, texts and numbers only. The document owns one; what is compiled from
// it is a CompiledPlot (compiled_plot.h), and nothing here knows of a window.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "plot/colour_maps.h"
#include "plot/plot_parameter.h"

namespace zrt {

constexpr std::size_t kSurfaceTextCapacity = 1000;  // X, Y, Z texts, NUL included
constexpr std::size_t kColourTextCapacity = 200;    // red, green, blue texts, NUL included
// The most graphs a plot holds: graphs 1 and 2 of the 27 lines and graphs 3 to 64 after them.
constexpr std::size_t kGraphLimit = 64;

// The cells along an implicit graph's longest side that a plot may ask for, and what it gets when
// it asks for none.
constexpr int kImplicitCellsMin = 2;
constexpr int kImplicitCellsMax = 1024;
constexpr int kImplicitCellsDefault = 64;

// A flag of what the file stores: any value but 0 means on. The value itself is kept as the file
// gave it (normally 0 or 1), so that a file read and saved again keeps its bytes.
using Flag = std::int32_t;

// Sets flag on or off, keeping a value that is already on: a check box left as it was must not
// turn a 2 read from a file into a 1.
constexpr void setFlag(Flag& flag, bool on) {
    if (on != (flag != 0)) flag = on ? 1 : 0;
}

// The six texts of a graph, in this order everywhere.
enum GraphPart { kPartX = 0, kPartY, kPartZ, kPartRed, kPartGreen, kPartBlue, kGraphParts };
// An implicit graph's F, after the six: what is compiled and named of a graph's texts runs to
// kGraphTexts.
constexpr int kPartImplicit = kGraphParts;
constexpr int kGraphTexts = kGraphParts + 1;

// Where an implicit graph's F is sampled: from min to max on each axis.
struct ImplicitBox {
    double min[3] = {-1, -1, -1};
    double max[3] = {1, 1, 1};

    bool operator==(const ImplicitBox&) const = default;
};

// One surface: its parameter ranges and divisions, the six expression texts, whether it is
// coloured by its orientation or a colour map instead of by expressions, whether it is shown and
// how opaque it is.
struct Graph {
    double uMin = 0, uMax = 1, uDivisions = 10;
    double vMin = 0, vMax = 1, vDivisions = 10;

    // NUL-terminated; whatever stores into them cuts to the capacity (see copyText).
    char xText[kSurfaceTextCapacity] = {};
    char yText[kSurfaceTextCapacity] = {};
    char zText[kSurfaceTextCapacity] = {};
    char redText[kColourTextCapacity] = "1";
    char greenText[kColourTextCapacity] = "0";
    char blueText[kColourTextCapacity] = "0";

    Flag autoColor = 0;
    // When set, colours the graph instead of its colour programs and the orientation.
    ColourMap colourMap;
    // Whether a picture shows the graph: graph 2's draw= line, graph K's showK= line. Graph 1 is
    // shown whatever this holds, as the file has no line for it.
    Flag show = 1;
    // 1 is opaque, 0 wholly see-through; read from the file within 0 to 1.
    double opacity = 1.0;

    // An implicit graph is the surface where F(x, y, z) is 0, its X, Y and Z texts and u and v
    // ranges kept as they are and unused; its colour texts are in x, y and z.
    bool implicit = false;
    char implicitText[kSurfaceTextCapacity] = {};
    // Where F is sampled: the view box while there is none.
    std::optional<ImplicitBox> implicitBox;
    // The cells along the box's longest side: kImplicitCellsDefault while there is none. Kept as
    // read; the sampler refuses a count outside kImplicitCellsMin..kImplicitCellsMax.
    std::optional<double> implicitCells;

    // Whether the colour programs colour the graph, so that their texts must compile.
    bool usesColourPrograms() const { return !autoColor && !colourMap.isSet(); }

    // Capacity of text part p (up to kPartImplicit), NUL included.
    static constexpr std::size_t textCapacity(int part) {
        return part <= kPartZ || part == kPartImplicit ? kSurfaceTextCapacity
                                                       : kColourTextCapacity;
    }
    // The text of part p, up to kPartImplicit.
    char* text(int part);
    const char* text(int part) const;

    // Every field alike; the texts up to their NUL, as what lies after it is no part of them.
    bool operator==(const Graph& other) const;
};

// The range of each axis that the view box maps onto a unit cube.
struct ViewBox {
    double xMin = -1, xMax = 1, yMin = -1, yMax = 1, zMin = -1, zMax = 1;

    bool operator==(const ViewBox&) const = default;
};

// The perspective and the eye, which looks at the origin.
struct Camera {
    double aspect = 1.0;  // width over height of the client area
    double zNear = 0.1, zFar = 100, fovY = 30;
    double scale = 1.0;  // magnification in x and y after the perspective
    double eye[3] = {2, -4, 4};

    // Every value but the aspect back to its start-up default.
    void reset();

    bool operator==(const Camera&) const = default;
};

// The graphs of a fresh plot: graphs 1 and 2, which the 27 lines always hold, the second hidden.
std::vector<Graph> freshGraphs();

struct PlotModel {
    // Graph 1 first, then graph 2, then graphs 3, 4, ... in order, at most kGraphLimit.
    std::vector<Graph> graphs = freshGraphs();
    ViewBox box;
    Camera camera;
    PlotParameter t;
    // In the order the file gives them, each name once, at most kNamedParameterLimit.
    std::vector<NamedParameter> named;

    Flag wireframe = 0;

    bool operator==(const PlotModel&) const = default;
};

// Whether model shows graph g: graph 1 always, another while its show flag is on. What draws
// and what is written asks the CompiledPlot, whose graphs were compiled with this.
bool graphShown(const PlotModel& model, std::size_t g);

// What the texts of model may name: u and v, t where it is defined, and its named parameters.
ExprVariables plotVariables(const PlotModel& model);

// The named parameter of model called name; nullptr when it has none.
const NamedParameter* findNamed(const PlotModel& model, char name);
NamedParameter* findNamed(PlotModel& model, char name);

// Copies text into a buffer of capacity bytes, cut so that the NUL fits and no UTF-8 character
// is split.
void copyText(char* target, std::size_t capacity, const char* text);

}  // namespace zrt
