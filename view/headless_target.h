#pragma once
// What the drawing pass draws on without a window: the pixels of a headless context, read back
// into an image when a frame ends, with the error text painted over them.

#include <QImage>
#include <QString>

#include "plot/scene.h"
#include "view/headless_context.h"

class QPainter;

class HeadlessTarget : public SceneTarget {
  public:
    // A target on context, which must be current while the pass draws and outlive the target.
    explicit HeadlessTarget(const HeadlessContext& context) : context_(context) {}

    void present() override;
    // Paints in the application's default font; a QGuiApplication must exist.
    void drawErrorText(const char* text, int x, int y) override;
    void fillDialogGrey() override;

    // The last picture: the frame read back, with the error text or the dialog grey.
    const QImage& image() const { return image_; }

  private:
    const HeadlessContext& context_;
    QImage image_;
};

// Writes text with its cell's top-left corner at (x, y), black on an opaque white background,
// in the painter's font: what a fresh device context's text output looks like.
void paintCellText(QPainter& painter, const QString& text, int x, int y);
