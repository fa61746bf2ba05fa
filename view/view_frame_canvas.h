#pragma once
// Pictures of the view drawn off screen in the view's own GL context, so that the frames of a
// recording and the clipboard copy hold the surfaces even where another window covers the view.

#include <QImage>
#include <cstdint>

#include "export/avi_writer.h"

class CCubeView;

// What an off-screen picture of the view is.
enum class OffscreenPicture {
    // A frame of a recording: the drawing pass, its error text painted over the error picture.
    Frame,
    // The clipboard copy: the view's paint (grey while a settings dialog is open), whose error
    // text never reaches the picture.
    Copy,
};

// Draws one picture of view at its client size into a framebuffer of the view's context and
// returns it top row first; a null image when the view has no context or no framebuffer.
QImage drawOffscreenPicture(CCubeView& view, OffscreenPicture kind);

// The recording's canvas on a view: each frame is drawn off screen by the drawing pass.
class ViewFrameCanvas : public FrameCanvas {
  public:
    // A canvas that draws in view's context; view must outlive it.
    explicit ViewFrameCanvas(CCubeView& view) : view_(view) {}

    bool drawFrame(int width, int height, uint8_t* pixels) override;

  private:
    CCubeView& view_;
};
