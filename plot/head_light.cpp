#include "plot/head_light.h"

#include <cmath>

#include "plot/vector3.h"

namespace zrt {

HeadLight::HeadLight(const ViewBox& box, const double eye[3])
    : m_scale{1.0 / std::fabs(box.xMax - box.xMin), 1.0 / std::fabs(box.yMax - box.yMin),
              1.0 / std::fabs(box.zMax - box.zMin)},
      m_centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2},
      m_eye{eye[0], eye[1], eye[2]} {}

double HeadLight::cosineToEye(const float position[3], const float normal[3]) const {
    // A normal goes into the fitted cube by the inverse of the cube's scaling.
    const double n[3] = {normal[0] / m_scale[0], normal[1] / m_scale[1], normal[2] / m_scale[2]};
    const double length = length3(n);
    // Negated so that a NaN length also leaves here.
    if (!(length > 0) || !std::isfinite(length)) return -1;
    const double toEye[3] = {m_eye[0] - (position[0] - m_centre[0]) * m_scale[0],
                             m_eye[1] - (position[1] - m_centre[1]) * m_scale[1],
                             m_eye[2] - (position[2] - m_centre[2]) * m_scale[2]};
    const double distance = length3(toEye);
    if (!(distance > 0)) return 1;
    // Rounding can lift the quotient just above 1, hence the cap.
    return std::fmin(
        std::fabs(n[0] * toEye[0] + n[1] * toEye[1] + n[2] * toEye[2]) / (length * distance), 1.0);
}

double HeadLight::brightness(const float position[3], const float normal[3]) const {
    const double cosine = cosineToEye(position, normal);
    if (cosine < 0) return kAmbientLight + kDiffuseLight / 2;
    return kAmbientLight + kDiffuseLight * cosine;
}

void HeadLight::shade(const float position[3], const float normal[3], const float colour[3],
                      float out[3]) const {
    const double cosine = cosineToEye(position, normal);
    const double brightness =
        cosine < 0 ? kAmbientLight + kDiffuseLight / 2 : kAmbientLight + kDiffuseLight * cosine;
    const double shine = cosine < 0 ? 0 : std::pow(cosine, kHighlightPower);
    double lit[3];
    for (int i = 0; i < 3; ++i) lit[i] = std::fmin(colour[i] * brightness, 1.0);
    // Scaling all three parts alike keeps the hue and the saturation; only black has no brighter.
    const double value = std::fmax(lit[0], std::fmax(lit[1], lit[2]));
    const double brighter = value > 0 ? (value + (1 - value) * kHighlight * shine) / value : 1;
    // The little white goes toward the grey of the colour's own value, so it takes no more than
    // its share of the saturation however dark the colour.
    const double white = kWhiteHighlight * shine;
    const double top = std::fmin(value * brighter, 1.0);
    for (int i = 0; i < 3; ++i) {
        const double bright = std::fmin(lit[i] * brighter, 1.0);
        out[i] = static_cast<float>(bright + (top - bright) * white);
    }
}

}  // namespace zrt
