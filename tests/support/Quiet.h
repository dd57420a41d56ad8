#pragma once

#include <QLoggingCategory>
#include <QTest>

// A test that checks that something did NOT happen (a second load, one more
// window, a prompt, a repaint) has to give it time to happen first. No
// signal can end such a wait, so it lasts a fixed time; these are those
// times, each named for what could still arrive in it. Waits for something
// that does happen belong to QTRY_* or waitUntil instead.
namespace Quiet {

// Queued calls inside this process: a single-shot timer of 0, a posted
// event, a layout pass. No other process is involved.
inline constexpr int kQueuedCallsMs = 50;

// Queued calls that go through a modal box, a scripted hook or a second
// pass of the event loop before they act.
inline constexpr int kQueuedChainMs = 100;

// One more exchange with the engine's renderer process after what the test
// waited for: the events a finished load, a click or a key still sets off.
inline constexpr int kEngineRoundTripMs = 300;

// What a page may do by itself once loaded (a script's timer, a pop-up, a
// second request), or a helper program that would start after a gesture.
inline constexpr int kPageAfterlifeMs = 500;

// A page that reloads itself or a window opened at a dispatched address:
// several round trips to the engine, each of which could act once more.
inline constexpr int kReloadChainMs = 1000;

// The test server's delayed answer (`delayMs` of a route) would have come
// back, and one round trip more would have shown it.
constexpr int afterDelayedAnswer(int delayMs) {
    return delayMs + kEngineRoundTripMs;
}

inline const QLoggingCategory& category() {
    static const QLoggingCategory quiet("skyloft.tests.quiet", QtWarningMsg);
    return quiet;
}

} // namespace Quiet

// Handles events for `ms` while nothing the test waits for can end the wait:
// `because` says what the caller then checks did not happen (shown with
// QT_LOGGING_RULES="skyloft.tests.quiet.debug=true").
inline void quietFor(int ms, const char* because) {
    qCDebug(Quiet::category, "quiet for %d ms: %s", ms, because);
    QTest::qWait(ms);
}
