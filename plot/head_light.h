#pragma once
// The light of a lamp at the eye, as the drawing pass shades faces with it: an ambient part and
// a diffuse part that lights both faces of a sheet alike.

#include <cmath>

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
    // Inline, for the loop that shades a kept mesh for every frame.
    double brightness(const float position[3], const float normal[3]) const {
        // A normal goes into the fitted cube by the inverse of the cube's scaling.
        const double n[3] = {normal[0] * m_range[0], normal[1] * m_range[1],
                             normal[2] * m_range[2]};
        const double normalSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
        if (!(normalSquared > 0) || !std::isfinite(normalSquared))
            return kAmbientLight + kDiffuseLight / 2;
        const double toEye[3] = {m_eye[0] - (position[0] - m_centre[0]) * m_scale[0],
                                 m_eye[1] - (position[1] - m_centre[1]) * m_scale[1],
                                 m_eye[2] - (position[2] - m_centre[2]) * m_scale[2]};
        const double distanceSquared =
            toEye[0] * toEye[0] + toEye[1] * toEye[1] + toEye[2] * toEye[2];
        if (!(distanceSquared > 0)) return kAmbientLight + kDiffuseLight;
        const double cosine = std::fabs(n[0] * toEye[0] + n[1] * toEye[1] + n[2] * toEye[2]) /
                              std::sqrt(normalSquared * distanceSquared);
        return kAmbientLight + kDiffuseLight * std::fmin(cosine, 1.0);
    }

  private:
    double m_scale[3];
    double m_range[3];
    double m_centre[3];
    double m_eye[3];
};

}  // namespace zrt
