// The browser window's keys, Tab order and accessible names: what a user
// without a mouse, or with a screen reader, needs from the window.
#include "browser/frmBrowser.h"

#include "browser/BrowserEngine.h"
#include "browser/LinkBubble.h"
#include "browser/PageQuestions.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

#include <initializer_list>

// Every key runs what its toolbar button or the engine's own key runs, from
// the address box, the toolbar, the find bar or the page alike; the engine
// hands its keys over so that none has two owners in the page.
void frmBrowser::installKeys() {
    auto key = [this](std::initializer_list<QKeySequence> keys, auto command) {
        auto* action = new QAction(this);
        action->setShortcuts(QList<QKeySequence>(keys));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        return action;
    };
    key({QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { runButton("Back"); });
    key({QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { runButton("Forward"); });
    key({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)},
        [this] { runButton("Refresh"); });
    key({QKeySequence(Qt::ALT | Qt::Key_Home)}, [this] { runButton("Home"); });
    key({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_D),
         QKeySequence(Qt::Key_F6)},
        [this] { focusAddressBox(); });
    key({QKeySequence(QKeySequence::Find)}, [this] { m_engine->openFind(); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        [this] { m_engine->zoom(+1); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { m_engine->zoom(-1); });
    key({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { m_engine->zoom(0); });
    // Esc is the page's own (a dialog of its, a video's full screen) unless
    // there is a load to stop.
    m_stopKey = key({QKeySequence(Qt::Key_Escape)}, [this] { runButton("Stop"); });
    m_stopKey->setEnabled(false);
    m_engine->leaveKeysToHost();

    // After the busy timer's own tick, which may have found the load over.
    connect(timTimer, &QTimer::timeout, this, &frmBrowser::updateStopKey);
    connect(m_engine, &BrowserEngine::downloadBegin, this, &frmBrowser::updateStopKey);
    connect(m_engine, &BrowserEngine::downloadComplete, this, &frmBrowser::updateStopKey);

    m_linkBubble = new LinkBubble(brwWebBrowser, this);
    connect(m_engine, &BrowserEngine::linkHovered, m_linkBubble, &LinkBubble::showLink);
}

void frmBrowser::print(bool preview) {
    if (preview)
        m_engine->printPreview();
    else
        m_engine->print();
}

void frmBrowser::runButton(const char* key) {
    for (QAction* button : tbToolBar->actions())
        if (button->data().toString() == QLatin1String(key)) {
            tbToolBar_ButtonClick(button);
            break;
        }
    updateStopKey();
}

void frmBrowser::updateStopKey() {
    m_stopKey->setEnabled(m_engine->busy() || timTimer->isActive());
}

void frmBrowser::focusAddressBox() {
    cboAddress->setFocus(Qt::ShortcutFocusReason);
    cboAddress->lineEdit()->selectAll();
}

// Typed over and not yet sent: Enter, a choice from the list and every
// completed navigation set the box's text anew.
bool frmBrowser::addressBoxEdited() const {
    return cboAddress->lineEdit()->isModified();
}

// The address box's own part of the window's keys; true when the key is
// used up here.
bool frmBrowser::addressBoxKey(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (event->type() == QEvent::KeyPress)
            cboAddress->lineEdit()->setModified(false);
        return false;
    }
    // The first Esc takes back what was typed, as in every browser; only
    // the next one reaches the window and stops a load.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !addressBoxEdited())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const int shown = cboAddress->currentIndex();
    cboAddress->setEditText(shown >= 0 ? cboAddress->itemText(shown) : QString());
    cboAddress->lineEdit()->selectAll();
    return true;
}

// Tab and Shift+Tab go between the address box and the page; the page
// hands the focus back here once its own last (or first) control is passed.
bool frmBrowser::focusNextPrevChild(bool next) {
    const QWidget* focus = focusWidget();
    QWidget* page = brwWebBrowser->focusProxy() ? brwWebBrowser->focusProxy() : brwWebBrowser;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // A question over the page lies between the two.
    if (m_questions && m_questions->moveFocus(focusWidget(), next, cboAddress, brwWebBrowser))
        return true;
    if (focus && (focus == cboAddress || cboAddress->isAncestorOf(focus))) {
        brwWebBrowser->setFocus(reason);
        return true;
    }
    if (focus && (focus == page || page->isAncestorOf(focus))) {
        cboAddress->setFocus(reason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void frmBrowser::nameControls() {
    tbToolBar->setAccessibleName(tr("Navigation"));
    cboAddress->setAccessibleName(tr("Address"));
    cboAddress->lineEdit()->setAccessibleName(tr("Address"));
    brwWebBrowser->setAccessibleName(tr("Page"));
    loadprog->setAccessibleName(tr("Loading progress"));
    // Three pictures, one lit at a time, tell one thing: they carry one
    // name and one description, so whichever is shown says the same.
    for (QLabel* lamp : progpic)
        lamp->setAccessibleName(tr("Page activity"));
}

// Qt announces every change of a description to assistive technology.
void frmBrowser::announceActivity(bool loading) {
    const QString state = loading ? tr("loading") : tr("done");
    for (QLabel* lamp : progpic)
        lamp->setAccessibleDescription(state);
}
