// A real OpenGL context for drawing tests: a 1024 x 768 window on the test's own X server
// (tests/support/with-xvfb starts one), with the game's fixed OpenGL state applied.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

struct RGB {
    uint8_t r, g, b;
};

class GLTestContext {
public:
    // width x height window; applyGameState: set up the game's projection, lights, material.
    explicit GLTestContext(int width = 1024, int height = 768, bool applyGameState = true);
    ~GLTestContext();
    bool ok() const { return ok_; }
    void makeCurrent();
    // Reads one pixel of the back buffer (what was just drawn), window coordinates with the
    // origin at the bottom left.
    RGB pixel(int x, int y);
    // Reads the whole back buffer, bottom row first, RGB.
    std::vector<uint8_t> readAll();
    // Saves the back buffer as a PNG (for looking at a test scene).
    bool savePng(const char* path);
    void swap();
    int width() const { return w_; }
    int height() const { return h_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    int w_, h_;
};

// glutInit once with a private argv (only under a display).
void ensureGlut();

}  // namespace testsupport
