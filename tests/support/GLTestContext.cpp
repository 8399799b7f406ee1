/*
 * Opens a frameless Qt window with an OpenGL 2.1 context and reads back what is drawn in it. The
 * constructor sets ok_ last, so a failed context leaves ok() false. Reads come from the back
 * buffer of the current context, so they belong before swap(), after which its contents are
 * undefined.
 */
#include "GLTestContext.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWindow>
#include <chrono>
#include <cstdlib>

#include "shell/GLState.h"

namespace testsupport {

// Members are destroyed in reverse order, so the context goes before its window.
struct GLTestContext::Impl {
    QWindow window;
    QOpenGLContext context;
};

GLTestContext::GLTestContext(int width, int height, bool applyGameState)
    : impl_(std::make_unique<Impl>()), w_(width), h_(height) {
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::NoProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    impl_->window.setSurfaceType(QSurface::OpenGLSurface);
    impl_->window.setFormat(format);
    impl_->window.setFlags(Qt::FramelessWindowHint);
    impl_->window.resize(width, height);
    impl_->window.setPosition(0, 0);
    impl_->window.show();
    // Exposure arrives as an event, so events are pumped here; after 10 seconds setup goes on
    // regardless.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!impl_->window.isExposed() && std::chrono::steady_clock::now() < deadline)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    impl_->context.setFormat(format);
    if (!impl_->context.create()) return;
    if (!impl_->context.makeCurrent(&impl_->window)) return;
    glViewport(0, 0, width, height);
    if (applyGameState) setupGameGLState(static_cast<float>(width), static_cast<float>(height));
    ok_ = true;
}

GLTestContext::~GLTestContext() {
    if (ok_) impl_->context.doneCurrent();
}

void GLTestContext::makeCurrent() { impl_->context.makeCurrent(&impl_->window); }

RGB GLTestContext::pixel(int x, int y) {
    glFinish();
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

std::vector<uint8_t> GLTestContext::readAll() {
    glFinish();
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 3);
    // Rows must be unpadded: at the default alignment of 4, a width of 5 would write 16 bytes for
    // a 15-byte row and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w_, h_, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
}

bool GLTestContext::savePng(const char* path) {
    std::vector<uint8_t> rgb = readAll();
    QImage image(rgb.data(), w_, h_, w_ * 3, QImage::Format_RGB888);
    // OpenGL's first row is the bottom one, QImage's the top, hence the flip.
    return image.mirrored().save(QString::fromUtf8(path));
}

void GLTestContext::swap() { impl_->context.swapBuffers(&impl_->window); }

void ensureGlut() {
    static bool done = false;
    // Without a display glutInit would end the process; done stays false, so a later call can
    // still initialise.
    if (done || !std::getenv("DISPLAY")) return;
    int argc = 1;
    char name[] = "tarnel-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    done = true;
}

}  // namespace testsupport
