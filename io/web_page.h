#pragma once
// The plot as one web page: the welded mesh of the shown graphs (see writeMesh) in the view box's
// unit cube, graph by graph with each one's opacity when one is see-through, the camera and how
// the picture is shown, and a small WebGL viewer that draws it as the picture does and turns it
// as the view does, all in one HTML file that loads nothing else.

#include <cstdint>
#include <ostream>
#include <string>

#include "io/mesh_export.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "plot/prompts.h"

namespace zrt {

// How the page shows the plot, as the picture's switches say.
struct WebPageView {
    int width = 640;  // the view's size in the page's pixels
    int height = 480;
    bool lighting = false;  // the lamp at the eye
    bool axes = false;      // tick marks with their numbers and the axes' names on the box
    uint8_t background[3] = {0, 0, 0};
    bool transparent = false;  // nothing behind the surfaces: the page's white shows
    bool lightInk = true;      // the box's edges white, for a dark background
    std::string title = "ZRT";
};

// The page for model, compiled, at its camera into out: the data, then the viewer. Results and
// effects as writeMesh's.
MeshReport writeWebPage(std::ostream& out, const PlotModel& model, const CompiledPlot& compiled,
                        Prompts& prompts, const WebPageView& view,
                        const MeshOptions& options = {});

// writeWebPage into the file at path, replaced only once the whole page is written (see
// FileReplacement); failures are told as writeMeshFile tells them.
MeshReport writeWebPageFile(const std::string& path, const PlotModel& model,
                            const CompiledPlot& compiled, Prompts& prompts,
                            const WebPageView& view, const MeshOptions& options = {});

// The bytes as base64 (RFC 4648, with padding), in one line.
void writeBase64(std::ostream& out, const uint8_t* bytes, std::size_t size);

}  // namespace zrt
