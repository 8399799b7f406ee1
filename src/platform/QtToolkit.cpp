// The toolkit on Qt 6.
#include "platform/QtToolkit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>

// Xlib and GLX last: their macros (None, Bool, ...) clash with Qt's names.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstring>
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef Unsorted

#include "platform/Files.h"
#include "platform/MyWindow.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// Keys

// Qt's key to the desktop virtual key code the game compares (the key's place on a US
// keyboard; shifted symbols share their key's code). Keys without one give 0.
uint16_t desktopKeyCode(int key) {
    switch (key) {
        case Qt::Key_A:
            return 0;
        case Qt::Key_S:
            return 1;
        case Qt::Key_D:
            return 2;
        case Qt::Key_F:
            return 3;
        case Qt::Key_H:
            return 4;
        case Qt::Key_G:
            return 5;
        case Qt::Key_Z:
            return 6;
        case Qt::Key_X:
            return 7;
        case Qt::Key_C:
            return 8;
        case Qt::Key_V:
            return 9;
        case Qt::Key_B:
            return 11;
        case Qt::Key_Q:
            return 12;
        case Qt::Key_W:
            return 13;
        case Qt::Key_E:
            return 14;
        case Qt::Key_R:
            return 15;
        case Qt::Key_Y:
            return 16;
        case Qt::Key_T:
            return 17;
        case Qt::Key_1:
        case Qt::Key_Exclam:
            return 18;
        case Qt::Key_2:
        case Qt::Key_At:
            return 19;
        case Qt::Key_3:
        case Qt::Key_NumberSign:
            return 20;
        case Qt::Key_4:
        case Qt::Key_Dollar:
            return 21;
        case Qt::Key_6:
        case Qt::Key_AsciiCircum:
            return 22;
        case Qt::Key_5:
        case Qt::Key_Percent:
            return 23;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 24;
        case Qt::Key_9:
        case Qt::Key_ParenLeft:
            return 25;
        case Qt::Key_7:
        case Qt::Key_Ampersand:
            return 26;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 27;
        case Qt::Key_8:
        case Qt::Key_Asterisk:
            return 28;
        case Qt::Key_0:
        case Qt::Key_ParenRight:
            return 29;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 30;
        case Qt::Key_O:
            return 31;
        case Qt::Key_U:
            return 32;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 33;
        case Qt::Key_I:
            return 34;
        case Qt::Key_P:
            return 35;
        case Qt::Key_Return:
            return kKeyCodeReturn;
        case Qt::Key_L:
            return 37;
        case Qt::Key_J:
            return 38;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 39;
        case Qt::Key_K:
            return 40;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 41;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 42;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 43;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 44;
        case Qt::Key_N:
            return 45;
        case Qt::Key_M:
            return 46;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 47;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 48;
        case Qt::Key_Space:
            return kKeyCodeSpace;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 50;
        case Qt::Key_Backspace:
            return 51;
        case Qt::Key_Escape:
            return kKeyCodeEscape;
        case Qt::Key_Enter:
            return 76;
        case Qt::Key_F5:
            return 96;
        case Qt::Key_F6:
            return 97;
        case Qt::Key_F7:
            return 98;
        case Qt::Key_F3:
            return 99;
        case Qt::Key_F8:
            return 100;
        case Qt::Key_F9:
            return 101;
        case Qt::Key_F11:
            return 103;
        case Qt::Key_F10:
            return 109;
        case Qt::Key_F12:
            return 111;
        case Qt::Key_Home:
            return 115;
        case Qt::Key_PageUp:
            return 116;
        case Qt::Key_Delete:
            return 117;
        case Qt::Key_F4:
            return 118;
        case Qt::Key_End:
            return 119;
        case Qt::Key_F2:
            return 120;
        case Qt::Key_PageDown:
            return 121;
        case Qt::Key_F1:
            return 122;
        case Qt::Key_Left:
            return 123;
        case Qt::Key_Right:
            return 124;
        case Qt::Key_Down:
            return 125;
        case Qt::Key_Up:
            return 126;
        default:
            return 0;
    }
}

// How a menu shows a key equivalent.
QString keyLabel(const std::string& key) {
    if (key == " ") return QStringLiteral("Space");
    if (key == "\r") return QStringLiteral("Return");
    if (key == "\x1b") return QStringLiteral("Esc");
    if (key == "\t") return QStringLiteral("Tab");
    return QString::fromStdString(key).toUpper();
}

// A key equivalent with modifiers as a Qt shortcut. The primary modifier (Command) is Ctrl.
QKeySequence keySequence(const std::string& key, unsigned mask) {
    QString text;
    if (mask & kModifierCommand) text += QStringLiteral("Ctrl+");
    if (mask & kModifierControl) text += QStringLiteral("Meta+");
    if (mask & kModifierOption) text += QStringLiteral("Alt+");
    if (mask & kModifierShift) text += QStringLiteral("Shift+");
    return QKeySequence::fromString(text + keyLabel(key), QKeySequence::PortableText);
}

// ---------------------------------------------------------------------------------------------
// Timers

struct TimerRecord {
    QTimer* timer = nullptr;
    double interval = 0;
    bool valid = true;
    std::function<void(Timer&)> callback;

    void kill() {
        if (!valid) return;
        valid = false;
        if (timer) {
            timer->stop();
            // The timer may be the one whose signal is running now.
            timer->deleteLater();
            timer = nullptr;
        }
    }
};

class QtTimer : public Timer {
  public:
    explicit QtTimer(std::shared_ptr<TimerRecord> r) : r_(std::move(r)) {}
    ~QtTimer() override { r_->kill(); }
    void invalidate() override { r_->kill(); }
    bool isValid() const override { return r_->valid; }
    double interval() const override { return r_->interval; }

  private:
    std::shared_ptr<TimerRecord> r_;
};

// What a callback is handed: it may invalidate the timer, or even drop the owner's handle.
class TimerView : public Timer {
  public:
    explicit TimerView(std::shared_ptr<TimerRecord> r) : r_(std::move(r)) {}
    void invalidate() override { r_->kill(); }
    bool isValid() const override { return r_->valid; }
    double interval() const override { return r_->interval; }

  private:
    std::shared_ptr<TimerRecord> r_;
};

// ---------------------------------------------------------------------------------------------
// Activation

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

class GameGLWindow;
class QtGameWindow;
class QtMenu;
class QtMenuItem;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared state

struct QtToolkit::Impl {
    explicit Impl(Options o);
    ~Impl();

    Options options;
    QMainWindow* main = nullptr;
    QAction* quitAction = nullptr;
    std::unique_ptr<QtMenu> menu;
    MyWindow* selection = nullptr;
    std::unique_ptr<SelectionWindow> selectionApi;
    std::unique_ptr<QtGameWindow> game;
    QObject timerOwner;
    std::vector<std::shared_ptr<TimerRecord>> timers;
    std::vector<std::pair<QAction*, MenuItem*>> items;
    std::function<void(MenuItem*)> menuAction;
    std::unique_ptr<QtMenu> gameMenu;
    std::function<void(GameCommand)> gameCommand;
    // The Game items' own shortcuts; an "Actions" item given the same key keeps it.
    std::vector<std::pair<QAction*, QList<QKeySequence>>> gameShortcuts;
    std::vector<QAction*> actionItems;
    void refreshGameShortcuts();
    QLabel* status = nullptr;
    std::function<void()> quit;
    int modalDepth = 0;
    bool keyDownMenuAction = false;
    bool selectionPainted = false;
    std::vector<std::function<void()>> afterPaint;
    void runAfterPaint() {
        auto callbacks = std::move(afterPaint);
        afterPaint.clear();
        for (auto& c : callbacks) c();
    }
    uint64_t swaps = 0;

    void requestQuit() {
        if (quit)
            quit();
        else
            QCoreApplication::quit();
    }

    void pruneTimers() {
        std::erase_if(timers, [](const auto& r) { return !r->valid; });
    }
    // Qt timers keep firing inside a modal loop; the game's must not.
    void pauseTimers() {
        pruneTimers();
        for (auto& r : timers)
            if (r->timer) r->timer->stop();
    }
    void resumeTimers() {
        pruneTimers();
        for (auto& r : timers)
            if (r->timer) r->timer->start();
    }
    QWidget* modalParent() const;
    void recordKey(QKeyEvent* event);
};

namespace {

// Every alert and open panel runs inside one of these.
class ModalGuard {
  public:
    explicit ModalGuard(QtToolkit::Impl& d) : d_(d) {
        if (d_.modalDepth++ == 0) d_.pauseTimers();
    }
    ~ModalGuard() {
        if (--d_.modalDepth == 0) {
            d_.resumeTimers();
            // The keyboard goes back to the window under the alert or panel.
            activate(d_.modalParent());
        }
    }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

  private:
    QtToolkit::Impl& d_;
};

// ---------------------------------------------------------------------------------------------
// Menus

class QtMenu : public Menu {
  public:
    int itemCount() const override { return static_cast<int>(items.size()); }
    MenuItem* itemAt(int index) override;
    std::vector<std::unique_ptr<QtMenuItem>> items;
};

class QtMenuItem : public MenuItem {
  public:
    QtMenuItem(QAction* a, std::string title) : action(a), title_(std::move(title)) { refresh(); }
    std::string title() const override { return title_; }
    void setTitle(const std::string& t) override {
        title_ = t;
        refresh();
    }
    bool isEnabled() const override { return action->isEnabled(); }
    void setEnabled(bool e) override { action->setEnabled(e); }
    std::string keyEquivalent() const override { return key_; }
    unsigned keyEquivalentModifierMask() const override { return mask_; }
    void setKeyEquivalent(const std::string& key, unsigned mask) override {
        key_ = key;
        mask_ = mask;
        refresh();
        if (keyChanged) keyChanged();
    }
    Menu* submenu() override { return sub.get(); }

    QAction* action;
    std::unique_ptr<QtMenu> sub;
    std::function<void()> keyChanged;

  private:
    // A bare key is only shown beside the title (after a tab, as menus show shortcuts), never
    // made a shortcut: a shortcut would swallow the key before the game window saw it.
    void refresh() {
        QString text = QString::fromStdString(title_).replace(QLatin1Char('&'), "&&");
        if (!key_.empty() && mask_ == 0) {
            action->setShortcut(QKeySequence());
            text += QLatin1Char('\t') + keyLabel(key_);
        } else if (!key_.empty()) {
            action->setShortcut(keySequence(key_, mask_));
        } else {
            action->setShortcut(QKeySequence());
        }
        action->setText(text);
    }

    std::string title_, key_;
    unsigned mask_ = 0;
};

MenuItem* QtMenu::itemAt(int index) {
    if (index < 0 || index >= itemCount()) return nullptr;
    return items[static_cast<size_t>(index)].get();
}

// An "Actions" item chosen by its shortcut (one with modifiers): the key goes to the game
// window like any press, and the item runs knowing it came from the keyboard, so that the
// key acts once.
class ShortcutFilter : public QObject {
  public:
    ShortcutFilter(QtToolkit::Impl& d, QtMenuItem& item)
        : QObject(item.action), d_(d), item_(item) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override;

  private:
    QtToolkit::Impl& d_;
    QtMenuItem& item_;
};

// ---------------------------------------------------------------------------------------------
// The game window

class GameGLWindow : public QWindow {
  public:
    GameGLWindow(QtToolkit::Impl& d, int width, int height) : d_(d) {
        setSurfaceType(QSurface::OpenGLSurface);
        resize(width, height);
        setMinimumSize(QSize(width, height));
        setMaximumSize(QSize(width, height));
    }

    void record(InputEvent e) {
        queue.push_back(std::move(e));
        if (listener) {
            auto l = listener;  // the listener may replace itself
            l();
        }
    }

    std::deque<InputEvent> queue;
    std::function<void()> listener;
    std::function<void()> exposeListener;
    // Where the pointer was last seen on the screen (Qt's coordinates); none before it was.
    std::optional<QPointF> pointer;
    std::function<void(bool, float, float)> pointerListener;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Leave && pointerListener) {
            auto l = pointerListener;
            l(false, 0, 0);
        }
        // A window that appears under a resting pointer gets no motion until it moves.
        if (e->type() == QEvent::Enter && pointerListener) {
            const QPointF p = static_cast<QEnterEvent*>(e)->position();
            pointer = static_cast<QEnterEvent*>(e)->globalPosition();
            auto l = pointerListener;
            l(true, static_cast<float>(p.x()), static_cast<float>(height() - p.y()));
        }
        return QWindow::event(e);
    }
    // The pointer as the window's own events tell it: asking the X server for it costs a
    // round trip, and a frame asks once for every spinning piece.
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        pointerMoved(e);
        if (!pointerListener) return;
        const QPointF p = e->position();
        auto l = pointerListener;
        l(true, static_cast<float>(p.x()), static_cast<float>(height() - p.y()));
    }
    void exposeEvent(QExposeEvent*) override {
        if (isExposed() && exposeListener) {
            auto l = exposeListener;
            l();
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        pointerMoved(e);
        mouse(InputEvent::LeftMouseDown, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        pointerMoved(e);
        mouse(InputEvent::LeftMouseUp, e);
    }
    // Qt sends the second press of a double click as a press and then this; the press
    // was recorded already.
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override { d_.recordKey(e); }

  private:
    void pointerMoved(QMouseEvent* e) { pointer = e->globalPosition(); }
    void mouse(uint32_t type, QMouseEvent* e) {
        e->accept();
        if (e->button() != Qt::LeftButton) return;
        const QPointF p = e->position();
        InputEvent ev;
        ev.type = type;
        ev.x = static_cast<float>(p.x());
        ev.y = static_cast<float>(height() - p.y());
        record(std::move(ev));
    }

    QtToolkit::Impl& d_;
};

class QtGLView : public GLView {
  public:
    QtGLView(QtToolkit::Impl& d, GameGLWindow* w) : d_(d), window(w) {}
    bool makeCurrent() override {
        if (!context) return false;
        if (QOpenGLContext::currentContext() == context && context->surface() == window)
            return true;
        return context->makeCurrent(window);
    }
    void flushBuffer() override {
        ++calls_;
        if (!makeCurrent()) return;
        if (window->isExposed()) {
            context->swapBuffers(window);
            ++d_.swaps;
        } else {
            context->functions()->glFlush();
        }
    }
    uint64_t framesPresented() const override { return calls_; }
    bool presentsInParts() const override { return copySubBuffer_ != nullptr; }
    void flushBufferRects(const int* rects, size_t count) override {
        ++calls_;
        if (!makeCurrent()) return;
        if (!copySubBuffer_ || !window->isExposed()) {
            context->functions()->glFlush();
            return;
        }
        // Only the rectangles go to the X server; the back buffer is never swapped, so it
        // keeps the frame for the next one to build on.
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        for (size_t i = 0; i < count; ++i) {
            const int* r = rects + 4 * i;
            copySubBuffer_(display, drawable, r[0], r[1], r[2] - r[0], r[3] - r[1]);
        }
        ++d_.swaps;
    }
    void setExposeListener(std::function<void()> l) override {
        window->exposeListener = std::move(l);
    }
    // Partial presenting where the GLX server side offers it (Mesa's own extension).
    void findCopySubBuffer() {
        copySubBuffer_ = nullptr;
        auto* glx = context ? context->nativeInterface<QNativeInterface::QGLXContext>() : nullptr;
        Display* display = glx ? glXGetCurrentDisplay() : nullptr;
        if (!display) return;
        const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
        if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
        copySubBuffer_ = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }

    QOpenGLContext* context = nullptr;

  private:
    using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
    QtToolkit::Impl& d_;
    GameGLWindow* window;
    uint64_t calls_ = 0;
    CopySubBuffer copySubBuffer_ = nullptr;
};

QSurfaceFormat gameSurfaceFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::NoProfile);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(24);
    f.setSamples(4);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Frames come from timers and input; a swap must not stall the main thread on vsync.
    f.setSwapInterval(0);
    return f;
}

// GLUT's bitmap font talks GLX to the X server. A context that Qt made some other way (EGL,
// on a server without GLX) would let the game start only for GLUT to end the process.
bool usableContext(QOpenGLContext& context) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    if (!context.nativeInterface<QNativeInterface::QGLXContext>()) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
        if (screens.rem) forgetStaleWindowManagerCheck(x11->connection(), screens.data->root);
    }
    return true;
}

// GLUT's bitmap font opens a display connection of its own, from DISPLAY, and ends the
// process when it cannot: where Qt reached its display some other way (Wayland without
// Xwayland, another -display), the game would die at its first text.
bool bitmapFontDisplayReachable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

class QtGameWindow : public GameWindow {
  public:
    QtGameWindow(QtToolkit::Impl& d, int width, int height) : d_(d) {
        const QSurfaceFormat format = gameSurfaceFormat();
        gl = new GameGLWindow(d, width, height);
        gl->setFormat(format);
        container = QWidget::createWindowContainer(gl, d.main);
        container->setFixedSize(width, height);
        container->setFocusPolicy(Qt::StrongFocus);
        d.main->setCentralWidget(container);
        // The container sized the window to itself; give it the game's size again.
        gl->resize(width, height);
        gl->create();
        auto* context = new QOpenGLContext;
        context->setFormat(format);
        if (bitmapFontDisplayReachable() && context->create() && usableContext(*context) &&
            context->makeCurrent(gl)) {
            // The first current surface sets the default viewport; make sure it is the view's
            // whole fixed size, whatever the window measured at that moment.
            const qreal ratio = gl->devicePixelRatio();
            context->functions()->glViewport(0, 0, static_cast<int>(width * ratio),
                                             static_cast<int>(height * ratio));
            view = std::make_unique<QtGLView>(d, gl);
            view->context = context;
            view->findCopySubBuffer();
        } else {
            delete context;
            view = std::make_unique<QtGLView>(d, gl);
        }
    }
    ~QtGameWindow() override {
        if (QOpenGLContext* c = view->context) {
            c->doneCurrent();
            delete c;
        }
        delete container;  // and the view's window with it
    }
    bool hasContext() const { return view->context != nullptr; }

    void makeKeyAndOrderFront() override {
        if (!centred_) {
            centred_ = true;
            d_.main->adjustSize();
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                QRect r = d_.main->frameGeometry();
                r.moveCenter(s->availableGeometry().center());
                d_.main->move(r.topLeft());
            }
        }
        d_.main->show();
        container->setFocus();
        activate(d_.main);
    }
    void orderOut() override {
        d_.main->hide();
        // The keyboard goes back to the selection window, if that is what is left.
        if (d_.selection && d_.selection->isVisible()) activate(d_.selection);
    }
    bool isVisible() const override { return d_.main->isVisible(); }
    GLView& glView() override { return *view; }
    bool hasPendingInput() const override { return !gl->queue.empty(); }
    std::optional<InputEvent> takeNextInput() override {
        if (gl->queue.empty()) return std::nullopt;
        InputEvent e = std::move(gl->queue.front());
        gl->queue.pop_front();
        return e;
    }
    void setInputListener(std::function<void()> l) override { gl->listener = std::move(l); }
    void setPointerListener(std::function<void(bool, float, float)> l) override {
        gl->pointerListener = std::move(l);
    }
    bool currentEventIsKeyDown() const override { return d_.keyDownMenuAction; }
    void mouseLocationOnScreen(float& x, float& y) const override {
        // Until the pointer has moved over the window, ask once where it is.
        if (!gl->pointer) gl->pointer = QPointF(QCursor::pos());
        const QPointF p = *gl->pointer;
        QScreen* s = QGuiApplication::primaryScreen();
        const QRect g = s ? s->geometry() : QRect();
        x = static_cast<float>(p.x() - g.x());
        y = static_cast<float>(g.y() + g.height() - p.y());
    }

    GameGLWindow* gl = nullptr;
    QWidget* container = nullptr;
    std::unique_ptr<QtGLView> view;

  private:
    QtToolkit::Impl& d_;
    bool centred_ = false;
};

// The main window of a game: a fixed 1024 x 768 view under the menu bar.
class GameMainWindow : public QMainWindow {
  public:
    explicit GameMainWindow(QtToolkit::Impl& d) : d_(d) {
        setWindowTitle(QStringLiteral("Tarnel"));
        // Titled only: no close, minimise or resize controls.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

  protected:
    // Keys that reach the frame rather than the view still belong to the game.
    void keyPressEvent(QKeyEvent* e) override {
        if (d_.game)
            d_.recordKey(e);
        else
            QMainWindow::keyPressEvent(e);
    }
    // Only the window manager closes it; the game then ends.
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        d_.requestQuit();
    }

  private:
    QtToolkit::Impl& d_;
};

class QtSelectionWindow : public SelectionWindow {
  public:
    explicit QtSelectionWindow(MyWindow* w) : w_(w) {
        QObject::connect(w->gameList(), &QComboBox::activated, w, [this](int) {
            if (select_) select_();
        });
        QObject::connect(w->startButton(), &QPushButton::clicked, w, [this] {
            if (start_) start_();
        });
    }
    void removeAllItems() override { w_->gameList()->clear(); }
    void addItem(const std::string& t) override {
        w_->gameList()->addItem(QString::fromStdString(t));
    }
    std::vector<std::string> itemTitles() const override {
        std::vector<std::string> out;
        for (int i = 0; i < w_->gameList()->count(); ++i)
            out.push_back(w_->gameList()->itemText(i).toStdString());
        return out;
    }
    std::string titleOfSelectedItem() const override {
        return w_->gameList()->currentText().toStdString();
    }
    void setDescription(const std::string& t) override {
        // The hint asks the player to choose; once something is shown (a game's description,
        // even an empty one), it has served.
        w_->descriptionView()->setPlaceholderText(QString());
        w_->descriptionView()->setPlainText(QString::fromStdString(t));
    }
    std::string description() const override {
        return w_->descriptionView()->toPlainText().toStdString();
    }
    void close() override {
        w_->closingToStart = true;
        w_->close();
        w_->closingToStart = false;
    }
    void show() override {
        w_->show();
        w_->raise();
        w_->activateWindow();
    }
    bool isVisible() const override { return w_->isVisible(); }
    void onSelect(std::function<void()> a) override { select_ = std::move(a); }
    void onStart(std::function<void()> a) override { start_ = std::move(a); }

  private:
    MyWindow* w_;
    std::function<void()> select_, start_;
};

// Notes the selection window's first paint, and lets what waits for it run right after.
class FirstPaintFilter : public QObject {
  public:
    explicit FirstPaintFilter(QtToolkit::Impl& d) : QObject(d.selection), d_(d) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !d_.selectionPainted) {
            d_.selectionPainted = true;
            // Zero delay: after this paint has reached the screen.
            QTimer::singleShot(0, &d_.timerOwner, [&d = d_] { d.runAfterPaint(); });
        }
        return false;
    }

  private:
    QtToolkit::Impl& d_;
};

bool ShortcutFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Shortcut) return false;
    if (!item_.action->isEnabled()) return true;
    if (d_.game) {
        InputEvent e;
        e.type = InputEvent::KeyDown;
        e.characters = item_.keyEquivalent();
        const QKeySequence seq = keySequence(item_.keyEquivalent(), 0);
        e.keyCode = seq.isEmpty() ? 0 : desktopKeyCode(seq[0].key());
        d_.game->gl->record(std::move(e));
    }
    d_.keyDownMenuAction = true;
    item_.action->activate(QAction::Trigger);
    d_.keyDownMenuAction = false;
    return true;
}

}  // namespace

QtToolkit::Impl::Impl(Options o) : options(o) {}

QtToolkit::Impl::~Impl() {
    // Timer handles may outlive us: leave them nothing to touch.
    for (auto& r : timers) {
        r->valid = false;
        r->timer = nullptr;
    }
    game.reset();
    delete main;
    delete selection;
}

void QtToolkit::Impl::refreshGameShortcuts() {
    for (auto& [action, defaults] : gameShortcuts) {
        QList<QKeySequence> keys;
        for (const QKeySequence& k : defaults) {
            bool taken = false;
            for (QAction* a : actionItems) taken = taken || a->shortcuts().contains(k);
            if (!taken) keys.push_back(k);
        }
        if (keys != action->shortcuts()) action->setShortcuts(keys);
    }
}

QWidget* QtToolkit::Impl::modalParent() const {
    if (main && main->isVisible()) return main;
    if (selection && selection->isVisible()) return selection;
    return nullptr;
}

void QtToolkit::Impl::recordKey(QKeyEvent* e) {
    e->accept();
    // Holding a key down is one press, not many; a modifier alone is no press at all.
    if (e->isAutoRepeat() || isModifierKey(e->key()) || !game) return;
    InputEvent ev;
    ev.type = InputEvent::KeyDown;
    ev.keyCode = desktopKeyCode(e->key());
    ev.characters = e->text().toStdString();
    game->gl->record(std::move(ev));
}

// ---------------------------------------------------------------------------------------------
// The toolkit

QtToolkit::QtToolkit() : QtToolkit(Options{}) {}

QtToolkit::QtToolkit(Options options) : d_(std::make_unique<Impl>(options)) {
    Impl& d = *d_;
    d.main = new GameMainWindow(d);
    QMenuBar* bar = d.main->menuBar();
    d.menu = std::make_unique<QtMenu>();

    QMenu* appMenu = bar->addMenu(QStringLiteral("Tarnel"));
    d.quitAction = appMenu->addAction(QStringLiteral("Quit"));
    d.quitAction->setMenuRole(QAction::QuitRole);
    // From either window, also where no window manager marks one active.
    d.quitAction->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(d.quitAction, &QAction::triggered, d.main, [&d] { d.requestQuit(); });
    auto appItem = std::make_unique<QtMenuItem>(appMenu->menuAction(), "Tarnel");
    appItem->sub = std::make_unique<QtMenu>();
    appItem->sub->items.push_back(std::make_unique<QtMenuItem>(d.quitAction, "Quit"));
    appItem->sub->items.back()->setKeyEquivalent("q", kModifierCommand);  // Ctrl+Q
    d.items.emplace_back(d.quitAction, appItem->sub->items.back().get());
    d.items.emplace_back(appMenu->menuAction(), appItem.get());
    d.menu->items.push_back(std::move(appItem));

    // The Game menu: the commands every game has, whatever its rule set binds.
    QMenu* gameMenu = bar->addMenu(QStringLiteral("Game"));
    d.gameMenu = std::make_unique<QtMenu>();
    struct GameItem {
        GameCommand command;
        const char* title;
        const char* key;
        unsigned mask;
    };
    const GameItem gameItems[] = {
        // Escape belongs to the game window (it also leaves the best-score screen): shown
        // beside the item only, like the rule sets' bare keys.
        {GameCommand::NewBoard, "New Board", "\x1b", 0},
        {GameCommand::RestartBoard, "Restart This Board", "r", kModifierCommand},
        {GameCommand::Undo, "Undo", "z", kModifierCommand},
        {GameCommand::Redo, "Redo", "z", kModifierCommand | kModifierShift},
        {GameCommand::BestScores, "Best Scores", "h", kModifierCommand},
        {GameCommand::ChooseGame, "Choose Game\u2026", "g", kModifierCommand},
    };
    for (const GameItem& g : gameItems) {
        QAction* a = gameMenu->addAction(QString::fromUtf8(g.title));
        auto item = std::make_unique<QtMenuItem>(a, g.title);
        item->setKeyEquivalent(g.key, g.mask);
        if (g.command == GameCommand::Redo)
            a->setShortcuts({keySequence("z", kModifierCommand | kModifierShift),
                             keySequence("y", kModifierCommand)});
        d.gameShortcuts.emplace_back(a, a->shortcuts());
        // Also where no window manager marks the game window active.
        a->setShortcutContext(Qt::ApplicationShortcut);
        const GameCommand command = g.command;
        QObject::connect(a, &QAction::triggered, d.main, [&d, command] {
            if (d.gameCommand) d.gameCommand(command);
        });
        d.items.emplace_back(a, item.get());
        d.gameMenu->items.push_back(std::move(item));
    }

    QMenu* actions = bar->addMenu(QStringLiteral("Actions"));
    auto actionsItem = std::make_unique<QtMenuItem>(actions->menuAction(), "Actions");
    actionsItem->sub = std::make_unique<QtMenu>();
    for (int i = 1; i <= 4; ++i) {
        const std::string title = "Action " + std::to_string(i);
        QAction* a = actions->addAction(QString::fromStdString(title));
        auto item = std::make_unique<QtMenuItem>(a, title);
        QtMenuItem* raw = item.get();
        a->installEventFilter(new ShortcutFilter(d, *raw));
        raw->keyChanged = [&d] { d.refreshGameShortcuts(); };
        d.actionItems.push_back(a);
        QObject::connect(a, &QAction::triggered, d.main, [&d, raw] {
            if (d.menuAction) d.menuAction(raw);
        });
        d.items.emplace_back(a, raw);
        actionsItem->sub->items.push_back(std::move(item));
    }
    d.items.emplace_back(actions->menuAction(), actionsItem.get());
    d.menu->items.push_back(std::move(actionsItem));

    // The status line under the view; the view keeps its size, the window grows by it.
    d.status = new QLabel;
    d.status->setObjectName(QStringLiteral("statusLine"));
    d.main->statusBar()->setSizeGripEnabled(false);
    d.main->statusBar()->addWidget(d.status, 1);

    d.selection = new MyWindow;
    d.selection->addAction(d.quitAction);  // Ctrl+Q there too
    d.selection->onClosedByPlayer = [&d] {
        // Closed before any game started: nothing else is left to do.
        if (!d.game || !d.game->isVisible()) d.requestQuit();
    };
    d.selectionApi = std::make_unique<QtSelectionWindow>(d.selection);
    d.selection->installEventFilter(new FirstPaintFilter(d));
}

QtToolkit::~QtToolkit() = default;

std::string QtToolkit::applicationFolder() const {
    return filesFolderPath();
}

std::string QtToolkit::filesFolderPath() {
    return filesFolder().path;
}

std::string QtToolkit::resourcePath(const std::string& name, const std::string& type) const {
    const QString path = QStringLiteral(":/") + QString::fromStdString(name + "." + type);
    return QFileInfo(path).isFile() ? path.toStdString() : std::string();
}

bool QtToolkit::fileExists(const std::string& path) const {
    if (path.empty()) return false;
    if (isResourcePath(path)) return QFileInfo::exists(QString::fromStdString(path));
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;  // the path's bytes, whatever their encoding
}

bool QtToolkit::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    if (!isResourcePath(path)) return readFileBytes(path, out);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

void QtToolkit::runAlert(const std::string& title, const std::string& message,
                         const std::string& button) {
    ModalGuard guard(*d_);
    QMessageBox box(d_->modalParent());
    box.setWindowTitle(QString::fromStdString(title));
    // The text is shown as written: a message is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));
    QString label = QString::fromStdString(button).replace(QLatin1Char('&'), "&&");
    QPushButton* b = box.addButton(label, QMessageBox::AcceptRole);
    box.setDefaultButton(b);
    box.setEscapeButton(b);
    box.exec();
}

std::optional<std::string> QtToolkit::runOpenPanel() {
    ModalGuard guard(*d_);
    QFileDialog dialog(d_->modalParent());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // File-system bytes, as every other path in the game.
    return QFile::encodeName(files.front()).toStdString();
}

std::unique_ptr<Timer> QtToolkit::scheduleRepeatingTimer(double seconds,
                                                         std::function<void(Timer&)> callback) {
    auto r = std::make_shared<TimerRecord>();
    r->interval = seconds;
    r->callback = std::move(callback);
    auto* t = new QTimer(&d_->timerOwner);
    const double ms = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 1000.0;
    // The input poll (1 ms) runs as soon as the loop is free: it exists only while input waits.
    t->setInterval(static_cast<int>(std::clamp(ms <= 1.0 ? 0.0 : ms, 0.0, 2147483647.0)));
    t->setTimerType(seconds <= 0.1 ? Qt::PreciseTimer : Qt::CoarseTimer);
    std::weak_ptr<TimerRecord> weak = r;
    QObject::connect(t, &QTimer::timeout, t, [weak] {
        std::shared_ptr<TimerRecord> rec = weak.lock();
        if (!rec || !rec->valid) return;
        auto cb = rec->callback;  // survives the callback dropping its own timer
        TimerView view(rec);
        cb(view);
    });
    r->timer = t;
    d_->pruneTimers();
    d_->timers.push_back(r);
    if (d_->modalDepth == 0) t->start();  // else when the modal run ends
    return std::make_unique<QtTimer>(r);
}

Menu& QtToolkit::mainMenu() {
    return *d_->menu;
}

void QtToolkit::onMenuAction(std::function<void(MenuItem*)> action) {
    d_->menuAction = std::move(action);
}

void QtToolkit::afterFirstPaint(std::function<void()> callback) {
    Impl& d = *d_;
    d.afterPaint.push_back(std::move(callback));
    if (d.selectionPainted || !d.selection->isVisible()) {
        // Painted already, or never going to be.
        QTimer::singleShot(0, &d.timerOwner, [&d] { d.runAfterPaint(); });
        return;
    }
    // A paint that never comes (a window manager that does not map the window) must not
    // hold the launch up for ever.
    QTimer::singleShot(1000, &d.timerOwner, [&d] { d.runAfterPaint(); });
}

Menu& QtToolkit::gameMenu() {
    return *d_->gameMenu;
}

void QtToolkit::onGameCommand(std::function<void(GameCommand)> action) {
    d_->gameCommand = std::move(action);
}

// The line reads left to right whatever script the game's name is in: a name that starts in
// Hebrew or Arabic would otherwise turn the whole line around and align it to the right.
constexpr QChar kLeftToRightMark(0x200E);

void QtToolkit::setStatusText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    if (shown.isRightToLeft()) shown.prepend(kLeftToRightMark);
    d_->status->setText(shown);
}

std::string QtToolkit::statusText() const {
    QString shown = d_->status->text();
    if (shown.startsWith(kLeftToRightMark)) shown.remove(0, 1);
    return shown.toStdString();
}

GameWindow* QtToolkit::createGameWindow(int width, int height) {
    if (d_->game) return d_->game.get();
    auto window = std::make_unique<QtGameWindow>(*d_, width, height);
    if (!window->hasContext() && d_->options.requireOpenGL) return nullptr;
    d_->game = std::move(window);
    return d_->game.get();
}

GameWindow* QtToolkit::gameWindow() {
    return d_->game.get();
}

SelectionWindow& QtToolkit::selectionWindow() {
    return *d_->selectionApi;
}

plist::Date QtToolkit::now() const {
    return plist::Date{static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
}

std::string QtToolkit::formatDate(plist::Date date, const std::string& pattern) const {
    // Local time, English month names whatever the user's language.
    const auto ms = static_cast<qint64>(std::llround(date.unixSeconds * 1000.0));
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    return QLocale::c().toString(t, QString::fromStdString(pattern)).toStdString();
}

QMainWindow* QtToolkit::gameMainWindow() const {
    return d_->main;
}

QWindow* QtToolkit::glWindow() const {
    return d_->game ? d_->game->gl : nullptr;
}

QOpenGLContext* QtToolkit::glContext() const {
    return d_->game ? d_->game->view->context : nullptr;
}

QWidget* QtToolkit::selectionWidget() const {
    return d_->selection;
}

QAction* QtToolkit::actionOf(MenuItem* item) const {
    for (const auto& [action, wrapped] : d_->items)
        if (wrapped == item) return action;
    return nullptr;
}

void QtToolkit::showSelectionWindow() {
    QWidget* selection = d_->selection;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = selection->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        selection->move(r.topLeft());
    }
    selection->show();
    activate(selection);  // the key window at launch
}

void QtToolkit::onQuit(std::function<void()> quit) {
    d_->quit = std::move(quit);
}

int QtToolkit::modalDepth() const {
    return d_->modalDepth;
}

uint64_t QtToolkit::swapsMade() const {
    return d_->swaps;
}

}  // namespace platform
