#pragma once

#include "settings/SitePermissions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class BrowserEngine;
class PermissionBar;
class SettingsStore;
class QWidget;

// A browser window's side of the permissions its page asks for: an answer
// the user kept is given at once; otherwise the question waits in the
// window's one bar, behind any asked before it. Until the user answers,
// nothing is granted. A new load, or closing the bar, blocks what is still
// asked, and within one load a site is never asked the same twice.
class PageQuestions : public QObject {
    Q_OBJECT
public:
    // The bar lies over `page` in `window`, clear of `keepClear`.
    PageQuestions(BrowserEngine& engine, SettingsStore& store, QWidget* page,
                  const QList<QWidget*>& keepClear, QWidget* window);

    // The bar, once a question has made it.
    PermissionBar* bar() const;
    // See PermissionBar::moveFocus.
    bool moveFocus(QWidget* focus, bool next, QWidget* before, QWidget* after);

private:
    struct Question {
        QString site;
        SitePermissions::Kind kind;
        bool operator==(const Question& other) const {
            return site == other.site && kind == other.kind;
        }
    };
    friend size_t qHash(const Question& question, size_t seed) {
        return qHashMulti(seed, question.site, static_cast<int>(question.kind));
    }

    void onQuestion(const QString& site, SitePermissions::Kind kind);
    void answerFirst(bool allow, bool remember);
    void blockAll();
    void showNext();

    BrowserEngine& m_engine;
    SettingsStore& m_store;
    QPointer<QWidget> m_page;
    QList<QWidget*> m_keepClear;
    QWidget* m_window = nullptr;
    QPointer<PermissionBar> m_bar;
    QList<Question> m_waiting;
    // What the user answered during this load.
    QHash<Question, bool> m_answered;
};
