#include "shell/CaretBlinkRule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

CaretBlinkRule::CaretBlinkRule(QObject* parent, int idleMs) : QObject(parent) {
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleMs);
    connect(m_idle, &QTimer::timeout, this, &CaretBlinkRule::stopBlinking);
    QCoreApplication::instance()->installEventFilter(this);
    m_idle->start();
}

CaretBlinkRule::~CaretBlinkRule() {
    resumeBlinking();
}

bool CaretBlinkRule::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes here, so this stays a switch on
    // the type. An input event passes once for each object on its way to the
    // focus widget; starting the countdown again each time is harmless.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        resumeBlinking();
        m_idle->start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkRule::stopBlinking() {
    QStyleHints* hints = QGuiApplication::styleHints();
    if (m_savedFlashTime != 0 || hints->cursorFlashTime() == 0)
        return;
    m_savedFlashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
}

void CaretBlinkRule::resumeBlinking() {
    if (m_savedFlashTime == 0)
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(m_savedFlashTime);
    m_savedFlashTime = 0;
}
