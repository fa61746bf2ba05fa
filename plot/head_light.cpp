#include "plot/head_light.h"

#include <cmath>

#include "plot/vector3.h"

namespace zrt {

namespace {

// The fitted cube is one unit wide whatever the box, so a fixed floor tells a cell without area
// from a small one: a cell 1e-7 of the box wide spans 1e-14, while rounding in a cell that has
// shrunk to a point (a sphere's pole) leaves far less.
constexpr double kLeastArea = 1e-15;

}  // namespace

HeadLight::HeadLight(const ViewBox& box, const double eye[3])
    : m_scale{1.0 / std::fabs(box.xMax - box.xMin), 1.0 / std::fabs(box.yMax - box.yMin),
              1.0 / std::fabs(box.zMax - box.zMin)},
      m_centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2},
      m_eye{eye[0], eye[1], eye[2]} {}

double HeadLight::brightness(const MeshPoint& point, const MeshPoint& across,
                             const MeshPoint& along) const {
    const double toAcross[3] = {(across.x - point.x) * m_scale[0],
                                (across.y - point.y) * m_scale[1],
                                (across.z - point.z) * m_scale[2]};
    const double toAlong[3] = {(along.x - point.x) * m_scale[0], (along.y - point.y) * m_scale[1],
                               (along.z - point.z) * m_scale[2]};
    double normal[3];
    cross3(toAcross, toAlong, normal);
    const double area = length3(normal);
    if (!(area >= kLeastArea) || !std::isfinite(area)) return kAmbientLight + kDiffuseLight / 2;
    const double toEye[3] = {m_eye[0] - (point.x - m_centre[0]) * m_scale[0],
                             m_eye[1] - (point.y - m_centre[1]) * m_scale[1],
                             m_eye[2] - (point.z - m_centre[2]) * m_scale[2]};
    const double distance = length3(toEye);
    if (!(distance > 0)) return kAmbientLight + kDiffuseLight;
    const double cosine =
        std::fabs(normal[0] * toEye[0] + normal[1] * toEye[1] + normal[2] * toEye[2]) /
        (area * distance);
    return kAmbientLight + kDiffuseLight * std::fmin(cosine, 1.0);
}

}  // namespace zrt
