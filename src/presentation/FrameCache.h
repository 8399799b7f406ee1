// What the board frame on screen shows, kept so that a new frame redraws only what changed,
// and (where the window's back buffer does not keep it) a copy of the frame.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace presentation {

// A rectangle in drawing units (x from the left, y from the bottom), half-open.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
    bool intersects(const Rect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

// What one cell showed: everything its drawing reads except the spin (a spinning piece is
// drawn every frame anyway).
struct ShownCell {
    uint32_t pieceID = 0;
    float red = 0, green = 0, blue = 0;
    uint8_t shape = 0;
    uint8_t selected = 0;
    bool operator==(const ShownCell&) const = default;
};

// What the unchanging part of a frame depends on.
struct StaticKey {
    uint32_t boardWidth = 0, boardHeight = 0;
    bool launcher = false, square = false;
    uint32_t background = 0;
    float backgroundWidth = 0, backgroundHeight = 0;
    bool operator==(const StaticKey&) const = default;
};

class FrameCache {
  public:
    ~FrameCache();
    // Makes (or remakes, when the size or sampling changed) the framebuffer for a drawable of
    // pixelWidth x pixelHeight with that many samples. False when the context has no
    // framebuffer objects: frames are then drawn whole.
    bool prepare(int pixelWidth, int pixelHeight, int samples);
    // Forgets the GL objects without deleting them (their context is gone).
    void abandon();

    // Frames are drawn into the window's own back buffer, as a whole frame is (the same
    // rasterisation, to the pixel). Where presenting swaps buffers (the back buffer is
    // undefined after), a copy of the frame is kept here. The frame shown: the redrawn rectangles
    // saved, all of it restored into a fresh back buffer (whose content a buffer swap leaves
    // undefined).
    void saveFrame(int x0, int y0, int x1, int y1) const;
    void restoreFrame() const;
    static void bindWindow();

    int width() const { return width_; }
    int height() const { return height_; }

    // The layout the frame was drawn for, and where in the drawable (viewport x, y, width,
    // height, then the drawable's width and height).
    bool staticValid = false;
    StaticKey staticKey;
    std::array<int, 6> shownIn{};
    // Frames the view had presented after the last one drawn here: another count means that
    // something else (the best-score screen) drew into the back buffer since.
    uint64_t presentedAfter = 0;

    // The frame in the framebuffer: valid when it shows the cells below, this score text and
    // this name, for the layout of staticKey.
    bool frameValid = false;
    std::vector<ShownCell> cells;
    // The cells of the frame before, kept for the next frame to fill: a board-sized block
    // taken and handed back each frame costs its pages again every time.
    std::vector<ShownCell> spare;
    std::string score, name;
    // Whether the pieces carry the colour-blind palette's symbols.
    bool symbols = false;
    // The cells the overlays (hover outline, keyboard cursor) covered.
    std::vector<uint32_t> overlay;
    // The removal in motion the frame shows (its serial number, 0 for none) and at which eased
    // moment.
    uint64_t motion = 0;
    double motionAt = 0;
    // The model the frame's 3D pieces were drawn with, and how far it reaches from its centre.
    const void* model = nullptr;
    float modelReach = 0;

  private:
    void release();
    uint32_t frameFbo_ = 0, frameColour_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
    bool failed_ = false;
};

}  // namespace presentation
