#include "presentation/FrameCache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace presentation {

namespace {

bool hasFramebufferObjects() {
    // Core since 3.0; the game's compatibility contexts are 4.5 on Mesa. Older ones may still
    // offer it as an extension of the same entry points.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() == GL_NO_ERROR && major >= 3) return true;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return ext && std::strstr(ext, "GL_ARB_framebuffer_object");
}

void storage(uint32_t buffer, GLenum format, int w, int h, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
}

// A framebuffer of a colour and a depth renderbuffer; false when the driver refuses it.
bool makeFramebuffer(uint32_t& fbo, uint32_t& colour, uint32_t& depth, int w, int h, int samples,
                     GLenum depthFormat) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    storage(colour, GL_RGBA8, w, h, samples);
    if (depthFormat != 0) {
        glGenRenderbuffers(1, &depth);
        storage(depth, depthFormat, w, h, samples);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depthFormat != 0)
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER,
            depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
            GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// The depth format of the window's own framebuffer (bound now): the frames kept here must
// resolve depth ties exactly as a frame drawn straight into the window does.
GLenum windowDepthFormat() {
    GLint bits = 0, stencil = 0, type = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (type == GL_FLOAT) return GL_DEPTH_COMPONENT32F;
    if (bits >= 32) return GL_DEPTH_COMPONENT32;
    if (bits == 16) return GL_DEPTH_COMPONENT16;
    return stencil > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
}

}  // namespace

FrameCache::~FrameCache() = default;

void FrameCache::release() {
    const uint32_t fbos[] = {frameFbo_, staticFbo_};
    const uint32_t buffers[] = {frameColour_, frameDepth_, staticColour_, staticDepth_};
    if (frameFbo_ || staticFbo_) glDeleteFramebuffers(2, fbos);
    if (frameColour_ || staticColour_) glDeleteRenderbuffers(4, buffers);
    abandon();
}

void FrameCache::abandon() {
    frameFbo_ = frameColour_ = frameDepth_ = 0;
    staticFbo_ = staticColour_ = staticDepth_ = 0;
    width_ = height_ = 0;
    samples_ = -1;
    staticValid = frameValid = false;
}

bool FrameCache::prepare(int w, int h, int samples) {
    if (failed_ || w <= 0 || h <= 0) return false;
    if (frameFbo_ && w == width_ && h == height_ && samples == samples_) return true;
    if (frameFbo_) release();
    if (!hasFramebufferObjects()) {
        failed_ = true;
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    bindWindow();
    const GLenum depthFormat = windowDepthFormat();
    bool ok = makeFramebuffer(frameFbo_, frameColour_, frameDepth_, w, h, samples, 0) &&
              makeFramebuffer(staticFbo_, staticColour_, staticDepth_, w, h, samples, depthFormat);
    ok = ok && glGetError() == GL_NO_ERROR;
    if (ok) {
        // Copies between the window and these must work both ways, depth included.
        saveStatic();
        restoreStatic(0, 0, 1, 1);
        saveFrame(0, 0, 1, 1);
        restoreFrame();
        ok = glGetError() == GL_NO_ERROR;
    }
    if (!ok) {
        release();
        failed_ = true;
        return false;
    }
    width_ = w;
    height_ = h;
    samples_ = samples;
    staticValid = frameValid = false;
    return true;
}

namespace {
void copy(uint32_t from, uint32_t to, int x0, int y0, int x1, int y1, GLbitfield what) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, what, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

void FrameCache::saveStatic() const {
    copy(0, staticFbo_, 0, 0, width_ ? width_ : 1, height_ ? height_ : 1,
         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameCache::restoreStatic(int x0, int y0, int x1, int y1) const {
    copy(staticFbo_, 0, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameCache::saveFrame(int x0, int y0, int x1, int y1) const {
    copy(0, frameFbo_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT);
}

void FrameCache::restoreFrame() const {
    copy(frameFbo_, 0, 0, 0, width_ ? width_ : 1, height_ ? height_ : 1, GL_COLOR_BUFFER_BIT);
}

void FrameCache::bindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace presentation
