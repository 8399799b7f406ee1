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
bool makeFramebuffer(uint32_t& fbo, uint32_t& colour, uint32_t& depth, int w, int h,
                     int samples) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    storage(colour, GL_RGBA8, w, h, samples);
    storage(depth, GL_DEPTH_COMPONENT24, w, h, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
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
    bool ok = makeFramebuffer(frameFbo_, frameColour_, frameDepth_, w, h, samples) &&
              makeFramebuffer(staticFbo_, staticColour_, staticDepth_, w, h, samples);
    ok = ok && glGetError() == GL_NO_ERROR;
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

void FrameCache::bindFrame() const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

void FrameCache::bindStatic() const {
    glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
}

void FrameCache::restoreStatic(int x0, int y0, int x1, int y1) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

void FrameCache::present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    bindWindow();
}

void FrameCache::bindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace presentation
