#include "engine/WebEngineFullScreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

namespace {
// How long the notice that says how to leave stays on the screen.
constexpr int kNoticeMs = 4000;
} // namespace

// The window that covers the screen with the page. Closing it (as a window
// manager's close key does) is leaving full screen.
class WebEngineFullScreen::Window : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(WebEngineFullScreen)

public:
    Window(QWebEnginePage* page, std::function<void()> leave) : m_leave(std::move(leave)) {
        setWindowTitle(page->title());
        setAccessibleName(page->title());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        m_view->setPage(page);
        layout->addWidget(m_view);
        setFocusProxy(m_view);

        auto* escape = new QAction(this);
        escape->setShortcut(QKeySequence(Qt::Key_Escape));
        escape->setShortcutContext(Qt::WindowShortcut);
        connect(escape, &QAction::triggered, this, [this] { m_leave(); });
        addAction(escape);

        notice = new QLabel(tr("Press Esc to leave full screen"), this);
        notice->setAccessibleName(notice->text());
        notice->setForegroundRole(QPalette::ToolTipText);
        notice->setBackgroundRole(QPalette::ToolTipBase);
        notice->setAutoFillBackground(true);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setMargin(notice->fontMetrics().height() / 2);
        notice->adjustSize();
        QTimer::singleShot(kNoticeMs, notice, &QWidget::hide);
    }

    QWebEngineView* view() const { return m_view; }
    QLabel* notice = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        notice->move((width() - notice->width()) / 2, notice->height());
        notice->raise();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        m_leave();
    }

private:
    std::function<void()> m_leave;
    QWebEngineView* m_view = nullptr;
};

WebEngineFullScreen::WebEngineFullScreen(QWebEnginePage* page, QWebEngineView* view,
                                         QPointer<WebEngineFullScreen>& slot, QObject* parent)
    : QObject(parent), m_page(page), m_view(view), m_slot(slot) {
    connect(page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) { onRequest(request); });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            leave();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { comeBack(); });
}

WebEngineFullScreen::~WebEngineFullScreen() {
    comeBack();
}

QWebEngineView* WebEngineFullScreen::currentView() const {
    return m_window ? m_window->view() : m_view.data();
}

QWidget* WebEngineFullScreen::window() const {
    return m_window.get();
}

void WebEngineFullScreen::onRequest(QWebEngineFullScreenRequest& request) {
    request.accept();
    if (request.toggleOn())
        enter();
    else
        comeBack();
}

void WebEngineFullScreen::enter() {
    if (active() || !m_page)
        return;
    if (m_slot)
        m_slot->leave();
    m_slot = this;
    m_window = std::make_unique<Window>(m_page, [this] { leave(); });
    // The browser window going away (the frame closing or hiding) takes the
    // page back with it.
    if (m_view)
        m_view->window()->installEventFilter(this);
    // Without a window manager nothing else would give it the screen's size.
    if (m_view)
        m_window->setGeometry(m_view->screen()->geometry());
    m_window->showFullScreen();
    m_window->activateWindow();
    m_window->view()->setFocus(Qt::OtherFocusReason);
    emit entered(m_window->view());
}

bool WebEngineFullScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && m_view && watched == m_view->window())
        leave();
    return QObject::eventFilter(watched, event);
}

void WebEngineFullScreen::leave() {
    if (!active())
        return;
    // The page hears that it is no longer full screen (its document's
    // fullscreenElement clears); its answer finds the page back already.
    if (m_page)
        m_page->triggerAction(QWebEnginePage::ExitFullScreen);
    comeBack();
}

void WebEngineFullScreen::comeBack() {
    if (!m_window)
        return;
    if (m_slot == this)
        m_slot = nullptr;
    Window* window = m_window.release();
    if (m_view)
        m_view->window()->removeEventFilter(this);
    if (m_view && m_page)
        m_view->setPage(m_page);
    window->hide();
    // The Esc that ends full screen comes from inside the window.
    window->deleteLater();
    // The window system hands the activation on from the hidden window in
    // its own time; the page's window takes it back after that.
    // Unless another page went full screen meanwhile.
    QTimer::singleShot(0, m_view, [view = m_view, self = QPointer<WebEngineFullScreen>(this)] {
        if (!view || (self && self->m_slot))
            return;
        view->window()->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
    });
}
