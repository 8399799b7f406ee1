/*
 * Keeps a copy of the window's frame in an offscreen framebuffer and blits pixels between the two.
 * prepare must succeed before saveFrame or restoreFrame, since both rely on the framebuffer it
 * makes; saveFrame copies one rectangle out of the window, and restoreFrame puts the whole frame
 * back. A failed attempt is remembered, so later calls to prepare return false at once. The GL
 * calls need the owning context current; abandon only resets fields.
 */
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
    // A context older than 3.0 rejects this query with an error and leaves major at 0, so the
    // extension string decides.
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

// A framebuffer of one colour renderbuffer; false when the driver refuses it.
bool makeFramebuffer(uint32_t& fbo, uint32_t& colour, int w, int h, int samples) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    storage(colour, GL_RGBA8, w, h, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

FrameCache::~FrameCache() = default;

void FrameCache::release() {
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameColour_) glDeleteRenderbuffers(1, &frameColour_);
    abandon();
}

void FrameCache::abandon() {
    frameFbo_ = frameColour_ = 0;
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
    // Errors left by earlier drawing would otherwise be taken for a failure of the calls below.
    while (glGetError() != GL_NO_ERROR) {
    }
    bool ok =
        makeFramebuffer(frameFbo_, frameColour_, w, h, samples) && glGetError() == GL_NO_ERROR;
    if (ok) {
        // Copies between the window and it must work both ways.
        saveFrame(0, 0, 1, 1);
        // width_ and height_ are still 0 here, so restoreFrame copies back the same 1 x 1 pixel.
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
    // The new framebuffer holds no picture yet, so nothing kept from the old one may be reused.
    staticValid = frameValid = false;
    return true;
}

namespace {
// Source and target rectangles are equal, as blits between multisampled buffers require; the
// sample counts must match too.
void copy(uint32_t from, uint32_t to, int x0, int y0, int x1, int y1, GLbitfield what) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, what, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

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
