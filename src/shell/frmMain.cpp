#include "shell/frmMain.h"

#include "browser/frmBrowser.h"
#include "common/AppIcon.h"
#include "common/AppInfo.h"
#include "common/Twips.h"
#include "engine/WebEngineShared.h"
#include "settings/SettingsStore.h"
#include "shell/AppRoot.h"
#include "shell/ElidedLabel.h"
#include "shell/FrameKeys.h"
#include "shell/PlacementValue.h"
#include "shell/SitePermissionsDialog.h"
#include "shell/StatusClock.h"
#include "shell/StoreNotice.h"
#include "shell/StoreReports.h"
#include "shell/WindowArrangement.h"
#include "shell/frmAbout.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString kSection = QStringLiteral("Settings");

struct PlacementKey {
    const char* key;
    float fallback;
};
constexpr PlacementKey kPlacement[] = {
    {"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}};

float readPlacement(SettingsStore& settings, const PlacementKey& entry) {
    const QString text = settings.readSetting(AppInfo::title(), kSection, QLatin1String(entry.key),
                                              PlacementValue::format(entry.fallback));
    return PlacementValue::parse(text).value_or(entry.fallback);
}

} // namespace

frmMain::frmMain(AppRoot& root, QWidget* parent) : QMainWindow(parent), m_root(root) {
    setWindowTitle(QStringLiteral("Skyloft"));
    setWindowIcon(appIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    buildMenus();
    buildStatusBar();
    installFrameKeys(*this, m_mdi, mnuFileExit);
    const StoreReports& reports = m_root.useChildArea(m_mdi);
    connect(&reports, &StoreReports::problem, this, &frmMain::showStoreProblem);
    connect(&reports, &StoreReports::recovered, this, &frmMain::showStoreRecovery);
}

void frmMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    mnuFileNew = file->addAction(tr("&New"), this, &frmMain::OpenBrowserWindow);
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = file->addAction(tr("&Open"), this, [this] { m_root.showOpenPage(); });
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // What the action does is the session keeper's, which also enables it.
    mnuFileReopenClosed = file->addAction(tr("Reopen &Closed Window"));
    mnuFileReopenClosed->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    file->addSeparator();
    mnuFilePrint = file->addAction(tr("&Print..."), this, [this] { printActivePage(false); });
    mnuFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFilePrintPreview =
        file->addAction(tr("Print Pre&view..."), this, [this] { printActivePage(true); });
    file->addSeparator();
    mnuFileExit = file->addAction(tr("E&xit"), this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    mnuViewToolbar = view->addAction(tr("&Toolbar"), this, &frmMain::mnuViewToolbar_Click);
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusBar = view->addAction(tr("Status &Bar"), this, &frmMain::mnuViewStatusBar_Click);
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    mnuViewReopenAtStart = view->addAction(tr("&Reopen Windows at Start"));
    mnuViewReopenAtStart->setCheckable(true);
    mnuViewFullScreen = view->addAction(tr("&Full Screen"), this, &frmMain::toggleFullScreen);
    mnuViewFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    mnuViewFullScreen->setCheckable(true);
    view->addSeparator();
    view->addAction(tr("Site &Permissions..."), this, [this] {
        SitePermissionsDialog::showModal(
            m_root.settings(),
            [this](const QString& site, SitePermissions::Kind kind) {
                m_root.engineShared().forgetPermission(site, kind);
            },
            this);
    });

    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    mnuWindowNewWindow =
        m_windowMenu->addAction(tr("&New Window"), this, &frmMain::OpenBrowserWindow);
    m_windowMenu->addSeparator();
    mnuWindowCascade = m_windowMenu->addAction(tr("&Cascade"), this, [this] { Arrange(0); });
    mnuWindowTileHorizontal =
        m_windowMenu->addAction(tr("Tile &Horizontal"), this, [this] { Arrange(1); });
    mnuWindowTileVertical =
        m_windowMenu->addAction(tr("Tile &Vertical"), this, [this] { Arrange(2); });
    mnuWindowArrangeIcons =
        m_windowMenu->addAction(tr("&Arrange Icons"), this, [this] { Arrange(3); });
    connect(m_windowMenu, &QMenu::aboutToShow, this, &frmMain::rebuildWindowList);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    mnuHelpAbout =
        help->addAction(tr("&About Skyloft..."), this, [this] { frmAbout::showModal(this); });
}

// The Window menu ends with the open child windows, the active one checked.
void frmMain::rebuildWindowList() {
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    QList<QMdiSubWindow*> children = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // A hidden child (the site list after View > Toolbar) is not offered.
    children.removeIf([](const QMdiSubWindow* sub) { return sub->isHidden(); });
    if (children.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int number = 0;
    for (QMdiSubWindow* sub : children) {
        ++number;
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* action = m_windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(sub == m_mdi->activeSubWindow());
        QPointer<QMdiSubWindow> target = sub;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdi->setActiveSubWindow(target);
        });
        m_windowListActions.append(action);
    }
}

void frmMain::buildStatusBar() {
    auto panel = [this](auto* label, const QString& text) {
        label->setText(text);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumWidth(Twips::toPixels(1440, this));
        return label;
    };
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(Twips::toPixels(270, this) + 4);
    m_statusPanel = panel(new ElidedLabel(this), tr("Status"));
    bar->addWidget(m_statusPanel, 1);
    m_datePanel = panel(new QLabel(this), QString());
    m_timePanel = panel(new QLabel(this), QString());
    // A screen reader knows a panel by what it is, not by its changing text.
    m_statusPanel->setAccessibleName(tr("Status"));
    m_datePanel->setAccessibleName(tr("Date"));
    m_timePanel->setAccessibleName(tr("Time"));
    bar->addPermanentWidget(m_datePanel);
    bar->addPermanentWidget(m_timePanel);
    new StatusClock(m_datePanel, m_timePanel, this);
}

void frmMain::MDIForm_Load(FirstWindow first) {
    restorePlacement();
    if (first == FirstWindow::HomePage)
        OpenBrowserWindow();
    // Learn now, not at exit when nobody can read it, whether what the user
    // builds up in this run can be kept; the answer comes through the
    // store's problem handler. After the first page: it waits on the disk.
    m_root.afterFirstPage(this, [this] { m_root.settings().checkWritable(); });
}

// The one message the program gives of its own: the loss would be the
// user's data. Said once; the program goes on with what it could read.
void frmMain::showStoreProblem(const SettingsProblem& problem) {
    if (m_storeProblemShown)
        return;
    m_storeProblemShown = true;
    const StoreNotice notice = StoreNotice::notSaved(problem);
    m_statusPanel->setText(notice.shown);
    m_statusPanel->setToolTip(notice.full);
}

// Said as the store's problems are: what was lost from view is the user's.
void frmMain::showStoreRecovery(const SettingsRecovery& recovery) {
    if (m_storeRecoveryShown)
        return;
    m_storeRecoveryShown = true;
    const StoreNotice notice = StoreNotice::recovered(recovery);
    m_statusPanel->setText(notice.shown);
    m_statusPanel->setToolTip(notice.full);
}

// Each stored value takes effect before the next key is read, as the frame's
// outer left, top, width and height.
void frmMain::restorePlacement() {
    m_restoredOuter = frameGeometry();
    const float left = readPlacement(m_root.settings(), kPlacement[0]);
    m_restoredOuter.moveLeft(Twips::toPixels(left, this));
    applyOuterGeometry();
    const float top = readPlacement(m_root.settings(), kPlacement[1]);
    m_restoredOuter.moveTop(Twips::toPixels(top, this));
    applyOuterGeometry();
    const float width = readPlacement(m_root.settings(), kPlacement[2]);
    m_restoredOuter.setWidth(Twips::toPixels(width, this));
    applyOuterGeometry();
    const float height = readPlacement(m_root.settings(), kPlacement[3]);
    m_restoredOuter.setHeight(Twips::toPixels(height, this));
    applyOuterGeometry();
}

// The window system only knows the size of the frame's borders once the
// window is on the screen, so the outer placement is applied again then.
// A stored size may be one no window can have (zero, negative, larger than
// every screen together, whose backing store could not even be allocated);
// it is brought to the nearest size the desktop can show. A stored place may
// be off every screen (a screen since unplugged, a damaged value); the frame
// then comes back onto the desktop, or the user could never reach it again.
void frmMain::applyOuterGeometry() {
    const QSize borders = frameGeometry().size() - size();
    const QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize largest = desktop ? desktop->virtualSize() : QSize(8192, 8192);
    const QSize inner(
        std::clamp(m_restoredOuter.width() - borders.width(), 1, std::max(1, largest.width())),
        std::clamp(m_restoredOuter.height() - borders.height(), 1, std::max(1, largest.height())));
    QList<QRect> screens;
    for (const QScreen* each : QGuiApplication::screens())
        screens.append(each->availableGeometry());
    // The title bar, and the menu bar under it, are what the user takes hold of.
    const int titleArea = geometry().top() - frameGeometry().top() + menuBar()->sizeHint().height();
    move(PlacementValue::ontoDesktop(QRect(m_restoredOuter.topLeft(), inner + borders), screens,
                                     titleArea));
    resize(inner);
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_placedOnScreen) {
        m_placedOnScreen = true;
        QTimer::singleShot(0, this, [this] {
            if (!isMaximized() && !isMinimized() && frameGeometry() != m_restoredOuter)
                applyOuterGeometry();
        });
    }
}

void frmMain::savePlacement() {
    // All four values or none: half a placement would be a new, wrong one.
    SettingsStore& settings = m_root.settings();
    SettingsStore::Batch batch(settings);
    // Full screen is for this run; the placement is the one it will leave to.
    const QRect outer = mnuViewFullScreen->isChecked() ? m_outerBeforeFullScreen : frameGeometry();
    const int values[] = {outer.left(), outer.top(), outer.width(), outer.height()};
    for (int i = 0; i < 4; ++i) {
        const float twips = static_cast<float>(Twips::fromPixels(values[i], this));
        settings.writeSetting(AppInfo::title(), kSection, QLatin1String(kPlacement[i].key),
                              PlacementValue::format(twips));
    }
    batch.commit();
}

void frmMain::OpenBrowserWindow() {
    frmBrowser* window = m_root.newBrowserWindow();
    // The table is fixed: once it is full, windows still open but are not
    // recorded, and the counter stops where it cannot overflow.
    if (m_browserCount < kTableSize)
        ++m_browserCount;
    if (m_browserCount < kTableSize)
        m_browserWindows[m_browserCount] = window;
    window->StartingAddress = AppInfo::homePageAddress();
    window->showModeless();
}

void frmMain::Arrange(int mode) {
    switch (mode) {
    case 0:
        WindowArrangement::cascade(m_mdi);
        break;
    case 1:
        WindowArrangement::tileHorizontal(m_mdi);
        break;
    case 2:
        WindowArrangement::tileVertical(m_mdi);
        break;
    case 3:
        WindowArrangement::arrangeIcons(m_mdi);
        break;
    default:
        break;
    }
}

void frmMain::mnuViewToolbar_Click() {
    // The action toggled its own check already; the command decides from
    // the state it had when chosen.
    const bool wasChecked = !mnuViewToolbar->isChecked();
    if (wasChecked) {
        m_root.siteListWindow(toolbar::Creation::Hidden)->hideWindow();
        mnuViewToolbar->setChecked(false);
    } else {
        m_root.siteListWindow(toolbar::Creation::Hidden)->showWindow();
        mnuViewToolbar->setChecked(true);
    }
}

void frmMain::mnuViewStatusBar_Click() {
    const bool wasChecked = !mnuViewStatusBar->isChecked();
    statusBar()->setVisible(!wasChecked);
    mnuViewStatusBar->setChecked(!wasChecked);
}

void frmMain::printActivePage(bool preview) {
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (auto* browser = active ? qobject_cast<frmBrowser*>(active->widget()) : nullptr)
        browser->print(preview);
}

// Leaving full screen keeps the maximised state the frame had before.
// The geometry is set as well for a desktop without a window manager,
// where the state alone moves nothing; the checked item, not the window's
// state, says which way to go, as nothing keeps that state there either.
void frmMain::toggleFullScreen() {
    if (mnuViewFullScreen->isChecked()) {
        m_outerBeforeFullScreen = frameGeometry();
        m_innerBeforeFullScreen = geometry();
        setWindowState(windowState() | Qt::WindowFullScreen);
        setGeometry(screen()->geometry());
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (!isMaximized())
            setGeometry(m_innerBeforeFullScreen);
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    MDIForm_Unload();
    event->accept();
}

// Runs once, whichever way the frame is closed, before any child window is.
void frmMain::MDIForm_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_root.siteList().form_quit();
    if (!isMinimized())
        savePlacement();
    emit unloaded();
}
