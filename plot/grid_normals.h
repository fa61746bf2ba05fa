#pragma once
// The triangles of a welded grid and the normal of each of its points. Cell (r, c) has the corners
// A = (r, c), B = (r + 1, c), C = (r + 1, c + 1), D = (r, c + 1) and is cut into the triangles
// A B C and A C D, oriented as dP/du x dP/dv. A triangle is written when its corners are finite
// and are three different welded points; the others (a pole's, a collapsed seam's) have no area.
//
// A point's normal is the normalised sum of the cross products of the written triangles about
// it, taken over every grid point that welds with it: a seam's point gets those of the cells on
// both sides, a pole's those of all the cells around it. So the normals are the same on both
// sides of a seam, and a pole has one.
//
// Positions are read through a callable: positions(j, k, out) sets out to point (j, k) and
// returns whether it is finite. The normal of (j, k) reads rows j - 1 to j + 1 and the frame
// (see GridFrame) only, so a walk can light or write row j as soon as row j + 1 is in.

#include <cmath>
#include <cstdint>

#include "plot/vector3.h"
#include "plot/weld.h"

namespace zrt {

// The corners of triangle which (0: A B C, 1: A C D) of cell (r, c).
inline void cellTriangle(int64_t r, int64_t c, int which, GridPointIndex out[3]) {
    out[0] = {r, c};
    out[1] = which == 0 ? GridPointIndex{r + 1, c} : GridPointIndex{r + 1, c + 1};
    out[2] = which == 0 ? GridPointIndex{r + 1, c + 1} : GridPointIndex{r, c + 1};
}

// Whether the triangle with corners at grid points t is written: its corners are finite and
// three different welded points. Sets cross to (B - A) x (C - A) of the welded positions, and
// welded to the welded points.
template <typename Positions>
bool weldedTriangle(const GridWeld& weld, const Positions& positions, const GridPointIndex t[3],
                    GridPointIndex welded[3], double cross[3]) {
    double p[3][3];
    for (int i = 0; i < 3; ++i) {
        welded[i] = weld.canonical(t[i].j, t[i].k);
        if (!positions(welded[i].j, welded[i].k, p[i])) return false;
    }
    if (welded[0] == welded[1] || welded[1] == welded[2] || welded[0] == welded[2]) return false;
    const double ab[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double ac[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    cross3(ab, ac, cross);
    return true;
}

// Adds to sum the cross products of the written triangles of the cells about grid point g that
// have g as a corner.
template <typename Positions>
void addCrossesAbout(const GridWeld& weld, const Positions& positions, GridPointIndex g,
                     double sum[3]) {
    for (int64_t r = g.j - 1; r <= g.j; ++r) {
        if (r < 0 || r + 1 >= weld.size.rows) continue;
        for (int64_t c = g.k - 1; c <= g.k; ++c) {
            if (c < 0 || c + 1 >= weld.size.columns) continue;
            for (int which = 0; which < 2; ++which) {
                GridPointIndex t[3];
                cellTriangle(r, c, which, t);
                if (!(t[0] == g || t[1] == g || t[2] == g)) continue;
                GridPointIndex welded[3];
                double cross[3];
                if (!weldedTriangle(weld, positions, t, welded, cross)) continue;
                for (int i = 0; i < 3; ++i) sum[i] += cross[i];
            }
        }
    }
}

// v scaled to unit length, or 0, 0, 0 when it has no length (or none that a double holds).
void unitOrZero(const double v[3], double out[3]);

// The summed cross products about each pole of a grid, taken from its frame once, since a pole
// gathers the cells along a whole edge of the grid.
class PoleNormals {
  public:
    PoleNormals() = default;
    PoleNormals(const GridWeld& weld, const GridFrame& frame);

    // The unit normal of the pole that grid point p of weld lies on.
    void normalOf(const GridWeld& weld, GridPointIndex p, double out[3]) const;

  private:
    double m_sums[4][3] = {};  // by corner: (0, 0), (0, last), (last, 0), (last, last)
};

// The welded normal of grid point (j, k) into out: unit length, or 0, 0, 0 when none of its
// triangles has an area.
template <typename Positions>
void weldedNormal(const GridWeld& weld, const PoleNormals& poles, const Positions& positions,
                  int64_t j, int64_t k, double out[3]) {
    const GridPointIndex c = weld.canonical(j, k);
    if (weld.onPole(j, k)) return poles.normalOf(weld, c, out);
    double sum[3] = {0, 0, 0};
    addCrossesAbout(weld, positions, c, sum);
    GridPointIndex partners[3];
    const int n = weld.seamPartners(c, partners);
    for (int i = 0; i < n; ++i) addCrossesAbout(weld, positions, partners[i], sum);
    unitOrZero(sum, out);
}

// The positions of a frame, for the functions above; a point off the frame counts as not finite.
struct FramePositions {
    const GridFrame& frame;
    bool operator()(int64_t j, int64_t k, double out[3]) const {
        if (!frame.isHeld() || !frame.holds(j, k)) return false;
        const double* p = frame.at(j, k);
        for (int i = 0; i < 3; ++i) out[i] = p[i];
        return std::isfinite(p[0]);
    }
};

}  // namespace zrt
