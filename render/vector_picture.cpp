#include "render/vector_picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "plot/head_light.h"
#include "plot/implicit_graph.h"
#include "plot/kept_mesh.h"
#include "plot/mesh.h"
#include "plot/vector3.h"
#include "render/axes.h"
#include "render/error_text.h"
#include "render/grid_lines.h"
#include "render/pdf_writer.h"
#include "render/picture_font.h"
#include "render/svg_writer.h"
#include "render/view_projection.h"

namespace zrt {

namespace {

// Pieces of each box edge, so that the parts of an edge behind a surface go before it and the
// parts in front after it.
constexpr int kEdgePieces = 16;
constexpr int kBoxEdges = 12;

// A face (four corners) or a line (two) projected into the picture, in its 8-bit colour; a
// smooth face has a colour at each corner too, which its colour is the mean of.
struct VectorItem {
    float x[4], y[4];
    float depth;
    std::uint8_t red, green, blue;
    std::uint8_t alpha;  // 255 for an opaque graph's and the box's
    std::uint8_t corners;
    bool smooth;
    std::uint8_t cornerColours[4][3];
};

std::uint8_t eightBits(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// The items of one picture in a store taken before the walk, and their order of painting.
class VectorItems {
  public:
    explicit VectorItems(int64_t capacity)
        : m_items(static_cast<VectorItem*>(
              std::malloc(static_cast<std::size_t>(capacity) * sizeof(VectorItem)))),
          m_keys(static_cast<std::uint64_t*>(
              std::malloc(static_cast<std::size_t>(capacity) * sizeof(std::uint64_t)))),
          m_capacity(m_items && m_keys ? capacity : 0) {}

    bool ready() const { return m_capacity > 0; }

    // Null once the store is full.
    VectorItem* add() {
        if (m_count == m_capacity) return nullptr;
        return &m_items[m_count++];
    }
    // Gives back the place of the last item added, which is not painted after all.
    void dropLast() { --m_count; }

    // The items from the farthest to the nearest. Depths are positive, so their bits sort as
    // the numbers do.
    template <typename Paint>
    void paintBackToFront(Paint&& paint) {
        for (int64_t i = 0; i < m_count; ++i) {
            const auto depth = std::bit_cast<std::uint32_t>(m_items[i].depth);
            m_keys[i] = (std::uint64_t{depth} << 32) | static_cast<std::uint64_t>(i);
        }
        std::sort(m_keys.get(), m_keys.get() + m_count, std::greater<>());
        for (int64_t i = 0; i < m_count; ++i) paint(m_items[m_keys[i] & 0xffffffffu]);
    }

  private:
    std::unique_ptr<VectorItem[], FreeDeleter> m_items;
    std::unique_ptr<std::uint64_t[], FreeDeleter> m_keys;
    int64_t m_capacity;
    int64_t m_count = 0;
};

// Projects the points of a list of corners into item; false when one falls behind the eye or
// the whole lies outside the picture.
bool project(const ViewProjection& projection, const MeshPoint* const* points, int corners,
             int width, int height, VectorItem& item) {
    double depth = 0;
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (int i = 0; i < corners; ++i) {
        const double p[3] = {points[i]->x, points[i]->y, points[i]->z};
        double x = 0, y = 0, d = 0;
        if (!projection.toPicture(p, x, y, d)) return false;
        item.x[i] = static_cast<float>(x);
        item.y[i] = static_cast<float>(y);
        depth += d;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    item.depth = static_cast<float>(depth / corners);
    item.corners = static_cast<std::uint8_t>(corners);
    return right >= -1 && left <= width + 1 && bottom >= -1 && top <= height + 1;
}

// What both collectors need to put items into the picture.
struct ItemPlacing {
    const ViewProjection& projection;
    int width, height;
    VectorItems& items;
    std::uint8_t alpha = 255;  // of the graph whose items these are

    // The item of the corners in colour; nothing where it cannot be seen.
    void add(const MeshPoint* const* points, int corners, const double colour[3]) const {
        VectorItem* item = items.add();
        if (!item) return;
        if (!project(projection, points, corners, width, height, *item)) return items.dropLast();
        item->red = eightBits(colour[0]);
        item->green = eightBits(colour[1]);
        item->blue = eightBits(colour[2]);
        item->alpha = alpha;
        item->smooth = false;
    }

    // The face of four corners, each in its own colour (three parts a corner).
    void addSmooth(const MeshPoint* const* points, const float* const* colours) const {
        VectorItem* item = items.add();
        if (!item) return;
        if (!project(projection, points, 4, width, height, *item)) return items.dropLast();
        double mean[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c) {
                item->cornerColours[i][c] = eightBits(colours[i][c]);
                mean[c] += colours[i][c] / 4;
            }
        item->red = eightBits(mean[0]);
        item->green = eightBits(mean[1]);
        item->blue = eightBits(mean[2]);
        item->alpha = alpha;
        item->smooth = true;
    }
};

// The grid lines of a walk that a picture takes: every step-th of count, and the last.
struct GridLines {
    int64_t count = 0;
    int64_t step = 1;

    bool takes(int64_t index) const { return index % step == 0 || index == count - 1; }
    // Which of the lines taken index is; index must be taken.
    int64_t ordinal(int64_t index) const {
        return index % step == 0 ? index / step : (count - 1) / step + 1;
    }
    // The lines taken, the first and the last among them.
    int64_t taken() const {
        return count <= 0 ? 0 : (count - 1) / step + 1 + ((count - 1) % step != 0);
    }
};

// Steps across the rows and along them that leave at most most cells of rows x columns points,
// the cells as near square as the grid allows.
void chooseSteps(GridLines& rows, GridLines& columns, double most) {
    const double cellRows = static_cast<double>(std::max<int64_t>(rows.count - 1, 0));
    const double cellColumns = static_cast<double>(std::max<int64_t>(columns.count - 1, 0));
    if (cellRows * cellColumns <= most) return;
    const double side = std::sqrt(cellRows * cellColumns / most);
    const double along = std::clamp(std::ceil(side), 1.0, std::max(cellColumns, 1.0));
    const double blockColumns = std::ceil(cellColumns / along);
    const double blockRows = std::max(std::floor(most / std::max(blockColumns, 1.0)), 1.0);
    columns.step = static_cast<int64_t>(along);
    rows.step = static_cast<int64_t>(std::max(std::ceil(cellRows / blockRows), 1.0));
}

// A grid point where the grid lines taken cross, seen from the eye.
struct BlockCorner {
    MeshPoint point;
};

// Keeps the faces of a walk as items of the picture: each block of step x step cells as one
// face through its corners, in the mean colour of its cells (lit by the block's diagonals when
// there is a light). Blocks of one cell are the cells themselves.
class FaceCollector : public MeshReceiver {
  public:
    FaceCollector(const ItemPlacing& placing, const HeadLight* light, GridLines rows,
                  GridLines columns, BlockCorner* corners, double* sums)
        : m_placing(placing),
          m_light(light),
          m_rows(rows),
          m_columns(columns),
          m_above(corners),
          m_here(corners + columns.taken()),
          m_sums(sums) {}

    // The corners a collector of columns needs; it needs twice as many sums.
    static int64_t cornersFor(const GridLines& columns) { return 2 * columns.taken(); }

    void rowStart() override {}

    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        m_row = j;
        if (j >= 1 && k >= 1) addCell(j, k, rows);
        if (!m_rows.takes(j) || !m_columns.takes(k)) return;
        const int64_t c = m_columns.ordinal(k);
        m_here[c].point = rows.at(j, k);
        if (j >= 1 && c >= 1) addBlock(c);
    }

    // Once a row of corners is complete it becomes the row above the next.
    void rowEnd() override {
        if (m_row >= 0 && m_rows.takes(m_row)) std::swap(m_above, m_here);
    }

  private:
    void addCell(int64_t j, int64_t k, const MeshRows& rows) {
        const MeshPoint* cell[4] = {&rows.at(j - 1, k - 1), &rows.at(j, k - 1), &rows.at(j, k),
                                    &rows.at(j - 1, k)};
        double* sum = m_sums + 4 * ((k - 1) / m_columns.step);
        for (const MeshPoint* p : cell) {
            sum[0] += p->red;
            sum[1] += p->green;
            sum[2] += p->blue;
        }
        sum[3] += 4;
    }

    // The block whose bottom-right corner is corner c of this row.
    void addBlock(int64_t c) {
        const MeshPoint& a = m_above[c - 1].point;
        const MeshPoint& b = m_here[c - 1].point;
        const MeshPoint& cc = m_here[c].point;
        const MeshPoint& d = m_above[c].point;
        double* sum = m_sums + 4 * (c - 1);
        double colour[3] = {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3]};
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
        if (m_light) {
            // The block's normal is that of its diagonals, seen from its middle.
            const double ac[3] = {cc.x - a.x, cc.y - a.y, cc.z - a.z};
            const double bd[3] = {d.x - b.x, d.y - b.y, d.z - b.z};
            double normal[3];
            cross3(ac, bd, normal);
            const float middle[3] = {static_cast<float>((a.x + b.x + cc.x + d.x) / 4),
                                     static_cast<float>((a.y + b.y + cc.y + d.y) / 4),
                                     static_cast<float>((a.z + b.z + cc.z + d.z) / 4)};
            const float facing[3] = {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                     static_cast<float>(normal[2])};
            const float mean[3] = {static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                                   static_cast<float>(colour[2])};
            float lit[3];
            m_light->shade(middle, facing, mean, lit);
            for (int i = 0; i < 3; ++i) colour[i] = lit[i];
        }
        const MeshPoint* points[4] = {&a, &b, &cc, &d};
        m_placing.add(points, 4, colour);
    }

    const ItemPlacing& m_placing;
    const HeadLight* m_light;
    GridLines m_rows, m_columns;
    BlockCorner* m_above;
    BlockCorner* m_here;
    double* m_sums;  // red, green, blue and the corners counted, by block column
    int64_t m_row = -1;
};

// Keeps the wire frame of a walk as lines of the picture: the grid lines taken, each segment
// between neighbouring points in the mean of their colours.
class LineCollector : public MeshReceiver {
  public:
    LineCollector(const ItemPlacing& placing, GridLines rows, GridLines columns)
        : m_placing(placing), m_rows(rows), m_columns(columns) {}

    void rowStart() override {}
    void rowEnd() override {}

    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        if (j >= 1 && m_columns.takes(k)) addLine(rows.at(j - 1, k), rows.at(j, k));
        if (k >= 1 && m_rows.takes(j)) addLine(rows.at(j, k - 1), rows.at(j, k));
    }

  private:
    void addLine(const MeshPoint& a, const MeshPoint& b) {
        const MeshPoint* points[2] = {&a, &b};
        const double colour[3] = {(a.red + b.red) / 2, (a.green + b.green) / 2,
                                  (a.blue + b.blue) / 2};
        m_placing.add(points, 2, colour);
    }

    const ItemPlacing& m_placing;
    GridLines m_rows, m_columns;
};

// An implicit graph's mesh as items: each triangle in the mean of its corners' colours, lit by
// light at each corner when given, or in wire frame its three edges.
void addImplicitItems(const ItemPlacing& placing, const ColouredImplicitMesh& made,
                      const HeadLight* light, bool wireframe) {
    const ImplicitMesh& mesh = made.mesh;
    for (int64_t t = 0; t < mesh.triangleCount; ++t) {
        MeshPoint corners[3];
        double mean[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = mesh.triangle(t)[c];
            const float* p = mesh.position(v);
            const float* colour = made.colours.get() + 3 * v;
            float shaded[3] = {colour[0], colour[1], colour[2]};
            if (light) light->shade(p, mesh.normal(v), colour, shaded);
            corners[c] = {p[0], p[1], p[2], shaded[0], shaded[1], shaded[2]};
            for (int i = 0; i < 3; ++i) mean[i] += shaded[i] / 3;
        }
        if (!wireframe) {
            const MeshPoint* points[3] = {&corners[0], &corners[1], &corners[2]};
            placing.add(points, 3, mean);
            continue;
        }
        for (int e = 0; e < 3; ++e) {
            const MeshPoint& a = corners[e];
            const MeshPoint& b = corners[(e + 1) % 3];
            const MeshPoint* points[2] = {&a, &b};
            const double colour[3] = {(a.red + b.red) / 2, (a.green + b.green) / 2,
                                      (a.blue + b.blue) / 2};
            placing.add(points, 2, colour);
        }
    }
}

// The mesh of graph g, an implicit one, for a picture of at most most faces: sampled more coarsely
// when its own cells would give more.
ImplicitResult implicitMeshWithin(const PlotModel& model, const CompiledPlot& compiled,
                                  std::size_t g, double most, ThreadPool* pool,
                                  ColouredImplicitMesh& out) {
    const ImplicitResult result =
        meshImplicitGraph(model.graphs[g], model, compiled.graphs[g], true, pool, out);
    const double triangles = double(out.mesh.triangleCount);
    if (result != ImplicitResult::Made || triangles <= most) return result;
    // Triangles grow with the square of the cells.
    Graph coarser = model.graphs[g];
    coarser.implicitCells = std::max<double>(
        kImplicitCellsMin, std::floor(implicitCellsOf(coarser) * std::sqrt(most / triangles)));
    return meshImplicitGraph(coarser, model, compiled.graphs[g], true, pool, out);
}

// A line of ink from a to b in the box's values, cut into pieces.
void addInkLine(const ItemPlacing& placing, const double a[3], const double b[3], int pieces,
                std::uint8_t ink) {
    const double colour[3] = {ink / 255.0, ink / 255.0, ink / 255.0};
    for (int i = 0; i < pieces; ++i) {
        MeshPoint ends[2];
        for (int e = 0; e < 2; ++e) {
            const double t = static_cast<double>(i + e) / pieces;
            ends[e] = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t,
                       a[2] + (b[2] - a[2]) * t, 0, 0, 0};
        }
        const MeshPoint* points[2] = {&ends[0], &ends[1]};
        placing.add(points, 2, colour);
    }
}

// The twelve edges of the view box.
void addViewBox(const ItemPlacing& placing, const ViewBox& m, std::uint8_t ink) {
    const double low[3] = {m.xMin, m.yMin, m.zMin};
    const double high[3] = {m.xMax, m.yMax, m.zMax};
    for (int axis = 0; axis < 3; ++axis) {
        for (int corner = 0; corner < 4; ++corner) {
            double a[3], b[3];
            int bit = 0;
            for (int i = 0; i < 3; ++i) {
                if (i == axis) {
                    a[i] = low[i];
                    b[i] = high[i];
                } else {
                    a[i] = b[i] = (corner >> bit++) & 1 ? high[i] : low[i];
                }
            }
            addInkLine(placing, a, b, kEdgePieces, ink);
        }
    }
}

std::string errorPictureText(const CompiledPlot& compiled) {
    SceneNote note;
    note.expressionError = true;
    note.add(0, compiled.fault(0));
    return describeSceneNote(note);
}

// What a vector picture shows of a drawn plot: its faces and lines in the order of painting, and
// the axes' marks and colour bars.
struct VectorScene {
    explicit VectorScene(int64_t capacity) : items(capacity) {}

    VectorItems items;
    AxisMarks marks;
    std::uint8_t ink = 255;
    bool gridLines = false;
};

// The faces of a mesh made for grid, each block of cells one face through its corners in their
// own colours: lit by the welded normals as the drawing pass lights them, when there is a light.
// False, adding nothing, when the mesh cannot be had.
bool addSmoothFaces(const ItemPlacing& placing, const Graph& graph, const CompiledGraph& programs,
                    const MeshGrid& grid, const HeadLight* light, GridLines rows, GridLines columns,
                    ThreadPool* pool) {
    KeptMesh mesh;
    if (mesh.make(graph, programs, grid, false, kKeptMeshBudget, pool) != MeshMaking::Made)
        return false;
    if (light && !mesh.keepNormals(programs, kKeptMeshBudget, pool)) return false;
    if (light) mesh.shade(*light, pool);
    if (mesh.rowCount() != rows.count || mesh.columns() != columns.count) return false;
    const MeshVertex* vertices = mesh.points();
    const float* shaded = light ? mesh.shadedColours() : nullptr;
    const auto corner = [&](int64_t j, int64_t k, MeshPoint& point, const float*& colour) {
        const int64_t at = j * mesh.columns() + k;
        const MeshVertex& v = vertices[at];
        point = {v.x, v.y, v.z, v.red, v.green, v.blue};
        colour = shaded ? shaded + 3 * at : &v.red;
    };
    int64_t above = -1;
    for (int64_t j = 0; j < rows.count; ++j) {
        if (!rows.takes(j)) continue;
        if (above >= 0) {
            int64_t left = -1;
            for (int64_t k = 0; k < columns.count; ++k) {
                if (!columns.takes(k)) continue;
                if (left >= 0) {
                    MeshPoint p[4];
                    const float* c[4];
                    corner(above, left, p[0], c[0]);
                    corner(j, left, p[1], c[1]);
                    corner(j, k, p[2], c[2]);
                    corner(above, k, p[3], c[3]);
                    const MeshPoint* points[4] = {&p[0], &p[1], &p[2], &p[3]};
                    placing.addSmooth(points, c);
                }
                left = k;
            }
        }
        above = j;
    }
    return true;
}

// Walks the graphs of model into scene, as the drawing pass would draw them, the faces smooth
// when asked (where a mesh of them can be had); the report says what was drawn. Null when there
// was no memory for the scene.
std::unique_ptr<VectorScene> collectScene(int width, int height, const PlotModel& model,
                                          const CompiledPlot& compiled, const ViewOptions& options,
                                          bool smooth, ThreadPool* pool, VectorReport& report) {
    // The grid lines each graph's walk takes, and the store of the faces and lines. Beyond two
    // graphs, each has its share of what two would take, so that the picture's size stays
    // bounded however many it draws.
    const std::size_t count = model.graphs.size();
    int drawnCount = 0;
    for (std::size_t g = 0; g < count; ++g) drawnCount += compiled.draws(static_cast<int>(g));
    const double mostFaces = kMostVectorFaces * std::min(1.0, 2.0 / std::max(drawnCount, 1));
    std::vector<GridLines> rows(count), columns(count);
    int64_t needed = kBoxEdges * kEdgePieces + SceneLabels::kCapacity;
    int64_t corners = 0;
    std::vector<ColouredImplicitMesh> implicit(count);
    for (std::size_t g = 0; g < count; ++g) {
        if (!compiled.draws(static_cast<int>(g))) continue;
        if (compiled.graphs[g].implicit) {
            // One that cannot be meshed is left out, as the drawing pass leaves it.
            if (implicitMeshWithin(model, compiled, g, mostFaces, pool, implicit[g]) ==
                ImplicitResult::Made)
                needed += (model.wireframe ? 3 : 1) * implicit[g].mesh.triangleCount;
            continue;
        }
        const MeshGrid grid = drawingGrid(model.graphs[g], model);
        rows[g].count = gridLineCount(grid.uDivisions);
        columns[g].count = gridLineCount(grid.vDivisions);
        chooseSteps(rows[g], columns[g], mostFaces);
        if (model.wireframe) {
            needed += rows[g].taken() * columns[g].count + rows[g].count * columns[g].taken();
        } else {
            needed += std::max<int64_t>(rows[g].taken() - 1, 0) *
                      std::max<int64_t>(columns[g].taken() - 1, 0);
            corners = std::max(corners, FaceCollector::cornersFor(columns[g]));
        }
    }
    auto scene = std::make_unique<VectorScene>(needed);
    const std::unique_ptr<BlockCorner[], FreeDeleter> cornerStore(static_cast<BlockCorner*>(
        std::malloc(static_cast<std::size_t>(corners + 1) * sizeof(BlockCorner))));
    const std::unique_ptr<double[], FreeDeleter> sumStore(
        static_cast<double*>(std::calloc(static_cast<std::size_t>(2 * corners + 1), sizeof(double))));
    if (!scene->items.ready() || !cornerStore || !sumStore) {
        report.scene.effects.outOfMemory = true;
        report.scene.result = SceneResult::OutOfMemory;
        return nullptr;
    }

    double rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    buildViewRotation(model.camera.eye, rotation);
    const ViewProjection projection(model, width, height, rotation);
    const ItemPlacing placing{projection, width, height, scene->items};
    const HeadLight light(model.box, model.camera.eye);
    const bool lit = options.lighting && !model.wireframe;
    scene->ink = options.background.isLight() ? 0 : 255;
    scene->gridLines = options.gridLines && !model.wireframe;

    report.scene.result = SceneResult::Drawn;
    for (std::size_t graph = 0; graph < count; ++graph) {
        const int g = static_cast<int>(graph);
        if (!compiled.draws(g)) continue;
        if (compiled.graphs[graph].implicit) {
            addImplicitItems(placing, implicit[graph], lit ? &light : nullptr, model.wireframe != 0);
            continue;
        }
        const Graph& shape = model.graphs[graph];
        const MeshGrid grid = drawingGrid(shape, model);
        report.scene.effects.walking(graph, grid);
        report.scene.walked[graph] = true;
        const ItemPlacing graphPlacing{projection, width, height, scene->items,
                                       shape.opacity < 1 ? eightBits(shape.opacity) : uint8_t{255}};
        // A see-through graph's faces are flat: the triangles of a smooth one overlap at their
        // edges, which readers then blend twice.
        if (smooth && !model.wireframe && graphPlacing.alpha == 255 &&
            addSmoothFaces(graphPlacing, shape, compiled.graphs[graph], grid, lit ? &light : nullptr,
                           rows[graph], columns[graph], pool))
            continue;
        FaceCollector faces(graphPlacing, lit ? &light : nullptr, rows[graph], columns[graph],
                            cornerStore.get(), sumStore.get());
        LineCollector lines(graphPlacing, rows[graph], columns[graph]);
        MeshReceiver& collector = model.wireframe ? static_cast<MeshReceiver&>(lines) : faces;
        if (walkGraph(shape, compiled.graphs[graph], grid, collector, MeshColours::Evaluated,
                      pool) == WalkResult::OutOfMemory) {
            report.scene.effects.outOfMemory = true;
            report.scene.result = SceneResult::OutOfMemory;
            break;
        }
    }
    if (report.scene.result == SceneResult::Drawn) {
        addViewBox(placing, model.box, scene->ink);
        if (options.axes) {
            markAxes(model.box, model.camera.eye, projection, scene->marks);
            for (const AxisTick& tick : scene->marks.allTicks())
                addInkLine(placing, tick.from, tick.to, 1, scene->ink);
            ColourBarRanges().addBars(model, compiled, report.scene.walked, pool,
                                      scene->marks.labels.bars);
        }
    }
    scene->marks.labels.ink = scene->ink;
    return scene;
}

Rgb8 inkOf(std::uint8_t ink) {
    return {ink, ink, ink};
}

// Text laid out in font as Qt's painters lay it out in a cell: centred in it, or from its left
// edge, on the base line of a line as high as the font's.
template <typename Writer>
void cellText(Writer& writer, const QRectF& cell, const QString& text, const QFont& font,
              const QFontMetricsF& metrics, Rgb8 ink, TextAnchor anchor) {
    const double baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
    const double x = anchor == TextAnchor::Middle ? cell.center().x() : cell.left();
    writer.text(x, baseline, text, font, ink, anchor);
}

// The error text as paintErrorText paints it: line under line in black, each on white.
template <typename Writer>
void writeErrorText(Writer& writer, const QString& text, int x, int y, int height) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    // Each line's cell in the font paintErrorText gives that line.
    const auto cellOf = [&](const QString& line, int top) {
        const QFontMetrics metrics(pictureFontFor(pictureFont(), line));
        return metrics.boundingRect(QRect(x, top, 0, 0), flags, line);
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    int top = y;
    if (y < 0) {
        top = height + y;
        for (const QString& line : lines) top -= cellOf(line, 0).height();
    }
    for (const QString& line : lines) {
        const QFont font = pictureFontFor(pictureFont(), line);
        const QRect cell = cellOf(line, top);
        writer.rect(cell.x(), cell.y(), cell.width(), cell.height(), {255, 255, 255});
        cellText(writer, QRectF(cell), line, font, QFontMetricsF(font), {0, 0, 0},
                 TextAnchor::Start);
        top = cell.bottom() + 1;
    }
}

// The axes' labels and the colour bars, laid out as paintSceneLabels lays them out.
template <typename Writer>
void writeLabels(Writer& writer, const SceneLabels& labels, int width, int height) {
    const QFont font = pictureLabelFont(pictureFont(), height);
    const QFontMetricsF metrics(font);
    const LabelLayout layout = layoutSceneLabels(labels, metrics, QRectF(0, 0, width, height));
    const Rgb8 ink = inkOf(labels.ink);
    const double lineHeight = metrics.height();
    for (std::size_t b = 0; b < static_cast<std::size_t>(layout.bars.count); ++b) {
        const BarPlace& place = layout.bars.places[b];
        Rgb8 stops[kBarMapEntries];
        for (int i = 0; i < kBarMapEntries; ++i) {
            const Rgb colour = colourMapAt(labels.bars.all()[b].map, (i + 0.5) / kBarMapEntries);
            stops[i] = {eightBits(colour.red), eightBits(colour.green), eightBits(colour.blue)};
        }
        writer.gradientStrip(place.left, place.top, place.width, place.height, stops,
                             kBarMapEntries);
        writer.outline(place.left, place.top, place.width, place.height, ink);
        const double tickFrom = place.left + place.width;
        writer.beginShapes();
        for (const BarNumber& number : place.allNumbers())
            writer.line(tickFrom, number.y, tickFrom + kBarTickLength, number.y, ink);
        writer.endShapes();
        for (const BarNumber& number : place.allNumbers()) {
            cellText(writer, QRectF(place.numbersX, number.y - lineHeight / 2, width, lineHeight),
                     readableNumber(number.text, metrics), font, metrics, ink, TextAnchor::Start);
        }
        cellText(writer,
                 QRectF(place.left + place.width / 2 - width / 2.0, place.titleY - lineHeight / 2,
                        width, lineHeight),
                 QString::fromUtf8(place.title), font, metrics, ink, TextAnchor::Middle);
    }
    for (const PlacedLabel& placed : layout.all())
        cellText(writer, placed.cell, placed.text, font, metrics, ink, TextAnchor::Middle);
}

// The picture through writer: an SvgWriter's faces are flat, a PdfWriter's run between the
// colours of their corners.
template <typename Writer>
VectorReport writePicture(Writer& writer, int width, int height, const PlotModel& model,
                          const CompiledPlot& compiled, const ViewOptions& options,
                          ThreadPool* pool) {
    constexpr bool smooth = std::is_same_v<Writer, PdfWriter>;
    VectorReport report;
    if (!compiled.draws(0)) {
        writer.rect(0, 0, width, height, {128, 128, 128});
        writeErrorText(writer, QString::fromUtf8(errorPictureText(compiled).c_str()), 100, 100,
                       height);
        report.scene.result = SceneResult::ExpressionError;
        if (!writer.finish()) report.result = VectorResult::WriteFailed;
        return report;
    }
    const std::unique_ptr<VectorScene> scene = collectScene(
        width, height, model, compiled, options, smooth && !options.gridLines, pool, report);
    if (!scene) return report;
    const Background& background = options.background;
    if (!background.transparent)
        writer.rect(0, 0, width, height, {background.red, background.green, background.blue});
    writer.beginShapes();
    scene->items.paintBackToFront([&](const VectorItem& item) {
        const Rgb8 colour{item.red, item.green, item.blue};
        writer.opacity(item.alpha);
        if (item.corners == 2) {
            writer.line(item.x[0], item.y[0], item.x[1], item.y[1], colour);
        } else if (scene->gridLines) {
            const Rgb8 shade{eightBits(item.red / 255.0 * kGridLineShade),
                             eightBits(item.green / 255.0 * kGridLineShade),
                             eightBits(item.blue / 255.0 * kGridLineShade)};
            writer.face(item.x, item.y, item.corners, colour, &shade);
        } else if constexpr (smooth) {
            if (item.smooth) {
                Rgb8 corner[4];
                for (int i = 0; i < 4; ++i)
                    corner[i] = {item.cornerColours[i][0], item.cornerColours[i][1],
                                 item.cornerColours[i][2]};
                // As OpenGL cuts a quadrilateral of a strip: A B C and A C D.
                const float ax[3] = {item.x[0], item.x[1], item.x[2]};
                const float ay[3] = {item.y[0], item.y[1], item.y[2]};
                const Rgb8 a[3] = {corner[0], corner[1], corner[2]};
                const float bx[3] = {item.x[0], item.x[2], item.x[3]};
                const float by[3] = {item.y[0], item.y[2], item.y[3]};
                const Rgb8 b[3] = {corner[0], corner[2], corner[3]};
                writer.triangle(ax, ay, a);
                writer.triangle(bx, by, b);
            } else {
                writer.face(item.x, item.y, item.corners, colour, nullptr);
            }
        } else {
            writer.face(item.x, item.y, item.corners, colour, nullptr);
        }
    });
    writer.opacity(255);
    writer.endShapes();
    writeLabels(writer, scene->marks.labels, width, height);
    if (const SceneNote note = graphFaultsNote(compiled); !note.empty()) {
        writeErrorText(writer, QString::fromUtf8(describeSceneNote(note).c_str()), kGraphNoteX,
                       kGraphNoteY, height);
    }
    if (!writer.finish()) report.result = VectorResult::WriteFailed;
    return report;
}

}  // namespace

VectorReport writeVectorPicture(QIODevice& device, VectorFormat format, int width, int height,
                                const PlotModel& model, const CompiledPlot& compiled,
                                const ViewOptions& options, ThreadPool* pool) {
    if (format == VectorFormat::Svg) {
        SvgWriter svg(device, width, height);
        return writePicture(svg, width, height, model, compiled, options, pool);
    }
    PdfWriter pdf(device, width, height);
    return writePicture(pdf, width, height, model, compiled, options, pool);
}

}  // namespace zrt
