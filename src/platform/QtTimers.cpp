// The game's timers on Qt: repeating toolkit timers on the main thread.
#include "platform/QtTimers.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/QtToolkitInternal.h"

namespace platform {

namespace {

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

}  // namespace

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

}  // namespace platform
