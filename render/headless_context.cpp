#include "render/headless_context.h"

// Without this the EGL headers bring in Xlib, whose macros clash with Qt's names.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

#include "render/scene.h"

namespace zrt {

namespace {

// The surfaceless display is one per process; it is terminated when its last context goes.
int liveContexts = 0;

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool load() {
        genFramebuffers = proc<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        bindFramebuffer = proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        genRenderbuffers = proc<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        bindRenderbuffer = proc<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        renderbufferStorage = proc<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        framebufferRenderbuffer =
            proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        checkFramebufferStatus = proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        return genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer &&
               renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
    }

    template <typename F>
    static F proc(const char* name) {
        return reinterpret_cast<F>(eglGetProcAddress(name));
    }
};

FramebufferFunctions& framebufferFunctions() {
    static FramebufferFunctions functions;
    return functions;
}

// eglChooseConfig ranks deeper colour first, so the config with exactly 8 bits per colour is
// picked from the whole list.
EGLConfig chooseConfig(EGLDisplay display, EGLint surfaceType) {
    // A framebuffer object brings its own depth buffer.
    const EGLint depthBits = surfaceType == EGL_PBUFFER_BIT ? 24 : 0;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,           EGL_DEPTH_SIZE,      depthBits,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    if (!eglChooseConfig(display, attributes, configs.data(), count, &count)) return nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint red = 0, green = 0, blue = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
        if (red == 8 && green == 8 && blue == 8) return configs[i];
    }
    return nullptr;
}

std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height, std::string& error,
                                                         Surface surface) {
    if (width <= 0 || height <= 0) {
        error = "the picture must be at least 1x1 pixels";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglFailure("eglGetPlatformDisplay(surfaceless)");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = eglFailure("eglInitialize");
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> result(new HeadlessContext);
    result->display_ = display;
    result->width_ = width;
    result->height_ = height;
    ++liveContexts;

    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = eglFailure("eglBindAPI(OpenGL)");
        return nullptr;
    }

    EGLConfig config = nullptr;
    if (surface != Surface::Framebuffer) config = chooseConfig(display, EGL_PBUFFER_BIT);
    if (config) {
        result->surface_ = Surface::Pbuffer;
    } else if (surface == Surface::Pbuffer) {
        error = "no pbuffer config with 8 bits per colour and a 24-bit depth buffer";
        return nullptr;
    } else {
        config = chooseConfig(display, EGL_DONT_CARE);
        result->surface_ = Surface::Framebuffer;
    }
    if (!config) {
        error = "no OpenGL config with 8 bits per colour";
        return nullptr;
    }

    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    result->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (result->context_ == EGL_NO_CONTEXT) {
        error = eglFailure("eglCreateContext");
        return nullptr;
    }

    if (result->surface_ == Surface::Pbuffer) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        result->pbuffer_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (result->pbuffer_ == EGL_NO_SURFACE) {
            error = eglFailure("eglCreatePbufferSurface");
            return nullptr;
        }
        if (!eglMakeCurrent(display, result->pbuffer_, result->pbuffer_, result->context_)) {
            error = eglFailure("eglMakeCurrent");
            return nullptr;
        }
    } else {
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, result->context_)) {
            error = eglFailure("eglMakeCurrent without a surface");
            return nullptr;
        }
        if (!result->makeFramebuffer(error)) return nullptr;
    }
    return result;
}

bool HeadlessContext::makeFramebuffer(std::string& error) {
    FramebufferFunctions& gl = framebufferFunctions();
    if (!gl.load()) {
        error = "the context has no framebuffer objects";
        return false;
    }
    gl.genRenderbuffers(1, &colourBuffer_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl.genRenderbuffers(1, &depthBuffer_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    gl.genFramebuffers(1, &framebuffer_);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               colourBuffer_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the framebuffer object is incomplete";
        return false;
    }
    return true;
}

// The framebuffer object and its buffers go with the context, which shares them with no other.
HeadlessContext::~HeadlessContext() {
    if (context_ && eglGetCurrentContext() == context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (pbuffer_) eglDestroySurface(display_, pbuffer_);
    if (context_) eglDestroyContext(display_, context_);
    if (--liveContexts == 0) eglTerminate(display_);
}

void HeadlessContext::prepare(PlotModel& model) const {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width_, height_);
    model.camera.aspect = aspectOf(width_, height_);
    setUpProjection(model);
}

QImage HeadlessContext::readPixels() const {
    // QImage rows are padded to four bytes, as OpenGL packs them by default.
    QImage image(width_, height_, QImage::Format_RGB888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored(false, true);
}

}  // namespace zrt
