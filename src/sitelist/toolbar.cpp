#include "sitelist/toolbar.h"

#include "common/AppIcon.h"
#include "common/Twips.h"
#include "common/WindowHost.h"
#include "sitelist/SiteList.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

namespace {

QTreeWidgetItem* newEntry(const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

toolbar::toolbar(SiteList& sites, WindowHost& host) : m_sites(sites), m_host(host) {
    setWindowTitle(tr("Web Tool"));
    setWindowIcon(appIcon());
    buildControls();
    connect(&m_sites, &SiteList::siteAdded, this,
            [this](const QString& text) { webloc->addTopLevelItem(newEntry(text)); });
    connect(&m_sites, &SiteList::siteRemoved, this, [this](int position) {
        const std::unique_ptr<QTreeWidgetItem> removed(webloc->takeTopLevelItem(position - 1));
    });
    connect(&m_sites, &SiteList::entriesReset, this, &toolbar::showEntries);
    form_load();
    placeWindow();
}

// The list is in use for as long as its window lives; a later use reads it
// from the store again. A newer window may already show it.
toolbar::~toolbar() {
    if (!m_unloaded)
        m_sites.discard();
}

void toolbar::buildControls() {
    webloc = new QTreeWidget(this);
    webloc->setColumnCount(1);
    webloc->setHeaderHidden(true);
    webloc->setRootIsDecorated(false);
    webloc->setUniformRowHeights(true);
    webloc->setSortingEnabled(false);
    webloc->setSelectionMode(QAbstractItemView::SingleSelection);
    webloc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The right button belongs to the list's own menu, nothing else.
    webloc->setContextMenuPolicy(Qt::PreventContextMenu);
    webloc->viewport()->installEventFilter(this);
    webloc->installEventFilter(this);
    webloc->setAccessibleName(tr("Sites"));

    mnupup = new QMenu(tr("Popup"), this);
    mnuopen_site = mnupup->addAction(tr("Open Site"));
    mnuref = mnupup->addAction(tr("Refresh"));
    mnuremove_site = mnupup->addAction(tr("Remove site"));
    mnupup->setDefaultAction(mnuopen_site);
    connect(mnuopen_site, &QAction::triggered, this, [this] { mnuopen_site_Click(); });
    connect(mnuref, &QAction::triggered, this, [this] { mnuref_Click(); });
    connect(mnuremove_site, &QAction::triggered, this, [this] { mnuremove_site_Click(); });
}

// The window has a fixed single border and no maximize button; the tree is
// a little larger than the client area, as designed, and neither moves.
void toolbar::placeWindow() {
    const QRect design = Twips::toPixels(300, 1080, 2370, 6495, this);
    webloc->setGeometry(QRect(QPoint(0, 0), Twips::toPixels(2415, 6495, this)));
    const Qt::WindowFlags decoration = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (QMdiSubWindow* sub = m_host.adoptChild(this)) {
        sub->setWindowFlags(Qt::SubWindow | decoration);
        sub->setFixedSize(design.size());
        sub->move(design.topLeft());
        // Without a maximize button it is never maximized, though the area
        // maximizes whatever it activates while its active window is.
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [sub](Qt::WindowStates, Qt::WindowStates now) {
                    if (now & Qt::WindowMaximized)
                        sub->showNormal();
                });
        keepMaximizedWindowsOnActivation(sub);
    } else {
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | decoration);
        setFixedSize(design.size());
        move(design.topLeft());
    }
}

int toolbar::siteCount() const {
    return m_sites.siteCount();
}
QString toolbar::siteText(int n) const {
    return m_sites.siteText(n);
}
void toolbar::addSite(const QString& text) {
    m_sites.addSite(text);
}
bool toolbar::containsSite(const QString& text) const {
    return m_sites.containsSite(text);
}
void toolbar::form_quit() {
    m_sites.form_quit();
}

// A sub-window activates itself when shown, and on activation the area
// restores whichever window is maximized so that it can maximize the new
// one. The list joins on top and leaves the active window and its state as
// they were: while it is shown the area is told not to carry the maximized
// state over, so the browser window under it keeps its size throughout and
// its page is never laid out a second time.
void toolbar::showWindow() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) {
        (parentWidget() ? parentWidget() : this)->show();
        return;
    }
    const QPointer<QMdiSubWindow> previous = area->activeSubWindow();
    const bool carriedOver = !area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    sub->show();
    if (previous && previous != sub)
        area->setActiveSubWindow(previous);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !carriedOver);
    sub->raise();
}

void toolbar::hideWindow() {
    QWidget* w = parentWidget() ? parentWidget() : this;
    w->hide();
}

// A new window reads the list unless it is in use already.
void toolbar::form_load() {
    if (m_sites.isLoaded())
        showEntries();
    else
        m_sites.load();
}

void toolbar::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Entries added since the last save would be lost with the window, so the
// close box saves as the exit does. The next use builds a new window from
// the store even before this one is gone.
void toolbar::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_sites.form_quit();
    m_sites.discard();
    emit unloaded();
}

bool toolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == webloc && event->type() == QEvent::KeyPress) {
        bool used = false;
        webloc_KeyDown(static_cast<QKeyEvent*>(event), &used);
        return used;
    }
    if (watched == parentWidget() && event->type() == QEvent::WindowStateChange) {
        // Becoming active, before the area hears of it: the area would
        // restore the maximized browser window to maximize the list, which
        // cannot be. Told not to carry the state over for this activation
        // (by click, Ctrl+Tab or the Window menu alike), it leaves every
        // browser window as it is.
        auto* sub = static_cast<QMdiSubWindow*>(parentWidget());
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        QMdiArea* area = sub->mdiArea();
        if (area && (sub->windowState() & Qt::WindowActive) &&
            !(change->oldState() & Qt::WindowActive) &&
            !area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation)) {
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
            connect(
                area, &QMdiArea::subWindowActivated, area,
                [area] { area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false); },
                Qt::SingleShotConnection);
        }
        return false;
    }
    if (watched != webloc->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (type == QEvent::MouseButtonPress)
        webloc_Mousedown(button);
    else if (type == QEvent::MouseButtonDblClick && button == Qt::LeftButton)
        webloc_dblclick();
    // Kept from the tree, the right button leaves the selection alone.
    return button == Qt::RightButton;
}

void toolbar::webloc_Mousedown(Qt::MouseButton button) {
    if (button != Qt::RightButton)
        return;
    // Not exec(): the menu must not hold up the event that opened it.
    mnupup->popup(mapToGlobal(QPoint(0, 0)));
}

void toolbar::keepMaximizedWindowsOnActivation(QMdiSubWindow* sub) {
    sub->installEventFilter(this);
}

// The list by keyboard: Return opens the current entry as a double-click
// does, Delete removes it as "Remove site" does, and the menu key or
// Shift+F10 opens the list's menu at it.
void toolbar::webloc_KeyDown(QKeyEvent* key, bool* used) {
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const bool open = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain;
    const bool remove = key->key() == Qt::Key_Delete && plain;
    const bool menu = (key->key() == Qt::Key_Menu && plain) ||
                      (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    *used = open || remove || menu;
    if (!*used)
        return;
    // The entry with the keyboard's focus is the one acted on, even when the
    // list arrived at it without selecting it.
    if (QTreeWidgetItem* current = webloc->currentItem(); current && !current->isSelected())
        current->setSelected(true);
    if (open)
        webloc_dblclick();
    else if (remove)
        mnuremove_site_Click();
    else
        openMenuAtCurrent();
}

void toolbar::openMenuAtCurrent() {
    QRect place = webloc->visualItemRect(webloc->currentItem());
    if (!place.isValid())
        place = QRect(QPoint(0, 0), QSize(1, 1));
    mnupup->popup(webloc->viewport()->mapToGlobal(place.bottomLeft()));
}

void toolbar::webloc_dblclick() {
    openSelected();
}
void toolbar::mnuopen_site_Click() {
    openSelected();
}

void toolbar::mnuref_Click() {
    m_sites.refresh();
}

// The first copy of the selected text goes, which need not be the selected
// entry itself. Nothing is saved until the next Refresh, close or exit.
void toolbar::mnuremove_site_Click() {
    if (const QTreeWidgetItem* selected = selectedEntry())
        m_sites.removeSite(selected->text(0));
}

void toolbar::openSelected() {
    if (const QTreeWidgetItem* item = selectedEntry())
        m_host.openPageInNewWindow(item->text(0));
}

QTreeWidgetItem* toolbar::selectedEntry() const {
    const QList<QTreeWidgetItem*> selected = webloc->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void toolbar::showEntries() {
    webloc->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_sites.siteCount());
    for (const QString& text : m_sites.entries())
        items.append(newEntry(text));
    webloc->addTopLevelItems(items);
}
