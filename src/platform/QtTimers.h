// The game's timers on Qt: what a timer handle and the toolkit share.
#pragma once

#include <QTimer>
#include <functional>

#include "platform/Toolkit.h"

namespace platform {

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

}  // namespace platform
