#pragma once

#include <QString>

class QWidget;

// The questions the engine puts to the user, behind one small interface so
// that tests can answer them. Each one is modal: the engine waits for it.
class EngineQuestions {
public:
    virtual ~EngineQuestions() = default;

    // Where to save a download. `suggestedPath` is the default folder and
    // the file name the server proposed. An empty answer saves nothing.
    virtual QString saveFileName(QWidget* parent, const QString& suggestedPath) = 0;

    // A user name and password for `realm` at `site`; false when the user
    // declines. `plainText` warns that the site would receive them
    // unencrypted.
    virtual bool credentials(QWidget* parent, const QString& site, const QString& realm,
                             bool plainText, QString* user, QString* password) = 0;
};
