#pragma once
// The drawing pass's projection in numbers, for pictures drawn without OpenGL: the camera's
// rotation and eye, the view box fitted onto the unit cube, the perspective with the picture's
// magnification and the viewport, composed as the pass composes them on the GL matrix stacks.

#include "plot/plot_model.h"

namespace zrt {

class ViewProjection {
  public:
    // The projection of model onto a picture of width x height pixels, the camera turned by
    // rotation (OpenGL column-major, see buildViewRotation).
    ViewProjection(const PlotModel& model, int width, int height, const double rotation[16]);

    // Where point p of the box's values falls: pixels from the picture's top-left corner, and
    // how far in front of the eye it lies. False for a point at or behind the near plane, or one
    // that does not give finite numbers.
    bool toPicture(const double p[3], double& x, double& y, double& depth) const;

  private:
    double m_modelView[16];
    double m_projection[16];
    int m_width;
    int m_height;
    double m_near;
};

}  // namespace zrt
