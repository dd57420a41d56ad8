#include "ScriptedEngine.h"

ScriptedEngine::ScriptedEngine(QObject* parent) : BrowserEngine(parent), m_widget(new QWidget) {}

ScriptedEngine::~ScriptedEngine() {
    // A window adopts the widget; one that was never placed goes with us.
    if (m_widget && !m_widget->parent())
        m_widget->deleteLater();
}

void ScriptedEngine::navigate(const QString& address) {
    calls << QStringLiteral("navigate ") + address;
}

void ScriptedEngine::stop() {
    calls << QStringLiteral("stop");
    busyAnswer = false;
}
