#include "shell/FrameKeys.h"

#include <QAction>
#include <QMdiArea>

void installFrameKeys(QWidget& frame, QMdiArea* area, QAction* exit) {
    auto key = [&frame](const QKeySequence& sequence, auto command) {
        auto* action = new QAction(&frame);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &frame, command);
        frame.addAction(action);
    };
    // Where the desktop's own Close key is Ctrl+F4, every child window's
    // system menu has it already; a second owner would silence both.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey))
        key(closeKey, [area] { area->closeActiveSubWindow(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F6), [area] { area->activateNextSubWindow(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
        [area] { area->activatePreviousSubWindow(); });
    // The menu item itself, so that the exit sequence is the one and only.
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [exit] { exit->trigger(); });
}
