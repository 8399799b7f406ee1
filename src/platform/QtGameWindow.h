// The game window on Qt: the OpenGL view under the menu bar, and the input it records.
#pragma once

#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointF>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/MyWindow.h"
#include "platform/QtToolkitInternal.h"
#include "platform/Toolkit.h"
#include "platform/ViewFit.h"
#include "platform/X11WindowManager.h"

namespace platform {

class QtGLView;

class GameGLWindow : public QWindow {
  public:
    GameGLWindow(QtToolkit::Impl& d, int width, int height)
        : spaceWidth(width), spaceHeight(height), d_(d) {
        setSurfaceType(QSurface::OpenGLSurface);
        setViewSize(QSize(width, height));
    }

    // The view's size on screen (the drawing space keeps the game's size, scaled into it).
    void setViewSize(QSize size) {
        setMinimumSize(size);
        setMaximumSize(size);
        resize(size);
    }
    // The drawable in device pixels, and where the drawing space is shown in it.
    QSize pixelSize() const {
        const qreal ratio = devicePixelRatio();
        return QSize(qRound(width() * ratio), qRound(height() * ratio));
    }
    PixelRect shownSpace() const {
        const QSize px = pixelSize();
        return fitDrawingSpace(px.width(), px.height(), spaceWidth, spaceHeight);
    }
    // A point of the window (Qt's coordinates, from the top left) in the game's drawing space,
    // y from the bottom.
    QPointF toGame(QPointF p) const {
        const qreal ratio = devicePixelRatio();
        const SpacePoint g = toDrawingSpace(shownSpace(), spaceWidth, spaceHeight, p.x() * ratio,
                                            pixelSize().height() - p.y() * ratio);
        return QPointF(g.x, g.y);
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
    // The same point in the window's own coordinates.
    QPointF pointerInView;
    std::function<void(bool, float, float)> pointerListener;
    // The game's drawing space, in its units.
    const double spaceWidth, spaceHeight;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Leave && pointerListener) {
            auto l = pointerListener;
            l(false, 0, 0);
        }
        // A window that appears under a resting pointer gets no motion until it moves.
        if (e->type() == QEvent::Enter && pointerListener) {
            const QPointF p = toGame(static_cast<QEnterEvent*>(e)->position());
            pointer = static_cast<QEnterEvent*>(e)->globalPosition();
            pointerInView = static_cast<QEnterEvent*>(e)->position();
            auto l = pointerListener;
            l(true, static_cast<float>(p.x()), static_cast<float>(p.y()));
        }
        return QWindow::event(e);
    }
    // The pointer as the window's own events tell it: asking the X server for it costs a
    // round trip, and a frame asks once for every spinning piece.
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        pointerMoved(e);
        if (!pointerListener) return;
        const QPointF p = toGame(e->position());
        auto l = pointerListener;
        l(true, static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    // A new size draws the frame again at its new scale, once the drawable has followed.
    void resizeEvent(QResizeEvent* e) override {
        QWindow::resizeEvent(e);
        if (!e->oldSize().isValid() || e->oldSize() == e->size()) return;
        QTimer::singleShot(0, this, [this] {
            if (isExposed() && exposeListener) {
                auto l = exposeListener;
                l();
            }
        });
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
    void pointerMoved(QMouseEvent* e) {
        pointer = e->globalPosition();
        pointerInView = e->position();
    }
    void mouse(uint32_t type, QMouseEvent* e) {
        e->accept();
        if (e->button() != Qt::LeftButton) return;
        const QPointF p = toGame(e->position());
        InputEvent ev;
        ev.type = type;
        ev.x = static_cast<float>(p.x());
        ev.y = static_cast<float>(p.y());
        record(std::move(ev));
    }

    QtToolkit::Impl& d_;
};

class QtGameWindow : public GameWindow {
  public:
    QtGameWindow(QtToolkit::Impl& d, int width, int height);
    ~QtGameWindow() override;
    bool hasContext() const;

    void makeKeyAndOrderFront() override {
        const bool first = !centred_;
        if (first) {
            centred_ = true;
            fitToScreen(true);
        }
        d_.main->show();
        container->setFocus();
        activate(d_.main);
        // Full screen at the last quit: full screen again when the window first shows.
        if (first && fullScreenAtLastRun()) setFullScreen(true);
    }
    void orderOut() override {
        d_.main->hide();
        // The keyboard goes back to the selection window, if that is what is left.
        if (d_.selection && d_.selection->isVisible()) activate(d_.selection);
    }
    bool isVisible() const override { return d_.main->isVisible(); }
    GLView& glView() override;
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
        if (!gl->pointer) {
            gl->pointer = QPointF(QCursor::pos());
            gl->pointerInView = gl->mapFromGlobal(*gl->pointer);
        }
        // The game's point under the pointer, placed as on a view of the drawing space's own
        // size whose top left lies where the view's does: the screen's pixels at the unit scale.
        const QPointF origin = *gl->pointer - gl->pointerInView;
        const QPointF p = gl->toGame(gl->pointerInView);
        QScreen* s = QGuiApplication::primaryScreen();
        const QRect g = s ? s->geometry() : QRect();
        x = static_cast<float>((origin.x() - g.x()) + p.x());
        y = static_cast<float>((g.y() + g.height() - (origin.y() + gl->spaceHeight)) + p.y());
    }

    // The window's size for the screen it is on: the game's own where it fits with its bars
    // and frame, else as large as fits. Centres it when its size changed (or when asked).
    void fitToScreen(bool centre);
    // Full screen: the bars hidden, the view the whole screen. Again: the window as it was.
    void setFullScreen(bool on);
    bool isFullScreen() const { return fullScreen_; }

    GameGLWindow* gl = nullptr;
    QWidget* container = nullptr;
    std::unique_ptr<QtGLView> view;

  private:
    void setViewSize(QSize size);
    static bool fullScreenAtLastRun();

    QtToolkit::Impl& d_;
    bool centred_ = false;
    bool fullScreen_ = false;
    QPoint windowedAt_;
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

    // Told when the window moved or its frame changed (a window manager framing it).
    std::function<void()> framed;

  protected:
    bool event(QEvent* e) override {
        const bool handled = QMainWindow::event(e);
        if ((e->type() == QEvent::Move || e->type() == QEvent::Show) && framed) framed();
        return handled;
    }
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

}  // namespace platform
