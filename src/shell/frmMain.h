#pragma once

#include "settings/SettingsProblem.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class AppRoot;
class ElidedLabel;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class frmBrowser;

// The frame: a multiple-document window holding the browser windows, the
// site list and the audio window. It owns the menus and the status bar,
// restores and saves its placement, and runs the exit sequence.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kTableSize = 1000;

    // Gives `root` its area for the child windows and listens to the
    // store's reports.
    explicit frmMain(AppRoot& root, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

    enum class FirstWindow { HomePage, None };
    // Restores the placement, then opens the first browser window unless
    // the start-up opens windows of its own (addresses it was given).
    void MDIForm_Load(FirstWindow first = FirstWindow::HomePage);
    // Opens one browser window at the home page through browserWindows.
    void OpenBrowserWindow();

    // Browser windows opened through the frame's own commands, by slot.
    // Slot 0 is never used; a slot keeps its entry once filled.
    const std::array<QPointer<frmBrowser>, kTableSize>& browserWindows() const {
        return m_browserWindows;
    }
    int browserCount() const { return m_browserCount; }

    // Arrangement of the child windows: 0 cascade, 1 tile horizontal
    // (stacked top to bottom), 2 tile vertical (side by side), 3 arrange
    // the icons of minimised children along the bottom edge.
    void Arrange(int mode);

    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileReopenClosed = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePrintPreview = nullptr;
    QAction* mnuViewFullScreen = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewReopenAtStart = nullptr;
    QAction* mnuWindowNewWindow = nullptr;
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowTileHorizontal = nullptr;
    QAction* mnuWindowTileVertical = nullptr;
    QAction* mnuWindowArrangeIcons = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Runs the exit sequence now if the frame has not run it yet; used when
    // the process is asked to end without the frame being closed.
    void runExitSequence() { MDIForm_Unload(); }
    // Whether the exit sequence has run.
    bool isUnloaded() const { return m_unloaded; }

    // Tells in the status bar, once, that settings are not being saved and
    // why, as the settings store reports it.
    void showStoreProblem(const SettingsProblem& problem);
    // Tells in the status bar, once, that the store was damaged and what
    // was recovered of it.
    void showStoreRecovery(const SettingsRecovery& recovery);

signals:
    // The exit sequence has run: the program may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void rebuildWindowList();
    void restorePlacement();
    void applyOuterGeometry();
    void savePlacement();
    void MDIForm_Unload();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void printActivePage(bool preview);
    void toggleFullScreen();

    AppRoot& m_root;
    QMdiArea* m_mdi = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    ElidedLabel* m_statusPanel = nullptr;
    bool m_storeProblemShown = false;
    bool m_storeRecoveryShown = false;
    QLabel* m_datePanel = nullptr;
    QLabel* m_timePanel = nullptr;
    std::array<QPointer<frmBrowser>, kTableSize> m_browserWindows{};
    int m_browserCount = 0;
    bool m_unloaded = false;
    bool m_placedOnScreen = false;
    QRect m_restoredOuter{0, 0, 1, 1}; // outer placement in pixels
    QRect m_outerBeforeFullScreen;
    QRect m_innerBeforeFullScreen;
};
