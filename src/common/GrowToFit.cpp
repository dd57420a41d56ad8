#include "common/GrowToFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

QSize textSize(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).size(Qt::TextShowMnemonic, text);
}

// The size the control needs for its text; its current size where it has
// no text or the text already fits.
QSize needed(const QWidget* widget) {
    const QSize now = widget->size();
    const QSize frame = now - widget->contentsRect().size();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return now;
        if (label->wordWrap())
            return QSize(now.width(), label->heightForWidth(now.width()));
        return textSize(label, label->text()) + frame;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const QSize text = textSize(button, button->text());
        const QSize room = button->contentsRect().size();
        // The bevel is the style's; it only matters once the text is cut.
        if (text.width() <= room.width() && text.height() <= room.height())
            return now;
        return button->sizeHint();
    }
    // A text field shows one line inside its frame and a pixel either side.
    const int line = QFontMetrics(widget->font()).height();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        // The box's text field is laid out only when it is shown; the
        // style says now where it will be.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        return QSize(now.width(), line + now.height() - field.height());
    }
    if (qobject_cast<const QLineEdit*>(widget))
        return QSize(now.width(), line + 4);
    return now;
}

void moveSiblings(QWidget* widget, const QRect& before, int down, int right) {
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == widget || sibling->isWindow())
            continue;
        const QRect other = sibling->geometry();
        if (down > 0 && other.top() > before.bottom())
            sibling->move(sibling->x(), sibling->y() + down);
        else if (right > 0 && other.left() > before.right() && other.top() <= before.bottom() &&
                 other.bottom() >= before.top())
            sibling->move(sibling->x() + right, sibling->y());
    }
}

} // namespace

namespace GrowToFit {

void control(QWidget* widget) {
    // A style sheet's font reaches the control only once it is polished,
    // which Qt would leave until the window is first shown.
    widget->ensurePolished();
    const QRect before = widget->geometry();
    const QSize need = needed(widget);
    const int down = std::max(0, need.height() - before.height());
    widget->resize(before.width(), before.height() + down);
    // A wrapped label that is taller now may fit its text; others widen.
    const int right = std::max(0, needed(widget).width() - before.width());
    widget->resize(before.width() + right, widget->height());
    moveSiblings(widget, before, down, right);
}

void window(QWidget* window, int margin) {
    QRect held;
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->isHidden())
            held |= child->geometry();
    }
    const QSize grown(std::max(window->width(), held.right() + 1 + margin),
                      std::max(window->height(), held.bottom() + 1 + margin));
    if (grown == window->size())
        return;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(grown);
    else
        window->resize(grown);
}

} // namespace GrowToFit
