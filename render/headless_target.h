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
    // A target on context, which must be current while the pass draws and outlive the target;
    // with alpha its pictures keep the surface's alpha (a transparent background).
    explicit HeadlessTarget(const HeadlessContext& context, bool alpha = false)
        : m_context(context), m_alpha(alpha) {}

    void present() override;
    // Paints in the picture font (render/picture_font.h), the labels at the size of the picture
    // (see pictureLabelFont); a QGuiApplication must exist.
    void drawNote(const SceneNote& note, int x, int y) override;
    void drawLabels(const SceneLabels& labels) override;

    // The last picture: the frame read back, with the error text if there was one.
    const QImage& image() const { return m_image; }

  private:
    const HeadlessContext& m_context;
    bool m_alpha;
    QImage m_image;
};

}  // namespace zrt
