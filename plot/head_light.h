#pragma once
// The light of a lamp at the eye, as the drawing pass shades faces with it: an ambient part and
// a diffuse part that lights both faces of a sheet alike.

#include "plot/mesh.h"
#include "plot/plot_model.h"

namespace zrt {

constexpr double kAmbientLight = 0.3;
constexpr double kDiffuseLight = 0.7;

class HeadLight {
  public:
    // A lamp at eye, in the unit cube that box is fitted onto.
    HeadLight(const ViewBox& box, const double eye[3]);

    // How bright a surface is at point, by the normal that the vectors to its neighbours across
    // rows and along the row span, as automatic colouring takes them: kAmbientLight plus
    // kDiffuseLight times |cos| of the angle between the normal and the way to the eye, both in
    // the fitted cube. A point without a normal (no area, or non-numbers) takes half the diffuse
    // part; one the eye stands on takes all of it.
    double brightness(const MeshPoint& point, const MeshPoint& across,
                      const MeshPoint& along) const;

  private:
    double m_scale[3];
    double m_centre[3];
    double m_eye[3];
};

}  // namespace zrt
