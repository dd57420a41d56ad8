/*
 * Places the child windows of an MDI area. Tiling shares the viewport among the visible children
 * that are not minimised, in creation order; icon arrangement moves only the minimised ones.
 * Cascading is left to Qt.
 */
#include "shell/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow*> visibleChildren(QMdiArea* area, bool minimized) {
    QList<QMdiSubWindow*> result;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && sub->isMinimized() == minimized)
            result.append(sub);
    }
    return result;
}

// Splits `total` pixels into `count` bands whose sizes differ by at most one.
int bandStart(int total, int count, int index) {
    // Multiplying before dividing spreads the remainder: 100 pixels in 3 bands start at 0, 33 and
    // 66 and end at 100. The wider type keeps the product from overflowing.
    return static_cast<int>(static_cast<long long>(total) * index / count);
}

void tile(QMdiArea* area, Qt::Orientation stacking) {
    const QList<QMdiSubWindow*> children = visibleChildren(area, false);
    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(children.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = children.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        if (stacking == Qt::Vertical) {
            const int top = bandStart(space.height(), count, i);
            // Each band ends where the next one starts, so rounding leaves no gap or overlap.
            const int bottom = bandStart(space.height(), count, i + 1);
            sub->setGeometry(0, top, space.width(), bottom - top);
        } else {
            const int left = bandStart(space.width(), count, i);
            const int right = bandStart(space.width(), count, i + 1);
            sub->setGeometry(left, 0, right - left, space.height());
        }
    }
}

} // namespace

namespace WindowArrangement {

void cascade(QMdiArea* area) { area->cascadeSubWindows(); }

void tileHorizontal(QMdiArea* area) { tile(area, Qt::Vertical); }

void tileVertical(QMdiArea* area) { tile(area, Qt::Horizontal); }

void arrangeIcons(QMdiArea* area) {
    const QRect space = area->viewport()->rect();
    int x = 0;
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge the icons
    // stand on.
    int y = space.bottom() + 1;
    for (QMdiSubWindow* sub : visibleChildren(area, true)) {
        const QSize size = sub->size();
        // Rows fill upwards: at width 500, a third 200-pixel icon starts a new row. Requiring x >
        // 0 keeps an icon wider than the area from wrapping out of an empty row.
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}

} // namespace WindowArrangement
