#pragma once
// The light of a lamp at the eye, as the drawing pass shades faces with it: an ambient part and
// a diffuse part that lights both faces of a sheet alike, strong enough in the ambient part that
// a lit surface keeps its colours, and a soft highlight where a face looks straight at the eye
// that brightens a colour rather than whitening it.
// The one place of the formula: the kept mesh, the lit stream and the vector pictures all shade
// through shade().

#include "plot/plot_model.h"

namespace zrt {

constexpr double kAmbientLight = 0.55;
constexpr double kDiffuseLight = 0.45;
// Where a face is seen front-on the highlight takes a colour kHighlight of the way to the
// brightest colour of its hue and saturation, and kWhiteHighlight of the way from there to the
// grey of that brightness, both falling off as the cosine to the power kHighlightPower: a shine
// that keeps what a colour map says.
constexpr double kHighlight = 0.3;
constexpr double kWhiteHighlight = 0.05;
constexpr double kHighlightPower = 16;

class HeadLight {
  public:
    // A lamp at eye, in the unit cube that box is fitted onto.
    HeadLight(const ViewBox& box, const double eye[3]);

    // How bright a surface is at position with normal, both in the single precision that a kept
    // mesh holds them in: kAmbientLight plus kDiffuseLight times |cos| of the angle between the
    // normal and the way to the eye, both in the fitted cube. A point without a normal (one of no
    // length, or non-numbers) takes half the diffuse part; one the eye stands on takes all of it.
    double brightness(const float position[3], const float normal[3]) const;
    // colour (0 to 1 a part) lit at position with normal: times its brightness, which keeps its
    // hue and saturation, then the highlight's share of the way to its brightest and to white; a
    // point without a normal takes no highlight.
    void shade(const float position[3], const float normal[3], const float colour[3],
               float out[3]) const;

  private:
    // |cos| of the angle between normal and the way to the eye from position, in the fitted
    // cube: 1 for a point the eye stands on, -1 for one without a normal.
    double cosineToEye(const float position[3], const float normal[3]) const;

    double m_scale[3];
    double m_centre[3];
    double m_eye[3];
};

}  // namespace zrt
