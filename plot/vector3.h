#pragma once
// Small vector and matrix routines on plain doubles: 3-vectors, 3x3 matrices in row order.
// cross3 and length3 are inline: the welded normals and the facets call them for every triangle,
// from other files, and a call costs as much as their arithmetic.

#include <cmath>

namespace zrt {

// a x b into out, which may be a or b.
inline void cross3(const double a[3], const double b[3], double out[3]) {
    const double x = a[1] * b[2] - b[1] * a[2];
    const double y = b[0] * a[2] - a[0] * b[2];
    const double z = a[0] * b[1] - b[0] * a[1];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
// Scales a to unit length; a zero vector gives non-numbers.
void normalize3(double a[3]);
// The Euclidean length of a.
inline double length3(const double a[3]) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
// Inverse by cofactors; false (out untouched) when |det| < 0.001 or det is not a number.
bool invert3x3(const double m[9], double out[9]);

}  // namespace zrt
