/*
 * Turns the signals of one engine into a single list of entries, so the order between different
 * signals is kept. The constructor makes the connections, and their handlers all go through add(),
 * which stores the engine's own state beside the event. The query methods walk that list afresh on
 * each call, so clear() resets what they report.
 */
#include "EngineEventLog.h"

EngineEventLog::EngineEventLog(BrowserEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine) {
    // The entry is added before the callbacks run, so a callback that reads the log already finds
    // this event, and a cancelled navigation is logged too. The flag is only ever set to true, so
    // a cancel that came from elsewhere stays.
    auto before = [this](const QString& name, const QString& url, bool* cancelled, bool isFrame) {
        add(name, url);
        if (onBeforeNavigate)
            onBeforeNavigate(url);
        if (cancel && cancel(url, isFrame))
            *cancelled = true;
    };
    connect(engine, &BrowserEngine::beforeNavigate, this, [before](const QString& url, bool* c) {
        before(QStringLiteral("beforeNavigate"), url, c, false);
    });
    connect(engine, &BrowserEngine::frameBeforeNavigate, this,
            [before](const QString& url, bool* c) {
                before(QStringLiteral("frameBeforeNavigate"), url, c, true);
            });
    connect(engine, &BrowserEngine::downloadBegin, this,
            [this] { add(QStringLiteral("downloadBegin")); });
    connect(engine, &BrowserEngine::progressChange, this,
            [this](int progress, int) { add(QStringLiteral("progressChange"), {}, progress); });
    connect(engine, &BrowserEngine::downloadComplete, this,
            [this] { add(QStringLiteral("downloadComplete")); });
    connect(engine, &BrowserEngine::navigateComplete, this,
            [this](const QString& url) { add(QStringLiteral("navigateComplete"), url); });
    // Unlike the cancel flag, `processed` is overwritten either way, with the value
    // processNewWindows has at that moment.
    connect(engine, &BrowserEngine::newWindow, this, [this](const QString& url, bool* processed) {
        add(QStringLiteral("newWindow"), url);
        *processed = processNewWindows;
    });
    connect(engine, &BrowserEngine::frameNewWindow, this,
            [this](const QString& url, bool* processed) {
                add(QStringLiteral("frameNewWindow"), url);
                *processed = processNewWindows;
            });
    connect(engine, &BrowserEngine::windowResize, this,
            [this] { add(QStringLiteral("windowResize")); });
}

void EngineEventLog::add(const QString& name, const QString& url, int progress) {
    m_events.append(
        {name, url, progress, m_engine->busy(), m_engine->locationURL(), m_engine->locationName()});
}

QStringList EngineEventLog::names() const {
    QStringList result;
    for (const Event& e : m_events)
        result << e.name;
    return result;
}

int EngineEventLog::count(const QString& name) const {
    return names().count(name);
}

QStringList EngineEventLog::urls(const QString& name) const {
    QStringList result;
    for (const Event& e : m_events)
        if (e.name == name)
            result << e.url;
    return result;
}

QList<int> EngineEventLog::finalReports() const {
    QList<int> result;
    // The name has to be tested as well: events without progress carry the default 0 and would
    // pass as final. Reports of 50, 0 and -1 give [0, -1].
    for (const Event& e : m_events)
        if (e.name == QLatin1String("progressChange") && e.progress <= 0)
            result << e.progress;
    return result;
}
