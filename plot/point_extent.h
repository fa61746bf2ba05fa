#pragma once
// The extent of a set of points: where the fit of the view box and a colour map by x, y or z
// find the least and the greatest coordinates of a surface.

namespace zrt {

// The smallest and largest finite coordinates of a set of points on each axis (x, y, z).
struct PointExtent {
    bool empty = true;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};

    // Takes in the point when all three coordinates are finite.
    void add(double x, double y, double z);
};

}  // namespace zrt
