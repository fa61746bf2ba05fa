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
    m_vertices = firstVertex;
    m_corners = firstCorner;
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
    const int64_t j = point / m_size.columns;
    const auto k = static_cast<std::size_t>(point % m_size.columns);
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

bool NumberedBlocks::takeBlock(int slot) {
    const Recorder& block = m_slots[static_cast<std::size_t>(slot)];
    const CellRows& cells = block.cells;
    // What the block before handed out of the row it shares with this one.
    std::swap(m_vertexBefore, m_vertexAfter);
    std::swap(m_cornerBefore, m_cornerAfter);
    std::fill(m_vertexAfter.begin(), m_vertexAfter.end(), -1);
    std::fill(m_cornerAfter.begin(), m_cornerAfter.end(), -1);
    m_vertexNumbers.clear();
    m_cornerNumbers.clear();
    // A solid's point comes as two calls, its near side and its far side, of the same point; the
    // far side goes as the near side went.
    int64_t lastVertexPoint = -1, lastCornerPoint = -1;
    bool lastVertexHad = false, lastCornerHad = false;
    for (const MeshCall& call : block.calls) {
        switch (call.kind) {
            case MeshCall::Kind::Vertex: {
                const int64_t point = call.vertex.point;
                if (point >= 0 && point == lastVertexPoint) {
                    lastVertexPoint = -1;
                    if (lastVertexHad) {
                        m_vertexNumbers.push_back(m_vertexNumbers.back() + 1);
                        continue;
                    }
                } else {
                    lastVertexPoint = point;
                    const int64_t* had = vertexSlot(point, false, cells);
                    lastVertexHad = had != nullptr && *had >= 0;
                    if (lastVertexHad) {
                        m_vertexNumbers.push_back(*had);
                        continue;
                    }
                    if (int64_t* kept = vertexSlot(point, true, cells)) *kept = m_vertices;
                }
                m_vertexNumbers.push_back(m_vertices++);
                m_file.vertex(call.vertex);
                break;
            }
            case MeshCall::Kind::Corner: {
                const int64_t point = call.corner.point;
                if (point >= 0 && point == lastCornerPoint) {
                    lastCornerPoint = -1;
                    if (lastCornerHad) {
                        m_cornerNumbers.push_back(m_cornerNumbers.back() + 1);
                        continue;
                    }
                } else {
                    lastCornerPoint = point;
                    const int64_t* had = cornerSlot(point, false, cells);
                    lastCornerHad = had != nullptr && *had >= 0;
                    if (lastCornerHad) {
                        m_cornerNumbers.push_back(*had);
                        continue;
                    }
                    if (int64_t* kept = cornerSlot(point, true, cells)) *kept = m_corners;
                }
                m_cornerNumbers.push_back(m_corners++);
                MeshCorner corner = call.corner;
                corner.vertex = m_vertexNumbers[static_cast<std::size_t>(corner.vertex)];
                m_file.corner(corner);
                break;
            }
            case MeshCall::Kind::Triangle: {
                MeshTriangle triangle{};
                for (int i = 0; i < 3; ++i) {
                    triangle.index[i] =
                        m_vertexNumbers[static_cast<std::size_t>(call.triangle.index[i])];
                    triangle.cornerIndex[i] =
                        m_cornerNumbers[static_cast<std::size_t>(call.triangle.cornerIndex[i])];
                }
                m_file.triangle(triangle);
                break;
            }
        }
    }
    return m_file.good();
}

}  // namespace zrt
