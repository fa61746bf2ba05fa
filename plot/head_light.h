#pragma once
// The light of a lamp at the eye, as the drawing pass shades faces with it: an ambient part and
// a diffuse part that lights both faces of a sheet alike.

#include "plot/plot_model.h"

namespace zrt {

constexpr double kAmbientLight = 0.3;
constexpr double kDiffuseLight = 0.7;

class HeadLight {
  public:
    // A lamp at eye, in the unit cube that box is fitted onto.
    HeadLight(const ViewBox& box, const double eye[3]);

    // How bright a surface is at position with normal, both in the single precision that a kept
    // mesh holds them in: kAmbientLight plus kDiffuseLight times |cos| of the angle between the
    // normal and the way to the eye, both in the fitted cube. A point without a normal (one of no
    // length, or non-numbers) takes half the diffuse part; one the eye stands on takes all of it.
    double brightness(const float position[3], const float normal[3]) const;

  private:
    double m_scale[3];
    double m_centre[3];
    double m_eye[3];
};

}  // namespace zrt
