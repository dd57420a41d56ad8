#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers real modal message boxes from inside their event loops, one after
// the other, and writes every box down as "<title>|<text>", with its
// buttons and its icon.
class MessageBoxAnswers : public QObject {
public:
    // Answers box n (from 0) as `answer` does.
    explicit MessageBoxAnswers(std::function<void(QMessageBox* box, qsizetype n)> answer)
        : m_answer(std::move(answer)) {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { answerOpenBox(); });
        m_poll.start();
    }
    // Answers the n-th box with the n-th button of the list. A box beyond
    // the list is closed with Escape, so a failing test ends instead of
    // hanging.
    explicit MessageBoxAnswers(QList<QMessageBox::StandardButton> answers)
        : MessageBoxAnswers([answers = std::move(answers)](QMessageBox* box, qsizetype n) {
              QAbstractButton* button = n < answers.size() ? box->button(answers.at(n)) : nullptr;
              if (button)
                  button->click();
              else
                  box->reject();
          }) {}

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
        m_answer(box, seen.size() - 1);
    }

    std::function<void(QMessageBox*, qsizetype)> m_answer;
    QList<QPointer<QMessageBox>> m_answered;
    QTimer m_poll;
};
