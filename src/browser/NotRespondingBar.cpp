#include "browser/NotRespondingBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NotRespondingBar::NotRespondingBar(QWidget* page, QWidget* parent) : QFrame(parent), m_page(page) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setAccessibleName(tr("Page not responding"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* text = new QLabel(tr("This page is not responding."), this);
    text->setForegroundRole(QPalette::ToolTipText);
    m_end = new QPushButton(tr("End page"), this);
    layout->addWidget(text, 1);
    layout->addWidget(m_end);
    connect(m_end, &QPushButton::clicked, this, &NotRespondingBar::endRequested);
    if (m_page)
        m_page->installEventFilter(this);
    hide();
}

bool NotRespondingBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followPage();
    return QFrame::eventFilter(watched, event);
}

void NotRespondingBar::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    followPage();
    raise();
}

void NotRespondingBar::followPage() {
    if (!m_page)
        return;
    const QRect page = m_page->geometry();
    setGeometry(page.x(), page.y(), page.width(), sizeHint().height());
}
