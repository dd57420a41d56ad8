#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The strip under a page that searches it: a text box, next and previous,
// and how many matches there are.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with its text selected, ready for typing.
    void open();
    // Hides the bar and lets the page drop its highlights.
    void dismiss();
    QString text() const;
    // "3 of 7", or "No matches".
    void showResult(int active, int count);
    QString result() const;

signals:
    void findRequested(const QString& text, bool backward);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text = nullptr;
    QLabel* m_result = nullptr;
};
