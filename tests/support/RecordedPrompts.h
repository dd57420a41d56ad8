#pragma once

#include "browser/PluginPrompts.h"

#include <QStringList>

// Answers the plug-in launcher's message boxes without showing them, and
// writes each one down as "ask|<title>|<text>" or "tell|<title>|<text>" in a
// list the test owns (it must outlive the window that uses these prompts).
class RecordedPrompts : public PluginPrompts {
public:
    RecordedPrompts(bool answerYes, QStringList* log) : m_yes(answerYes), m_log(log) {}

    bool askYesNo(QWidget*, const QString& title, const QString& text) override {
        m_log->append(QStringLiteral("ask|") + title + QLatin1Char('|') + text);
        return m_yes;
    }
    void tell(QWidget*, const QString& title, const QString& text) override {
        m_log->append(QStringLiteral("tell|") + title + QLatin1Char('|') + text);
    }

private:
    bool m_yes;
    QStringList* m_log;
};
