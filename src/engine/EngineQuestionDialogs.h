#pragma once

#include "engine/EngineQuestions.h"

#include <QCoreApplication>

// The engine's questions as the user sees them: a save-file dialog (which
// asks before replacing a file) and a small log-in dialog.
class EngineQuestionDialogs : public EngineQuestions {
    Q_DECLARE_TR_FUNCTIONS(EngineQuestionDialogs)

public:
    QString saveFileName(QWidget* parent, const QString& suggestedPath) override;
    bool credentials(QWidget* parent, const QString& site, const QString& realm, bool plainText,
                     QString* user, QString* password) override;
};
