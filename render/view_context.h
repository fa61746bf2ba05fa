#pragma once
// What the pictures drawn off screen take from a view on the screen: its GL context, the
// framebuffer its frames go to, and its size, pixel ratio and font.

#include <QFont>
#include <QSize>

class QOpenGLContext;

namespace zrt {

class ViewContext {
  public:
    virtual ~ViewContext() = default;

    // The view's context, nullptr when none could be made.
    virtual QOpenGLContext* viewContext() = 0;
    // Makes the view's context current; false when it has none.
    virtual bool makeViewContextCurrent() = 0;
    virtual void doneViewContextCurrent() = 0;
    // The framebuffer the view's own frames are drawn into, bound again after a picture.
    virtual unsigned viewFramebuffer() const = 0;
    // The view's client size in its own pixels, and device pixels to one of them.
    virtual QSize viewSize() const = 0;
    virtual qreal viewPixelRatio() const = 0;
    // The font of the view's texts.
    virtual QFont viewFont() const = 0;
};

}  // namespace zrt
