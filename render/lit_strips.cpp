#include "render/lit_strips.h"

#include <GL/gl.h>

#include <cstdlib>
#include <utility>

namespace zrt {

LitStripReceiver::LitStripReceiver(const HeadLight& light, const MeshGrid& grid,
                                   RowListener* rows)
    : m_light(light), m_listener(rows), m_singleColumn(!withinCount(1, grid.vDivisions, 0.001)) {
    if (rowBufferBytes(grid.vDivisions) == 0) return;
    const std::size_t columns = static_cast<std::size_t>(grid.vDivisions) + 2;
    m_brightness.reset(static_cast<double*>(std::malloc(2 * columns * sizeof(double))));
    if (!m_brightness) return;
    m_previous = m_brightness.get();
    m_current = m_previous + columns;
}

void LitStripReceiver::rowStart() {
    glBegin(GL_QUAD_STRIP);
    m_lastColumn = -1;
}

void LitStripReceiver::pointFinished(int64_t j, int64_t k, const MeshRows& rows) {
    m_rows = rows;
    m_row = j;
    m_lastColumn = k;
    if (j == 0) return;
    const MeshPoint& point = rows.at(j, k);
    // Row 0 has no row before it; like automatic colouring it looks across to row 1.
    if (j == 1) {
        const MeshPoint& first = rows.at(0, k);
        m_previous[k] = m_light.brightness(first, point,
                                           k >= 1           ? rows.at(0, k - 1)
                                           : m_singleColumn ? first
                                                            : rows.at(0, 1));
    }
    if (k == 0) return;
    m_current[k] = m_light.brightness(point, rows.at(j - 1, k), rows.at(j, k - 1));
    if (k == 1) m_current[0] = m_light.brightness(rows.at(j, 0), rows.at(j - 1, 0), point);
    sendPair(k - 1);
}

void LitStripReceiver::rowEnd() {
    if (m_row >= 1 && m_lastColumn >= 0) {
        // A row of one point has no neighbour along it, and no face either.
        if (m_lastColumn == 0) m_current[0] = kAmbientLight + kDiffuseLight / 2;
        sendPair(m_lastColumn);
    }
    glEnd();
    std::swap(m_previous, m_current);
    if (m_listener) m_listener->rowDrawn();
}

void LitStripReceiver::sendPair(int64_t k) const {
    send(m_rows.at(m_row - 1, k), m_previous[k]);
    send(m_rows.at(m_row, k), m_current[k]);
}

void LitStripReceiver::send(const MeshPoint& point, double brightness) const {
    glColor3d(point.red * brightness, point.green * brightness, point.blue * brightness);
    glVertex3d(point.x, point.y, point.z);
}

}  // namespace zrt
