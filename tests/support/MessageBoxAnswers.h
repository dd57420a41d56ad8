#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers real modal message boxes from inside their event loops, one after
// the other: the n-th box that comes up is answered with the n-th button of
// the list, and every box is written down as "<title>|<text>", with its
// buttons and its icon. A box beyond the list is closed with Escape, so a
// failing test ends instead of hanging.
class MessageBoxAnswers : public QObject {
public:
    explicit MessageBoxAnswers(QList<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers)) {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { answerOpenBox(); });
        m_poll.start();
    }

    QStringList seen;
    // The standard buttons and the icon of each box seen, in the same order.
    QList<int> buttons;
    QList<QMessageBox::Icon> icons;

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_answered.contains(box))
            return;
        m_answered.append(box);
        seen.append(box->windowTitle() + QLatin1Char('|') + box->text());
        buttons.append(box->standardButtons().toInt());
        icons.append(box->icon());
        const qsizetype index = seen.size() - 1;
        QAbstractButton* button =
            index < m_answers.size() ? box->button(m_answers.at(index)) : nullptr;
        if (button)
            button->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> m_answers;
    QList<QPointer<QMessageBox>> m_answered;
    QTimer m_poll;
};
