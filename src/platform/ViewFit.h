// How the game's drawing space sits in a view of any size: scaled with its aspect kept and
// centred, and the window size that fits a screen. Plain arithmetic, no toolkit.
#pragma once

namespace platform {

// A rectangle of pixels, x and y from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where a drawing space of spaceWidth x spaceHeight units is shown in a drawable of
// pixelWidth x pixelHeight: as large as fits with its aspect kept, centred (the odd pixel of a
// margin on the left and at the bottom). A drawable of the space's own shape is filled whole.
PixelRect fitDrawingSpace(int pixelWidth, int pixelHeight, double spaceWidth, double spaceHeight);

// A point of the drawable (pixels, x from the left, y from the bottom) in the drawing space's
// units; points in the margin lie outside 0..spaceWidth or 0..spaceHeight.
struct SpacePoint {
    double x = 0, y = 0;
};
SpacePoint toDrawingSpace(const PixelRect& shown, double spaceWidth, double spaceHeight,
                          double pixelX, double pixelY);

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// The view's size for a window whose screen offers `available` (the area left by panels) and
// whose frame, title, menu and status bars take `chrome` beside the view: the drawing space's
// own size wherever that fits, else the largest view of its aspect that does (never less than
// a quarter of its width and height).
Size windowedViewSize(Size available, Size chrome, Size space);

}  // namespace platform
