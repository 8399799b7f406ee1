#include "platform/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect fitDrawingSpace(int pixelWidth, int pixelHeight, double spaceWidth, double spaceHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(spaceWidth > 0) || !(spaceHeight > 0))
        return PixelRect{0, 0, std::max(pixelWidth, 0), std::max(pixelHeight, 0)};
    const double scale = std::min(pixelWidth / spaceWidth, pixelHeight / spaceHeight);
    // The side that sets the scale is the drawable's own, to the pixel; the other is rounded.
    int width = pixelWidth, height = pixelHeight;
    if (pixelWidth / spaceWidth > scale)
        width = std::clamp(static_cast<int>(std::lround(spaceWidth * scale)), 1, pixelWidth);
    else if (pixelHeight / spaceHeight > scale)
        height = std::clamp(static_cast<int>(std::lround(spaceHeight * scale)), 1, pixelHeight);
    return PixelRect{(pixelWidth - width) / 2, (pixelHeight - height) / 2, width, height};
}

SpacePoint toDrawingSpace(const PixelRect& shown, double spaceWidth, double spaceHeight,
                          double pixelX, double pixelY) {
    if (shown.width <= 0 || shown.height <= 0) return SpacePoint{pixelX, pixelY};
    // One factor per axis, so that a view of the space's own size maps to the unit.
    const double sx = spaceWidth / shown.width, sy = spaceHeight / shown.height;
    return SpacePoint{(pixelX - shown.x) * sx, (pixelY - shown.y) * sy};
}

Size windowedViewSize(Size available, Size chrome, Size space) {
    if (space.width <= 0 || space.height <= 0) return space;
    const int roomWidth = available.width - chrome.width;
    const int roomHeight = available.height - chrome.height;
    if (space.width <= roomWidth && space.height <= roomHeight) return space;
    // In whole numbers: the side that runs out of room takes all of it, the other follows.
    const long long w = std::max(roomWidth, 0), h = std::max(roomHeight, 0);
    Size view;
    if (w * space.height <= h * space.width)
        view = Size{static_cast<int>(w), static_cast<int>(w * space.height / space.width)};
    else
        view = Size{static_cast<int>(h * space.width / space.height), static_cast<int>(h)};
    if (view.width < space.width / 4 || view.height < space.height / 4)
        view = Size{space.width / 4, space.height / 4};
    return view;
}

}  // namespace platform
