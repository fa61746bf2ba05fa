#include "io/mesh_export.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "io/block_triangulation.h"
#include "io/dxf_writer.h"
#include "io/implicit_triangles.h"
#include "io/numbered_blocks.h"
#include "io/replace_file.h"
#include "io/welded_triangulator.h"
#include "plot/implicit_graph.h"
#include "plot/mesh.h"
#include "plot/thread_pool.h"
#include "plot/vector3.h"

namespace zrt {

namespace {

// The bounds of the vertices and the volume that one run of triangles adds: a whole pass, or a
// block of it, whose terms are kept to be added in order.
class SurveyBlock : public MeshSink {
  public:
    void beginGraph(int, double) override {}
    void vertex(const MeshFileVertex& vertex) override {
        for (int i = 0; i < 3; ++i) {
            m_min[i] = std::min(m_min[i], double(vertex.position[i]));
            m_max[i] = std::max(m_max[i], double(vertex.position[i]));
        }
    }
    void triangle(const MeshTriangle& t) override { m_terms.push_back(volumeTerm(t)); }
    void finish() override {}
    bool good() const override { return true; }
    bool holdsNormals() const override { return false; }
    bool holdsFacetNormals() const override { return false; }

    // The signed volume under triangle t, as seen from the origin.
    static double volumeTerm(const MeshTriangle& t) {
        // This is a sixth of a · (b × c). Corners (1,0,0), (0,1,0), (0,0,1) give a cross product
        // of (1,0,0) and so 1/6; swapping two corners gives -1/6. Over a closed surface the terms
        // add up to the enclosed volume, wherever the origin lies.
        double a[3], b[3], c[3], cross[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = t.corner[0][i];
            b[i] = t.corner[1][i];
            c[i] = t.corner[2][i];
        }
        cross3(b, c, cross);
        return (a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2]) / 6;
    }

    // This block's bounds into whole's, its terms onto volume in order, so that the sum is that
    // of one pass.
    void addTo(SurveyBlock& whole, double& volume) const {
        // A block that received no vertices still has its reversed infinities, which leave the
        // whole's bounds as they are.
        for (int i = 0; i < 3; ++i) {
            whole.m_min[i] = std::min(whole.m_min[i], m_min[i]);
            whole.m_max[i] = std::max(whole.m_max[i], m_max[i]);
        }
        for (const double term : m_terms) volume += term;
    }

    // A slot serves one block after another, and terms left over from the last one would be
    // counted twice.
    void clear() {
        m_terms.clear();
        for (int i = 0; i < 3; ++i) {
            m_min[i] = kHuge;
            m_max[i] = -kHuge;
        }
    }

  protected:
    double longestSide() const {
        double side = 0;
        // Without vertices each difference is minus infinity, so the side stays 0.
        for (int i = 0; i < 3; ++i) side = std::max(side, m_max[i] - m_min[i]);
        return side;
    }

  private:
    static constexpr double kHuge = std::numeric_limits<double>::infinity();
    double m_min[3] = {kHuge, kHuge, kHuge};
    double m_max[3] = {-kHuge, -kHuge, -kHuge};
    std::vector<double> m_terms;  // kept from block to block, so that it is allocated once
};

// What a first pass over the graphs finds: the bounds of the vertices and each graph's volume
// (positive when its triangles face outward).
class SurveySink : public SurveyBlock, private TriangleBlocks {
  public:
    explicit SurveySink(std::size_t graphs) : m_volume(graphs, 0.0) {}

    void beginGraph(int g, double) override { m_graph = static_cast<std::size_t>(g); }
    void triangle(const MeshTriangle& t) override { m_volume[m_graph] += volumeTerm(t); }
    TriangleBlocks* triangleBlocks() override { return this; }

    // The longest side of the bounds; 0 when nothing was handed over.
    using SurveyBlock::longestSide;
    double volume(std::size_t g) const { return m_volume[g]; }

  private:
    bool useSlots(int slots) override {
        m_blocks.assign(static_cast<std::size_t>(slots), SurveyBlock());
        return true;
    }
    MeshSink& startBlock(int slot, CellRows) override {
        SurveyBlock& block = m_blocks[static_cast<std::size_t>(slot)];
        block.clear();
        return block;
    }
    bool takeBlock(int slot) override {
        m_blocks[static_cast<std::size_t>(slot)].addTo(*this, m_volume[m_graph]);
        return true;
    }

    std::vector<SurveyBlock> m_blocks;
    std::vector<double> m_volume;  // by graph
    std::size_t m_graph = 0;
};

// What one pass over the graphs hands the sink: where, how thick, which way round.
struct MeshPass {
    MeshPlacement placement;
    double thickness = 0;
    const std::vector<WeldedGrid>* welds = nullptr;  // each graph's, when the pass welds
    std::vector<char> turnOver;                       // by graph
    // Each implicit graph's mesh, made once for every pass.
    const std::vector<ColouredImplicitMesh>* implicit = nullptr;
};

// One graph's triangles; false, with effects told so, when its rows cannot be had.
bool triangulate(MeshSink& sink, std::size_t g, const Graph& graph, const CompiledGraph& programs,
                 const MeshGrid& grid, bool colours, const MeshOptions& options,
                 const MeshPass& pass, int64_t& vertices, int64_t& corners, WalkEffects& effects) {
    // A grid without cells has no triangles; its walk is left out.
    if (!(grid.uDivisions >= 1 && grid.vDivisions >= 1)) return true;
    if (rowBufferBytes(grid.vDivisions) == 0) {
        effects.outOfMemory = true;
        return false;
    }
    TriangleBlocks* blocks = sink.triangleBlocks();
    // A sink that numbers its vertices takes blocks of a welded mesh, whose triangulator hands
    // each point out at its first use; but not those of a solid, whose rim walls take the colour
    // of a pole from its first use and of row 0 across a closing seam from the walk, which a
    // later block has not seen.
    const GridWeld* const weld = pass.welds != nullptr ? &(*pass.welds)[g].weld : nullptr;
    const bool solid = weld != nullptr && pass.thickness > 0 && !weld->isClosed();
    NumberedBlocks* const numbered = weld != nullptr && !solid ? sink.numberedBlocks() : nullptr;
    if (blocks == nullptr && numbered != nullptr) {
        numbered->startGraph(weld->size, vertices, corners);
        blocks = numbered;
    }
    if (blocks != nullptr && options.pool != nullptr && options.pool->threadCount() > 1) {
        const BlockTriangulation how{pass.placement, colours,
                                     pass.welds == nullptr ? nullptr : &(*pass.welds)[g],
                                     pass.thickness, pass.turnOver[g] != 0};
        if (triangulateInBlocks(*blocks, graph, programs, grid, how, *options.pool) ==
            WalkResult::OutOfMemory) {
            effects.outOfMemory = true;
            return false;
        }
        if (numbered != nullptr) {
            vertices = numbered->vertexCount();
            corners = numbered->cornerCount();
        }
        return true;
    }
    const MeshColours colouring = colours ? MeshColours::Evaluated : MeshColours::Left;
    if (pass.welds == nullptr) {
        const CornerRows rows = allocateCornerRows(static_cast<int64_t>(grid.vDivisions) + 2);
        if (!rows.corners) {
            effects.outOfMemory = true;
            return false;
        }
        MeshTriangulator triangulator(sink, pass.placement, colours, rows, vertices);
        if (walkGraph(graph, programs, grid, triangulator, colouring, options.pool) ==
            WalkResult::OutOfMemory) {
            effects.outOfMemory = true;
            return false;
        }
        triangulator.finishGraph();
        vertices = triangulator.vertexCount();
        return true;
    }
    WeldedTriangulator triangulator(sink, pass.placement, colours, (*pass.welds)[g], pass.thickness,
                                    pass.turnOver[g], vertices, corners);
    if (!triangulator.isReady() || walkGraph(graph, programs, grid, triangulator, colouring,
                                             options.pool) == WalkResult::OutOfMemory) {
        effects.outOfMemory = true;
        return false;
    }
    triangulator.finishGraph();
    vertices = triangulator.vertexCount();
    corners = triangulator.cornerCount();
    return true;
}

// Hands the written graphs to sink in order; false, with effects told so, when memory ran out.
bool writeGraphs(MeshSink& sink, const PlotModel& model, const CompiledPlot& compiled,
                 const MeshOptions& options, const MeshPass& pass, WalkEffects& effects) {
    int64_t vertices = 0;
    int64_t corners = 0;
    for (std::size_t g = 0; g < compiled.graphs.size(); ++g) {
        if (!compiled.writes(g)) continue;
        if (compiled.graphs[g].implicit) {
            sink.beginGraph(static_cast<int>(g), model.graphs[g].opacity);
            const ColouredImplicitMesh& made = (*pass.implicit)[g];
            writeImplicitMesh(sink, made.mesh, made.colours.get(), pass.placement,
                              pass.turnOver[g] != 0, vertices, corners);
            vertices += made.mesh.vertexCount;
            corners += made.mesh.vertexCount;
            if (!sink.good()) return true;
            continue;
        }
        const MeshGrid grid = wholeGrid(model.graphs[g], model);
        effects.walking(g, grid);
        sink.beginGraph(static_cast<int>(g), model.graphs[g].opacity);
        // A graph whose every counted text compiled is coloured as the picture colours it.
        if (!triangulate(sink, g, model.graphs[g], compiled.graphs[g], grid, compiled.draws(g),
                         options, pass, vertices, corners, effects))
            return false;
        if (!sink.good()) return true;
    }
    return true;
}

// The file after graph 1's surface has compiled.
MeshReport writeCompiled(MeshSink& sink, const PlotModel& model, const CompiledPlot& compiled,
                         const std::vector<ColouredImplicitMesh>& implicit,
                         const MeshOptions& options) {
    const std::size_t graphs = compiled.graphs.size();
    MeshPass pass{options.fit ? viewBoxPlacement(model.box) : kSurfacePlacement,
                  options.thickness, nullptr, std::vector<char>(graphs, 0), &implicit};
    // The grid as it was written before welding, byte for byte, where nothing asks for more.
    std::vector<WeldedGrid> welds(graphs);
    const bool welded = options.weld || options.thickness > 0 || sink.wantsCorners();
    bool anyClosed = false;
    for (std::size_t g = 0; g < graphs; ++g)
        anyClosed = anyClosed || (compiled.writes(g) && implicit[g].mesh.closed);
    for (std::size_t g = 0; g < graphs && welded; ++g) {
        if (!compiled.writes(g) || compiled.graphs[g].implicit) continue;
        const MeshGrid grid = wholeGrid(model.graphs[g], model);
        // A grid that no walk takes has no weld to find: its lines alone could fill the memory.
        if (!(grid.uDivisions >= 1 && grid.vDivisions >= 1) || rowBufferBytes(grid.vDivisions) == 0 ||
            gridPoints(grid) > gridPointBudget())
            continue;
        welds[g] = weldedGridOf(compiled.graphs[g], grid, options.weld);
        anyClosed = anyClosed || welds[g].weld.isClosed();
    }
    if (welded) pass.welds = &welds;
    WalkEffects effects;
    bool enoughMemory = true;
    for (std::size_t g = 0; g < graphs; ++g) {
        if (welds[g].held) continue;
        effects.walking(g, wholeGrid(model.graphs[g], model));
        effects.outOfMemory = true;
        enoughMemory = false;
    }
    // The size, and which way round a closed surface faces, are known once the surfaces have
    // been walked through once.
    if (enoughMemory && (options.sizeMm > 0 || anyClosed)) {
        SurveySink survey(graphs);
        MeshPass first = pass;
        first.thickness = 0;
        enoughMemory = writeGraphs(survey, model, compiled, options, first, effects);
        const double side = survey.longestSide();
        if (options.sizeMm > 0 && side > 0 && std::isfinite(side)) {
            for (double& extent : pass.placement.extent) extent *= side / options.sizeMm;
        }
        for (std::size_t g = 0; g < graphs; ++g)
            pass.turnOver[g] = (welds[g].weld.isClosed() || implicit[g].mesh.closed) &&
                               survey.volume(g) < 0;
    }
    MeshResult result = MeshResult::Written;
    if (!enoughMemory || !writeGraphs(sink, model, compiled, options, pass, effects)) {
        result = MeshResult::OutOfMemory;
    } else if (!sink.good()) {
        result = MeshResult::CannotWrite;
    }
    if (result == MeshResult::Written) {
        sink.finish();
        if (!sink.good()) result = MeshResult::CannotWrite;
    }
    return {result, effects};
}

// Scratch files beside the file being written, each removed with the set.
class ScratchFiles : public ScratchStreams {
  public:
    explicit ScratchFiles(const std::string& path) : m_path(path) {}
    std::iostream& another() override {
        m_files.push_back(std::make_unique<ScratchFile>(m_path));
        return m_files.back()->stream();
    }

  private:
    const std::string m_path;
    std::vector<std::unique_ptr<ScratchFile>> m_files;
};

}  // namespace

MeshReport writeMesh(MeshSink& sink, const PlotModel& model, const CompiledPlot& compiled,
                     Prompts& prompts, const MeshOptions& options) {
    if (!graph1SurfaceCompilesOrTell(compiled, prompts)) return {MeshResult::ExpressionError, {}};
    std::vector<ColouredImplicitMesh> implicit;
    if (!meshImplicitGraphs(model, compiled, options.pool, prompts, implicit))
        return {MeshResult::OutOfMemory, {}};
    return writeCompiled(sink, model, compiled, implicit, options);
}

MeshReport writeMeshFile(const std::string& path, MeshFormat format, const PlotModel& model,
                         const CompiledPlot& compiled, Prompts& prompts,
                         const MeshOptions& options) {
    if (!graph1SurfaceCompilesOrTell(compiled, prompts)) return {MeshResult::ExpressionError, {}};
    // The implicit graphs are meshed before the file is made, so that a refusal leaves it.
    std::vector<ColouredImplicitMesh> implicit;
    if (!meshImplicitGraphs(model, compiled, options.pool, prompts, implicit))
        return {MeshResult::OutOfMemory, {}};
    FileReplacement file(path);
    if (!file.isOpen()) {
        prompts.message(kFileCannotBeOpenedMessage);
        return {MeshResult::CannotWrite, {}};
    }
    ScratchFiles scratch(path);
    const std::unique_ptr<MeshSink> writer = meshFormatRow(format).writer(
        {file.stream(), scratch, options.asciiStl, options.textureCoordinates, options.pool});
    MeshReport report = writeCompiled(*writer, model, compiled, implicit, options);
    if (report.result == MeshResult::Written && !file.commit())
        report.result = MeshResult::CannotWrite;
    if (report.result == MeshResult::CannotWrite) prompts.message(kFileCannotBeOpenedMessage);
    return report;
}

}  // namespace zrt
