#pragma once

#include <QObject>

class QTimer;

// Text carets stop blinking after some seconds without input and blink again
// at the next key or click, as desktop text fields do (GNOME stops after
// 10 s). A blinking caret repaints its field twice a second for as long as
// the program runs; in a window that holds a web view each repaint composes
// the whole window again, on the CPU where there is no GPU. Stopped, the
// caret stays shown.
//
// One rule for the whole application: it watches the input of every window
// and sets the application's caret flash time, which every text field
// follows at once.
class CaretBlinkRule : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIdleMs = 10000;

    explicit CaretBlinkRule(QObject* parent = nullptr, int idleMs = kDefaultIdleMs);
    ~CaretBlinkRule() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopBlinking();
    void resumeBlinking();

    QTimer* m_idle = nullptr;
    // The flash time the desktop asked for, while the rule holds it at 0.
    int m_savedFlashTime = 0;
};
