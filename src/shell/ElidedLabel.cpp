#include "shell/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

QSize ElidedLabel::minimumSizeHint() const {
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

// Where QLabel itself puts its text: inside the margin, and half an 'x' in
// from a frame, so that the panel lines up with plain labels beside it.
QRect ElidedLabel::textArea() const {
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int offset = indent();
    if (offset < 0 && frameWidth() > 0)
        offset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (offset > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + offset);
        else if (align & Qt::AlignRight)
            area.setRight(area.right() - offset);
    }
    return area;
}
