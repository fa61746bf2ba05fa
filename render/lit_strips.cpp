/*
 * Shades and draws a grid while it is being walked, holding just three rows of vertices and two of
 * normals. pointFinished stores each vertex in its row's slot, and rowEnd then takes normals and
 * draws one strip behind the walk. Slots are reused by row number, so rows must come in order from
 * 0.
 */
#include "render/lit_strips.h"

#include <GL/gl.h>

#include <new>

namespace zrt {

LitStripReceiver::LitStripReceiver(const HeadLight& light, const CompiledGraph& programs,
                                   const MeshGrid& grid, RowListener* rows, float opacity)
    : m_light(light), m_listener(rows), m_opacity(opacity) {
    if (rowBufferBytes(grid.vDivisions) == 0 || grid.uDivisions >= kDivisionLimit ||
        !litFrameFits(grid))
        return;
    const GridSize size = gridSizeOf(grid);
    m_rows = size.rows;
    m_columns = size.columns;
    const auto columns = static_cast<std::size_t>(m_columns);
    m_vertices.reset(new (std::nothrow) MeshVertex[3 * columns]);
    m_normals.reset(new (std::nothrow) float[6 * columns]);
    // ready looks at m_vertices alone, so the vertices are dropped too when the normals could not
    // be had.
    if (!m_normals) {
        m_vertices.reset();
        return;
    }
    m_frame = evaluateGridFrame(programs, grid);
    m_weld = weldOf(m_frame);
    m_poles = PoleNormals(m_weld, m_frame);
}

void LitStripReceiver::pointFinished(int64_t j, int64_t k, const MeshRows& rows) {
    m_row = j;
    vertexRow(j)[k] = meshVertexOf(rows.at(j, k));
}

void LitStripReceiver::rowEnd() {
    const int64_t j = m_row;
    if (j >= 1) {
        takeNormals(j - 1);
        // This strip has to go out before the last row's normals are taken below, since row j
        // shares a normal slot with row j - 2. With four rows, the end of row 2 draws strip 0-1,
        // and the end of row 3 draws 1-2 and then 2-3.
        if (j >= 2) drawStrip(j - 1);
    }
    if (j == m_rows - 1) {
        takeNormals(j);
        if (j >= 1) drawStrip(j);
    }
    if (m_listener) m_listener->rowDrawn();
}

void LitStripReceiver::takeNormals(int64_t j) {
    const auto vertexAt = [this](int64_t pj, int64_t pk) -> const MeshVertex& {
        return vertexRow(pj)[pk];
    };
    float* out = normalRow(j);
    for (int64_t k = 0; k < m_columns; ++k)
        litNormal(m_weld, m_poles, m_frame, vertexAt, j, k, out + 3 * k);
}

void LitStripReceiver::drawStrip(int64_t j) {
    glBegin(GL_QUAD_STRIP);
    for (int64_t k = 0; k < m_columns; ++k) {
        // A quad strip takes its vertices in pairs across the two rows, so 5 columns send 10
        // vertices and make 4 quads.
        for (const int64_t row : {j - 1, j}) {
            const MeshVertex& vertex = vertexRow(row)[k];
            float colour[3];
            shadeVertex(m_light, vertex, normalRow(row) + 3 * k, colour);
            if (m_opacity < 1) {
                glColor4f(colour[0], colour[1], colour[2], m_opacity);
            } else {
                glColor3f(colour[0], colour[1], colour[2]);
            }
            glVertex3f(vertex.x, vertex.y, vertex.z);
        }
    }
    glEnd();
    m_flush.rowSent(m_columns);
}

}  // namespace zrt
