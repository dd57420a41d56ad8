#pragma once

#include <QElapsedTimer>
#include <QTest>

// Waits until `condition` holds, for at most `timeoutMs`, handling events
// all the while. QTest::qWaitFor sleeps between passes of the event loop,
// which holds up the engine's own work on this thread and makes every page
// load about two seconds slower; this waits the way QTRY_* does.
inline constexpr int kWaitUntilPollMs = 10;

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
        QTest::qWait(kWaitUntilPollMs);
    }
    return true;
}
