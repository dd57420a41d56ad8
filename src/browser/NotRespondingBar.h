#pragma once

#include "browser/PageStrip.h"

class QPushButton;

// The strip over the top of a page that says the page is not responding
// and offers to end it.
class NotRespondingBar : public PageStrip {
    Q_OBJECT
public:
    NotRespondingBar(QWidget* page, QWidget* parent);

    QPushButton* endButton() const { return m_end; }

signals:
    void endRequested();

private:
    QPushButton* m_end = nullptr;
};
