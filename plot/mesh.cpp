#include "plot/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "expr/expr_block.h"
#include "expr/expression.h"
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

// How a walk colours its points.
struct Colouring {
    bool evaluated;   // colours are set at all
    bool automatic;   // by the orientation rather than by the colour programs
    bool undivided;   // automatic colouring without cells paints everything white
    bool programmed;  // the colour programs are evaluated
    bool oriented;    // each point needs its neighbours across rows and along the row

    Colouring(const Graph& graph, const MeshGrid& grid, MeshColours colours)
        : evaluated(colours == MeshColours::Evaluated),
          automatic(evaluated && graph.autoColor),
          undivided(grid.uDivisions <= 0.01 || grid.vDivisions <= 0.01),
          programmed(evaluated && !automatic),
          oriented(automatic && !undivided) {}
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
int evaluateRun(const Graph& graph, const MeshGrid& g, double u, int64_t k0, bool colours,
                RunScratch& s) {
    int n = 0;
    while (n < kExprBlockPoints && withinCount(k0 + n, g.vDivisions, 0.001)) {
        s.v[n] = gridValue(g.vMin, g.vMax, g.vDivisions, k0 + n);
        ++n;
    }
    if (n == 0) return 0;
    s.block.evaluateRow(graph.xProgram, u, s.v, n, s.x, g.t);
    s.block.evaluateRow(graph.yProgram, u, s.v, n, s.y, g.t);
    s.block.evaluateRow(graph.zProgram, u, s.v, n, s.z, g.t);
    if (colours) {
        s.block.evaluateRow(graph.redProgram, u, s.v, n, s.red, g.t);
        s.block.evaluateRow(graph.greenProgram, u, s.v, n, s.green, g.t);
        s.block.evaluateRow(graph.blueProgram, u, s.v, n, s.blue, g.t);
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

// The walk on the calling thread alone, in a buffer of two rows.
class GridWalk {
  public:
    GridWalk(const Graph& graph, const MeshGrid& grid, MeshColours colours, MeshPoint* buffer,
             int64_t stride)
        : m_graph(graph),
          m_grid(grid),
          m_colouring(graph, grid, colours),
          m_surface(graph, grid.t),
          m_buffer(buffer),
          m_stride(stride) {}

    // Hands receiver the rows from first on, up to end or the grid's last; the rows before first
    // that they read are walked too, unseen.
    void run(MeshReceiver& receiver, int64_t first = 0,
             int64_t end = std::numeric_limits<int64_t>::max()) {
        const MeshGrid& g = m_grid;
        const Colouring& c = m_colouring;
        const MeshRows rows{m_buffer, m_stride, 2};
        // Row first reads row first - 1, whose colours by the orientation read the row before.
        const int64_t start = std::max<int64_t>(first - 1, 0);
        if (start >= 1 && c.oriented) evaluatePositions(start - 1);
        for (int64_t j = start; j < end && withinCount(j, g.uDivisions, 0.001); ++j) {
            const bool seen = j >= first;
            const double u = gridValue(g.uMin, g.uMax, g.uDivisions, j);
            // Row 0 has no previous row; its neighbour across rows is row 1, which takes the
            // other half until row 1's own turn.
            if (j == 0 && c.oriented) evaluatePositions(1);
            if (seen) receiver.rowStart();
            // The points of a run are evaluated together but written into the row one by one,
            // so that the receiver finds the row as a point-by-point walk would leave it.
            for (int64_t k0 = 0; const int n = evaluateRun(m_graph, g, u, k0, c.programmed, m_run);
                 k0 += n) {
                for (int i = 0; i < n; ++i) {
                    const int64_t k = k0 + i;
                    MeshPoint& point = entry(j, k);
                    takeSurface(m_run, i, point);
                    if (c.oriented) {
                        MeshPoint start;
                        if (k == 0) alongColumnZero(m_surface, g, u, start);
                        // Row j + 1 is row j - 1, or row 1 evaluated ahead.
                        colourFromOrientation(point, entry(j + 1, k),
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
    MeshPoint& entry(int64_t j, int64_t k) { return m_buffer[(j % 2) * m_stride + k]; }

    // Sets the positions of row j alone.
    void evaluatePositions(int64_t j) {
        const MeshGrid& g = m_grid;
        const double u = gridValue(g.uMin, g.uMax, g.uDivisions, j);
        for (int64_t k0 = 0; const int n = evaluateRun(m_graph, g, u, k0, false, m_run); k0 += n) {
            for (int i = 0; i < n; ++i) takeSurface(m_run, i, entry(j, k0 + i));
        }
    }

    const Graph& m_graph;
    const MeshGrid m_grid;
    const Colouring m_colouring;
    SurfaceEvaluator m_surface;
    MeshPoint* m_buffer;
    int64_t m_stride;
    RunScratch m_run;
};

// Points of the rows that the pool may evaluate ahead of the row being handed out: enough to keep
// every thread busy while the calling thread hands rows out, little enough to stay in the caches.
constexpr int64_t kRingPoints = 32768;
constexpr int64_t kMinRingRows = 4;
constexpr int64_t kMaxRingRows = 8192;
// Rows so long that a ring of the fewest rows, or the two rows of every thread of a strip walk,
// would take more than this are walked on the calling thread alone, in the two rows it needs.
constexpr std::size_t kRingBytesLimit = std::size_t{64} << 20;

// The rows of the walk pass through a ring of slots. The pool's threads take pieces of work in
// order, one run of a row each: the positions of a run (with the colours that need no
// neighbours) or, with colours by the orientation, the colours of a run, which wait for the
// positions of their row and of the row across. The calling thread hands the rows out in order
// as they are finished and, while the next one is not, takes pieces itself. No thread waits for
// the others at any point between rows, so none stands idle while work is left.
//
// A row may be written into its slot once the receiver has had the row that held the slot before
// and the row after that, which the receiver reads beside its own and whose orientation colours
// read it: row j waits until rows j - ringRows + 1 and below are handed out.
class PipelinedWalk : public PoolTask {
  public:
    PipelinedWalk(const Graph& graph, const MeshGrid& grid, MeshColours colours, MeshPoint* ring,
                  int64_t stride, int64_t ringRows, RunScratch* scratch,
                  std::atomic<int64_t>* progress, ThreadPool& pool)
        : m_graph(graph),
          m_grid(grid),
          m_colouring(graph, grid, colours),
          m_ring(ring),
          m_stride(stride),
          m_ringRows(ringRows),
          m_columns(gridLineCount(grid.vDivisions)),
          m_runs((m_columns + kExprBlockPoints - 1) / kExprBlockPoints),
          m_gridRows(gridLineCount(grid.uDivisions)),
          // Row 0 reads row 1 across, even where the grid has no row 1.
          m_evaluatedRows(m_colouring.oriented ? std::max<int64_t>(m_gridRows, 2) : m_gridRows),
          m_pieceCount(m_colouring.oriented ? (m_evaluatedRows + kColourLag) * 2 * m_runs
                                            : m_evaluatedRows * m_runs),
          m_scratch(scratch),
          m_positions(progress),
          m_colours(progress + ringRows),
          m_pool(pool) {
        for (int64_t slot = 0; slot < 2 * ringRows; ++slot)
            progress[slot].store(0, std::memory_order_relaxed);
    }

    void walk(MeshReceiver& receiver) {
        const MeshRows rows{m_ring, m_stride, m_ringRows};
        m_pool.start(*this, m_pool.threadCount() - 1);
        for (int64_t j = 0; j < m_gridRows; ++j) {
            awaitRow(j);
            receiver.rowStart();
            for (int64_t k = 0; k < m_columns; ++k) receiver.pointFinished(j, k, rows);
            receiver.rowEnd();
            if (!receiver.wantsMoreRows()) {
                m_cancelled.store(true, std::memory_order_relaxed);
                m_handedOut.store(kAllHandedOut, std::memory_order_release);
                m_handedOut.notify_all();
                break;
            }
            m_handedOut.store(j + 1, std::memory_order_release);
            m_handedOut.notify_all();
        }
        m_pool.finish();
    }

    // Each thread of the pool takes pieces until none is left.
    void run(int64_t, int thread) override {
        while (!m_cancelled.load(std::memory_order_relaxed)) {
            const int64_t piece = m_nextPiece.fetch_add(1, std::memory_order_relaxed);
            if (piece >= m_pieceCount) return;
            runPiece(piece, m_scratch[thread]);
        }
    }

  private:
    static constexpr int64_t kAllHandedOut = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kColourLag = 2;
    // The row a colour piece finishes is handed out only after the positions kColourLag rows on
    // are taken, which wait for the ring: it must hold those rows as well as the two the receiver
    // reads.
    static_assert(kMinRingRows >= kColourLag + 2);

    MeshPoint& entry(int64_t j, int64_t k) { return m_ring[(j % m_ringRows) * m_stride + k]; }

    // The row whose positions a piece evaluates or whose colours it sets, and which of the two.
    struct Piece {
        int64_t row;
        int64_t run;
        bool colours;
    };

    // Without orientation colours, the pieces are the runs of each row in turn. With them, each
    // row's positions are followed by the colours of the row kColourLag before, whose own
    // positions and those of the row across were taken a row earlier still, so that a colour
    // piece seldom finds the rows it reads unfinished.
    Piece pieceAt(int64_t piece) const {
        if (!m_colouring.oriented) return {piece / m_runs, piece % m_runs, false};
        const int64_t group = piece / (2 * m_runs);
        const int64_t task = piece % (2 * m_runs);
        if (task < m_runs) return {group, task, false};
        return {group - kColourLag, task - m_runs, true};
    }

    void runPiece(int64_t index, RunScratch& scratch) {
        const Piece piece = pieceAt(index);
        if (!piece.colours) {
            // Past the last row there are no positions to evaluate (the group that colours the
            // last row).
            if (piece.row < m_evaluatedRows) evaluatePositions(piece.row, piece.run, scratch);
        } else if (piece.row >= 0 && piece.row < m_gridRows) {
            colourByOrientation(piece.row, piece.run);
        }
    }

    // The first piece that may not be taken by the calling thread while it has handed out
    // handedOut rows: its row would have to wait for the calling thread itself.
    int64_t pieceLimit(int64_t handedOut) const {
        const int64_t rows = handedOut + m_ringRows - 1;  // rows that need not wait
        const int64_t perRow = m_colouring.oriented ? 2 * m_runs : m_runs;
        return rows >= m_pieceCount / perRow ? m_pieceCount : rows * perRow;
    }

    // Runs the next piece on the calling thread when there is one it may take; false otherwise.
    bool helpWith(int64_t handedOut) {
        const int64_t limit = pieceLimit(handedOut);
        int64_t piece = m_nextPiece.load(std::memory_order_relaxed);
        while (piece < limit) {
            if (m_nextPiece.compare_exchange_weak(piece, piece + 1, std::memory_order_relaxed)) {
                runPiece(piece, m_scratch[0]);
                return true;
            }
        }
        return false;
    }

    // Whether progress, a slot's count of finished runs, covers row j of that slot.
    bool covers(int64_t progress, int64_t j) const {
        return progress >= (j / m_ringRows + 1) * m_runs;
    }

    // Waits, helping meanwhile, until row j is finished: its positions and, by the orientation,
    // its colours.
    void awaitRow(int64_t j) {
        // The counts are picked apart from the slot: GCC 12 at -O0 with AddressSanitizer binds a
        // reference to a subscript of a conditional to the wrong element.
        std::atomic<int64_t>* const counts = m_colouring.oriented ? m_colours : m_positions;
        std::atomic<int64_t>& progress = counts[j % m_ringRows];
        for (;;) {
            const int64_t seen = progress.load(std::memory_order_acquire);
            if (covers(seen, j)) return;
            if (!helpWith(j)) progress.wait(seen, std::memory_order_acquire);
        }
    }

    // Waits until the positions of row j are evaluated.
    void awaitPositions(int64_t j) {
        std::atomic<int64_t>& progress = m_positions[j % m_ringRows];
        for (int64_t seen; !covers(seen = progress.load(std::memory_order_acquire), j);)
            progress.wait(seen, std::memory_order_acquire);
    }

    // Waits until row j may be written into its slot; false when the walk has been ended.
    bool awaitSlot(int64_t j) {
        const int64_t needed = j - m_ringRows + 2;
        for (int64_t handed; (handed = m_handedOut.load(std::memory_order_acquire)) < needed;)
            m_handedOut.wait(handed, std::memory_order_acquire);
        return !m_cancelled.load(std::memory_order_relaxed);
    }

    static void finished(std::atomic<int64_t>& progress) {
        progress.fetch_add(1, std::memory_order_acq_rel);
        progress.notify_all();
    }

    void evaluatePositions(int64_t j, int64_t run, RunScratch& scratch) {
        std::atomic<int64_t>& progress = m_positions[j % m_ringRows];
        if (!awaitSlot(j)) return finished(progress);
        const MeshGrid& g = m_grid;
        const Colouring& c = m_colouring;
        const double u = gridValue(g.uMin, g.uMax, g.uDivisions, j);
        const int64_t k0 = run * kExprBlockPoints;
        const int n = evaluateRun(m_graph, g, u, k0, c.programmed, scratch);
        for (int i = 0; i < n; ++i) {
            MeshPoint& point = entry(j, k0 + i);
            takeSurface(scratch, i, point);
            if (c.evaluated && !c.oriented) colourAlone(c, scratch, i, point);
        }
        finished(progress);
    }

    void colourByOrientation(int64_t j, int64_t run) {
        const int64_t across = j == 0 ? 1 : j - 1;
        awaitPositions(j);
        awaitPositions(across);
        if (!m_cancelled.load(std::memory_order_relaxed)) {
            const MeshGrid& g = m_grid;
            const int64_t k0 = run * kExprBlockPoints;
            const int64_t end = std::min(m_columns, k0 + kExprBlockPoints);
            MeshPoint start{};
            if (k0 == 0) {
                SurfaceEvaluator surface(m_graph, g.t);
                alongColumnZero(surface, g, gridValue(g.uMin, g.uMax, g.uDivisions, j), start);
            }
            for (int64_t k = k0; k < end; ++k)
                colourFromOrientation(entry(j, k), entry(across, k),
                                      k >= 1 ? entry(j, k - 1) : start);
        }
        finished(m_colours[j % m_ringRows]);
    }

    const Graph& m_graph;
    const MeshGrid m_grid;
    const Colouring m_colouring;
    MeshPoint* const m_ring;
    const int64_t m_stride;
    const int64_t m_ringRows;
    const int64_t m_columns;
    const int64_t m_runs;  // runs of block evaluation in a row
    const int64_t m_gridRows;
    const int64_t m_evaluatedRows;
    const int64_t m_pieceCount;
    RunScratch* const m_scratch;  // one for each thread of the pool
    // For each slot of the ring, the runs finished in it since the walk began: its positions, and
    // its colours by the orientation. Row j of slot s is finished once (j / ringRows + 1) * runs
    // are.
    std::atomic<int64_t>* const m_positions;
    std::atomic<int64_t>* const m_colours;
    ThreadPool& m_pool;
    std::atomic<int64_t> m_nextPiece{0};
    std::atomic<int64_t> m_handedOut{0};  // rows the receiver has had, or kAllHandedOut once ended
    std::atomic<bool> m_cancelled{false};
};

// The pipelined walk over grid, when the ring can be had.
bool walkPipelined(const Graph& graph, const MeshGrid& grid, MeshReceiver& receiver,
                   MeshColours colours, ThreadPool& pool, int64_t stride) {
    const int64_t ringRows = std::clamp<int64_t>(kRingPoints / stride, kMinRingRows, kMaxRingRows);
    const double ringBytes =
        static_cast<double>(ringRows) * static_cast<double>(stride) * sizeof(MeshPoint);
    if (ringBytes > static_cast<double>(kRingBytesLimit)) return false;
    const RowBuffer ring(static_cast<MeshPoint*>(std::malloc(static_cast<std::size_t>(ringBytes))));
    if (!ring) return false;
    const std::unique_ptr<RunScratch[]> scratch(
        new RunScratch[static_cast<std::size_t>(pool.threadCount())]);
    const std::unique_ptr<std::atomic<int64_t>[]> progress(
        new std::atomic<int64_t>[static_cast<std::size_t>(2 * ringRows)]);
    PipelinedWalk(graph, grid, colours, ring.get(), stride, ringRows, scratch.get(), progress.get(),
                  pool)
        .walk(receiver);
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

  private:
    MeshRowSink& m_sink;
    RowListener* const m_listener;
    int64_t m_row = 0;
    MeshRows m_rows;
    bool m_seen = false;  // whether the row has points
};

// The rows of a strip walk that one piece walks: enough that the row or two before each strip,
// walked again to start it, cost little, and strips enough for every thread to keep busy.
constexpr int64_t kMinStripRows = 8;
constexpr int64_t kStripsPerThread = 4;

// Walks the grid in strips of rows for a sink, each strip on one thread in two rows of its own,
// starting at the rows before it that its first row reads. No point leaves the thread that
// evaluated it but into the sink, and no thread waits for another until the walk ends.
class StripWalk : public PoolTask {
  public:
    StripWalk(const Graph& graph, const MeshGrid& grid, MeshColours colours, MeshRowSink& sink,
              RowListener* listener, MeshPoint* buffers, int64_t stride, ThreadPool& pool)
        : m_graph(graph),
          m_grid(grid),
          m_colours(colours),
          m_sink(sink),
          m_listener(listener),
          m_buffers(buffers),
          m_stride(stride),
          m_rows(gridLineCount(grid.uDivisions)),
          m_stripRows(std::max(kMinStripRows, (m_rows + kStripsPerThread * pool.threadCount() - 1) /
                                                  (kStripsPerThread * pool.threadCount()))),
          m_pool(pool) {}

    // The points of row buffers a walk on pool over stride takes.
    static double bufferPoints(const ThreadPool& pool, int64_t stride) {
        return 2.0 * static_cast<double>(pool.threadCount()) * static_cast<double>(stride);
    }

    void walk() {
        m_pool.start(*this, (m_rows + m_stripRows - 1) / m_stripRows);
        m_pool.finish();
        tellListener();
    }

    void run(int64_t strip, int thread) override {
        StripRows rows(*this, thread);
        GridWalk(m_graph, m_grid, m_colours, m_buffers + 2 * m_stride * thread, m_stride)
            .run(rows, strip * m_stripRows, (strip + 1) * m_stripRows);
    }

  private:
    // Hands a strip's rows to the sink whole as they are finished.
    class StripRows : public RowsToSink {
      public:
        StripRows(StripWalk& walk, int thread)
            : RowsToSink(walk.m_sink, nullptr), m_walk(walk), m_thread(thread) {}
        void rowEnd() override {
            RowsToSink::rowEnd();
            m_walk.m_rowsDone.fetch_add(1, std::memory_order_relaxed);
            if (m_thread == 0) m_walk.tellListener();
        }

      private:
        StripWalk& m_walk;
        const int m_thread;
    };

    // Tells the listener of the rows finished since it was last told; on the calling thread
    // alone, which is thread 0.
    void tellListener() {
        if (!m_listener) return;
        for (const int64_t done = m_rowsDone.load(std::memory_order_relaxed); m_told < done;
             ++m_told)
            m_listener->rowDrawn();
    }

    const Graph& m_graph;
    const MeshGrid m_grid;
    const MeshColours m_colours;
    MeshRowSink& m_sink;
    RowListener* const m_listener;
    MeshPoint* const m_buffers;  // two rows for each thread of the pool
    const int64_t m_stride;
    const int64_t m_rows;
    const int64_t m_stripRows;
    ThreadPool& m_pool;
    std::atomic<int64_t> m_rowsDone{0};
    int64_t m_told = 0;  // rows the listener has been told of
};

// The strip walk over grid for sink, when the rows of its threads can be had.
bool walkInStrips(const Graph& graph, const MeshGrid& grid, MeshColours colours, MeshRowSink& sink,
                  RowListener* listener, ThreadPool& pool, int64_t stride) {
    const double bytes = StripWalk::bufferPoints(pool, stride) * sizeof(MeshPoint);
    if (bytes > static_cast<double>(kRingBytesLimit)) return false;
    const RowBuffer buffers(static_cast<MeshPoint*>(std::malloc(static_cast<std::size_t>(bytes))));
    if (!buffers) return false;
    StripWalk(graph, grid, colours, sink, listener, buffers.get(), stride, pool).walk();
    return true;
}

}  // namespace

int64_t gridLineCount(double divisions) {
    int64_t last = std::max<int64_t>(static_cast<int64_t>(std::floor(divisions + 0.001)), -1);
    while (last >= 0 && !withinCount(last, divisions, 0.001)) --last;
    while (withinCount(last + 1, divisions, 0.001)) ++last;
    return last + 1;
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

MeshGrid wholeGrid(const Graph& graph, double t) {
    return {graph.uMin, graph.uMax, wholeCount(graph.uDivisions),
            graph.vMin, graph.vMax, wholeCount(graph.vDivisions),
            t};
}

bool compileGraph(Graph& graph, ExprVariables variables) {
    int statuses = 0;
    int colourStatuses = 0;
    for (int part : {kPartBlue, kPartGreen, kPartRed})
        colourStatuses += compileExpression(graph.program(part), graph.text(part), variables);
    for (int part : {kPartY, kPartX, kPartZ})
        statuses += compileExpression(graph.program(part), graph.text(part), variables);
    if (!graph.autoColor) statuses += colourStatuses;
    return statuses == 0;
}

bool compileSurface(Graph& graph, ExprVariables variables) {
    int statuses = 0;
    for (int part : {kPartY, kPartZ, kPartX})
        statuses += compileExpression(graph.program(part), graph.text(part), variables);
    return statuses == 0;
}

namespace {

// walkGraph and walkGraphRows: the rows go to receiver or, with none, to sink.
WalkResult walkTo(const Graph& graph, const MeshGrid& grid, MeshColours colours,
                  MeshReceiver* receiver, MeshRowSink* sink, RowListener* listener,
                  ThreadPool* pool) {
    if (grid.uDivisions >= kDivisionLimit || grid.vDivisions >= kDivisionLimit ||
        rowBufferBytes(grid.vDivisions) == 0)
        return WalkResult::OutOfMemory;
    const int64_t stride = static_cast<int64_t>(grid.vDivisions) + 2;
    if (pool && pool->threadCount() > 1 &&
        (receiver ? walkPipelined(graph, grid, *receiver, colours, *pool, stride)
                  : walkInStrips(graph, grid, colours, *sink, listener, *pool, stride)))
        return WalkResult::Completed;
    const RowBuffer buffer = allocateRowBuffer(grid.vDivisions);
    if (!buffer) return WalkResult::OutOfMemory;
    GridWalk walk(graph, grid, colours, buffer.get(), stride);
    if (receiver) {
        walk.run(*receiver);
    } else {
        RowsToSink rows(*sink, listener);
        walk.run(rows);
    }
    return WalkResult::Completed;
}

}  // namespace

WalkResult walkGraph(const Graph& graph, const MeshGrid& grid, MeshReceiver& receiver,
                     MeshColours colours, ThreadPool* pool) {
    return walkTo(graph, grid, colours, &receiver, nullptr, nullptr, pool);
}

WalkResult walkGraphRows(const Graph& graph, const MeshGrid& grid, MeshRowSink& sink,
                         MeshColours colours, ThreadPool* pool, RowListener* listener) {
    return walkTo(graph, grid, colours, nullptr, &sink, listener, pool);
}

void applyWalkEffects(PlotModel& model, const WalkEffects& effects, Prompts& prompts) {
    for (int g = 0; g < 2; ++g) {
        if (!effects.walked[g]) continue;
        model.graphs[g].uDivisions = effects.grids[g].uDivisions;
        model.graphs[g].vDivisions = effects.grids[g].vDivisions;
    }
    if (!effects.outOfMemory) return;
    // A walk refused for its rows never asked for its row buffer, so its v count may stand.
    const MeshGrid& failed = effects.grids[effects.walked[1] ? 1 : 0];
    const bool rowsRefused = failed.uDivisions >= kDivisionLimit;
    const bool columnsRefused = !rowsRefused || failed.vDivisions >= kDivisionLimit;
    for (Graph& graph : model.graphs) {
        if (rowsRefused) graph.uDivisions = 10;
        if (columnsRefused) graph.vDivisions = 10;
    }
    prompts.message(kMeshOutOfMemoryMessage);
}

}  // namespace zrt
