/*
 * Keeps one OpenGL context and moves it between the window and an offscreen surface. The
 * constructor makes both; makeCurrent picks the surface and must succeed before the calls that
 * issue GL commands. A frame is then drawn with fixed-function GL, may be painted over with
 * QPainter, and is shown by swapBuffers. Depth test and projection are context state, so they are
 * set once and outlast a change of surface.
 */
#include "render/view_surface.h"

#include <GL/gl.h>

#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QWindow>

#include "render/scene.h"

namespace zrt {

ViewSurface::ViewSurface() {
    m_context.setFormat(requestedFormat());
    m_usable = m_context.create() && m_context.isValid();
    // The offscreen surface takes the format the context really got, which may differ from the one
    // requested.
    m_offscreen.setFormat(m_context.format());
    m_offscreen.create();
}

QSurfaceFormat ViewSurface::requestedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

bool ViewSurface::makeCurrent(QWindow* window, const Camera& camera) {
    if (!m_usable) return false;
    // The window has a surface once it is shown; until then, and should it fail, the view's own.
    if (!(window && window->handle() && m_context.makeCurrent(window)) &&
        !m_context.makeCurrent(&m_offscreen))
        return false;
    // Only the first successful call uses camera; later calls leave the projection as it stands.
    if (!m_ready) {
        m_ready = true;
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        setUpProjection(camera);
    }
    return true;
}

void ViewSurface::doneCurrent() {
    if (m_usable) m_context.doneCurrent();
}

bool ViewSurface::isCurrentOn(const QWindow* window) const {
    return m_context.surface() == window;
}

void ViewSurface::bindFramebuffer(unsigned framebuffer) {
    m_context.functions()->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void ViewSurface::swapBuffers(QWindow* window) {
    m_context.swapBuffers(window);
}

void ViewSurface::setViewport(QSize pixels) {
    glViewport(0, 0, pixels.width(), pixels.height());
}

void ViewSurface::paintOverFrame(unsigned framebuffer, QSize pixels, qreal ratio,
                                 const QFont& font, const std::function<void(QPainter&)>& paint) {
    {
        // The inner block ends the painter, then the device, before the state is restored, so
        // nothing they do on closing can undo it. With pixels 800 x 600 and ratio 2, paint works
        // in 400 x 300 units.
        QOpenGLPaintDevice device(pixels);
        device.setDevicePixelRatio(ratio);
        QPainter painter(&device);
        painter.setFont(font);
        paint(painter);
    }
    restoreFixedFunctionState(framebuffer);
}

void ViewSurface::restoreFixedFunctionState(unsigned framebuffer) {
    QOpenGLFunctions* gl = m_context.functions();
    // QPainter's engine may leave another framebuffer bound.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        gl->glDisableVertexAttribArray(attribute);
    }
    // Unit 0 is selected first because the texture binding and GL_TEXTURE_2D switch below act on
    // the active unit.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace zrt
