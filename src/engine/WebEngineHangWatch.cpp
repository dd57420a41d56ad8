#include "engine/WebEngineHangWatch.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

WebEngineHangWatch::WebEngineHangWatch(QWebEnginePage* page, std::function<bool()> busy,
                                       QObject* parent)
    : QObject(parent), m_page(page), m_busy(std::move(busy)) {
    m_timer = new QTimer(this);
    m_timer->setInterval(kAskEveryMs);
    connect(m_timer, &QTimer::timeout, this, &WebEngineHangWatch::tick);
    // A renderer that is gone answers no question: the page has no content
    // to wait for until its next load.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        forgetQuestions();
        setResponding(true);
    });
}

void WebEngineHangWatch::watchLoad() {
    if (!m_timer->isActive())
        m_timer->start();
}

void WebEngineHangWatch::watchInput() {
    m_sinceInput.start();
    watchLoad();
}

void WebEngineHangWatch::endPage() {
    const qint64 pid = m_page ? m_page->renderProcessPid() : 0;
    if (pid <= 0)
        return;
#ifdef Q_OS_UNIX
    ::kill(pid_t(pid), SIGKILL);
#endif
}

void WebEngineHangWatch::tick() {
    if (!m_page) {
        m_timer->stop();
        return;
    }
    const bool watching =
        m_busy() || (m_sinceInput.isValid() && m_sinceInput.elapsed() < kWatchAfterInputMs);
    if (!watching && !m_waiting.isValid()) {
        m_timer->stop();
        return;
    }
    // A question sent to a renderer that has since been replaced (the page
    // moved to another process) is never answered; that is no hang.
    if (m_waiting.isValid() && m_page->renderProcessPid() != m_askedRenderer)
        forgetQuestions();
    if (m_waiting.isValid() && m_waiting.elapsed() >= kNoAnswerMs)
        setResponding(false);
    ask();
}

// A new question goes out each second, also while earlier ones wait: one
// that the engine drops with a document it replaces must not look like a
// hang, and any answer at all shows that the renderer works.
void WebEngineHangWatch::ask() {
    const qint64 renderer = m_page ? m_page->renderProcessPid() : 0;
    // Without a renderer there is nothing to answer, nor anything to end.
    if (renderer <= 0)
        return;
    if (!m_waiting.isValid()) {
        m_waiting.start();
        m_askedRenderer = renderer;
    }
    QPointer<WebEngineHangWatch> self(this);
    // The page's own world: a world of its own would cost every renderer a
    // script context more for as long as it lives.
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld,
                          [self](const QVariant&) {
                              if (self)
                                  self->answered();
                          });
}

void WebEngineHangWatch::answered() {
    forgetQuestions();
    setResponding(true);
}

void WebEngineHangWatch::forgetQuestions() {
    m_waiting.invalidate();
    m_askedRenderer = 0;
}

void WebEngineHangWatch::setResponding(bool responding) {
    if (responding == m_responding)
        return;
    m_responding = responding;
    emit respondingChanged(responding);
}
