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
#include <QScreen>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/MyWindow.h"
#include "platform/QtToolkitInternal.h"
#include "platform/Toolkit.h"
#include "platform/X11WindowManager.h"

namespace platform {

class QtGLView;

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

class QtGameWindow : public GameWindow {
  public:
    QtGameWindow(QtToolkit::Impl& d, int width, int height);
    ~QtGameWindow() override;
    bool hasContext() const;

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

}  // namespace platform
