/*
 * Makes an OpenGL context without a window on EGL's surfaceless platform, to draw into a pbuffer
 * or a framebuffer object and read the picture back as a QImage. HeadlessContext::create joins the
 * display that the process shares, picks a config, makes the context current and adds a
 * framebuffer object where one is needed; a step that fails returns nullptr with the reason in
 * error. After that, prepare sets the state for drawing and readPixels fetches the result. Both
 * act on whichever context is current on the calling thread and do not switch to their own.
 */
#include "render/headless_context.h"

// Without this the EGL headers bring in Xlib, whose macros clash with Qt's names.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "render/scene.h"

namespace zrt {

namespace {

// eglGetError reports on the thread's latest EGL call and resets the error, so this must come
// right after the call that failed, before any other EGL call. It gives text such as
// "eglCreateContext failed (EGL error 0x3003)".
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// The framebuffer entry points, looked up by name at run time. Each FramebufferObject keeps a
// copy, so that its destructor and its binding methods can call them later.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool load() {
        genFramebuffers = proc<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        bindFramebuffer = proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        deleteFramebuffers = proc<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        genRenderbuffers = proc<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        bindRenderbuffer = proc<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        deleteRenderbuffers = proc<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
        renderbufferStorage = proc<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        framebufferRenderbuffer =
            proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        checkFramebufferStatus = proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        renderbufferStorageMultisample =
            proc<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>("glRenderbufferStorageMultisample");
        blitFramebuffer = proc<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers &&
               bindRenderbuffer && deleteRenderbuffers && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }

    // eglGetProcAddress returns a generic function pointer, so the type F given must be the one
    // that belongs to name; the compiler cannot check it.
    template <typename F>
    static F proc(const char* name) {
        return reinterpret_cast<F>(eglGetProcAddress(name));
    }
};

// EGL keeps one surfaceless display per process, and terminating it invalidates every context
// made on it. This Mesa offers no EGL_KHR_display_reference to count the users of a display, so
// the contexts count themselves, under a lock, as they may live on different threads.
class DisplayUsers {
  public:
    // Made at the first call, which C++ guarantees to happen once even when several threads arrive
    // together.
    static DisplayUsers& ofProcess() {
        static DisplayUsers users;
        return users;
    }

    // The initialised display with one user more; EGL_NO_DISPLAY with the reason in error.
    EGLDisplay join(std::string& error) {
        // Held from the initialising to the counting. Otherwise the last user on another thread
        // could terminate the display between the two and leave the new user with a dead one.
        const std::lock_guard<std::mutex> lock(m_mutex);
        EGLDisplay display =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) {
            error = eglFailure("eglGetPlatformDisplay(surfaceless)");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        // Initialising a display that is already initialised is allowed and changes nothing, so
        // each user may do it.
        if (!eglInitialize(display, &major, &minor)) {
            error = eglFailure("eglInitialize");
            return EGL_NO_DISPLAY;
        }
        // Counted only once everything has succeeded: a join that failed must not be followed by a
        // leave.
        ++m_count;
        return display;
    }

    // One user fewer; the last one terminates the display.
    void leave(EGLDisplay display) {
        // The same lock as in join, so that a new user either is counted before this test or
        // initialises the display afresh after it was terminated.
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_count == 0) eglTerminate(display);
    }

  private:
    std::mutex m_mutex;
    int m_count = 0;
};

// eglChooseConfig ranks deeper colour first, so the config with exactly 8 bits per colour is
// picked from the whole list.
EGLConfig chooseConfig(EGLDisplay display, EGLint surfaceType) {
    // A framebuffer object brings its own depth buffer.
    const EGLint depthBits = surfaceType == EGL_PBUFFER_BIT ? 24 : 0;
    // EGL takes the colour and depth sizes as minimums, so configs with 10 bits per colour match
    // as well; the loop below sorts them out.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,           EGL_DEPTH_SIZE,      depthBits,
                                 EGL_NONE};
    EGLint count = 0;
    // Without an array to fill, the call only tells how many configs match.
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    // Writes the number actually filled in back to count, which then bounds the loop.
    if (!eglChooseConfig(display, attributes, configs.data(), count, &count)) return nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint red = 0, green = 0, blue = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
        if (red == 8 && green == 8 && blue == 8) return configs[i];
    }
    // No exact match. The caller either falls back to a framebuffer object or reports an error.
    return nullptr;
}

}  // namespace

// The names belong to the context that was current when they were made. When another context
// has been made current since, they cannot be deleted from here and go with their own context.
class HeadlessContext::FramebufferObject {
  public:
    // A complete framebuffer object of width x height with colour and depth, bound on the
    // current context, its pixels taking samples samples (0 for plain pixels), or as many as the
    // driver offers when that is fewer; nullptr with the reason in error when there is none.
    static std::unique_ptr<FramebufferObject> create(int width, int height, int samples,
                                                     std::string& error) {
        FramebufferFunctions gl;
        // Tested before any object exists, so that the destructor never runs without its
        // functions.
        if (!gl.load()) {
            error = "the context has no framebuffer objects";
            return nullptr;
        }
        if (samples > 0) {
            // A request for 16 samples where the driver offers 4 becomes 4. The lower bound of 1
            // keeps samples above 0, as 0 would mean plain pixels to the code below.
            GLint most = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &most);
            samples = std::min(samples, std::max(most, 1));
        }
        // Owns the names from the start, so that a return halfway deletes those already made. The
        // others are still 0, which the OpenGL delete calls ignore.
        std::unique_ptr<FramebufferObject> object(
            new FramebufferObject(gl, width, height, samples));
        // Used for both colour and depth, since a framebuffer is complete only when its
        // attachments have the same number of samples.
        auto storage = [&](GLenum format) {
            if (samples > 0) {
                gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
            } else {
                gl.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
            }
        };
        // Made before the framebuffer for drawing, so that the latter is the one left bound when
        // create returns.
        if (samples > 0) {
            // The resolved pixels, which the read-back reads.
            gl.genRenderbuffers(1, &object->m_resolvedBuffer);
            gl.bindRenderbuffer(GL_RENDERBUFFER, object->m_resolvedBuffer);
            gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            gl.genFramebuffers(1, &object->m_resolved);
            gl.bindFramebuffer(GL_FRAMEBUFFER, object->m_resolved);
            gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                       object->m_resolvedBuffer);
            if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                error = "the framebuffer object for resolved samples is incomplete";
                return nullptr;
            }
        }
        gl.genRenderbuffers(1, &object->m_colourBuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, object->m_colourBuffer);
        storage(GL_RGBA8);
        gl.genRenderbuffers(1, &object->m_depthBuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, object->m_depthBuffer);
        storage(GL_DEPTH_COMPONENT24);
        gl.genFramebuffers(1, &object->m_framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, object->m_framebuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   object->m_colourBuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                   object->m_depthBuffer);
        // Here samples is the number after the limit above, so the message names what was really
        // tried.
        if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = samples > 0 ? "no framebuffer object with " + std::to_string(samples) +
                                      " samples a pixel"
                                : "the framebuffer object is incomplete";
            return nullptr;
        }
        return object;
    }

    // The samples a pixel takes; 0 for plain pixels.
    int samples() const { return m_samples; }

    // Does nothing once the context has been released, as no context, or another one, is then
    // current.
    ~FramebufferObject() {
        if (eglGetCurrentContext() != m_context) return;
        m_gl.deleteFramebuffers(1, &m_framebuffer);
        m_gl.deleteRenderbuffers(1, &m_depthBuffer);
        m_gl.deleteRenderbuffers(1, &m_colourBuffer);
        // Plain pixels have no second framebuffer to delete.
        if (m_resolved == 0) return;
        m_gl.deleteFramebuffers(1, &m_resolved);
        m_gl.deleteRenderbuffers(1, &m_resolvedBuffer);
    }

    // A copy would delete the same names a second time.
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    // Where glReadPixels reads the picture: the samples are resolved into plain pixels first.
    void bindForReading() const {
        // Without samples the framebuffer drawn into is itself readable, and nothing needs to be
        // bound.
        if (m_resolved == 0) return;
        m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        m_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
        // Copying from a multisampled framebuffer to a plain one is what resolves the samples. The
        // two rectangles must have the same size for that, and only the colour is copied, not the
        // depth.
        m_gl.blitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        // glReadPixels reads from the read framebuffer, which was the multisampled one until here.
        // The draw binding stays on the resolved one until bindForDrawing.
        m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved);
    }

    // Draws into the framebuffer again after bindForReading.
    void bindForDrawing() const {
        // GL_FRAMEBUFFER sets the read and the draw binding together, undoing both changes of
        // bindForReading.
        if (m_resolved != 0) m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }

  private:
    // Notes the current context as the owner of the names, so the right context must be current
    // when the object is made.
    FramebufferObject(const FramebufferFunctions& gl, int width, int height, int samples)
        : m_gl(gl),
          m_context(eglGetCurrentContext()),
          m_width(width),
          m_height(height),
          m_samples(samples) {}

    FramebufferFunctions m_gl;
    EGLContext m_context;
    int m_width;
    int m_height;
    int m_samples;
    GLuint m_framebuffer = 0;
    GLuint m_colourBuffer = 0;
    GLuint m_depthBuffer = 0;
    GLuint m_resolved = 0;  // 0 without samples
    GLuint m_resolvedBuffer = 0;
};

// Pairs with the join in create; the last context to go terminates the display.
void HeadlessContext::DisplayRelease::operator()(void* display) const {
    DisplayUsers::ofProcess().leave(display);
}

// EGL puts off destroying a surface that is still current until it no longer is.
void HeadlessContext::SurfaceRelease::operator()(void* surface) const {
    eglDestroySurface(display, surface);
}

// A context that is still current would only be marked for deletion and live on, so it is let go
// first. The test covers the calling thread alone.
void HeadlessContext::ContextRelease::operator()(void* context) const {
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

// With Surface::Framebuffer no pbuffer is tried, with Surface::Pbuffer nothing else will do;
// otherwise a pbuffer comes first and a framebuffer object is the fallback. On success the new
// context is left current on the calling thread.
std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height, std::string& error,
                                                         Surface surface, int samples) {
    if (width <= 0 || height <= 0) {
        error = "the picture must be at least 1x1 pixels";
        return nullptr;
    }
    EGLDisplay display = DisplayUsers::ofProcess().join(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    std::unique_ptr<HeadlessContext> result(new HeadlessContext);
    // Handed over at once, so that each return below gives the display back and the count of users
    // stays right.
    result->m_display.reset(display);
    result->m_width = width;
    result->m_height = height;

    // The API is chosen per thread and starts as OpenGL ES, so this has to come before
    // eglCreateContext, which makes a context for the API bound.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = eglFailure("eglBindAPI(OpenGL)");
        return nullptr;
    }

    EGLConfig config = nullptr;
    if (surface != Surface::Framebuffer) config = chooseConfig(display, EGL_PBUFFER_BIT);
    if (config) {
        result->m_surface = Surface::Pbuffer;
    } else if (surface == Surface::Pbuffer) {
        error = "no pbuffer config with 8 bits per colour and a 24-bit depth buffer";
        return nullptr;
    } else {
        // Any surface type will do, as the drawing goes to a framebuffer object and the config's
        // own surfaces are not used.
        config = chooseConfig(display, EGL_DONT_CARE);
        result->m_surface = Surface::Framebuffer;
    }
    if (!config) {
        error = "no OpenGL config with 8 bits per colour";
        return nullptr;
    }

    // The compatibility profile keeps glBegin, the client arrays and the matrix stack, which a
    // core profile lacks and the grid lines, for one, are drawn with.
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglFailure("eglCreateContext");
        return nullptr;
    }
    // Stored before the next step can fail, so that the context is destroyed on the early returns.
    result->m_context = {context, ContextRelease{display}};

    if (result->m_surface == Surface::Pbuffer) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        EGLSurface pbuffer = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (pbuffer == EGL_NO_SURFACE) {
            error = eglFailure("eglCreatePbufferSurface");
            return nullptr;
        }
        result->m_pbuffer = {pbuffer, SurfaceRelease{display}};
        // Must come before the framebuffer object is made: its OpenGL calls need a current
        // context.
        if (!eglMakeCurrent(display, pbuffer, pbuffer, context)) {
            error = eglFailure("eglMakeCurrent");
            return nullptr;
        }
        // Samples go to a framebuffer object on either surface: llvmpipe reads a multisampled
        // pbuffer back without resolving its samples.
        if (samples > 0) {
            result->m_framebuffer = FramebufferObject::create(width, height, samples, error);
            if (!result->m_framebuffer) return nullptr;
            // What was really granted, which may be fewer than asked for.
            result->m_samples = result->m_framebuffer->samples();
        }
    } else {
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            error = eglFailure("eglMakeCurrent without a surface");
            return nullptr;
        }
        // Made even for 0 samples, unlike in the pbuffer branch: without a surface there is
        // nothing else to draw into.
        result->m_framebuffer = FramebufferObject::create(width, height, samples, error);
        if (!result->m_framebuffer) return nullptr;
        result->m_samples = result->m_framebuffer->samples();
    }
    return result;
}

// Defined here because destroying the owned FramebufferObject needs its full definition, which
// only this file has.
HeadlessContext::~HeadlessContext() = default;

// The context must be current. The viewport is set explicitly, as a context first made current
// without a surface starts with an empty one. The caller's camera is changed: it takes the
// picture's aspect before the projection is set up from it.
void HeadlessContext::prepare(Camera& camera) const {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, m_width, m_height);
    camera.aspect = aspectOf(m_width, m_height);
    setUpProjection(camera);
}

QImage HeadlessContext::readPixels(bool alpha) const {
    // QImage rows are padded to four bytes, as OpenGL packs them by default.
    QImage image(m_width, m_height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // A row of 3 RGB pixels has 9 bytes and takes 12 in both the image and the packing. With
    // another alignment the rows would land in the wrong places.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (m_framebuffer) m_framebuffer->bindForReading();
    glReadPixels(0, 0, m_width, m_height, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 image.bits());
    // Returns to the framebuffer with samples, so that drawing can go on after a picture was read.
    if (m_framebuffer) m_framebuffer->bindForDrawing();
    // OpenGL delivers the bottom row first and a QImage begins with the top one, so the rows are
    // turned over; left and right stay as they are.
    return image.mirrored(false, true);
}

}  // namespace zrt
