#pragma once

#include "browser/BrowserEngine.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

// Writes down every event of an engine in order, with what busy() said at
// that moment, and answers the events that take an answer.
class EngineEventLog : public QObject {
    Q_OBJECT
public:
    struct Event {
        QString name; // "beforeNavigate", "progressChange", ...
        QString url;  // for events that carry one
        int progress = 0;
        bool busy = false;
        QString locationURL; // what the engine said at that moment
        QString locationName;
    };

    explicit EngineEventLog(BrowserEngine* engine, QObject* parent = nullptr);

    // Cancels the navigations for which this answers true.
    std::function<bool(const QString& url, bool isFrame)> cancel;
    // Runs inside beforeNavigate / frameBeforeNavigate, before the answer.
    std::function<void(const QString& url)> onBeforeNavigate;
    // What newWindow and frameNewWindow get back in `processed`.
    bool processNewWindows = true;

    const QList<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    QStringList names() const;
    int count(const QString& name) const;
    // The urls of every event of that name, in order.
    QStringList urls(const QString& name) const;
    // Progress values of the reports of 0 or less.
    QList<int> finalReports() const;
    // Whether a load has ended: a report of 0 or less has come.
    bool ended() const { return !finalReports().isEmpty(); }

private:
    void add(const QString& name, const QString& url = {}, int progress = 0);

    BrowserEngine* m_engine;
    QList<Event> m_events;
};
