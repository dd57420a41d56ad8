#pragma once

#include "settings/SitePermissions.h"

#include <QList>
#include <QObject>
#include <QPointer>

class BrowserEngine;
class QWebEnginePage;
class QWebEngineProfile;

// A page's requests for permissions, put to the window as questions in the
// engine interface's terms, and the window's answers put back to the page.
// Every request waits for an answer; one the window has no word for
// (local fonts) is refused at once.
class WebEngineQuestions : public QObject {
    Q_OBJECT
public:
    // Listens to `page`; the questions are `engine`'s to emit.
    WebEngineQuestions(QWebEnginePage* page, BrowserEngine* engine);
    ~WebEngineQuestions() override;

    // Answers every waiting request of the site for the kind.
    void answer(const QString& site, SitePermissions::Kind kind, bool allow);
    // Whether a request waits for the user's answer.
    bool waiting() const;

    // The profile no longer holds the answer it was given for the site and
    // kind this run.
    static void forget(QWebEngineProfile* profile, const QString& site, SitePermissions::Kind kind);

private:
    struct Pending;

    void ask(Pending pending);

    QPointer<QWebEnginePage> m_page;
    BrowserEngine* m_engine = nullptr;
    QList<Pending> m_pending;
};
