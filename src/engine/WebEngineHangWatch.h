#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWebEnginePage;

// Tells when a page's renderer stops answering, and ends it on request.
//
// A renderer that runs a script loop or is stuck in layout answers nothing,
// so the page is asked a trivial question (a script without effects) once a
// second, and only while it matters: while the page loads, for a
// few seconds after the user pressed a key or a button in it, and until a
// page that stopped answering answers again. A quiet page is never asked.
class WebEngineHangWatch : public QObject {
    Q_OBJECT
public:
    // One question a round, while the page is watched.
    static constexpr int kAskEveryMs = 1000;
    // How long a page may go without answering before the user is told:
    // long enough for a heavy page's own work, short enough to be told
    // before giving up.
    static constexpr int kNoAnswerMs = 4000;
    // How long after the user's press the page is still asked: what the
    // press set off may take a moment to start.
    static constexpr int kWatchAfterInputMs = 5000;

    // `busy` tells whether the page's window is waiting for a load.
    WebEngineHangWatch(QWebEnginePage* page, std::function<bool()> busy, QObject* parent);

    // A load was asked for or has started: the page is asked from a second
    // on, for as long as it loads. A load that ends sooner costs nothing.
    void watchLoad();
    // The user pressed a key or a button in the page: the page is asked
    // from a second on, for a few seconds.
    void watchInput();
    bool responding() const { return m_responding; }
    // Ends the renderer process that shows the page. Every page it shows
    // loses its content; Refresh starts a new one.
    void endPage();

signals:
    void respondingChanged(bool responding);

private:
    void tick();
    void ask();
    void answered();
    void setResponding(bool responding);
    void forgetQuestions();

    QPointer<QWebEnginePage> m_page;
    std::function<bool()> m_busy;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_sinceInput;
    // Since the oldest question still without an answer; invalid when every
    // question was answered.
    QElapsedTimer m_waiting;
    qint64 m_askedRenderer = 0;
    bool m_responding = true;
};
