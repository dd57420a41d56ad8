/*
 * Works out the strip's place from the page's current geometry each time instead of keeping one.
 * An event filter on the page and on the widgets to keep clear calls followPage() when one of them
 * moves or resizes, and so does showing the strip, since its size hint may have changed while it
 * was hidden.
 */
#include "browser/PageStrip.h"

#include <QEvent>

#include <algorithm>

PageStrip::PageStrip(QWidget* page, QWidget* parent) : QFrame(parent), m_page(page) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    if (m_page)
        m_page->installEventFilter(this);
    hide();
}

void PageStrip::keepClearOf(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
        m_clear.append(widget);
        widget->installEventFilter(this);
    }
    followPage();
}

bool PageStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        followPage();
    return QFrame::eventFilter(watched, event);
}

void PageStrip::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    followPage();
    raise();
}

// The pictures are kept clear whether shown or not: the light comes and
// goes with every load, and the strip must not jump with it.
void PageStrip::followPage() {
    if (!m_page)
        return;
    const QRect page = m_page->geometry();
    const int height = sizeHint().height();
    int top = page.y();
    for (const QPointer<QWidget>& widget : std::as_const(m_clear)) {
        if (!widget)
            continue;
        const QRect area = widget->geometry();
        const bool across = area.right() >= page.left() && area.left() <= page.right();
        // QRect::bottom() is the last row inside, hence the + 1. With top at 100, a strip 30 high
        // and a widget on rows 90 to 120, top becomes 121.
        if (across && area.bottom() >= top && area.top() < top + height)
            top = area.bottom() + 1;
    }
    setGeometry(page.x(), top, page.width(), height);
}
