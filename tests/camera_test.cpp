/*
 * Moves the eye and scale of a plot's camera by single steps and by free angles, then measures
 * where the eye ends up as azimuth, elevation and distance from the origin. The expected numbers
 * start from the default camera: eye (2, -4, 4), so distance 6 and horizontal radius sqrt(20),
 * with scale 1. Tables pair a step function with a start and an outcome, and the loops build a
 * fresh PlotModel for each row, so neither rows nor tests depend on their order. Exact comparisons
 * stand where a value must stay untouched or be set outright, tolerances where it is computed.
 */
#include "plot/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrt;

namespace {

using Step = void (*)(Camera&);

// Angle above the horizontal plane, from the height and the horizontal radius. The default eye
// gives atan2(4, 4.472), about 41.8 degrees; straight above the origin it is 90, with no division
// by the zero radius.
double elevationDegrees(const double eye[3]) {
    return std::atan2(eye[2], std::hypot(eye[0], eye[1])) * 180 / M_PI;
}

double distance(const double eye[3]) {
    return std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
}

// Sets the eye alone; scale and the other camera values keep what the model had.
void setEye(PlotModel& model, double x, double y, double z) {
    model.camera.eye[0] = x;
    model.camera.eye[1] = y;
    model.camera.eye[2] = z;
}

// One step is thus 3.14 / 60 radians, about 2.9985 degrees, and not exactly 3. The elevation tests
// below count with the same step.
TEST(CameraTurn, SixtyRightStepsTurnByThreePointOneFour) {
    PlotModel model;
    const double start = std::atan2(model.camera.eye[1], model.camera.eye[0]);
    for (int i = 0; i < 60; ++i) stepCameraRight(model.camera);
    double turned = std::atan2(model.camera.eye[1], model.camera.eye[0]) - start;
    // atan2 jumps by a full turn at 180 degrees, so a negative difference is brought back into 0
    // to 2 pi. A turn the wrong way would then show as 2 pi - 3.14, about 3.1432, which the narrow
    // tolerance tells from 3.14.
    if (turned < 0) turned += 2 * M_PI;
    EXPECT_NEAR(turned, 3.14, 1e-12);
    EXPECT_EQ(model.camera.eye[2], 4);
    EXPECT_NEAR(std::hypot(model.camera.eye[0], model.camera.eye[1]), std::sqrt(20.0), 1e-12);
}

// 120 steps make 6.28 radians, almost a full turn each way, so rounding errors of 240 rotations
// have to stay below 1e-12. The height takes no part in a turn and must be exact.
TEST(CameraTurn, LeftStepsUndoRightSteps) {
    PlotModel model;
    for (int i = 0; i < 120; ++i) stepCameraLeft(model.camera);
    for (int i = 0; i < 120; ++i) stepCameraRight(model.camera);
    EXPECT_NEAR(model.camera.eye[0], 2, 1e-12);
    EXPECT_NEAR(model.camera.eye[1], -4, 1e-12);
    EXPECT_EQ(model.camera.eye[2], 4);
}

// Elevation steps from the default eye climb until the pole guard refuses them.
struct PoleCase {
    const char* name;
    Step step;
    int movingSteps;      // steps that change the elevation
    double finalDegrees;  // elevation where the guard holds the eye
};

// From 41.8 degrees, 15 steps up reach 86.8, and a sixteenth would come to 89.8. Down, 43 steps
// reach -87.1, and one more would pass the pole at -90.1.
TEST(CameraElevation, PoleGuardStopsTheEyeAndKeepsTheDistance) {
    const PoleCase cases[] = {
        {"up", stepCameraUp, 15, 86.8},
        {"down", stepCameraDown, 43, -87.1},
    };
    for (const PoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model;
        for (int i = 0; i < c.movingSteps; ++i) {
            const double before = elevationDegrees(model.camera.eye);
            c.step(model.camera);
            EXPECT_NEAR(std::fabs(elevationDegrees(model.camera.eye) - before), 3.0, 0.01)
                << "step " << i;
        }
        const double held = elevationDegrees(model.camera.eye);
        EXPECT_NEAR(held, c.finalDegrees, 0.05);
        // Further steps at the guard must be refused outright, not shortened, or the eye would
        // creep on towards the pole.
        for (int i = 0; i < 10; ++i) c.step(model.camera);
        EXPECT_NEAR(elevationDegrees(model.camera.eye), held, 1e-9);
        EXPECT_NEAR(distance(model.camera.eye), 6, 1e-12);
    }
}

// Ten steps up end near 71.8 degrees, short of the guard, so none is refused. With more than 15
// some steps up would be lost, and the way down would end below the start.
TEST(CameraElevation, UpThenDownReturns) {
    PlotModel model;
    for (int i = 0; i < 10; ++i) stepCameraUp(model.camera);
    for (int i = 0; i < 10; ++i) stepCameraDown(model.camera);
    EXPECT_NEAR(model.camera.eye[0], 2, 1e-12);
    EXPECT_NEAR(model.camera.eye[1], -4, 1e-12);
    EXPECT_NEAR(model.camera.eye[2], 4, 1e-12);
}

// Positions where a step has no direction to go: the eye stays exactly where it is.
struct StillCase {
    const char* name;
    Step step;
    double eye[3];
};

// On the vertical axis the eye has no azimuth to tilt along, and at the origin its length is 0, so
// scaling by a length would divide by zero. A NaN from either would fail the comparison, as NaN
// equals nothing.
TEST(CameraDegenerate, StepsWithoutDirectionKeepTheEye) {
    const StillCase cases[] = {
        {"up above the pole", stepCameraUp, {0, 0, 5}},
        {"down above the pole", stepCameraDown, {0, 0, 5}},
        {"up below the pole", stepCameraUp, {0, 0, -5}},
        {"down below the pole", stepCameraDown, {0, 0, -5}},
        {"up at the origin", stepCameraUp, {0, 0, 0}},
        {"far at the origin", stepCameraFar, {0, 0, 0}},
        {"near at the origin", stepCameraNear, {0, 0, 0}},
    };
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model;
        setEye(model, c.eye[0], c.eye[1], c.eye[2]);
        c.step(model.camera);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(model.camera.eye[i], c.eye[i]);
    }
}

// Distance steps multiply every coordinate by one factor.
struct DistanceCase {
    const char* name;
    Step step;
    double eye[3];
    // What each coordinate is multiplied by; 0 puts the eye at the origin.
    double factor;
};

// A step changes the distance by 0.2, so from 6 the factor is 1 + 0.2 / 6 and the eye ends at 6.2.
// At 0.2 exactly, a step nearer gives 1 - 0.2 / 0.2 = 0. Closer in, the factor is 1 - 0.2 / 10000,
// since the plain formula would turn negative and throw the eye to the other side. The row (0.06,
// 0.08, 0) has length 0.1, so the guard goes by distance and not by one coordinate.
TEST(CameraDistance, StepsScaleEveryCoordinate) {
    const DistanceCase cases[] = {
        {"far from the default eye", stepCameraFar, {2, -4, 4}, 1 + 0.2 / 6},
        {"near from the default eye", stepCameraNear, {2, -4, 4}, 1 - 0.2 / 6},
        {"near inside the guard", stepCameraNear, {0.1, 0, 0}, 1 - 0.2 / 10000},
        {"near just outside the guard", stepCameraNear, {0, 0.2, 0}, 0},
        {"near inside the guard off axis", stepCameraNear, {0.06, 0.08, 0}, 1 - 0.2 / 10000},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model;
        setEye(model, c.eye[0], c.eye[1], c.eye[2]);
        c.step(model.camera);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(model.camera.eye[i], c.eye[i] * c.factor);
    }
}

// Distance 6 is used up after about 30 steps of 0.2. The other 70 or so shrink the eye by the
// guard's tiny factor, which keeps the sign of each coordinate.
TEST(CameraDistance, NearNeverPassesTheOrigin) {
    PlotModel model;
    for (int i = 0; i < 100; ++i) stepCameraNear(model.camera);
    EXPECT_GT(model.camera.eye[0], 0);
    EXPECT_LT(model.camera.eye[1], 0);
    EXPECT_GT(model.camera.eye[2], 0);
    EXPECT_LT(distance(model.camera.eye), 0.2);
}

TEST(CameraScale, SmallStepsStopAtTheFloor) {
    PlotModel model;
    for (int i = 1; i <= 19; ++i) {
        stepCameraSmall(model.camera);
        EXPECT_NEAR(model.camera.scale, 1 - 0.05 * i, 1e-12) << "step " << i;
    }
    // Nineteen steps of 0.05 bring 1 down to 0.05; the twentieth would make it 0. The comparison
    // is exact because the floor itself is stored, not a rounded difference.
    stepCameraSmall(model.camera);
    EXPECT_EQ(model.camera.scale, 0.05);
    stepCameraSmall(model.camera);
    EXPECT_EQ(model.camera.scale, 0.05);
    stepCameraBig(model.camera);
    EXPECT_NEAR(model.camera.scale, 0.1, 1e-15);
}

// NaN compares false with every number, so a plain "scale < floor" would let it through; the step
// has to catch it and store the floor.
TEST(CameraScale, SmallRepairsAScaleThatIsNotANumber) {
    PlotModel model;
    model.camera.scale = std::nan("");
    stepCameraSmall(model.camera);
    EXPECT_EQ(model.camera.scale, 0.05);
}

// A turn or tilt by one step angle is the step itself, to the last bit, wherever the eye is.
struct SameAsStepCase {
    const char* name;
    Step step;
    void (*byAngle)(Camera&, double);
    double angle;
};

TEST(CameraByAngle, OneStepAngleIsExactlyOneStep) {
    const SameAsStepCase cases[] = {
        {"right", stepCameraRight, turnCamera, kCameraStepAngle},
        {"left", stepCameraLeft, turnCamera, -kCameraStepAngle},
        {"up", stepCameraUp, tiltCamera, kCameraStepAngle},
        {"down", stepCameraDown, tiltCamera, -kCameraStepAngle},
    };
    // One ordinary eye, one about 88 degrees up where the guard already holds, one at about -81,
    // one on the pole and one level with the origin, so refused steps have to agree as well as
    // moving ones.
    const double eyes[][3] = {{2, -4, 4}, {0.3, 0.1, 9}, {1, 1, -9}, {0, 0, 5}, {-3, 2, 0}};
    for (const SameAsStepCase& c : cases) {
        for (const auto& eye : eyes) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " from " << eye[0] << " " << eye[1] << " " << eye[2]);
            PlotModel stepped, turned;
            setEye(stepped, eye[0], eye[1], eye[2]);
            setEye(turned, eye[0], eye[1], eye[2]);
            c.step(stepped.camera);
            c.byAngle(turned.camera, c.angle);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(turned.camera.eye[i], stepped.camera.eye[i]);
        }
    }
}

TEST(CameraByAngle, TurnChangesTheAzimuthOnly) {
    for (double angle : {1.0, -2.5, 0.001}) {
        SCOPED_TRACE(angle);
        PlotModel model;
        const double before = std::atan2(model.camera.eye[1], model.camera.eye[0]);
        turnCamera(model.camera, angle);
        const double turned = std::atan2(model.camera.eye[1], model.camera.eye[0]) - before;
        // Cosine and sine are compared instead of the angle because atan2 wraps: turning by -2.5
        // from -1.107 reads back as a difference of about 3.783, which is -2.5 plus a full turn.
        EXPECT_NEAR(std::cos(turned), std::cos(angle), 1e-12);
        EXPECT_NEAR(std::sin(turned), std::sin(angle), 1e-12);
        EXPECT_EQ(model.camera.eye[2], 4);
        EXPECT_NEAR(distance(model.camera.eye), 6, 1e-12);
    }
}

// Tilts of any size move the elevation by their angle and stop where the steps' guard holds,
// never over the pole.
struct TiltCase {
    const char* name;
    double angle;  // of each tilt
    int tilts;
    // A range, because the stop depends on the size of the tilts: small ones halt just past 85.5
    // degrees, larger ones up to about 3 degrees further, one step's worth.
    double lowestDegrees, highestDegrees;  // where the eye ends
};

TEST(CameraByAngle, TiltMovesTheElevationUpToThePoleGuard) {
    const double start = elevationDegrees(PlotModel().camera.eye);
    const TiltCase cases[] = {
        {"a little up", 0.1, 1, start + 5.7296 - 0.0001, start + 5.7296 + 0.0001},
        {"a little down", -0.2, 2, start - 22.918 - 0.001, start - 22.918 + 0.001},
        {"ten steps in one", 10 * kCameraStepAngle, 1, start + 29.98, start + 30.0},
        {"up to the guard in small tilts", 0.001, 2000, 85.5, 85.6},
        {"up to the guard at once", 2.0, 1, 85.5, 88.5},
        {"up past half a turn", 100.0, 1, 85.5, 88.5},
        {"down to the guard at once", -3.0, 1, -88.5, -85.5},
        {"down to the guard in small tilts", -0.003, 1000, -85.7, -85.5},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotModel model;
        const double azimuth = std::atan2(model.camera.eye[1], model.camera.eye[0]);
        for (int i = 0; i < c.tilts; ++i) tiltCamera(model.camera, c.angle);
        const double elevation = elevationDegrees(model.camera.eye);
        EXPECT_GE(elevation, c.lowestDegrees);
        EXPECT_LE(elevation, c.highestDegrees);
        // Going over the pole would flip the azimuth by half a turn even where the elevation looks
        // right.
        EXPECT_NEAR(std::atan2(model.camera.eye[1], model.camera.eye[0]), azimuth, 1e-9);
        EXPECT_NEAR(distance(model.camera.eye), 6, 1e-12);
    }
}

TEST(CameraByAngle, TiltWithoutAMeasureKeepsTheEye) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (double angle : {std::nan(""), infinity, -infinity, 0.0}) {
        SCOPED_TRACE(angle);
        PlotModel model;
        setEye(model, 0, 0, 0);
        tiltCamera(model.camera, angle);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(model.camera.eye[i], 0);
    }
    PlotModel model;
    tiltCamera(model.camera, std::nan(""));
    EXPECT_EQ(model.camera.eye[0], 2);
    EXPECT_EQ(model.camera.eye[1], -4);
    EXPECT_EQ(model.camera.eye[2], 4);
}

// Every value set here differs from its default, so one that reset forgets shows up. The box and
// the wireframe flag lie outside the camera and must keep their changes.
TEST(CameraReset, RestoresTheCameraAndNothingElse) {
    PlotModel model;
    setEye(model, 9, 9, 9);
    model.camera.scale = 3;
    model.camera.fovY = 60;
    model.camera.zNear = 1;
    model.camera.zFar = 5;
    model.box.xMin = -7;
    model.wireframe = 1;
    model.camera.reset();
    EXPECT_EQ(model.camera.eye[0], 2);
    EXPECT_EQ(model.camera.eye[1], -4);
    EXPECT_EQ(model.camera.eye[2], 4);
    EXPECT_EQ(model.camera.scale, 1.0);
    EXPECT_EQ(model.camera.fovY, 30);
    EXPECT_EQ(model.camera.zNear, 0.1);
    EXPECT_EQ(model.camera.zFar, 100);
    EXPECT_EQ(model.box.xMin, -7);
    EXPECT_EQ(model.wireframe, 1);
}

}  // namespace
