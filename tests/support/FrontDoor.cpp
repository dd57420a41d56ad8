#include "FrontDoor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace FrontDoor {

QWindow* topLevel(QWidget* widget) {
    return widget->window()->windowHandle();
}

bool activate(QWidget* widget) {
    widget->window()->activateWindow();
    return QTest::qWaitForWindowActive(widget->window());
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(topLevel(widget), key, modifiers);
}

void type(QWidget* widget, const QString& text) {
    QWindow* window = topLevel(widget);
    for (const QChar c : text) {
        // Printable ASCII keeps its key code, so shortcuts and key filters
        // see what a keyboard would give; anything else arrives as text.
        const ushort u = c.unicode();
        Qt::Key code = Qt::Key_unknown;
        if (u >= 'a' && u <= 'z')
            code = Qt::Key(Qt::Key_A + (u - 'a'));
        else if (u >= 0x20 && u < 0x7f)
            code = Qt::Key(u);
        QTest::sendKeyEvent(QTest::Press, window, code, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, code, QString(c), Qt::NoModifier);
    }
}

namespace {

bool focusBox(QWidget* box) {
    key(box, Qt::Key_A, Qt::AltModifier);
    if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 2000))
        return false;
    key(box, Qt::Key_A, Qt::ControlModifier);
    key(box, Qt::Key_Backspace);
    return true;
}

} // namespace

bool typeAddress(QWidget* box, const QString& text) {
    if (!focusBox(box))
        return false;
    type(box, text);
    return true;
}

bool pasteAddress(QWidget* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    if (!focusBox(box))
        return false;
    key(box, Qt::Key_V, Qt::ControlModifier);
    return true;
}

bool chooseFromList(QComboBox* box, int index) {
    key(box, Qt::Key_Down, Qt::AltModifier);
    if (!QTest::qWaitFor([box] { return box->view()->isVisible(); }, 2000))
        return false;
    // The list opens on the box's current entry and has the keyboard now.
    QWidget* list = box->view();
    const int from = qMax(0, box->currentIndex());
    for (int i = from; i < index; ++i)
        key(list, Qt::Key_Down);
    for (int i = index; i < from; ++i)
        key(list, Qt::Key_Up);
    key(list, Qt::Key_Return);
    return true;
}

bool chooseMenu(QWidget* window, Qt::Key menu, Qt::Key item) {
    key(window, menu, Qt::AltModifier);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
        return false;
    key(QApplication::activePopupWidget(), item);
    return true;
}

bool bringToFront(QWidget* widget) {
    QMdiSubWindow* sub = nullptr;
    for (QWidget* w = widget; w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub || !sub->mdiArea())
        return false;
    // The menu numbers the shown child windows in the order they were made.
    QList<QMdiSubWindow*> shown = sub->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    shown.removeIf([](const QMdiSubWindow* w) { return w->isHidden(); });
    const int number = shown.indexOf(sub) + 1;
    if (number < 1 || number > 9)
        return false;
    if (!chooseMenu(sub->mdiArea(), Qt::Key_W, Qt::Key(Qt::Key_0 + number)))
        return false;
    return QTest::qWaitFor([sub] { return sub->mdiArea()->activeSubWindow() == sub; }, 2000);
}

QWidget* widgetAt(QWidget* widget, QPoint pos) {
    QWidget* top = widget->window();
    QWidget* under = top->childAt(widget->mapTo(top, pos));
    return under ? under : top;
}

namespace {

QWidget* target(QWidget* widget, QPoint& pos) {
    if (pos.isNull())
        pos = widget->rect().center();
    QWidget* under = widgetAt(widget, pos);
    if (under != widget && !widget->isAncestorOf(under)) {
        const QRect where(under->mapTo(widget->window(), QPoint(0, 0)), under->size());
        qWarning("%s is covered by %s (in %s, at %d,%d %dx%d of the window) at (%d, %d)",
                 widget->metaObject()->className(), under->metaObject()->className(),
                 under->parentWidget() ? under->parentWidget()->metaObject()->className() : "-",
                 where.x(), where.y(), where.width(), where.height(), pos.x(), pos.y());
        return nullptr;
    }
    pos = under->mapFrom(widget->window(), widget->mapTo(widget->window(), pos));
    return under;
}

} // namespace

void point(QWidget* widget, QPoint pos) {
    if (pos.isNull())
        pos = widget->rect().center();
    // With no button held this moves the cursor, which the platform reports
    // as a move of the pointer to the window under it.
    QTest::mouseMove(widget, pos);
}

bool click(QWidget* widget, QPoint pos, Qt::MouseButton button) {
    QWidget* under = target(widget, pos);
    if (!under)
        return false;
    QTest::mouseClick(under, button, {}, pos);
    return true;
}

bool doubleClick(QWidget* widget, QPoint pos) {
    QWidget* under = target(widget, pos);
    if (!under)
        return false;
    QPointer<QWidget> guard(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(under, Qt::LeftButton, {}, pos);
    // The button comes up again; QTest would otherwise hold it down for
    // every later event, and its pointer moves would not reach the window
    // system.
    if (guard)
        QTest::mouseRelease(under, Qt::LeftButton, {}, pos);
    return true;
}

} // namespace FrontDoor
