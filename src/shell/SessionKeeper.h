#pragma once

#include "settings/SessionState.h"
#include "shell/RestoreOffer.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include <optional>

class AppRoot;
class QAction;
class QTimer;

class frmBrowser;
class frmMain;

// Keeps the frame's browser windows in the settings store while the program
// runs, so that a later run can bring them back: after a crash it offers
// them in the frame, after a normal exit it restores them when the user
// asked for that (View > Reopen Windows at Start). It also keeps the last
// closed windows for File > Reopen Closed Window.
//
// Every change (a completed navigation, a window opened, closed, moved,
// zoomed or activated) only starts a timer; the whole state is written when
// it runs out, in one transaction, so a burst of changes costs one write and
// none is made while the user types.
class SessionKeeper : public QObject {
    Q_OBJECT
public:
    // Reads what the last run kept; nothing is shown or written yet.
    SessionKeeper(AppRoot& root, frmMain& frame);
    ~SessionKeeper() override;

    // Whether start() brings the last exit's windows back by itself, in
    // place of the start-up's window at the home page.
    bool restoresAtStart() const;
    // Restores or offers the last run's windows as it ended, and begins
    // keeping this run's.
    void start();

    // The strip that offers the windows of a run that did not close
    // properly; null when there is none.
    RestoreOffer* offer() const { return m_offer; }
    // How long changes are gathered before they are written.
    static constexpr int kGatherMs = 1000;
    // How long a restore waits for the active page before it opens the
    // other windows all the same.
    static constexpr int kOpenRestAfterMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(frmBrowser* window);
    void scheduleWrite();
    void writeNow(bool running);
    void exitSequence();
    SessionState snapshot() const;
    std::optional<KeptWindow> kept(frmBrowser* window) const;
    void restore(const SessionState& state, const QStringList& leftOut);
    frmBrowser* open(const KeptWindow& window);
    void openRest();
    void openNext();
    void startWindow(frmBrowser* window);
    bool inView(const QMdiSubWindow* sub) const;
    void reopenClosed();
    void makeStrip();
    void showOffer(int windows);
    void showLeftOut(const QStringList& leftOut);
    void closeStrip();
    void updateReopenAction();

    AppRoot& m_root;
    frmMain& m_frame;
    SessionState::Read m_last;
    bool m_reopenAtStart = false;
    QList<KeptWindow> m_closed;
    // Restored windows not shown yet, with what they are to load.
    QHash<const frmBrowser*, KeptWindow> m_unstarted;
    // Where each window last sat when it was neither maximized nor
    // minimized, to bring it back to the same place.
    QHash<QMdiSubWindow*, QRect> m_normalPlaces;
    QTimer* m_timer = nullptr;
    QPointer<QToolBar> m_strip;
    QPointer<RestoreOffer> m_offer;
    bool m_restoring = false;
    // Restored windows still to be opened, bottom of the stack first, and
    // the window that stays active while they are.
    QList<KeptWindow> m_toOpen;
    QPointer<QMdiSubWindow> m_activeSub;
    bool m_activeMaximized = false;
    bool m_openingRest = false;
    bool m_ended = false;
};
