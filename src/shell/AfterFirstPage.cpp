#include "shell/AfterFirstPage.h"

#include "browser/BrowserEngine.h"

#include <QTimer>

#include <utility>

AfterFirstPage::AfterFirstPage(QObject* parent) : QObject(parent) {
    m_latest = new QTimer(this);
    m_latest->setSingleShot(true);
    connect(m_latest, &QTimer::timeout, this, &AfterFirstPage::open);
    m_latest->start(kLatestMs);
}

void AfterFirstPage::watch(BrowserEngine* engine) {
    if (m_open || m_engine || !engine)
        return;
    m_engine = engine;
    connect(engine, &BrowserEngine::downloadComplete, this, &AfterFirstPage::open);
    connect(engine, &QObject::destroyed, this, &AfterFirstPage::open);
    // Not asked to load (a media or plug-in address, a kept window not
    // started yet, a scripted engine): nothing to wait for. Asked, the
    // engine is busy from the request on.
    QTimer::singleShot(0, this, [this] {
        if (m_engine && !m_engine->busy())
            open();
    });
}

void AfterFirstPage::run(QObject* context, std::function<void()> work) {
    QObject* owner = context ? context : this;
    if (m_open)
        QTimer::singleShot(0, owner, std::move(work));
    else
        m_pending.append({owner, std::move(work)});
}

void AfterFirstPage::open() {
    if (m_open)
        return;
    m_open = true;
    m_latest->stop();
    if (m_engine)
        m_engine->disconnect(this);
    // Queued: the load's own handlers, and the first paint after them, go
    // first.
    for (Pending& pending : std::exchange(m_pending, {}))
        if (pending.context)
            QTimer::singleShot(0, pending.context, std::move(pending.work));
}
