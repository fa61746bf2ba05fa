/*
 * Keeps a colour copy of a frame in a framebuffer object and blits it back to a window on demand.
 * keep fills the copy and records whether it can be used; show copies it out only while that holds
 * and the size matches, and release ends it.
 */
#include "render/kept_frame.h"

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace zrt {

KeptFrame::KeptFrame() = default;

// Defined where QOpenGLFramebufferObject is a complete type, which unique_ptr needs to delete it.
KeptFrame::~KeptFrame() = default;

void KeptFrame::keep(unsigned from, QSize size) {
    if (!m_frame || m_frame->size() != size)
        m_frame = std::make_unique<QOpenGLFramebufferObject>(size);
    m_kept = m_frame->isValid();
    if (!m_kept) return;
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame->handle());
    gl->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, from);
}

bool KeptFrame::show(unsigned window, QSize size, WindowBuffer buffer) const {
    if (!m_kept || m_frame->size() != size) return false;
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
    // The draw buffer belongs to the framebuffer bound for drawing, so it is set after window is
    // bound and put back before the earlier binding returns.
    if (buffer == WindowBuffer::Front) glDrawBuffer(GL_FRONT);
    gl->glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, size.width(), size.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (buffer == WindowBuffer::Front) {
        glDrawBuffer(GL_BACK);
        // No buffer swap follows a front-buffer copy, so the flush sends it on its way.
        glFlush();
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    return true;
}

void KeptFrame::release() {
    m_frame.reset();
    m_kept = false;
}

}  // namespace zrt
