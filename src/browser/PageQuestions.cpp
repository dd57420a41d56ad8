/*
 * Answers a page's permission requests, asking the user one at a time. A request is settled from
 * the remembered settings or from an answer given during this load; failing both, it joins
 * m_waiting, whose first entry is the one the bar shows. Each answer takes that entry off, informs
 * the engine and moves on to the next, and closing the bar or starting a new load refuses all that
 * wait.
 */
#include "browser/PageQuestions.h"

#include "browser/BrowserEngine.h"
#include "browser/PermissionBar.h"

#include <QPushButton>
#include <QWidget>

#include <utility>

PageQuestions::PageQuestions(BrowserEngine& engine, SettingsStore& store, QWidget* page,
                             const QList<QWidget*>& keepClear, QWidget* window)
    : QObject(window), m_engine(engine), m_store(store), m_page(page), m_keepClear(keepClear),
      m_window(window) {
    connect(&engine, &BrowserEngine::permissionQuestion, this, &PageQuestions::onQuestion);
    // A new load is a new page: what the old one asked goes unanswered by
    // the user, and the new one may ask afresh.
    connect(&engine, &BrowserEngine::downloadBegin, this, [this] {
        // In this order: blockAll() records each refusal in m_answered, and left there they would
        // refuse the new page unasked.
        blockAll();
        m_answered.clear();
    });
}

void PageQuestions::onQuestion(const QString& site, SitePermissions::Kind kind) {
    const Question question{site, kind};
    if (const std::optional<bool> kept = SitePermissions(m_store).remembered(site, kind)) {
        m_engine.answerPermission(site, kind, *kept);
        return;
    }
    if (const auto answered = m_answered.constFind(question); answered != m_answered.cend()) {
        m_engine.answerPermission(site, kind, *answered);
        return;
    }
    // The engine answers every request of the site and kind with one answer.
    if (m_waiting.contains(question))
        return;
    m_waiting.append(question);
    // Only the first in the queue opens the bar; later ones are shown by answerFirst() in turn.
    if (m_waiting.size() == 1)
        showNext();
}

void PageQuestions::showNext() {
    if (m_waiting.isEmpty()) {
        if (m_bar) {
            // Looked up before hiding, because a hidden widget loses the focus and the page would
            // not get it back.
            const bool hadFocus = m_bar->isAncestorOf(m_window->focusWidget());
            m_bar->hide();
            if (hadFocus && m_page)
                m_page->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Made for the first question, then hidden and reused.
    if (!m_bar) {
        m_bar = new PermissionBar(m_page, m_window);
        m_bar->keepClearOf(m_keepClear);
        connect(m_bar, &PermissionBar::answered, this, &PageQuestions::answerFirst);
        connect(m_bar, &PermissionBar::closed, this, &PageQuestions::blockAll);
    }
    const bool hadFocus = m_bar->isVisible() && m_bar->isAncestorOf(m_window->focusWidget());
    m_bar->ask(m_waiting.constFirst().site, m_waiting.constFirst().kind);
    // The next question's first button, where the last one was answered.
    if (hadFocus)
        m_bar->allowButton()->setFocus(Qt::OtherFocusReason);
}

void PageQuestions::answerFirst(bool allow, bool remember) {
    if (m_waiting.isEmpty())
        return;
    const Question question = m_waiting.takeFirst();
    if (remember)
        SitePermissions(m_store).remember(question.site, question.kind, allow);
    // Kept even when not remembered, so that the same request later in this load gets this answer
    // without a question.
    m_answered.insert(question, allow);
    m_engine.answerPermission(question.site, question.kind, allow);
    showNext();
}

// Blocked for this load only: nothing is kept.
void PageQuestions::blockAll() {
    // The queue is emptied before the engine hears anything, so a request arriving meanwhile
    // starts a new queue and this loop's list stays unchanged.
    const QList<Question> waiting = std::exchange(m_waiting, {});
    for (const Question& question : waiting) {
        m_answered.insert(question, false);
        m_engine.answerPermission(question.site, question.kind, false);
    }
    showNext();
}

// False until a first question has created the bar.
bool PageQuestions::moveFocus(QWidget* focus, bool next, QWidget* before, QWidget* after) {
    return m_bar && m_bar->moveFocus(focus, next, before, after);
}

PermissionBar* PageQuestions::bar() const {
    return m_bar;
}
