/*
 * Sums the cross products about a grid's poles once, visiting its edge points, and normalises a
 * sum whenever a pole's normal is asked for. The constructor and normalOf both find the sum
 * through the canonical point's slot, so a lookup needs the weld the sums were built with.
 */
#include "plot/grid_normals.h"

namespace zrt {

namespace {

int cornerSlot(GridPointIndex c) {
    return (c.j == 0 ? 0 : 2) + (c.k == 0 ? 0 : 1);
}

}  // namespace

void unitOrZero(const double v[3], double out[3]) {
    const double length = length3(v);
    // A NaN length fails the first test, so it gives zeros too.
    const bool usable = length > 0 && std::isfinite(length);
    for (int i = 0; i < 3; ++i) out[i] = usable ? v[i] / length : 0.0;
}

PoleNormals::PoleNormals(const GridWeld& weld, const GridFrame& frame) {
    const FramePositions positions{frame};
    const int64_t lastRow = weld.size.rows - 1;
    const int64_t lastColumn = weld.size.columns - 1;
    const auto add = [&](int64_t j, int64_t k) {
        if (!weld.onPole(j, k)) return;
        addCrossesAbout(weld, positions, {j, k}, m_sums[cornerSlot(weld.canonical(j, k))]);
    };
    // Each point of the grid's edges once.
    for (int64_t k = 0; k <= lastColumn; ++k) {
        add(0, k);
        if (lastRow > 0) add(lastRow, k);
    }
    // The corners were added above; adding one again would count its triangles twice.
    for (int64_t j = 1; j < lastRow; ++j) {
        add(j, 0);
        if (lastColumn > 0) add(j, lastColumn);
    }
}

void PoleNormals::normalOf(const GridWeld& weld, GridPointIndex p, double out[3]) const {
    unitOrZero(m_sums[cornerSlot(weld.canonical(p.j, p.k))], out);
}

}  // namespace zrt
