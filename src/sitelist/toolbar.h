#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QKeyEvent;
class QMdiSubWindow;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class SiteList;
class WindowHost;

// The site list window "Web Tool": shows the persistent list of site
// addresses (SiteList) and edits it. There is one shared instance, created
// on first use and again after the user closed it.
class toolbar : public QWidget {
    Q_OBJECT
public:
    enum class Creation { Shown, Hidden };

    // Shows `sites` (reading it from the store unless it is in use already)
    // as a child window of the host's frame, not yet shown; opens entries
    // through the host.
    toolbar(SiteList& sites, WindowHost& host);
    ~toolbar() override;

    // The list this window shows.
    SiteList& list() const { return m_sites; }
    int siteCount() const;
    QString siteText(int n) const;
    void addSite(const QString& text);
    bool containsSite(const QString& text) const;
    void form_quit();

    // Shows or hides the child window that holds the list.
    void showWindow();
    void hideWindow();

    QTreeWidget* webloc = nullptr;
    QMenu* mnupup = nullptr;
    QAction* mnuopen_site = nullptr;
    QAction* mnuref = nullptr;
    QAction* mnuremove_site = nullptr;

signals:
    // The user closed the window: the list was saved and put out of use,
    // and the window is gone for every later use, even before it is deleted.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeWindow();

    void form_load();
    void Form_Unload();
    void webloc_Mousedown(Qt::MouseButton button);
    void webloc_dblclick();
    void mnuopen_site_Click();
    void mnuref_Click();
    void mnuremove_site_Click();

    void webloc_KeyDown(QKeyEvent* key, bool* used);
    void openMenuAtCurrent();
    void keepMaximizedWindowsOnActivation(QMdiSubWindow* sub);

    void showEntries();
    void openSelected();
    QTreeWidgetItem* selectedEntry() const;

    SiteList& m_sites;
    WindowHost& m_host;
    bool m_unloaded = false;
};
