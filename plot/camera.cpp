#include "plot/camera.h"

#include <cmath>
#include <numbers>

namespace zrt {

namespace {

// Changes the elevation by angle c; the pole guard has already chosen c.
void changeElevation(double eye[3], double c) {
    const double x = eye[0], y = eye[1], z = eye[2];
    const double r = std::sqrt(x * x + y * y);
    // On the z axis the horizontal direction is undefined; the eye keeps its place.
    if (r == 0) return;
    const double rNew = r * std::cos(c) - z * std::sin(c);
    eye[2] = z * std::cos(c) + r * std::sin(c);
    eye[0] = (x / r) * rNew;
    eye[1] = (y / r) * rNew;
}

bool nearPole(const double eye[3]) {
    const double r = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1]);
    return kPoleGuardFactor * std::sin(kCameraStepAngle) * std::fabs(eye[2]) > r;
}

void turn(double eye[3], double angle) {
    const double x = eye[0], y = eye[1];
    eye[0] = x * std::cos(angle) - y * std::sin(angle);
    eye[1] = x * std::sin(angle) + y * std::cos(angle);
}

double distance(const double eye[3]) {
    return std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
}

void multiplyEye(double eye[3], double factor) {
    for (int i = 0; i < 3; ++i) eye[i] *= factor;
}

}  // namespace

void stepCameraUp(Camera& camera) {
    const double c = (camera.eye[2] > 0 && nearPole(camera.eye)) ? 0 : kCameraStepAngle;
    changeElevation(camera.eye, c);
}

void stepCameraDown(Camera& camera) {
    const double c = (camera.eye[2] < 0 && nearPole(camera.eye)) ? 0 : -kCameraStepAngle;
    changeElevation(camera.eye, c);
}

void stepCameraLeft(Camera& camera) {
    turn(camera.eye, -kCameraStepAngle);
}

void stepCameraRight(Camera& camera) {
    turn(camera.eye, kCameraStepAngle);
}

void stepCameraFar(Camera& camera) {
    const double d = distance(camera.eye);
    // At the origin there is no direction to move away in.
    if (d == 0) return;
    multiplyEye(camera.eye, 1 + kDistanceStep / d);
}

void stepCameraNear(Camera& camera) {
    double d = distance(camera.eye);
    if (d < kDistanceStep) d = kNearGuardDistance;
    multiplyEye(camera.eye, 1 - kDistanceStep / d);
}

void stepCameraBig(Camera& camera) {
    camera.scale += kScaleStep;
}

void stepCameraSmall(Camera& camera) {
    camera.scale -= kScaleStep;
    if (!(camera.scale >= kScaleFloor)) camera.scale = kScaleStep;
}

void turnCamera(Camera& camera, double angle) {
    turn(camera.eye, angle);
}

void tiltCamera(Camera& camera, double angle) {
    const double direction = angle < 0 ? -1 : 1;
    // Within half a turn the guard has stopped the eye whatever the angle; the bound also ends
    // an infinite one. A NaN angle stays NaN and changes nothing.
    double left = std::fabs(angle);
    if (left > std::numbers::pi) left = std::numbers::pi;
    while (left > 0) {
        const double part = std::fmin(left, kCameraStepAngle);
        if (camera.eye[2] * direction > 0 && nearPole(camera.eye)) return;
        changeElevation(camera.eye, direction * part);
        left -= part;
    }
}

}  // namespace zrt
