/*
 * Scales 3-vectors in place and inverts 3x3 matrices held row by row; the two routines share no
 * state and do not call each other.
 */
#include "plot/vector3.h"

#include <cmath>

namespace zrt {

void normalize3(double a[3]) {
    const double length = length3(a);
    a[0] /= length;
    a[1] /= length;
    a[2] /= length;
}

bool invert3x3(const double m[9], double out[9]) {
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    // Written so that a det that is not a number fails too.
    if (!(std::fabs(det) >= 0.001)) return false;
    // Each entry is a cofactor, taken transposed, over det. The entries go out while m is still
    // being read, so out must not overlap m.
    out[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    out[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    out[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    out[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    out[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    out[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    out[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    out[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    out[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    return true;
}

}  // namespace zrt
