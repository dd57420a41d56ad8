#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// Answers a modal window from inside its event loop: once the active modal
// window is a T, runs `answer` on it. A window that the answer leaves open is
// closed after 10 s, so a failing test ends instead of hanging; the timers
// die with this object.
template <typename T> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T*)> answer)
        : m_answer(std::move(answer)), m_context(std::make_unique<QObject>()) {
        poll();
    }
    // The window was seen and answered.
    bool seen() const { return m_seen; }
    // The answer closed the window; false when the watchdog had to.
    bool answeredInTime() const { return !m_forced; }

private:
    void poll() {
        QTimer::singleShot(10, m_context.get(), [this] {
            auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!modal) {
                poll();
                return;
            }
            m_seen = true;
            QTimer::singleShot(10000, m_context.get(), [this, guard = QPointer<T>(modal)] {
                if (guard && guard->isVisible()) {
                    m_forced = true;
                    guard->close();
                }
            });
            m_answer(modal);
        });
    }

    std::function<void(T*)> m_answer;
    std::unique_ptr<QObject> m_context;
    bool m_seen = false;
    bool m_forced = false;
};
