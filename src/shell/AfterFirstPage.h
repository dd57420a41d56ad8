#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class BrowserEngine;
class QTimer;

// Work that the start-up leaves until its first page has loaded. On this
// one thread, every millisecond of other work before that page's load has
// ended is a millisecond added to it, and the work left here waits on the
// disk (writes to the settings store, each with its sync).
//
// The first engine watched is the one waited for: the gate opens when its
// load ends, at once when it is not loading at all, and after kLatestMs at
// the latest, so that a page that never ends its load holds nothing back.
class AfterFirstPage : public QObject {
    Q_OBJECT
public:
    static constexpr int kLatestMs = 3000;

    explicit AfterFirstPage(QObject* parent = nullptr);

    // Later engines change nothing.
    void watch(BrowserEngine* engine);
    // Runs `work` from the event loop once the gate is open, unless
    // `context` is gone by then.
    void run(QObject* context, std::function<void()> work);
    bool isOpen() const { return m_open; }

private:
    void open();

    struct Pending {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    QList<Pending> m_pending;
    QPointer<BrowserEngine> m_engine;
    QTimer* m_latest = nullptr;
    bool m_open = false;
};
