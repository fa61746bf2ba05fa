#pragma once
// An OpenGL context that needs no display server: EGL on Mesa's surfaceless platform, drawing
// into a pbuffer, or into a framebuffer object where the platform offers no pbuffer or the
// pixels take several samples.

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
    // reason in error when none can be had. Automatic takes a pbuffer when there is one. With
    // samples above 0 each pixel takes that many samples, or the most the driver offers, which
    // the read-back resolves.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string& error,
                                                   Surface surface = Surface::Automatic,
                                                   int samples = 0);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Depth test, viewport, the camera's aspect from this size and the projection, as a window
    // sets them when it is created.
    void prepare(Camera& camera) const;
    // The pixels drawn so far, top row first; with alpha as the surface holds it (a framebuffer
    // object's is kept, a pbuffer may have none).
    QImage readPixels(bool alpha = false) const;

    // The size given to create, in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Where the context draws: Pbuffer or Framebuffer, never Automatic.
    Surface surface() const { return m_surface; }
    // The samples each pixel takes; 0 for plain pixels.
    int samples() const { return m_samples; }

  private:
    HeadlessContext() = default;

    // EGL's handles are pointers, kept here as void* so that EGL's headers stay out of this one.
    struct DisplayRelease {
        void operator()(void* display) const;
    };
    struct SurfaceRelease {
        void* display;
        void operator()(void* surface) const;
    };
    struct ContextRelease {
        void* display;
        void operator()(void* context) const;
    };
    class FramebufferObject;

    // Destroyed from the last up: the framebuffer object while its context is still current,
    // the context (let go by the thread first) before the pbuffer it draws into, the display last.
    std::unique_ptr<void, DisplayRelease> m_display;
    std::unique_ptr<void, SurfaceRelease> m_pbuffer;
    std::unique_ptr<void, ContextRelease> m_context;
    std::unique_ptr<FramebufferObject> m_framebuffer;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    Surface m_surface = Surface::Automatic;
};

}  // namespace zrt
