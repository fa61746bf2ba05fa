#pragma once
// An OpenGL context that needs no display server: EGL on Mesa's surfaceless platform, drawing
// into a pbuffer, or into a framebuffer object where the platform offers no pbuffer.

#include <QImage>
#include <memory>
#include <string>

#include "plot/plot_model.h"

namespace zrt {

class HeadlessContext {
  public:
    enum class Surface { Automatic, Pbuffer, Framebuffer };

    // Makes a compatibility-profile context with 8 bits per colour and a depth buffer of 24 bits
    // or more current on this thread, drawing into width x height pixels; nullptr with the
    // reason in error when none can be had. Automatic takes a pbuffer when there is one.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string& error,
                                                   Surface surface = Surface::Automatic);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Depth test, viewport, the model's aspect from this size and the projection, as a window
    // sets them when it is created.
    void prepare(PlotModel& model) const;
    // The pixels drawn so far, top row first.
    QImage readPixels() const;

    // The size given to create, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Where the context draws: Pbuffer or Framebuffer, never Automatic.
    Surface surface() const { return surface_; }

  private:
    HeadlessContext() = default;
    bool makeFramebuffer(std::string& error);

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* pbuffer_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colourBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    Surface surface_ = Surface::Automatic;
};

}  // namespace zrt
