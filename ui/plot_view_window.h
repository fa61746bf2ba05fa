#pragma once
// The native window inside the view that OpenGL draws the view's frames into. Its frames go to
// the window system as they are drawn; a GL widget's would be composed once more with the rest of
// the window, which on a software rasteriser costs a textured pass over the whole window a frame.
// It takes no input: the pointer's events pass through it to the view, which holds the focus.

#include <QWindow>

namespace zrt {

class PlotViewWindow : public QWindow {
    Q_OBJECT

  public:
    explicit PlotViewWindow(const QSurfaceFormat& format);

    // Asks for one frame once the events already waiting are handled; asking again before it
    // is drawn asks for nothing more.
    void requestFrame();

  signals:
    // A frame is due: the window was exposed or resized, or one was asked for.
    void frameDue();

  protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

  private:
    bool m_framePending = false;
};

}  // namespace zrt
