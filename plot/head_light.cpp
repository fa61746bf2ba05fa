#include "plot/head_light.h"

#include <cmath>

namespace zrt {

HeadLight::HeadLight(const ViewBox& box, const double eye[3])
    : m_scale{1.0 / std::fabs(box.xMax - box.xMin), 1.0 / std::fabs(box.yMax - box.yMin),
              1.0 / std::fabs(box.zMax - box.zMin)},
      m_range{std::fabs(box.xMax - box.xMin), std::fabs(box.yMax - box.yMin),
              std::fabs(box.zMax - box.zMin)},
      m_centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2},
      m_eye{eye[0], eye[1], eye[2]} {}

}  // namespace zrt
