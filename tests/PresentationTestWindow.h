// A game window for drawing tests: its view makes a real GL test context current and counts
// the frames presented (it does not swap, so the test reads back what was just drawn).
#pragma once

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GLTestContext.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace testsupport {

class TestGLView : public platform::GLView {
  public:
    explicit TestGLView(GLTestContext& gl) : gl_(gl) {}
    bool makeCurrent() override {
        gl_.makeCurrent();
        return true;
    }
    void flushBuffer() override { ++frames; }
    uint64_t framesPresented() const override { return frames; }
    // As a view that presents in parts (its back buffer is never swapped away), or as one
    // that swaps.
    bool presentsInParts() const override { return inParts; }
    void flushBufferRects(const int*, size_t) override { ++frames; }
    uint64_t frames = 0;
    bool inParts = false;

  private:
    GLTestContext& gl_;
};

class TestGameWindow : public platform::GameWindow {
  public:
    explicit TestGameWindow(GLTestContext& gl) : view(gl) {}
    void makeKeyAndOrderFront() override {}
    void orderOut() override {}
    bool isVisible() const override { return true; }
    platform::GLView& glView() override { return view; }
    bool hasPendingInput() const override { return false; }
    std::optional<platform::InputEvent> takeNextInput() override { return std::nullopt; }
    void setInputListener(std::function<void()>) override {}
    bool currentEventIsKeyDown() const override { return false; }
    void mouseLocationOnScreen(float& x, float& y) const override { x = mouseX, y = mouseY; }

    TestGLView view;
    float mouseX = 0, mouseY = 0;
};

// A controller drawing into a real context, with a headless toolkit for everything else.
struct DrawingRig {
    DrawingRig() : window(gl), controller(toolkit) {
        ensureGlut();
        platform::setSharedToolkit(&toolkit);
        controller.gameWindow = &window;
    }
    ~DrawingRig() { platform::setSharedToolkit(nullptr); }

    // Saves the back buffer as <build>/screenshots/<name>.png, to look at.
    void screenshot(const std::string& name) {
        const std::string dir = std::string(TARNEL_BINARY_DIR) + "/screenshots";
        std::system(("mkdir -p '" + dir + "'").c_str());
        gl.savePng((dir + "/" + name + ".png").c_str());
    }

    GLTestContext gl;
    TestGameWindow window;
    platform::HeadlessToolkit toolkit;
    TarnelAppDelegate controller;
};

// A uniform background texture of one colour, so that tests know what an empty cell shows.
inline uint32_t makeSolidTexture(uint8_t r, uint8_t g, uint8_t b, int w = 16, int h = 16) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(0x84F5, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(0x84F5, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return name;
}

}  // namespace testsupport
