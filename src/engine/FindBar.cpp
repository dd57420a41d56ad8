/*
 * Collects what to search for and shows the outcome, but searches nothing itself. Typing, the
 * buttons and Enter all end in findRequested, and the outcome comes back through showResult(). The
 * bar starts hidden; open() and dismiss() only show and hide it, so the text and the last result
 * outlast a closing.
 */
#include "engine/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(tr("Fi&nd:"), this);
    m_text = new QLineEdit(this);
    // Gives the label's mnemonic a target: Alt+N moves the focus to the text box.
    label->setBuddy(m_text);
    auto* previous = new QToolButton(this);
    previous->setText(tr("Previous"));
    auto* next = new QToolButton(this);
    next->setText(tr("Next"));
    m_result = new QLabel(this);
    m_result->setTextFormat(Qt::PlainText);
    auto* close = new QToolButton(this);
    close->setText(tr("Close"));
    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_result);
    layout->addWidget(close);

    // Searching as one types, from the start of the page each time.
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit findRequested(text, false); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(text(), false); });
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(text(), true); });
    connect(close, &QToolButton::clicked, this, &FindBar::dismiss);
    m_text->installEventFilter(this);
    hide();
}

void FindBar::open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first key typed replaces it.
    m_text->selectAll();
}

void FindBar::dismiss() {
    hide();
    emit closed();
}

QString FindBar::text() const {
    return m_text->text();
}

void FindBar::showResult(int active, int count) {
    // Numbers follow the locale, so 1200 matches read "1,200" in English; with a count of 0 the
    // active number is ignored.
    m_result->setText(
        count > 0 ? tr("%1 of %2").arg(QLocale().toString(active), QLocale().toString(count))
                  : tr("No matches"));
}

QString FindBar::result() const {
    return m_result->text();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // Esc closes the search before any window-wide key can take it.
    if (watched == m_text && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary KeyPress, which the branch
        // below turns into dismiss().
        event->accept();
        return true;
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            dismiss();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward, as Previous does.
            emit findRequested(text(), key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
