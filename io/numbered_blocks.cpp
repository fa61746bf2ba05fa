/*
 * Replays blocks of mesh calls, recorded apart, into one file in the order of the rows, turning
 * each block's own indices into the file's. startGraph sets the counts and empties the per-column
 * tables, useSlots makes the recorders, and startBlock clears one for filling. takeBlock then
 * sends a slot's calls through number, which looks up shared points in those tables and tells
 * whether a call goes on. Recording touches one slot alone, but takeBlock changes the tables and
 * counts, so blocks must be taken one at a time, first rows first.
 */
#include "io/numbered_blocks.h"

#include <algorithm>
#include <utility>

namespace zrt {

void NumberedBlocks::Recorder::vertex(const MeshFileVertex& vertex) {
    MeshCall call{MeshCall::Kind::Vertex, {}};
    call.vertex = vertex;
    calls.push_back(call);
}

void NumberedBlocks::Recorder::corner(const MeshCorner& corner) {
    MeshCall call{MeshCall::Kind::Corner, {}};
    call.corner = corner;
    calls.push_back(call);
}

void NumberedBlocks::Recorder::triangle(const MeshTriangle& triangle) {
    MeshCall call{MeshCall::Kind::Triangle, {}};
    for (int i = 0; i < 3; ++i) {
        call.triangle.index[i] = triangle.index[i];
        call.triangle.cornerIndex[i] = triangle.cornerIndex[i];
    }
    calls.push_back(call);
}

void NumberedBlocks::startGraph(GridSize size, int64_t firstVertex, int64_t firstCorner) {
    m_size = size;
    m_vertexNumbers.count = firstVertex;
    m_cornerNumbers.count = firstCorner;
    // A negative column count cast to size_t would ask for an enormous row, so it is raised to 0
    // first.
    const auto columns = static_cast<std::size_t>(std::max<int64_t>(size.columns, 0));
    for (std::vector<int64_t>* row : {&m_rowZero, &m_lastRow, &m_vertexBefore, &m_vertexAfter,
                                      &m_cornerBefore, &m_cornerAfter})
        row->assign(columns, -1);
}

bool NumberedBlocks::useSlots(int slots) {
    m_slots.assign(static_cast<std::size_t>(slots), Recorder(m_file));
    return true;
}

MeshSink& NumberedBlocks::startBlock(int slot, CellRows cells) {
    Recorder& recorder = m_slots[static_cast<std::size_t>(slot)];
    recorder.calls.clear();
    recorder.cells = cells;
    return recorder;
}

int64_t* NumberedBlocks::vertexSlot(int64_t point, bool recording, const CellRows& cells) {
    if (point < 0 || m_size.columns <= 0) return nullptr;
    // Points are numbered row by row: with 5 columns, point 13 is row 2, column 3.
    const int64_t j = point / m_size.columns;
    const auto k = static_cast<std::size_t>(point % m_size.columns);
    // Row 0 and the last row have one table for both looking up and recording, so a number kept
    // there is found by later blocks too, not just by the next.
    if (j == 0) return &m_rowZero[k];
    if (j == m_size.rows - 1) return &m_lastRow[k];
    if (j == (recording ? cells.end : cells.first)) return &(recording ? m_vertexAfter : m_vertexBefore)[k];
    return nullptr;
}

int64_t* NumberedBlocks::cornerSlot(int64_t point, bool recording, const CellRows& cells) {
    if (point < 0 || m_size.columns <= 0) return nullptr;
    const int64_t j = point / m_size.columns;
    const auto k = static_cast<std::size_t>(point % m_size.columns);
    if (j == (recording ? cells.end : cells.first)) return &(recording ? m_cornerAfter : m_cornerBefore)[k];
    return nullptr;
}

// The file's number of the next call of a point's kind in a block, and whether the call goes on
// to the file: a point an earlier block handed out takes the number it had then; the far side of
// a solid's point (its second call) goes as the near side went.
bool NumberedBlocks::number(int64_t point, int64_t* had, int64_t* kept, Numbering& numbering) {
    // The same point twice in a row is its far side; forgetting it here makes a third call start
    // anew.
    if (point >= 0 && point == numbering.lastPoint) {
        numbering.lastPoint = -1;
        if (numbering.lastHad) {
            // The two sides were numbered one after the other, so the near one's number is enough:
            // if that was 40, the far one is 41.
            numbering.numbers.push_back(numbering.numbers.back() + 1);
            return false;
        }
    } else {
        numbering.lastPoint = point;
        numbering.lastHad = had != nullptr && *had >= 0;
        if (numbering.lastHad) {
            numbering.numbers.push_back(*had);
            return false;
        }
        if (kept != nullptr) *kept = numbering.count;
    }
    numbering.numbers.push_back(numbering.count++);
    return true;
}

bool NumberedBlocks::takeBlock(int slot) {
    const Recorder& block = m_slots[static_cast<std::size_t>(slot)];
    const CellRows& cells = block.cells;
    // What the block before handed out of the row it shares with this one.
    std::swap(m_vertexBefore, m_vertexAfter);
    std::swap(m_cornerBefore, m_cornerAfter);
    // After the swap these hold what the block before last left; a stale number would make the
    // next block drop a point that was not handed out.
    std::fill(m_vertexAfter.begin(), m_vertexAfter.end(), -1);
    std::fill(m_cornerAfter.begin(), m_cornerAfter.end(), -1);
    m_vertexNumbers.start();
    m_cornerNumbers.start();
    for (const MeshCall& call : block.calls) {
        switch (call.kind) {
            case MeshCall::Kind::Vertex: {
                const int64_t point = call.vertex.point;
                if (number(point, vertexSlot(point, false, cells), vertexSlot(point, true, cells),
                           m_vertexNumbers))
                    m_file.vertex(call.vertex);
                break;
            }
            case MeshCall::Kind::Corner: {
                const int64_t point = call.corner.point;
                if (number(point, cornerSlot(point, false, cells), cornerSlot(point, true, cells),
                           m_cornerNumbers)) {
                    MeshCorner corner = call.corner;
                    // The corner names its vertex by the block's own number, so that vertex's call
                    // must come earlier in the block.
                    corner.vertex = m_vertexNumbers.of(corner.vertex);
                    m_file.corner(corner);
                }
                break;
            }
            case MeshCall::Kind::Triangle: {
                MeshTriangle triangle{};
                for (int i = 0; i < 3; ++i) {
                    triangle.index[i] = m_vertexNumbers.of(call.triangle.index[i]);
                    triangle.cornerIndex[i] = m_cornerNumbers.of(call.triangle.cornerIndex[i]);
                }
                m_file.triangle(triangle);
                break;
            }
        }
    }
    // Asked once a block: after a failure midway the remaining calls are still made, and the
    // caller learns of it here.
    return m_file.good();
}

}  // namespace zrt
