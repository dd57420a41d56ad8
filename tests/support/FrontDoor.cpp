#include "FrontDoor.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace FrontDoor {

QWindow* topLevel(QWidget* widget) {
    return widget->window()->windowHandle();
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

bool typeAddress(QWidget* box, const QString& text) {
    key(box, Qt::Key_A, Qt::AltModifier);
    if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 2000))
        return false;
    key(box, Qt::Key_A, Qt::ControlModifier);
    key(box, Qt::Key_Backspace);
    type(box, text);
    return true;
}

} // namespace FrontDoor
