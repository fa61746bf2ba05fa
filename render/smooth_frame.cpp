#include "render/smooth_frame.h"

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace zrt {

SmoothFrame::SmoothFrame() = default;

SmoothFrame::~SmoothFrame() = default;

bool SmoothFrame::bind(QSize size, int samples) {
    m_bound = false;
    if (samples <= 0) {
        m_frame.reset();
        return false;
    }
    // The view's samples are kSmoothEdgeSamples or none, so only the size can make it stale; the
    // driver may give fewer samples than asked for.
    if (!m_frame || m_frame->size() != size) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        m_frame = std::make_unique<QOpenGLFramebufferObject>(size, format);
    }
    m_bound = m_frame->isValid() && m_frame->bind();
    // QPainter's engine turns multisampling off when it paints without antialiasing.
    if (m_bound) glEnable(GL_MULTISAMPLE);
    return m_bound;
}

void SmoothFrame::leave(unsigned target, bool resolve) {
    if (!m_bound) return;
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    if (resolve) {
        const int w = m_frame->width(), h = m_frame->height();
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame->handle());
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        gl->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
    m_bound = false;
}

void SmoothFrame::release() {
    m_frame.reset();
    m_bound = false;
}

}  // namespace zrt
