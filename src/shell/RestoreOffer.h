#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QPushButton;

// The strip at the top of the frame that says the last run did not close
// properly and offers its windows back, or, after a restore, says what of
// them could not be brought back. Its buttons answer to their access keys
// from anywhere in the frame, so the keyboard reaches it without leaving
// the page.
class RestoreOffer : public QFrame {
    Q_OBJECT
public:
    explicit RestoreOffer(QWidget* parent = nullptr);

    // "Skyloft did not close properly", Restore `windows` and Don't Restore.
    void offer(int windows);
    // What could not be restored, one line each, with a button to close it.
    void tellLeftOut(const QStringList& lines);

    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* declineButton() const { return m_decline; }
    QString text() const;

signals:
    void restoreChosen();
    void declined();
    // The user closed the notice, or answered the offer.
    void done();

private:
    QLabel* m_text = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_decline = nullptr;
    QPushButton* m_close = nullptr;
};
