#pragma once
// The last frame a view put on its window, kept in a framebuffer of its own: a pass that is
// stopped half way leaves the window the picture before it, which the window system may need
// again (an exposure, a dialog closed over it) before the next frame is drawn.

#include <QSize>
#include <memory>

class QOpenGLFramebufferObject;

namespace zrt {

// Which buffer of a double-buffered window a kept frame is shown in: the back one, to be swapped
// in, or the front one, which the window shows at once, while a pass draws into the back one.
enum class WindowBuffer { Back, Front };

class KeptFrame {
  public:
    KeptFrame();
    // The framebuffer's names belong to a context: release it while that one is current.
    ~KeptFrame();

    // Copies the colours of framebuffer from, of size, into the kept frame, made again when the
    // size changed; from is bound again after.
    void keep(unsigned from, QSize size);
    // Copies the kept frame into the window's framebuffer, window, in buffer, and binds back the
    // framebuffers bound before; false, copying nothing, when none of size is kept.
    bool show(unsigned window, QSize size, WindowBuffer buffer) const;
    // Lets the framebuffer go; the context it was made in must be current.
    void release();

  private:
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    bool m_kept = false;
};

}  // namespace zrt
