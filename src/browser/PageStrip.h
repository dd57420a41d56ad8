#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

// A strip laid over the top of a page, the width of the page, as a notice
// or a question is. It lies over the page rather than pushing it down: a
// page that cannot answer cannot lay itself out again either. It keeps
// below the window's own pictures that reach down into the page (the
// activity light), so that they stay whole.
class PageStrip : public QFrame {
    Q_OBJECT
public:
    // Hidden at first; once shown it keeps to the top of `page`, whose
    // sibling it is.
    PageStrip(QWidget* page, QWidget* parent);

    // Widgets of the same parent that the strip must not cover.
    void keepClearOf(const QList<QWidget*>& widgets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void followPage();

private:
    QPointer<QWidget> m_page;
    QList<QPointer<QWidget>> m_clear;
};
