#pragma once

#include "browser/AddressDispatcher.h"
#include "browser/BrowserHost.h"
#include "common/ScalablePicture.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class BrowserEngine;
class LinkBubble;
class NotRespondingBar;
class PageQuestions;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;

// A browser child window: one engine under a navigation toolbar and an
// address band, a traffic-light activity picture and a fast busy timer that
// keeps the caption up to date.
//
// Callers create it, set StartingAddress and call showModeless(); the
// first show runs the load sequence, which reads StartingAddress once.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    // The host gives the window its place in the frame, the engine (unless
    // one is given), the audio window and the site list.
    explicit frmBrowser(BrowserHost& host, BrowserEngine* engine = nullptr,
                        QWidget* parent = nullptr);
    ~frmBrowser() override;

    // The pictures a window on a screen of `ratio` renders as it is made
    // and first painted (its toolbar's and its lights), for the start-up to
    // render ahead.
    static QList<PictureRequest> firstPaintPictures(qreal ratio);

    QString StartingAddress;

    // Shows the window inside the frame, maximised (modeless).
    void showModeless();

    // A window brought back from an earlier run: shown like any other, with
    // StartingAddress in its address box and `caption` as its caption, but
    // nothing loaded until startKept(). A frame full of kept windows then
    // costs no more than the one the user looks at.
    void showKept(const QString& caption);
    // Runs the load sequence of a window shown by showKept(), from the kept
    // history when the engine can read it (Back and Forward as they were),
    // else from StartingAddress. Returns whether the history was used.
    bool startKept(const QByteArray& history);
    bool isKeptUnstarted() const { return m_keptUnstarted; }

    // What is kept of the window's page between runs.
    BrowserEngine& engine() const { return *m_engine; }
    // Prints the page through the print dialog, or shows its print preview.
    void print(bool preview);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Looked up once: the busy tick writes it every 5 ms.
    const QString m_workingCaption = tr("Working...");
    friend class BrowserWindowProbe;

    void buildControls();
    void connectEngine();
    void setCaption(const QString& caption);
    QString captionByRule() const;
    double innerWidth() const;
    double outerHeight() const;

    void form_load();
    void Form_Resize();
    void fitBandsToFont();
    void tbToolBar_ButtonClick(QAction* button);
    void timTimer_Timer();
    void brwWebBrowser_ProgressChange(int progress, int progressMax);
    void brwWebBrowser_DownloadComplete();
    void brwWebBrowser_NewWindow(const QString& url, bool* processed);
    void brwWebBrowser_FrameNewWindow(const QString& url, bool* processed);
    void brwWebBrowser_WindowResize();

    // Address box and navigation hooks.
    void cboAddress_Click();
    void cboAddress_KeyPress(int keyAscii);
    void brwWebBrowser_BeforeNavigate(const QString& url, bool* cancel, bool userGesture);
    void brwWebBrowser_FrameBeforeNavigate(const QString& url, bool* cancel, bool userGesture);
    void brwWebBrowser_DownloadBegin();
    void brwWebBrowser_NavigateComplete(const QString& url);
    // Shows or hides the offer to end a page that stopped responding.
    void showNotResponding(bool notResponding);

    // Keys that work wherever the focus is in the window, and what assistive
    // technology is told about its controls (frmBrowserKeys.cpp).
    void installKeys();
    void nameControls();
    void runButton(const char* key);
    void focusAddressBox();
    bool addressBoxEdited() const;
    bool addressBoxKey(QEvent* event);
    void updateStopKey();
    void announceActivity(bool loading);

    BrowserHost& m_host;
    BrowserEngine* m_engine = nullptr;

    QToolBar* tbToolBar = nullptr;
    QWidget* picAddress = nullptr;
    QLabel* lblAddress = nullptr;
    QComboBox* cboAddress = nullptr;
    QWidget* brwWebBrowser = nullptr;
    std::array<QLabel*, 3> progpic{};
    QProgressBar* loadprog = nullptr;
    QTimer* timTimer = nullptr;
    QAction* m_stopKey = nullptr;
    LinkBubble* m_linkBubble = nullptr;

    qint16 busyFrame = 0;
    bool updatingList = false;
    // Looks up and starts plug-in programs; holds the window's pluginCommand.
    AddressDispatcher m_dispatcher{this, m_host};
    // The last address the page's navigation hook let the engine load.
    QString m_admittedAddress;

    bool m_loaded = false;
    bool m_keptUnstarted = false;
    // Given by startKept() to the load sequence, which takes it.
    QByteArray m_keptHistory;
    bool m_historyRestored = false;
    // How much taller than designed, in pixels, the font made the toolbar
    // and the address label.
    int m_growthAboveBox = 0;
    QPointer<NotRespondingBar> m_notResponding;
    // The permissions the page asks for, and the bar that asks the user.
    PageQuestions* m_questions = nullptr;
};
