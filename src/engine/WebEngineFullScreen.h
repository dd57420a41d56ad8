#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QWebEngineFullScreenRequest;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

// A page's own full screen (a video's full-screen button): the page moves
// to a window of its own that covers the screen, and back to its view on
// Esc, when the page leaves full screen itself, navigates away or its
// renderer ends. The browser window stays as it was meanwhile, so its
// place, size and state are there when the page comes back.
//
// Only one page in the program is full screen at a time: a page that asks
// while another one is takes its place, and the other comes back first.
class WebEngineFullScreen : public QObject {
    Q_OBJECT
public:
    // `slot` is shared by every page and names the one that is full screen.
    WebEngineFullScreen(QWebEnginePage* page, QWebEngineView* view,
                        QPointer<WebEngineFullScreen>& slot, QObject* parent);
    ~WebEngineFullScreen() override;

    bool active() const { return m_window != nullptr; }
    // The view that shows the page now: the full-screen one or the page's own.
    QWebEngineView* currentView() const;
    // The full-screen window, while there is one.
    QWidget* window() const;
    // Asks the page to leave full screen, and takes it back at once.
    void leave();

signals:
    // The page went full screen in `view`, which input now reaches.
    void entered(QWebEngineView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onRequest(QWebEngineFullScreenRequest& request);
    void enter();
    void comeBack();

    QPointer<QWebEnginePage> m_page;
    QPointer<QWebEngineView> m_view;
    QPointer<WebEngineFullScreen>& m_slot;
    class Window;
    std::unique_ptr<Window> m_window;
};
