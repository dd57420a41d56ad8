#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class BrowserEngine;
class QMdiArea;
class QWidget;

// Tells each browser window's engine whether its page can be seen, from
// what the frame shows: the frame minimised, the window minimised or
// covered by a maximised window hide it. The delays after which a hidden
// page is frozen and let go of are read from the store as it is hidden, so
// a changed setting counts from the next hiding.
class HiddenWindowWatch : public QObject {
    Q_OBJECT
public:
    struct Delays {
        int freezeSeconds = kDefaultFreezeSeconds;
        int discardSeconds = kDefaultDiscardSeconds;
    };
    static constexpr int kDefaultFreezeSeconds = 300;
    static constexpr int kDefaultDiscardSeconds = 1800;

    // A stored delay in seconds; text that is not a number of seconds (0
    // or more) gives `fallback`.
    static int delayFromText(const QString& text, int fallback);

    // `readDelays` is asked each time a page becomes hidden.
    HiddenWindowWatch(QMdiArea* area, std::function<Delays()> readDelays, QObject* parent);

    // `window` is a browser window (not yet in the frame, maybe) showing
    // the page of `engine`; both go together.
    void watch(QWidget* window, BrowserEngine* engine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QPointer<QWidget> window;
        QPointer<BrowserEngine> engine;
        bool visible = true;
    };

    void schedule();
    void update();

    QPointer<QMdiArea> m_area;
    std::function<Delays()> m_readDelays;
    QList<Watched> m_watched;
    bool m_scheduled = false;
};
