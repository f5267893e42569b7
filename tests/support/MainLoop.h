#pragma once
// The main loop as QApplication::exec runs it, for tests that start the program as main() does
// (a question asked before the loop, keys typed once it runs), and the processor time the
// program's thread uses meanwhile: idle, the program uses none.

#include <time.h>

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <functional>

namespace dd::test {

// The CPU time this thread has used, in milliseconds.
inline qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Runs a loop of its own (the main loop's level, as QApplication::exec runs it) until done()
// holds or ms have passed; true when done() held.
inline bool RunMainLoopUntil(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    bool held = false;
    QTimer check;
    check.callOnTimeout([&] {
        if (!done()) return;
        held = true;
        loop.quit();
    });
    check.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

// The CPU time the thread uses in the main loop over ms with nothing typed.
inline qint64 IdleCpuMs(int ms) {
    const qint64 before = ThreadCpuMs();
    RunMainLoopUntil([] { return false; }, ms);
    return ThreadCpuMs() - before;
}

}  // namespace dd::test
