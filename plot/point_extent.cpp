/*
 * Widens a running box point by point.
 */
#include "plot/point_extent.h"

#include <cmath>

namespace zrt {

void PointExtent::add(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        // The first point sets both ends on each axis, so the initial zeros never count.
        if (empty || p[i] < min[i]) min[i] = p[i];
        if (empty || p[i] > max[i]) max[i] = p[i];
    }
    empty = false;
}

}  // namespace zrt
