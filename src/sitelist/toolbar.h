#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class SiteList;

// The site list window "Web Tool": shows the persistent list of site
// addresses (SiteList) and edits it. There is one shared instance, created
// on first use and again after the user closed it.
class toolbar : public QWidget {
    Q_OBJECT
public:
    enum class Creation { Shown, Hidden };

    // The shared instance; creates it (running Load) when it does not exist,
    // shown inside the frame unless Hidden is asked for.
    static toolbar* shared(Creation creation = Creation::Shown);
    // The shared instance if it exists, else null; never creates it.
    static toolbar* existing();
    // The application's one list, which the window shows while it exists.
    static SiteList& sites();
    // Records the address of a completed navigation: appended unless the
    // list holds it already. A list not in use yet is loaded, and its window
    // appears with it; that is how the window first shows after start-up.
    static void recordSite(const QString& text);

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

    ~toolbar() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit toolbar(SiteList& sites, QWidget* parent = nullptr);

    void buildControls();
    void placeWindow();

    void form_load();
    void Form_Unload();
    void webloc_Mousedown(Qt::MouseButton button);
    void webloc_dblclick();
    void mnuopen_site_Click();
    void mnuref_Click();
    void mnuremove_site_Click();

    void showEntries();
    void openSelected();
    QTreeWidgetItem* selectedEntry() const;

    SiteList& m_sites;
};
