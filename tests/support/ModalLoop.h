#pragma once
// Runs a test's step at the event loop's next turn with a timer: in the first turn of a modal
// window's own loop when the call in between opens one. Not a posted call (a single shot of no
// interval is one): the program reads the keys typed ahead of a modal window before it shows,
// letting the window system's events and posted calls run then, but no timer.

#include <QTimer>
#include <functional>

namespace dd::test {

inline void AtNextTurn(std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        timer->deleteLater();
        step();
    });
    timer->start(0);
}

}  // namespace dd::test
