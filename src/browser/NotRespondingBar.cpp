/*
 * Lays out a message that takes the spare width and a button whose click is passed on as
 * endRequested(); ending the page is left to whoever receives that signal.
 */
#include "browser/NotRespondingBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NotRespondingBar::NotRespondingBar(QWidget* page, QWidget* parent) : PageStrip(page, parent) {
    setAccessibleName(tr("Page not responding"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* text = new QLabel(tr("This page is not responding."), this);
    text->setForegroundRole(QPalette::ToolTipText);
    m_end = new QPushButton(tr("End page"), this);
    layout->addWidget(text, 1);
    layout->addWidget(m_end);
    connect(m_end, &QPushButton::clicked, this, &NotRespondingBar::endRequested);
}
