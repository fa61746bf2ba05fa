#pragma once
// The drawing pass as a vector picture, SVG or PDF, each by a writer of its own
// (render/svg_writer, render/pdf_writer): the faces projected by the pass's camera and painted
// from the farthest to the nearest; the box, the tick marks and the wire frame as lines in the
// same order; the axes' numbers and names as text. SVG has no shading that runs between a face's
// corners, so its faces are flat, each filled in its colour with a thin outline of that colour so
// that neighbours meet without a hairline between them; PDF's faces are triangles whose colours
// run between their corners, lit as the drawing pass lights them, as smooth as the PNG.

#include <cstddef>
#include <cstdint>

#include "plot/plot_model.h"
#include "render/scene.h"
#include "render/view_options.h"

class QIODevice;

namespace zrt {

class ThreadPool;

enum class VectorFormat { Svg, Pdf };

// The most faces a vector picture draws of a graph: a grid of more cells is drawn in blocks of
// cells, each one face, and a wire frame of more has only every so many of its grid lines, so
// that large grids take a bounded time and file. At a picture's usual sizes a block is still
// smaller than a few pixels.
constexpr double kMostVectorFaces = 65536;

// How a vector picture ended beside the pass's own report.
enum class VectorResult {
    Written,
    // The device took the picture's bytes only in part.
    WriteFailed,
};

struct VectorReport {
    SceneReport scene;
    VectorResult result = VectorResult::Written;
};

// What the drawing pass draws of model, with the graphs compiled for it and shown as options
// say, written to device as an SVG (a pixel a user unit, at 96 to the inch), handed to the device
// as it is written, or a PDF page (a pixel a point) of width x height pixels; the model's camera
// aspect must be that of the picture. The grids are walked on pool. The model is only read: the
// caller applies the report's effects.
VectorReport writeVectorPicture(QIODevice& device, VectorFormat format, int width, int height,
                                const PlotModel& model, const CompiledPlot& compiled,
                                const ViewOptions& options, ThreadPool* pool);

}  // namespace zrt
