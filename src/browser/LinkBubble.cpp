/*
 * Cuts a link address to fit the page, then sizes the label to the text and places it, hiding it
 * when there is no address or no visible page.
 */
#include "browser/LinkBubble.h"

#include <algorithm>

LinkBubble::LinkBubble(QWidget* page, QWidget* parent) : QLabel(parent), m_page(page) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setMargin(2);
    setAccessibleName(tr("Link address"));
    hide();
}

void LinkBubble::showLink(const QString& url) {
    m_link = url;
    if (url.isEmpty() || !m_page || !m_page->isVisible()) {
        hide();
        return;
    }
    // A long address keeps its start and its end; the page stays readable.
    const int widest = std::max(m_page->width() * 2 / 3, 50);
    setText(fontMetrics().elidedText(url, Qt::ElideMiddle, widest));
    setToolTip(url);
    place();
    show();
    raise();
}

void LinkBubble::place() {
    adjustSize();
    // The page's geometry is in the shared parent's coordinates, as move() needs. With top 0 and
    // height 400, bottom() is 399, so a 20-pixel label lands at 380.
    const QRect page = m_page->geometry();
    move(page.left(), std::max(page.top(), page.bottom() + 1 - height()));
}
