#pragma once

#include <QFrame>
#include <QPointer>

class QPushButton;

// The strip over the top of a page that says the page is not responding
// and offers to end it. It lies over the page rather than pushing it down:
// a page that cannot answer cannot lay itself out again either.
class NotRespondingBar : public QFrame {
    Q_OBJECT
public:
    // Hidden at first; once shown it keeps to the top of `page`, whose
    // sibling it is.
    NotRespondingBar(QWidget* page, QWidget* parent);

    QPushButton* endButton() const { return m_end; }

signals:
    void endRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followPage();

    QPointer<QWidget> m_page;
    QPushButton* m_end = nullptr;
};
