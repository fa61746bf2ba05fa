#include "render/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "plot/mesh.h"
#include "plot/vector3.h"

namespace zrt {

namespace {

// Set while a pass runs: a modal message box inside a pass dispatches repaints that must not
// start a second pass on the same context.
bool drawGuard = false;

// The rotation of the last eye that gave one; a camera on the z axis or at the origin keeps it,
// so the picture does not vanish while the camera passes through such a point.
double lastViewRotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class DrawGuard {
  public:
    DrawGuard() { drawGuard = true; }
    ~DrawGuard() { drawGuard = false; }
    DrawGuard(const DrawGuard&) = delete;
    DrawGuard& operator=(const DrawGuard&) = delete;
};

// Hands the points of a walk to OpenGL as quadrilateral strips or, in wire frame, as lines.
class SceneReceiver : public MeshReceiver {
  public:
    explicit SceneReceiver(bool wireframe) : wireframe_(wireframe) {}

    void rowStart() override { beginMeshRow(); }
    void pointFinished(int64_t j, int64_t k, const MeshRows& rows) override {
        emitMeshPoint(j, k, rows);
    }
    void rowEnd() override { endMeshRow(); }

  private:
    void beginMeshRow() { glBegin(wireframe_ ? GL_LINES : GL_QUAD_STRIP); }

    // Joins the point to its neighbour of the previous row and, in wire frame, to its neighbour
    // along the row; the strip of row j thus alternates between rows j - 1 and j.
    void emitMeshPoint(int64_t j, int64_t k, const MeshRows& rows) {
        if (j >= 1) {
            send(rows.at(j - 1, k));
            send(rows.at(j, k));
        }
        if (wireframe_ && k >= 1) {
            send(rows.at(j, k - 1));
            send(rows.at(j, k));
        }
    }

    void endMeshRow() { glEnd(); }

    static void send(const MeshPoint& p) {
        glColor3d(p.red, p.green, p.blue);
        glVertex3d(p.x, p.y, p.z);
    }

    bool wireframe_ = false;
};

void endFrame(SceneTarget& target) {
    glPopMatrix();
    glPopMatrix();
    glFinish();
    target.present();
}

void drawErrorPicture(SceneTarget& target) {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    target.present();
    target.drawErrorText(kExpressionErrorText, 100, 100);
}

// Shifts the middle of the view box to the origin and scales each of its ranges to one unit.
void applyViewBox(const PlotModel& m) {
    glPushMatrix();
    glScaled(1.0 / std::fabs(m.xMax - m.xMin), 1.0 / std::fabs(m.yMax - m.yMin),
             1.0 / std::fabs(m.zMax - m.zMin));
    glTranslated(-(m.xMin + m.xMax) / 2, -(m.yMin + m.yMax) / 2, -(m.zMin + m.zMax) / 2);
}

// The twelve edges of the view box: a strip over ten corners and the three edges it misses.
void drawViewBox(const PlotModel& m) {
    glColor3d(1, 1, 1);
    glBegin(GL_LINE_STRIP);
    glVertex3d(m.xMin, m.yMin, m.zMin);
    glVertex3d(m.xMin, m.yMin, m.zMax);
    glVertex3d(m.xMin, m.yMax, m.zMax);
    glVertex3d(m.xMin, m.yMax, m.zMin);
    glVertex3d(m.xMin, m.yMin, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMin);
    glVertex3d(m.xMax, m.yMin, m.zMin);
    glEnd();
    glBegin(GL_LINES);
    glVertex3d(m.xMin, m.yMax, m.zMin);
    glVertex3d(m.xMax, m.yMax, m.zMin);
    glVertex3d(m.xMin, m.yMax, m.zMax);
    glVertex3d(m.xMax, m.yMax, m.zMax);
    glVertex3d(m.xMin, m.yMin, m.zMax);
    glVertex3d(m.xMax, m.yMin, m.zMax);
    glEnd();
}

SceneResult drawPass(PlotModel& model, SceneTarget& target, Prompts& prompts) {
    if (!compileGraph(model, 0)) {
        drawErrorPicture(target);
        return SceneResult::ExpressionError;
    }

    setUpProjection(model);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();

    double rotation[16];
    if (buildViewRotation(model.eye, rotation)) {
        std::memcpy(lastViewRotation, rotation, sizeof rotation);
    }
    glMultMatrixd(lastViewRotation);
    glTranslatef(-static_cast<float>(model.eye[0]), -static_cast<float>(model.eye[1]),
                 -static_cast<float>(model.eye[2]));

    applyViewBox(model);

    SceneReceiver receiver(model.wireframe != 0);
    if (walkGraph(model, 0, receiver, prompts) == WalkResult::OutOfMemory) {
        endFrame(target);
        return SceneResult::OutOfMemory;
    }
    if (model.showGraph2 && compileGraph(model, 1)) {
        if (walkGraph(model, 1, receiver, prompts) == WalkResult::OutOfMemory) {
            endFrame(target);
            return SceneResult::OutOfMemory;
        }
    }

    drawViewBox(model);
    endFrame(target);
    return SceneResult::Drawn;
}

}  // namespace

bool buildViewRotation(const double eye[3], double rotation[16]) {
    const double ex = eye[0], ey = eye[1], ez = eye[2];
    double d[3] = {ex, ey, ez};
    normalize3(d);

    double up[3];
    if (ez > 0.01) {
        up[0] = -ex;
        up[1] = -ey;
        up[2] = (ex * ex + ey * ey) / ez;
    } else if (ez >= -0.01) {
        up[0] = 0;
        up[1] = 0;
        up[2] = 1;
    } else {
        up[0] = ex;
        up[1] = ey;
        up[2] = -(ex * ex + ey * ey) / ez;
    }
    normalize3(up);

    double s[3];
    cross3(up, d, s);

    const double a[9] = {s[0], s[1], s[2], up[0], up[1], up[2], d[0], d[1], d[2]};
    double inv[9];
    if (!invert3x3(a, inv)) return false;

    const double result[16] = {inv[0], inv[1], inv[2], 0, inv[3], inv[4], inv[5], 0,
                               inv[6], inv[7], inv[8], 0, 0,      0,      0,      1};
    for (double value : result) {
        if (!std::isfinite(value)) return false;
    }
    std::memcpy(rotation, result, sizeof result);
    return true;
}

double aspectOf(int width, int height) {
    return height == 0 ? 1.0 : static_cast<double>(width) / static_cast<double>(height);
}

void setUpProjection(const PlotModel& model) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(model.fovY, model.aspect, model.zNear, model.zFar);
    glScalef(static_cast<float>(model.scale), static_cast<float>(model.scale), 1.0f);
    glMatrixMode(GL_MODELVIEW);
}

SceneResult drawScene(PlotModel& model, SceneTarget& target, Prompts& prompts) {
    if (drawGuard) return SceneResult::Busy;
    DrawGuard guard;
    return drawPass(model, target, prompts);
}

SceneResult drawView(PlotModel& model, SceneTarget& target, Prompts& prompts) {
    if (model.settingsDialogOpen) {
        glClearColor(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        target.present();
        return SceneResult::DialogGrey;
    }
    return drawScene(model, target, prompts);
}

}  // namespace zrt
