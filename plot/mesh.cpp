#include "plot/mesh.h"

#include <unistd.h>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include "expr/expr_block.h"
#include "expr/expression.h"
#include "plot/implicit_graph.h"
#include "plot/thread_pool.h"
#include "plot/vector3.h"

namespace zrt {

static_assert(sizeof(MeshPoint) == 48, "the row buffer is sized for 48-byte points");

namespace {

// No process gets a block larger than its address space; a request beyond it is refused before
// malloc, so the answer does not hang on how the system overcommits.
constexpr double kRowBufferLimit =
    std::min(140737488355328.0,  // 2^47, the user address space of a 48-bit machine
             static_cast<double>(std::numeric_limits<std::size_t>::max() / 2));

double normalisedDivisions(double value) {
    const double whole = wholeCount(value);
    return whole < -0.01 ? 0.0 : whole;
}

double clampColour(double value) {
    if (!(value <= 1)) value = 1;  // a non-number too
    if (value < 0) value = 0;
    return value;
}

void clampColours(MeshPoint& point) {
    point.red = clampColour(point.red);
    point.green = clampColour(point.green);
    point.blue = clampColour(point.blue);
}

void white(MeshPoint& point) {
    point.red = point.green = point.blue = 1;
}

// What a walk colours by, with the range a colour map spans.
struct WalkColours {
    MeshColours colours;
    MapRange range;
};

// How a walk colours its points.
struct Colouring {
    bool evaluated;   // colours are set at all
    bool mapped;      // by the colour map, which comes before everything else
    bool automatic;   // by the orientation rather than by the colour programs
    bool undivided;   // automatic colouring without cells paints everything white
    bool programmed;  // the colour programs are evaluated
    bool oriented;    // each point needs its neighbours across rows and along the row
    ColourMapName map;
    ColourQuantity quantity;
    double from, scale;  // a quantity q lies at (q - from) * scale along the map

    Colouring(const Graph& graph, const MeshGrid& grid, WalkColours colours)
        : evaluated(colours.colours == MeshColours::Evaluated),
          mapped(evaluated && graph.colourMap.isSet()),
          automatic(evaluated && !mapped && graph.autoColor),
          undivided(grid.uDivisions <= 0.01 || grid.vDivisions <= 0.01),
          programmed(evaluated && !mapped && !automatic),
          oriented(automatic && !undivided),
          map(graph.colourMap.name),
          quantity(graph.colourMap.quantity),
          from(colours.range.from),
          // A range of no length puts every value at the low end.
          scale(colours.range.to != colours.range.from
                    ? 1 / (colours.range.to - colours.range.from)
                    : 0) {}
};

// One thread's store for evaluating runs of points of a row; the values of the last run.
struct RunScratch {
    ExprBlockEvaluator block;
    double v[kExprBlockPoints];
    double x[kExprBlockPoints], y[kExprBlockPoints], z[kExprBlockPoints];
    double red[kExprBlockPoints], green[kExprBlockPoints], blue[kExprBlockPoints];
};

// Evaluates the surface, and with colours the colour programs, at the points of row u from
// column k0 on, at most kExprBlockPoints of them; returns how many, 0 past the row's end.
int evaluateRun(const CompiledGraph& programs, const MeshGrid& g, double u, int64_t k0,
                bool colours, RunScratch& s) {
    int n = 0;
    while (n < kExprBlockPoints && withinCount(k0 + n, g.vDivisions, 0.001)) {
        s.v[n] = gridValue(g.vMin, g.vMax, g.vDivisions, k0 + n);
        ++n;
    }
    if (n == 0) return 0;
    const ExprVars fixed = g.fixed();
    s.block.evaluateRow(programs.program(kPartX), u, s.v, n, s.x, fixed);
    s.block.evaluateRow(programs.program(kPartY), u, s.v, n, s.y, fixed);
    s.block.evaluateRow(programs.program(kPartZ), u, s.v, n, s.z, fixed);
    if (colours) {
        s.block.evaluateRow(programs.program(kPartRed), u, s.v, n, s.red, fixed);
        s.block.evaluateRow(programs.program(kPartGreen), u, s.v, n, s.green, fixed);
        s.block.evaluateRow(programs.program(kPartBlue), u, s.v, n, s.blue, fixed);
    }
    return n;
}

void takeSurface(const RunScratch& s, int i, MeshPoint& point) {
    point.x = s.x[i];
    point.y = s.y[i];
    point.z = s.z[i];
}

// The colour that needs no neighbours: the colour programs' or, without cells, white.
void colourAlone(const Colouring& colouring, const RunScratch& s, int i, MeshPoint& point) {
    if (!colouring.automatic) {
        point.red = s.red[i];
        point.green = s.green[i];
        point.blue = s.blue[i];
    } else {
        white(point);
    }
    clampColours(point);
}

// The map's colour at the point's quantity; white where the quantity is not a number.
void colourFromMap(const Colouring& c, const MeshGrid& g, double u, double v, MeshPoint& point) {
    double q = g.t;
    switch (c.quantity) {
        case ColourQuantity::X: q = point.x; break;
        case ColourQuantity::Y: q = point.y; break;
        case ColourQuantity::Z: q = point.z; break;
        case ColourQuantity::U: q = u; break;
        case ColourQuantity::V: q = v; break;
        case ColourQuantity::T: break;
    }
    const double along = (q - c.from) * c.scale;
    if (std::isnan(along)) {
        white(point);
        return;
    }
    const Rgb colour = colourMapAt(c.map, along);
    point.red = colour.red;
    point.green = colour.green;
    point.blue = colour.blue;
}

// Column 0 has no neighbour before it along the row; it takes the surface at the v of column 1.
void alongColumnZero(SurfaceEvaluator& surface, const MeshGrid& g, double u, MeshPoint& along) {
    surface.evaluate(u, gridValue(g.vMin, g.vMax, g.vDivisions, 1), along);
}

// The absolute components of the unit normal of the cell spanned by the point, its neighbour
// across rows and its neighbour along the row. Reads only the neighbours' positions, which
// other threads leave alone while they colour those points.
void colourFromOrientation(MeshPoint& point, const MeshPoint& across, const MeshPoint& along) {
    const double toAcross[3] = {across.x - point.x, across.y - point.y, across.z - point.z};
    const double toAlong[3] = {along.x - point.x, along.y - point.y, along.z - point.z};
    double normal[3];
    cross3(toAcross, toAlong, normal);
    const double length = length3(normal);
    if (!(std::fabs(length) >= 1e-7)) {  // a degenerate cell, or a non-number
        white(point);
    } else {
        point.red = std::fabs(normal[0]) / length;
        point.green = std::fabs(normal[1]) / length;
        point.blue = std::fabs(normal[2]) / length;
    }
    clampColours(point);
}

// The walk on one thread, in a buffer of rowsHeld rows (at least 2).
class GridWalk {
  public:
    GridWalk(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
             WalkColours colours, MeshPoint* buffer, int64_t stride, int64_t rowsHeld)
        : m_programs(programs),
          m_grid(grid),
          m_colouring(graph, grid, colours),
          m_surface(programs, grid.fixed()),
          m_buffer(buffer),
          m_stride(stride),
          m_rowsHeld(rowsHeld) {}

    // Hands receiver the rows from first on, up to end or the grid's last; the rows before first
    // that they read are walked too, unseen.
    template <typename Receiver>
    void run(Receiver& receiver, int64_t first = 0,
             int64_t end = std::numeric_limits<int64_t>::max()) {
        const MeshGrid& g = m_grid;
        const Colouring& c = m_colouring;
        const MeshRows rows{m_buffer, m_stride, m_rowsHeld};
        // Row first reads row first - 1, whose colours by the orientation read the row before.
        const int64_t start = std::max<int64_t>(first - 1, 0);
        if (start >= 1 && c.oriented) evaluatePositions(start - 1);
        for (int64_t j = start; j < end && withinCount(j, g.uDivisions, 0.001); ++j) {
            const bool seen = j >= first;
            const double u = gridValue(g.uMin, g.uMax, g.uDivisions, j);
            // Row 0 has no previous row; its neighbour across rows is row 1, evaluated ahead.
            if (j == 0 && c.oriented) evaluatePositions(1);
            const int64_t across = j == 0 ? 1 : j - 1;
            if (seen) receiver.rowStart();
            // The points of a run are evaluated together but written into the row one by one,
            // so that the receiver finds the row as a point-by-point walk would leave it.
            for (int64_t k0 = 0;
                 const int n = evaluateRun(m_programs, g, u, k0, c.programmed, m_run); k0 += n) {
                for (int i = 0; i < n; ++i) {
                    const int64_t k = k0 + i;
                    MeshPoint& point = entry(j, k);
                    takeSurface(m_run, i, point);
                    if (c.mapped) {
                        colourFromMap(c, g, u, m_run.v[i], point);
                    } else if (c.oriented) {
                        MeshPoint start;
                        if (k == 0) alongColumnZero(m_surface, g, u, start);
                        colourFromOrientation(point, entry(across, k),
                                              k >= 1 ? entry(j, k - 1) : start);
                    } else if (c.evaluated) {
                        colourAlone(c, m_run, i, point);
                    }
                    if (seen) receiver.pointFinished(j, k, rows);
                }
            }
            if (!seen) continue;
            receiver.rowEnd();
            if (!receiver.wantsMoreRows()) return;
        }
    }

  private:
    MeshPoint& entry(int64_t j, int64_t k) { return m_buffer[(j % m_rowsHeld) * m_stride + k]; }

    // Sets the positions of row j alone.
    void evaluatePositions(int64_t j) {
        const MeshGrid& g = m_grid;
        const double u = gridValue(g.uMin, g.uMax, g.uDivisions, j);
        for (int64_t k0 = 0; const int n = evaluateRun(m_programs, g, u, k0, false, m_run);
             k0 += n) {
            for (int i = 0; i < n; ++i) takeSurface(m_run, i, entry(j, k0 + i));
        }
    }

    const CompiledGraph& m_programs;
    const MeshGrid m_grid;
    const Colouring m_colouring;
    SurfaceEvaluator m_surface;
    MeshPoint* m_buffer;
    int64_t m_stride;
    int64_t m_rowsHeld;
    RunScratch m_run;
};

// Takes the rows of a walk that only fills its buffer.
struct RowsLeft {
    void rowStart() {}
    void pointFinished(int64_t, int64_t, const MeshRows&) {}
    void rowEnd() {}
    bool wantsMoreRows() const { return true; }
};

// Hands the runs of a walk in order to a receiver point by point, as they come.
class RunsToReceiver : public MeshRunSink {
  public:
    RunsToReceiver(MeshReceiver& receiver, int64_t columns)
        : m_receiver(receiver), m_columns(columns) {}

    bool useSlots(int, int64_t) override { return true; }
    void workRows(int64_t, int64_t, const MeshRows&, int) override {}
    bool takeRows(int64_t first, int64_t end, const MeshRows& rows, int) override {
        for (int64_t j = first; j < end; ++j) {
            m_receiver.rowStart();
            for (int64_t k = 0; k < m_columns; ++k) m_receiver.pointFinished(j, k, rows);
            m_receiver.rowEnd();
            if (!m_receiver.wantsMoreRows()) return false;
        }
        return true;
    }

  private:
    MeshReceiver& m_receiver;
    const int64_t m_columns;
};

// Hands each row of a walk on one thread to a run sink as a run of its own, in slot 0.
class RowsToRuns : public MeshReceiver {
  public:
    explicit RowsToRuns(MeshRunSink& sink) : m_sink(sink) {}

    void rowStart() override {}
    void pointFinished(int64_t j, int64_t, const MeshRows& rows) override {
        m_row = j;
        m_rows = rows;
    }
    void rowEnd() override {
        m_sink.workRows(m_row, m_row + 1, m_rows, 0);
        m_wanted = m_sink.takeRows(m_row, m_row + 1, m_rows, 0);
    }
    bool wantsMoreRows() const override { return m_wanted; }

  private:
    MeshRunSink& m_sink;
    int64_t m_row = 0;
    MeshRows m_rows;
    bool m_wanted = true;
};

// Rows so long that the buffers of a threaded walk would take more than this are walked on the
// calling thread alone, in the two rows it needs.
constexpr std::size_t kThreadBuffersLimit = std::size_t{64} << 20;

// The walk in order evaluates its rows in chunks of about this many points: enough that the row
// or two before each chunk, walked again to start it, cost little, few enough to stay in the
// caches.
constexpr int64_t kChunkPoints = 32768;
constexpr int64_t kMinChunkRows = 8;
// Chunks evaluated ahead of the one being handed out, for each thread, and what all of them may
// take: a reader that does not keep up (a picture drawn once from a large grid) needs no more.
constexpr int64_t kChunksPerThread = 2;
constexpr double kChunkBuffersBytes = 16.0 * 1024 * 1024;

// The walk in order on a pool: each chunk of rows is walked by one task into a buffer of its own
// that also holds the row before the chunk, which its first row reads. The calling thread hands
// the chunks out in order, which the drawing pass needs since it alone may draw, and waits for
// each on the task group that runs it, lending a hand to the tasks meanwhile; once a chunk is
// handed out its buffer takes the chunk that many chunks on.
class ChunkWalk {
  public:
    ChunkWalk(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
              WalkColours colours, MeshPoint* buffers, int64_t stride, int64_t chunkRows,
              int64_t held)
        : m_graph(graph),
          m_programs(programs),
          m_grid(grid),
          m_colours(colours),
          m_buffers(buffers),
          m_stride(stride),
          m_chunkRows(chunkRows),
          m_held(held),
          m_rows(gridLineCount(grid.uDivisions)) {}

    // On a thread of the pool's arena.
    void walk(MeshRunSink& sink) {
        const std::unique_ptr<tbb::task_group[]> groups(
            new tbb::task_group[static_cast<std::size_t>(m_held)]);
        const int64_t chunks = (m_rows + m_chunkRows - 1) / m_chunkRows;
        const auto launch = [&](int64_t chunk) {
            m_launched.store(chunk, std::memory_order_release);
            groups[static_cast<std::size_t>(chunk % m_held)].run(
                [this, &sink, chunk] { evaluate(chunk, sink); });
        };
        for (int64_t chunk = 0; chunk < std::min(chunks, m_held); ++chunk) launch(chunk);
        for (int64_t chunk = 0; chunk < chunks; ++chunk) {
            groups[static_cast<std::size_t>(chunk % m_held)].wait();
            m_evaluated.load(std::memory_order_acquire);
            if (!sink.takeRows(first(chunk), end(chunk), rowsOf(chunk), slot(chunk))) {
                m_ended.store(true, std::memory_order_relaxed);
                break;
            }
            if (chunk + m_held < chunks) launch(chunk + m_held);
        }
        for (int64_t slot = 0; slot < m_held; ++slot) groups[static_cast<std::size_t>(slot)].wait();
        m_evaluated.load(std::memory_order_acquire);
    }

  private:
    int slot(int64_t chunk) const { return static_cast<int>(chunk % m_held); }
    int64_t first(int64_t chunk) const { return chunk * m_chunkRows; }
    int64_t end(int64_t chunk) const { return std::min(m_rows, (chunk + 1) * m_chunkRows); }
    MeshPoint* buffer(int64_t chunk) const {
        return m_buffers + slot(chunk) * (m_chunkRows + 1) * m_stride;
    }
    MeshRows rowsOf(int64_t chunk) const { return {buffer(chunk), m_stride, m_chunkRows + 1}; }

    void evaluate(int64_t chunk, MeshRunSink& sink) {
        m_launched.load(std::memory_order_acquire);
        if (!m_ended.load(std::memory_order_relaxed)) {
            RowsLeft rows;
            GridWalk(m_graph, m_programs, m_grid, m_colours, buffer(chunk), m_stride,
                     m_chunkRows + 1)
                .run(rows, first(chunk), end(chunk));
            sink.workRows(first(chunk), end(chunk), rowsOf(chunk), slot(chunk));
        }
        m_evaluated.fetch_add(1, std::memory_order_release);
    }

    const Graph& m_graph;
    const CompiledGraph& m_programs;
    const MeshGrid m_grid;
    const WalkColours m_colours;
    MeshPoint* const m_buffers;  // chunkRows + 1 rows for each chunk held
    const int64_t m_stride;
    const int64_t m_chunkRows;
    const int64_t m_held;  // chunks evaluated or handed out at once
    const int64_t m_rows;
    std::atomic<bool> m_ended{false};  // the sink wants no more rows
    // The hand-overs between the calling thread and the tasks, in atomics of their own as well:
    // ThreadSanitizer does not see the ones inside oneTBB's library.
    std::atomic<int64_t> m_launched{0};   // the last chunk launched
    std::atomic<int64_t> m_evaluated{0};  // chunks evaluated
};

// The walk in order over grid on pool, when the buffers of its chunks and the sink's slots can
// be had.
bool walkInChunks(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                  MeshRunSink& sink, WalkColours colours, ThreadPool& pool, int64_t stride) {
    const int64_t chunkRows = std::max(kMinChunkRows, kChunkPoints / stride);
    const double chunkBytes =
        static_cast<double>(chunkRows + 1) * static_cast<double>(stride) * sizeof(MeshPoint);
    const int64_t held = std::clamp<int64_t>(static_cast<int64_t>(kChunkBuffersBytes / chunkBytes),
                                             2, kChunksPerThread * pool.threadCount());
    const double bytes = static_cast<double>(held) * chunkBytes;
    if (bytes > static_cast<double>(kThreadBuffersLimit)) return false;
    const RowBuffer buffers(static_cast<MeshPoint*>(std::malloc(static_cast<std::size_t>(bytes))));
    if (!buffers || !sink.useSlots(static_cast<int>(held), gridLineCount(grid.vDivisions)))
        return false;
    ChunkWalk walk(graph, programs, grid, colours, buffers.get(), stride, chunkRows, held);
    auto work = [&] { walk.walk(sink); };
    pool.run(work);
    return true;
}

// Hands each row a walk finishes to a sink whole, with the listener told after it.
class RowsToSink : public MeshReceiver {
  public:
    RowsToSink(MeshRowSink& sink, RowListener* listener) : m_sink(sink), m_listener(listener) {}

    void rowStart() override { m_seen = false; }
    void pointFinished(int64_t j, int64_t, const MeshRows& rows) override {
        m_row = j;
        m_rows = rows;
        m_seen = true;
    }
    void rowEnd() override {
        if (m_seen) m_sink.rowFinished(m_row, m_rows);
        if (m_listener) m_listener->rowDrawn();
    }
    bool wantsMoreRows() const override { return !(m_listener && m_listener->stopped()); }

  private:
    MeshRowSink& m_sink;
    RowListener* const m_listener;
    int64_t m_row = 0;
    MeshRows m_rows;
    bool m_seen = false;  // whether the row has points
};

// The rows of a strip walk that one task walks: enough that the row or two before each strip,
// walked again to start it, cost little, and strips enough for every thread to keep busy.
constexpr int64_t kMinStripRows = 8;
constexpr int64_t kStripsPerThread = 4;

// Walks the grid in strips of rows for a sink, each strip on one thread in two rows of that
// thread's own, starting at the rows before it that its first row reads. No point leaves the
// thread that evaluated it but into the sink.
class StripWalk {
  public:
    StripWalk(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
              WalkColours colours, MeshRowSink& sink, RowListener* listener, MeshPoint* buffers,
              int64_t stride, int threads)
        : m_graph(graph),
          m_programs(programs),
          m_grid(grid),
          m_colours(colours),
          m_sink(sink),
          m_listener(listener),
          m_buffers(buffers),
          m_stride(stride),
          m_rows(gridLineCount(grid.uDivisions)),
          m_stripRows(std::max(kMinStripRows, (m_rows + kStripsPerThread * threads - 1) /
                                                  (kStripsPerThread * threads))) {}

    // On a thread of the pool's arena, which is the one the listener is told on.
    void walk() {
        const std::thread::id caller = std::this_thread::get_id();
        m_started.store(true, std::memory_order_release);
        tbb::parallel_for(
            tbb::blocked_range<int64_t>(0, (m_rows + m_stripRows - 1) / m_stripRows, 1),
            [&](const tbb::blocked_range<int64_t>& strips) {
                for (int64_t strip = strips.begin(); strip != strips.end(); ++strip)
                    walkStrip(strip, caller);
            },
            tbb::simple_partitioner());
        for (const std::atomic<int64_t>& turns : m_slotTurns) turns.load(std::memory_order_acquire);
        tellListener();
    }

  private:
    void walkStrip(int64_t strip, std::thread::id caller) {
        // No two tasks run at once in one slot of the arena, and none of them waits for another.
        const int slot = tbb::this_task_arena::current_thread_index();
        m_started.load(std::memory_order_acquire);
        std::atomic<int64_t>& turns = m_slotTurns[slot];
        turns.fetch_add(1, std::memory_order_acq_rel);
        StripRows rows(*this, std::this_thread::get_id() == caller);
        GridWalk(m_graph, m_programs, m_grid, m_colours, m_buffers + 2 * m_stride * slot, m_stride,
                 2)
            .run(rows, strip * m_stripRows, (strip + 1) * m_stripRows);
        turns.fetch_add(1, std::memory_order_acq_rel);
    }

    // Hands a strip's rows to the sink whole as they are finished.
    class StripRows : public RowsToSink {
      public:
        StripRows(StripWalk& walk, bool onCaller)
            : RowsToSink(walk.m_sink, nullptr), m_walk(walk), m_onCaller(onCaller) {}
        void rowEnd() override {
            RowsToSink::rowEnd();
            m_walk.m_rowsDone.fetch_add(1, std::memory_order_release);
            if (m_onCaller) m_walk.tellListener();
        }
        bool wantsMoreRows() const override {
            return !(m_walk.m_listener && m_walk.m_listener->stopped());
        }

      private:
        StripWalk& m_walk;
        const bool m_onCaller;
    };

    // Tells the listener of the rows finished since it was last told; on the calling thread
    // alone.
    void tellListener() {
        const int64_t done = m_rowsDone.load(std::memory_order_acquire);
        if (!m_listener) return;
        for (; m_told < done; ++m_told) m_listener->rowDrawn();
    }

    const Graph& m_graph;
    const CompiledGraph& m_programs;
    const MeshGrid m_grid;
    const WalkColours m_colours;
    MeshRowSink& m_sink;
    RowListener* const m_listener;
    MeshPoint* const m_buffers;  // two rows for each slot of the arena
    const int64_t m_stride;
    const int64_t m_rows;
    const int64_t m_stripRows;
    // Rows handed to the sink, and whether the walk has started, in atomics of their own as well
    // as oneTBB's hand-overs, which ThreadSanitizer does not see inside its library.
    std::atomic<int64_t> m_rowsDone{0};
    std::atomic<bool> m_started{false};
    // The strips walked in each slot's rows, so that one thread's turn in a slot is seen to end
    // before the next one's begins.
    std::atomic<int64_t> m_slotTurns[kMaxPoolThreads] = {};
    int64_t m_told = 0;  // rows the listener has been told of
};

// The strip walk over grid for sink on pool, when the rows of its threads can be had.
// bytes for the rows of a walk: scratch's, grown when too small, or else owned's.
MeshPoint* walkMemory(WalkScratch* scratch, RowBuffer& owned, std::size_t bytes) {
    if (!scratch) {
        owned.reset(static_cast<MeshPoint*>(std::malloc(bytes)));
        return owned.get();
    }
    if (scratch->bytes < bytes) {
        scratch->buffer.reset(static_cast<MeshPoint*>(std::malloc(bytes)));
        scratch->bytes = scratch->buffer ? bytes : 0;
    }
    return scratch->buffer.get();
}

bool walkInStrips(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                  WalkColours colours, MeshRowSink& sink, RowListener* listener, ThreadPool& pool,
                  int64_t stride, WalkScratch* scratch) {
    const double bytes = 2.0 * static_cast<double>(pool.threadCount()) *
                         static_cast<double>(stride) * sizeof(MeshPoint);
    if (bytes > static_cast<double>(kThreadBuffersLimit)) return false;
    RowBuffer owned;
    MeshPoint* const buffers = walkMemory(scratch, owned, static_cast<std::size_t>(bytes));
    if (!buffers) return false;
    StripWalk walk(graph, programs, grid, colours, sink, listener, buffers, stride,
                   pool.threadCount());
    auto work = [&] { walk.walk(); };
    pool.run(work);
    return true;
}

}  // namespace

int64_t gridLineCount(double divisions) {
    // A count below -1 (or not a number) visits no line, and one beyond what int64_t holds more
    // than any walk takes (they refuse such grids): held there rather than cast out of range.
    if (!(divisions >= -1)) return 0;
    if (divisions >= 0x1p62) return std::numeric_limits<int64_t>::max();
    int64_t last = std::max<int64_t>(static_cast<int64_t>(std::floor(divisions + 0.001)), -1);
    while (last >= 0 && !withinCount(last, divisions, 0.001)) --last;
    while (withinCount(last + 1, divisions, 0.001)) ++last;
    return last + 1;
}

double gridPointBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGE_SIZE);
    // A machine that does not say is taken to have 1 GiB.
    const double memory =
        pages > 0 && pageBytes > 0 ? double(pages) * double(pageBytes) : 1024.0 * 1024 * 1024;
    return std::floor(memory / kGridPointBytes);
}

double gridPoints(const MeshGrid& grid) {
    return double(gridLineCount(grid.uDivisions)) * double(gridLineCount(grid.vDivisions));
}

bool beyondBudget(const MeshGrid& grid) {
    return gridPoints(grid) + grid.pointsBefore > gridPointBudget();
}

double wholeCount(double value) {
    // An infinite count would never end a walk; like a non-number it counts as no divisions.
    if (!std::isfinite(value)) return 0;
    return std::trunc(value) + 0.0;  // adding zero turns -0 into 0
}

double gridValue(double min, double max, double divisions, int64_t index) {
    if (!(divisions > 0.01)) return min;
    return ((max - min) / divisions) * static_cast<double>(index) + min;
}

std::size_t rowBufferBytes(double vDivisions) {
    if (!(vDivisions >= 0)) return 0;
    const double bytes = (vDivisions + 2) * 96 + 320;
    if (!(bytes <= kRowBufferLimit)) return 0;
    return static_cast<std::size_t>(bytes);
}

RowBuffer allocateRowBuffer(double vDivisions) {
    const std::size_t bytes = rowBufferBytes(vDivisions);
    return RowBuffer(static_cast<MeshPoint*>(bytes != 0 ? std::malloc(bytes) : nullptr));
}

MeshGrid drawingGrid(const Graph& graph, double t) {
    return {graph.uMin, graph.uMax, normalisedDivisions(graph.uDivisions),
            graph.vMin, graph.vMax, normalisedDivisions(graph.vDivisions),
            t};
}

namespace {

// Whether a text of graph, or an end of its map's range, names the letter c: a small letter
// outside the names of functions is a variable wherever it compiles.
bool namesLetter(const Graph& graph, char c) {
    const ColourMap& map = graph.colourMap;
    if (map.ranged && (map.fromName == c || map.toName == c)) return true;
    for (int part = kPartX; part < kGraphTexts; ++part)
        if (std::memchr(graph.text(part), c, strnlen(graph.text(part), Graph::textCapacity(part))))
            return true;
    return false;
}

// grid of graph at the parameters of model. Only the named parameters that graph's texts name
// are given, so that a kept mesh is still made for the grid when another one moves.
MeshGrid atParameters(MeshGrid grid, const Graph& graph, const PlotModel& model) {
    grid.t = model.t.value;
    grid.tFrom = model.t.from;
    grid.tTo = model.t.to;
    for (const NamedParameter& p : model.named)
        if (namesLetter(graph, p.name)) grid.named[exprNamedVar(p.name)] = p.range.value;
    return grid;
}

}  // namespace

MeshGrid drawingGrid(const Graph& graph, const PlotModel& model) {
    return atParameters(drawingGrid(graph), graph, model);
}

MeshGrid drawingGrid(const PlotModel& model, const CompiledPlot& compiled, std::size_t g) {
    MeshGrid grid = drawingGrid(model.graphs[g], model);
    for (std::size_t before = 0; before < g; ++before)
        if (compiled.draws(static_cast<int>(before)))
            grid.pointsBefore += compiled.graphs[before].implicit
                                     ? implicitSamplesOf(model.graphs[before], model.box)
                                     : gridPoints(drawingGrid(model.graphs[before]));
    return grid;
}

MeshGrid wholeGrid(const Graph& graph, const PlotModel& model) {
    return atParameters(wholeGrid(graph), graph, model);
}

MeshGrid wholeGrid(const Graph& graph, double t) {
    return {graph.uMin, graph.uMax, wholeCount(graph.uDivisions),
            graph.vMin, graph.vMax, wholeCount(graph.vDivisions),
            t};
}

bool mapsOverExtent(const Graph& graph) {
    const ColourMap& map = graph.colourMap;
    return map.isSet() && !map.ranged &&
           (map.quantity == ColourQuantity::X || map.quantity == ColourQuantity::Y ||
            map.quantity == ColourQuantity::Z);
}

MapRange colourMapRange(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                        ThreadPool* pool, RowListener* rows) {
    const ColourMap& map = graph.colourMap;
    if (map.ranged) {
        const auto end = [&grid](char name, double value) {
            return name ? grid.named[exprNamedVar(name)] : value;
        };
        return {end(map.fromName, map.from), end(map.toName, map.to)};
    }
    switch (map.quantity) {
        case ColourQuantity::U: return {grid.uMin, grid.uMax};
        case ColourQuantity::V: return {grid.vMin, grid.vMax};
        case ColourQuantity::T: return {grid.tFrom, grid.tTo};
        default: break;
    }
    PointExtent extent;
    // An implicit graph has no grid to walk: its extent is its mesh's (see implicit_graph.h).
    if (programs.implicit) {
        MapRange none;
        none.known = false;
        return none;
    }
    if (walkExtent(graph, programs, grid, extent, pool, rows) == WalkResult::OutOfMemory ||
        extent.empty) {
        MapRange none;
        none.known = false;
        return none;
    }
    const int axis = static_cast<int>(map.quantity) - static_cast<int>(ColourQuantity::X);
    return {extent.min[axis], extent.max[axis]};
}

namespace {

// The walks: the rows go to receiver, to runs or to sink, whichever is given.
struct WalkTarget {
    MeshReceiver* receiver = nullptr;
    MeshRunSink* runs = nullptr;
    MeshRowSink* sink = nullptr;
    RowListener* listener = nullptr;
};

// The walk on pool's threads; false when it could not have its memory.
bool walkOnPool(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                WalkColours colours, const WalkTarget& to, ThreadPool& pool, int64_t stride,
                WalkScratch* scratch) {
    if (to.sink)
        return walkInStrips(graph, programs, grid, colours, *to.sink, to.listener, pool, stride,
                            scratch);
    if (to.runs) return walkInChunks(graph, programs, grid, *to.runs, colours, pool, stride);
    RunsToReceiver inOrder(*to.receiver, gridLineCount(grid.vDivisions));
    return walkInChunks(graph, programs, grid, inOrder, colours, pool, stride);
}

// Whether a walk of grid may start: its counts below the limit, its rows to be had and its
// points within the budget.
bool walkable(const MeshGrid& grid) {
    return grid.uDivisions < kDivisionLimit && grid.vDivisions < kDivisionLimit &&
           rowBufferBytes(grid.vDivisions) != 0 && !beyondBudget(grid);
}

WalkResult walkTo(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                  MeshColours meshColours, const WalkTarget& to, ThreadPool* pool,
                  WalkScratch* scratch = nullptr) {
    if (!walkable(grid)) return WalkResult::OutOfMemory;
    WalkColours colours{meshColours, {}};
    if (meshColours == MeshColours::Evaluated && graph.colourMap.isSet())
        colours.range = colourMapRange(graph, programs, grid, pool, to.listener);
    const int64_t stride = static_cast<int64_t>(grid.vDivisions) + 2;
    if (pool && pool->threadCount() > 1 &&
        walkOnPool(graph, programs, grid, colours, to, *pool, stride, scratch))
        return WalkResult::Completed;
    RowBuffer owned;
    MeshPoint* const buffer = walkMemory(scratch, owned, rowBufferBytes(grid.vDivisions));
    if (!buffer || (to.runs && !to.runs->useSlots(1, gridLineCount(grid.vDivisions))))
        return WalkResult::OutOfMemory;
    GridWalk walk(graph, programs, grid, colours, buffer, stride, 2);
    if (to.receiver) {
        // A receiver tells of its own rows; the listener was told of the extent's.
        walk.run(*to.receiver);
    } else if (to.runs) {
        RowsToRuns rows(*to.runs);
        walk.run(rows);
    } else {
        RowsToSink rows(*to.sink, to.listener);
        walk.run(rows);
    }
    return WalkResult::Completed;
}

// Gathers the finite points of walks, telling listener of each row.
class ExtentReceiver : public MeshReceiver {
  public:
    ExtentReceiver(PointExtent& extent, RowListener* listener)
        : m_extent(extent), m_listener(listener) {}
    void rowStart() override {}
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        const MeshPoint& p = rows.at(j, k);
        m_extent.add(p.x, p.y, p.z);
    }
    void rowEnd() override {
        if (m_listener) m_listener->rowDrawn();
    }
    bool wantsMoreRows() const override { return !(m_listener && m_listener->stopped()); }

  private:
    PointExtent& m_extent;
    RowListener* const m_listener;
};

}  // namespace

GridPartWalks::GridPartWalks(const Graph& graph, const CompiledGraph& programs,
                             const MeshGrid& grid, MeshColours colours, ThreadPool* pool)
    : m_graph(graph),
      m_programs(programs),
      m_grid(grid),
      m_colours(colours),
      m_walkable(walkable(grid)) {
    if (m_walkable && colours == MeshColours::Evaluated && graph.colourMap.isSet()) {
        const MapRange range = colourMapRange(graph, programs, grid, pool);
        m_rangeFrom = range.from;
        m_rangeTo = range.to;
    }
}

void GridPartWalks::walk(int64_t first, int64_t end, MeshReceiver& receiver,
                         MeshPoint* buffer) const {
    const int64_t stride = static_cast<int64_t>(m_grid.vDivisions) + 2;
    GridWalk(m_graph, m_programs, m_grid, {m_colours, {m_rangeFrom, m_rangeTo}}, buffer, stride, 2)
        .run(receiver, first, end);
}

WalkResult walkGraph(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                     MeshReceiver& receiver, MeshColours colours, ThreadPool* pool,
                     RowListener* rows) {
    return walkTo(graph, programs, grid, colours, {.receiver = &receiver, .listener = rows}, pool);
}

WalkResult walkExtent(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                      PointExtent& extent, ThreadPool* pool, RowListener* rows) {
    ExtentReceiver receiver(extent, rows);
    return walkGraph(graph, programs, grid, receiver, MeshColours::Left, pool);
}

WalkResult walkGraphRuns(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         MeshRunSink& sink, MeshColours colours, ThreadPool* pool) {
    return walkTo(graph, programs, grid, colours, {.runs = &sink}, pool);
}

WalkResult walkGraphRows(const Graph& graph, const CompiledGraph& programs, const MeshGrid& grid,
                         MeshRowSink& sink, MeshColours colours, ThreadPool* pool,
                         RowListener* listener, WalkScratch* scratch) {
    return walkTo(graph, programs, grid, colours, {.sink = &sink, .listener = listener}, pool,
                  scratch);
}

void applyWalkEffects(PlotModel& model, const WalkEffects& effects, Prompts& prompts) {
    for (std::size_t g = 0; g < effects.grids.size() && g < model.graphs.size(); ++g) {
        if (!effects.walked(g)) continue;
        model.graphs[g].uDivisions = effects.grids[g]->uDivisions;
        model.graphs[g].vDivisions = effects.grids[g]->vDivisions;
    }
    if (!effects.outOfMemory) return;
    // A walk refused for its rows never asked for its row buffer, so its v count may stand; a
    // grid beyond the budget is too large in both counts.
    const MeshGrid failed = effects.walked(effects.last) ? *effects.grids[effects.last] : MeshGrid{};
    const bool overBudget = failed.uDivisions < kDivisionLimit &&
                            failed.vDivisions < kDivisionLimit && beyondBudget(failed);
    const bool rowsRefused = failed.uDivisions >= kDivisionLimit || overBudget;
    const bool columnsRefused = !rowsRefused || failed.vDivisions >= kDivisionLimit || overBudget;
    for (Graph& graph : model.graphs) {
        if (rowsRefused) graph.uDivisions = 10;
        if (columnsRefused) graph.vDivisions = 10;
    }
    prompts.message(!rowsRefused     ? kMeshOutOfMemoryMessage
                    : columnsRefused ? kMeshUvOutOfMemoryMessage
                                     : kMeshUOutOfMemoryMessage);
}

}  // namespace zrt
