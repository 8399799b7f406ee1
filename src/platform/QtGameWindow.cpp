// The game window on Qt, with its OpenGL view and the checks that the display can draw it.
#include "platform/QtGameWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSettings>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstring>

#include "platform/QtKeys.h"

// Xlib and GLX last: their macros (None, Bool, ...) clash with Qt's names.
#include <GL/glx.h>
#include <X11/Xlib.h>

#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef Unsorted

namespace platform {

class QtGLView : public GLView {
  public:
    QtGLView(QtToolkit::Impl& d, GameGLWindow* w) : d_(d), window(w) {}
    bool makeCurrent() override {
        if (!context) return false;
        if (QOpenGLContext::currentContext() != context || context->surface() != window) {
            if (!context->makeCurrent(window)) return false;
        }
        followSize();
        return true;
    }
    bool drawableSize(int& width, int& height) const override {
        width = viewportFor.width();
        height = viewportFor.height();
        return true;
    }
    // The viewport shows the drawing space where the view's drawable (which follows the
    // window's size and the screen's pixel ratio) has room for it.
    void followSize() {
        const QSize pixels = window->pixelSize();
        if (pixels == viewportFor) return;
        viewportFor = pixels;
        const PixelRect r = window->shownSpace();
        context->functions()->glViewport(r.x, r.y, r.width, r.height);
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
    bool isExposed() const override { return window->isExposed(); }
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
    QSize viewportFor;

  private:
    using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
    QtToolkit::Impl& d_;
    GameGLWindow* window;
    uint64_t calls_ = 0;
    CopySubBuffer copySubBuffer_ = nullptr;
};

namespace {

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

}  // namespace

QtGameWindow::QtGameWindow(QtToolkit::Impl& d, int width, int height) : d_(d) {
    const QSurfaceFormat format = gameSurfaceFormat();
    gl = new GameGLWindow(d, width, height);
    gl->setFormat(format);
    container = QWidget::createWindowContainer(gl, d.main);
    container->setFixedSize(width, height);
    container->setFocusPolicy(Qt::StrongFocus);
    // The view's own window covers the container whole: the main window need not paint its
    // background under it. Painted, that background was all that touched most of the main
    // window's backing store: some 3 MiB at 1024 x 768, held for as long as the game runs.
    container->setAttribute(Qt::WA_OpaquePaintEvent);
    d.main->setCentralWidget(container);
    // The container sized the window to itself; give it the game's size again.
    gl->setViewSize(QSize(width, height));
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
        view->viewportFor =
            QSize(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
        view->findCopySubBuffer();
    } else {
        delete context;
        view = std::make_unique<QtGLView>(d, gl);
    }
    static_cast<GameMainWindow*>(d.main)->framed = [this] { fitToScreen(false); };
}

void QtGameWindow::setViewSize(QSize size) {
    container->setFixedSize(size);
    gl->setViewSize(size);
}

void QtGameWindow::fitToScreen(bool centre) {
    if (fullScreen_) return;
    QMainWindow* w = d_.main;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    w->adjustSize();
    const QRect available = s->availableGeometry();
    // Around the view: the menu and status bars, and the frame once a window manager drew one.
    const QSize around = w->size() - container->size() + (w->frameGeometry().size() - w->size());
    const Size space{static_cast<int>(gl->spaceWidth), static_cast<int>(gl->spaceHeight)};
    const Size fits = windowedViewSize(Size{available.width(), available.height()},
                                       Size{around.width(), around.height()}, space);
    const bool resized = QSize(fits.width, fits.height) != container->size();
    if (resized) {
        setViewSize(QSize(fits.width, fits.height));
        w->adjustSize();
    }
    if (resized || centre) {
        QRect r = w->frameGeometry();
        r.moveCenter(available.center());
        w->move(r.topLeft());
    }
}

bool QtGameWindow::fullScreenAtLastRun() {
    QSettings& settings = settingsStore();
    if (settings.status() != QSettings::NoError) return false;  // named once at launch
    const QVariant value = settings.value(QLatin1String(kFullScreenKey));
    if (!value.isValid()) return false;
    const QString text = value.toString();
    if (text != QLatin1String("true") && text != QLatin1String("false"))
        printf("Settings in %s: %s: \"%s\" where true or false is expected\n",
               settings.fileName().toLocal8Bit().constData(), kFullScreenKey,
               text.toLocal8Bit().constData());
    return text == QLatin1String("true");
}

void QtGameWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    QMainWindow* w = d_.main;
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (on && s) {
        windowedAt_ = w->pos();
        fullScreen_ = true;
        w->menuBar()->hide();
        w->statusBar()->hide();
        // A window manager makes only a resizable window full screen; the view then follows
        // the size it is given.
        w->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        container->setMinimumSize(0, 0);
        container->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        gl->setMinimumSize(QSize(1, 1));
        gl->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        w->showFullScreen();
        // Where no window manager places it, nothing else does.
        if (!windowManagerRunning()) w->setGeometry(s->geometry());
    } else if (!on) {
        fullScreen_ = false;
        w->showNormal();
        w->menuBar()->show();
        w->statusBar()->show();
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
        setViewSize(QSize(static_cast<int>(gl->spaceWidth), static_cast<int>(gl->spaceHeight)));
        fitToScreen(false);
        w->move(windowedAt_);
    }
    if (d_.fullScreenAction) d_.fullScreenAction->setChecked(fullScreen_);
    container->setFocus();
    activate(w);
}

QtGameWindow::~QtGameWindow() {
    if (QOpenGLContext* c = view->context) {
        c->doneCurrent();
        delete c;
    }
    delete container;  // and the view's window with it
}

bool QtGameWindow::hasContext() const {
    return view->context != nullptr;
}

GLView& QtGameWindow::glView() {
    return *view;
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

QOpenGLContext* QtToolkit::glContext() const {
    return d_->game ? d_->game->view->context : nullptr;
}

}  // namespace platform
