#pragma once
// The view's OpenGL context and the surfaces it is made current on: the native window that shows
// the view's frames once that has a surface, and a surface of its own until then, so that the
// pictures drawn off screen in the view's context need no window on the screen. The window widget
// only hosts the window; every GL object of the view is made here.

#include <QFont>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSize>
#include <QSurfaceFormat>
#include <functional>

#include "plot/plot_model.h"

class QPainter;
class QWindow;

namespace zrt {

class ViewSurface {
  public:
    // Makes the context in requestedFormat(); usable() says whether it could be.
    ViewSurface();
    ViewSurface(const ViewSurface&) = delete;
    ViewSurface& operator=(const ViewSurface&) = delete;

    // The pixel format the view asks for: compatibility profile, double buffer, 8 bits per
    // colour, a depth buffer of at least 24 bits.
    static QSurfaceFormat requestedFormat();

    bool usable() const { return m_usable; }
    // The context, nullptr when none could be made.
    QOpenGLContext* context() { return m_usable ? &m_context : nullptr; }
    // The format the context was made in, which the window must share.
    QSurfaceFormat format() const { return m_context.format(); }

    // Makes the context current on window once that has a native surface, else on the view's
    // own; the first time, sets up the depth test and the projection of camera. False without a
    // usable context.
    bool makeCurrent(QWindow* window, const Camera& camera);
    void doneCurrent();
    // Whether the context is current on window itself, whose frames it then draws.
    bool isCurrentOn(const QWindow* window) const;

    // The framebuffer of the surface the context is current on.
    unsigned defaultFramebuffer() const { return m_context.defaultFramebufferObject(); }
    void bindFramebuffer(unsigned framebuffer);
    // Draws the frames that follow over pixels of the framebuffer bound.
    void setViewport(QSize pixels);
    // Shows window's frame, drawn into its framebuffer.
    void swapBuffers(QWindow* window);

    // Paints with paint over the frame in framebuffer, which must be bound, of pixels at ratio
    // in font, then puts back the fixed-function state that QPainter's GL engine changes.
    void paintOverFrame(unsigned framebuffer, QSize pixels, qreal ratio, const QFont& font,
                        const std::function<void(QPainter&)>& paint);

  private:
    void restoreFixedFunctionState(unsigned framebuffer);

    QOpenGLContext m_context;
    QOffscreenSurface m_offscreen;
    bool m_usable = false;
    bool m_ready = false;  // the depth test and projection set up
};

}  // namespace zrt
