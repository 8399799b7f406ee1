// Repairs on X11 for what a missing or vanished window manager leaves undone: the keyboard
// focus, and a stale manager's name on the root window.
#pragma once

#include <xcb/xcb.h>

class QWidget;

namespace platform {

void forgetStaleWindowManagerCheck(xcb_connection_t* c, xcb_window_t root);
void activate(QWidget* w);

}  // namespace platform
