#pragma once

#include <QLabel>

// A one-line label that ends its text with an ellipsis where it is too
// narrow for it, so that a cut text shows that it goes on. The whole text
// stays its text(); the tool tip is the place to show it all.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn at the label's present width.
    QString shownText() const;

    // As narrow as its minimum width: a long text is cut, never pushes the
    // widgets beside it away.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};
