#pragma once
// Camera steps of the view: the eye turns about the origin, moves toward or away from it, and
// the picture is magnified.

#include "plot/plot_model.h"

namespace zrt {

constexpr double kCameraStepAngle = 0.052333333333333336;  // 3.14 / 60 radians
constexpr double kPoleGuardFactor = 1.5;
constexpr double kDistanceStep = 0.2;
constexpr double kNearGuardDistance = 10000;  // stands in for distances below one step
constexpr double kScaleStep = 0.05;
constexpr double kScaleFloor = 0.01;  // a smaller scale becomes one step

// Raises the eye's elevation by one step angle at constant distance; refused near the upward
// z axis. An eye on the z axis stays where it is.
void stepCameraUp(Camera& camera);
// Lowers the eye's elevation by one step angle; refused near the downward z axis.
void stepCameraDown(Camera& camera);
// Turns the eye about the z axis by minus one step angle.
void stepCameraLeft(Camera& camera);
// Turns the eye about the z axis by one step angle.
void stepCameraRight(Camera& camera);
// Moves the eye one distance step away from the origin; an eye at the origin stays there.
void stepCameraFar(Camera& camera);
// Moves the eye one distance step toward the origin, never through it.
void stepCameraNear(Camera& camera);
// Magnifies the picture by one scale step.
void stepCameraBig(Camera& camera);
// Shrinks the picture by one scale step, down to the floor.
void stepCameraSmall(Camera& camera);

// Turns the eye about the z axis by angle radians, positive as Right turns; the distance is kept.
// A turn by the step angle is exactly one Right step.
void turnCamera(Camera& camera, double angle);
// Changes the eye's elevation by angle radians, positive raising it, at constant distance. The
// angle is taken in parts of at most one step angle, each refused as Up and Down refuse their
// steps near the pole, so that no angle carries the eye past the limits the steps reach.
void tiltCamera(Camera& camera, double angle);

}  // namespace zrt
