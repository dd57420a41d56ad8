#pragma once

#include "engine/EngineQuestions.h"

#include <QStringList>

// Answers the engine's questions as a test says, and notes what was asked.
// Install it with testRoot().engineShared().setQuestions().
class ScriptedQuestions : public EngineQuestions {
public:
    // Where downloads go; empty declines.
    QString saveAnswer;
    // The log-in given; declined when `logIn` is false.
    bool logIn = false;
    QString user;
    QString password;

    QStringList suggestedPaths;
    struct LogInQuestion {
        QString site;
        QString realm;
        bool plainText = false;
    };
    QList<LogInQuestion> logInQuestions;

    QString saveFileName(QWidget*, const QString& suggestedPath) override {
        suggestedPaths << suggestedPath;
        return saveAnswer;
    }
    bool credentials(QWidget*, const QString& site, const QString& realm, bool plainText,
                     QString* userAnswer, QString* passwordAnswer) override {
        logInQuestions.append({site, realm, plainText});
        if (!logIn)
            return false;
        *userAnswer = user;
        *passwordAnswer = password;
        return true;
    }
};
