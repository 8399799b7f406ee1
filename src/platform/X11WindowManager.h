// Repairs on X11 for what a missing or vanished window manager leaves undone: the keyboard
// focus, and a stale manager's name on the root window.
#pragma once

#include <xcb/xcb.h>

class QWidget;

namespace platform {

void forgetStaleWindowManagerCheck(xcb_connection_t* c, xcb_window_t root);
void activate(QWidget* w);
// True when a window manager runs on the game's X display (false off X11).
bool windowManagerRunning();

}  // namespace platform
