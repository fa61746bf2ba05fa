/*
 * Composes two column-major matrices once, in the constructor, and then sends points through them:
 * the model-view gives the depth and the near test, the projection gives the picture position
 * after the division by w. The helpers multiply on the right, so the step written last acts on a
 * point first. The numbers are copied out of the model, so a changed camera or box needs a new
 * object.
 */
#include "render/view_projection.h"

#include <cmath>
#include <numbers>

namespace zrt {

namespace {

// Column-major 4x4 products as OpenGL composes them: out = a * b.
void multiply(const double a[16], const double b[16], double out[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int i = 0; i < 4; ++i) sum += a[i * 4 + row] * b[column * 4 + i];
            out[column * 4 + row] = sum;
        }
    }
}

// The product goes to a temporary first because multiply still reads m while it fills its output.
void multiplyBy(double m[16], const double b[16]) {
    double product[16];
    multiply(m, b, product);
    for (int i = 0; i < 16; ++i) m[i] = product[i];
}

void translated(double m[16], double x, double y, double z) {
    const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    multiplyBy(m, t);
}

void scaled(double m[16], double x, double y, double z) {
    const double s[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    multiplyBy(m, s);
}

void transform(const double m[16], const double p[4], double out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
}

}  // namespace

ViewProjection::ViewProjection(const PlotModel& model, int width, int height,
                               const double rotation[16])
    : m_width(width), m_height(height), m_near(model.camera.zNear) {
    const Camera& c = model.camera;
    // gluPerspective, then the magnification, which the pass hands over as floats.
    const double f = 1 / std::tan(c.fovY * std::numbers::pi / 360);
    const double depth = c.zNear - c.zFar;
    const double perspective[16] = {f / c.aspect, 0, 0, 0, 0, f, 0, 0, 0, 0,
                                    (c.zFar + c.zNear) / depth, -1, 0, 0,
                                    2 * c.zFar * c.zNear / depth, 0};
    for (int i = 0; i < 16; ++i) m_projection[i] = perspective[i];
    const double scale = static_cast<float>(c.scale);
    scaled(m_projection, scale, scale, 1);

    for (int i = 0; i < 16; ++i) m_modelView[i] = rotation[i];
    translated(m_modelView, -static_cast<float>(c.eye[0]), -static_cast<float>(c.eye[1]),
               -static_cast<float>(c.eye[2]));
    const ViewBox& b = model.box;
    // With the shift below, this puts the box on -0.5 to 0.5: for x from 2 to 6, 6 becomes (6 - 4)
    // / 4 = 0.5. fabs keeps a reversed range from mirroring the picture.
    scaled(m_modelView, 1.0 / std::fabs(b.xMax - b.xMin), 1.0 / std::fabs(b.yMax - b.yMin),
           1.0 / std::fabs(b.zMax - b.zMin));
    translated(m_modelView, -(b.xMin + b.xMax) / 2, -(b.yMin + b.yMax) / 2,
               -(b.zMin + b.zMax) / 2);
}

bool ViewProjection::toPicture(const double p[3], double& x, double& y, double& depth) const {
    const double point[4] = {p[0], p[1], p[2], 1};
    double seen[4], clip[4];
    transform(m_modelView, point, seen);
    depth = -seen[2];
    // Negated so that a NaN depth fails too. The projection's w equals this depth, so with a
    // positive near distance the divisions below never meet zero.
    if (!(depth > m_near)) return false;
    transform(m_projection, seen, clip);
    x = (clip[0] / clip[3] + 1) * m_width / 2;
    // Rows count downwards: at height 600, clip y / w of 1 gives 0 and -1 gives 600.
    y = m_height - (clip[1] / clip[3] + 1) * m_height / 2;
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(depth);
}

}  // namespace zrt
