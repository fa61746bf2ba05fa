#include "render/grabbed_frame.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

namespace zrt {

QImage grabFrame(QSize pixels, unsigned target, const std::function<void(unsigned)>& paint) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return {};
    QImage picture;
    QOpenGLFramebufferObject framebuffer(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (framebuffer.isValid() && framebuffer.bind()) {
        paint(framebuffer.handle());
        picture = framebuffer.toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Bound again before the framebuffer goes, so that nothing is left bound to a freed name.
    context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, target);
    return picture;
}

}  // namespace zrt
