#pragma once
// What the drawing pass draws on without a window: the pixels of a headless context, read back
// into an image when a frame ends, with the error text painted over them.

#include <QImage>
#include <QString>

#include "render/headless_context.h"
#include "render/scene.h"

namespace zrt {

class HeadlessTarget : public SceneTarget {
  public:
    // A target on context, which must be current while the pass draws and outlive the target.
    explicit HeadlessTarget(const HeadlessContext& context) : m_context(context) {}

    void present() override;
    // Paints in the application's default font; a QGuiApplication must exist.
    void drawErrorText(const char* text, int x, int y) override;
    void drawLabels(const SceneLabels& labels) override;

    // The last picture: the frame read back, with the error text if there was one.
    const QImage& image() const { return m_image; }

  private:
    const HeadlessContext& m_context;
    QImage m_image;
};

}  // namespace zrt
