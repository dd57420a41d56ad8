#include "userroads/FrameLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

namespace FrameLayout {

namespace {

constexpr int kTwipsPerPixel = 15; // at the 96 dots per inch the X server is given

// The frame's widgets rebuilt here with the program's own measures: a menu
// bar with the four menus, a maximized browser window whose toolbar shows
// the six buttons with their captions under 24-pixel pictures, and the site
// list window at its first place. The same style and fonts lay them out the
// same way.
struct Mirror {
    QMainWindow frame;
    QToolBar* buttons = nullptr;
    QTreeWidget* sites = nullptr;

    Mirror() {
        for (const char* menu : {"&File", "&View", "&Window", "&Help"})
            frame.menuBar()->addMenu(QLatin1String(menu));
        auto* area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.statusBar()->addWidget(new QWidget);
        frame.resize(1000, 750);

        auto* browser = new QWidget;
        buttons = new QToolBar(browser);
        buttons->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        buttons->setIconSize(QSize(24, 24));
        buttons->setMovable(false);
        buttons->setFloatable(false);
        QPixmap picture(24, 24);
        picture.fill(Qt::gray);
        for (const char* caption : {"Back", "Forward", "Stop", "Refresh", "Home", "Search"})
            buttons->addAction(QIcon(picture), QLatin1String(caption));
        buttons->setGeometry(0, 0, 5220 / kTwipsPerPixel, 750 / kTwipsPerPixel);
        QMdiSubWindow* page = area->addSubWindow(browser);

        auto* list = new QWidget;
        sites = new QTreeWidget(list);
        sites->setHeaderHidden(true);
        sites->setRootIsDecorated(false);
        sites->setUniformRowHeights(true);
        sites->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("http://x/")}));
        sites->setGeometry(0, 0, 2415 / kTwipsPerPixel, 6495 / kTwipsPerPixel);
        QMdiSubWindow* sub = area->addSubWindow(list);
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        sub->setFixedSize(2370 / kTwipsPerPixel, 6495 / kTwipsPerPixel);
        sub->move(300 / kTwipsPerPixel, 1080 / kTwipsPerPixel);
        sub->show();
        frame.show();
        QCoreApplication::processEvents();
        // Maximized in a shown frame, its window buttons join the menu bar.
        page->showMaximized();
        QCoreApplication::processEvents();
        sub->raise();
        QCoreApplication::processEvents();
        buttons->resize(buttons->parentWidget()->width(), buttons->height());
        QCoreApplication::processEvents();
    }
};

// Made on first use and gone before the application object: widgets must
// not outlive it.
std::unique_ptr<Mirror>& mirrorSlot() {
    static std::unique_ptr<Mirror> instance;
    return instance;
}

Mirror& mirror() {
    std::unique_ptr<Mirror>& slot = mirrorSlot();
    if (!slot)
        slot = std::make_unique<Mirror>();
    return *slot;
}

} // namespace

void release() {
    mirrorSlot().reset();
}

QPoint toolbarButton(const QString& caption) {
    Mirror& m = mirror();
    for (QAction* action : m.buttons->actions()) {
        if (action->text() == caption) {
            QWidget* button = m.buttons->widgetForAction(action);
            return button->mapTo(&m.frame, button->rect().center());
        }
    }
    return {};
}

QPoint pageArea(const QSize& frameSize) {
    return {frameSize.width() / 2, frameSize.height() / 2 + 60};
}

QPoint statusBar(const QSize& frameSize) {
    return {40, frameSize.height() - 8};
}

QPoint firstSiteEntry() {
    Mirror& m = mirror();
    QTreeWidgetItem* first = m.sites->topLevelItem(0);
    const QRect row = m.sites->visualItemRect(first);
    return m.sites->viewport()->mapTo(&m.frame, QPoint(row.left() + 30, row.center().y()));
}

} // namespace FrameLayout
