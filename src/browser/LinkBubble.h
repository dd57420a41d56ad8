#pragma once

#include <QLabel>
#include <QPointer>

// Where a link goes: a small label over the bottom-left corner of a page,
// shown while the pointer or the keyboard focus is on a link. It never
// takes the mouse, so the page under it goes on seeing the pointer.
class LinkBubble : public QLabel {
    Q_OBJECT
public:
    // Lies over `page`, a sibling of the bubble in the same window.
    LinkBubble(QWidget* page, QWidget* parent);

    // Shows `url` over the page; an empty address hides the bubble.
    void showLink(const QString& url);
    // The whole address shown, before eliding.
    QString link() const { return m_link; }

private:
    void place();

    QPointer<QWidget> m_page;
    QString m_link;
};
