#pragma once
// The framebuffer with several samples a pixel that a view with smooth edges draws into; at the
// frame's end its samples are resolved into the view's own framebuffer.

#include <QSize>
#include <memory>

class QOpenGLFramebufferObject;

namespace zrt {

class SmoothFrame {
  public:
    SmoothFrame();
    // The framebuffer's names belong to a context: release it while that one is current.
    ~SmoothFrame();

    // Binds a framebuffer of size with samples for the pass that follows, made again when the
    // size changed; false, with nothing bound, for no samples or when the driver offers none.
    bool bind(QSize size, int samples);
    // Ends the pass: copies the samples into target when resolve is set (a frame was drawn),
    // then binds target. Nothing when bind did not bind.
    void leave(unsigned target, bool resolve);
    // Lets the framebuffer go; the context it was made in must be current.
    void release();

  private:
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    bool m_bound = false;
};

}  // namespace zrt
