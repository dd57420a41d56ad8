#pragma once

#include <functional>
#include <thread>

// Work that a later step of the start-up would otherwise do first on the
// main thread, done on a thread of its own beside it: work that Qt does once
// per process behind a lock of its own (filling the font database, loading a
// plug-in), so that the step that needs it before it is done waits at that
// lock, as it would have waited for the work itself. Waits for the thread
// when destroyed.
class WarmUp {
public:
    explicit WarmUp(std::function<void()> work) : m_thread(std::move(work)) {}
    ~WarmUp() { m_thread.join(); }
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

private:
    std::thread m_thread;
};
