#pragma once
// Small vector and matrix routines on plain doubles: 3-vectors, 3x3 matrices in row order.

namespace zrt {

// a x b into out, which may be a or b.
void cross3(const double a[3], const double b[3], double out[3]);
// Scales a to unit length; a zero vector gives non-numbers.
void normalize3(double a[3]);
// The Euclidean length of a.
double length3(const double a[3]);
// Inverse by cofactors; false (out untouched) when |det| < 0.001 or det is not a number.
bool invert3x3(const double m[9], double out[9]);

}  // namespace zrt
