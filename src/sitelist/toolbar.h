#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The site list window "Web Tool": the persistent list of site addresses.
// There is one shared instance, created on first use and again after the
// user closed it. Positions count from 1 in the order of addition.
class toolbar : public QWidget {
    Q_OBJECT
public:
    enum class Creation { Shown, Hidden };

    // The shared instance; creates it (running Load) when it does not exist,
    // shown inside the frame unless Hidden is asked for.
    static toolbar* shared(Creation creation = Creation::Shown);
    // The shared instance if it exists, else null; never creates it.
    static toolbar* existing();

    // The number of entries, never more than SiteListStore::kMaxEntries.
    int siteCount() const;
    // The text of entry n (1 to siteCount()); empty for any other n.
    QString siteText(int n) const;
    // Appends a new last entry; a full list is left as it is.
    void addSite(const QString& text);
    // Whether an entry has exactly this text; constant time whatever the
    // length of the list.
    bool containsSite(const QString& text) const;
    // The duplicate pass, then the save.
    void form_quit();

    // Shows or hides the child window that holds the list.
    void showWindow();
    void hideWindow();

    QTreeWidget* webloc = nullptr;
    QMenu* mnupup = nullptr;
    QAction* mnuopen_site = nullptr;
    QAction* mnuref = nullptr;
    QAction* mnuremove_site = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit toolbar(QWidget* parent = nullptr);

    void buildControls();
    void placeWindow();

    void form_load();
    void Form_Unload();
    void webloc_Mousedown(Qt::MouseButton button);
    void webloc_dblclick();
    void mnuopen_site_Click();
    void mnuref_Click();
    void mnuremove_site_Click();

    void fill(const QStringList& texts);
    void clearEntries();
    void duplicatePass();
    void save() const;
    void openSelected();
    QTreeWidgetItem* selectedEntry() const;

    // How many entries carry each text: the address history asks after
    // every navigation whether a text is listed, and a scan of a full list
    // would be too slow. The tree alone holds the order.
    QHash<QString, int> m_textCounts;
};
