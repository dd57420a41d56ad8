#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class FreedMemory;
class QTimer;
class QWebEnginePage;
class QWebEngineView;

// Whether a page runs, as its window is seen or not.
//
// The view tells its page it is shown or hidden as the widget is, but a
// window covered by a maximised one stays a shown widget; so the frame's
// decision is kept here and laid over the view's own each time it shows.
// A page hidden long enough is frozen (no script, no timers), then
// discarded (its renderer ends; address, title and history stay), unless
// something about it must keep running; seen again it is made active, and
// a discarded page loads again. A page holding text the user typed and did
// not send is frozen at most: discarding would lose the text.
class WebEngineLifecycle : public QObject {
    Q_OBJECT
public:
    // How often a hidden page that was held active is looked at again.
    static constexpr int kRecheckMs = 1000;

    // `held` tells whether the page's window needs it running whatever the
    // delays say (a load, a question, a page that stopped answering, a
    // page shown full screen). A page let go of tells `freed`, which
    // outlives it.
    WebEngineLifecycle(QWebEngineView* view, QWebEnginePage* page, FreedMemory& freed,
                       std::function<bool()> held, QObject* parent);

    void setVisible(bool visible);
    void setDelays(int freezeSeconds, int discardSeconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyVisibility();
    void step();
    void lookForUnsentText();
    bool mustStayActive() const;
    bool questionOpen() const;

    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    std::function<bool()> m_held;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_hiddenSince;
    bool m_visible = true;
    // Whether text the user typed into the page's fields would be lost
    // with it; unknown until the page answers.
    enum class Unsent { Unknown, None, Some } m_unsent = Unsent::Unknown;
    qint64 m_freezeMs = 300 * 1000;
    qint64 m_discardMs = 1800 * 1000;
};
