// Repairs on X11 where no window manager runs, or one vanished.
#include "platform/X11WindowManager.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// True when a window manager runs on the X display: it then decides which window is active,
// and the request goes to it (_NET_ACTIVE_WINDOW, which Qt sends).
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(kCheck)), kCheck), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_ATOM_NONE) return false;
    // The property names a window the manager keeps; a stale one (a manager that quit) is
    // gone, or no longer names itself.
    auto windowIn = [&](xcb_window_t w) -> xcb_window_t {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t found = XCB_WINDOW_NONE;
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 &&
            xcb_get_property_value_length(r) >= 4)
            std::memcpy(&found, xcb_get_property_value(r), 4);
        free(r);
        return found;
    };
    const xcb_window_t wm = windowIn(root);
    return wm != XCB_WINDOW_NONE && windowIn(wm) == wm;
}

}  // namespace

// GLUT, which draws the bitmap font, ends the process when the root window names a window
// manager's check window that is gone: a manager that crashed or was killed leaves the name
// behind. Such a name means nothing any more, so it is removed, under a server grab so that
// a manager starting meanwhile keeps its own.
void forgetStaleWindowManagerCheck(xcb_connection_t* c, xcb_window_t root) {
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(kCheck)), kCheck), nullptr);
    if (!atom) return;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_ATOM_NONE) return;
    xcb_grab_server(c);
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        std::memcpy(&named, xcb_get_property_value(r), 4);
    free(r);
    if (named != XCB_WINDOW_NONE) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, named), &error);
        if (!a && error && error->error_code == XCB_WINDOW) xcb_delete_property(c, root, check);
        free(a);
        free(error);
    }
    xcb_ungrab_server(c);
    xcb_flush(c);
}

// Makes a top-level widget the active window. Under a window manager Qt's request is enough.
// Without one, nothing gives a new window the keyboard, and when an alert closes the focus
// falls back to the root window, where no key reaches the game; Qt's own request carries the
// time of the last event, which the X server refuses once the focus has moved since. So the
// focus is set directly, at the current time.
void activate(QWidget* w) {
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !w->windowHandle()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return;
    if (windowManagerRuns(c, screens.data->root)) return;
    // Without a manager a shown window is mapped at once, so it can take the focus now.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(w->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool windowManagerRunning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
    return screens.rem && windowManagerRuns(x11->connection(), screens.data->root);
}

}  // namespace platform
