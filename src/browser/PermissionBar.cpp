/*
 * Puts a site's request into one sentence with buttons and passes the user's choice on through
 * signals alone. The answer carries the state of the Remember box at the moment of the click;
 * closing carries no answer. The bar neither hides itself nor keeps an answer, so whoever receives
 * the signals must do both. One bar can serve many questions, as each ask() replaces the text of
 * the one before.
 */
#include "browser/PermissionBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {

QString question(SitePermissions::Kind kind) {
    using Kind = SitePermissions::Kind;
    switch (kind) {
    case Kind::Location:
        return PermissionBar::tr("%1 wants to know your location.");
    case Kind::Notifications:
        return PermissionBar::tr("%1 wants to show notifications.");
    case Kind::Camera:
        return PermissionBar::tr("%1 wants to use your camera.");
    case Kind::Microphone:
        return PermissionBar::tr("%1 wants to use your microphone.");
    case Kind::CameraAndMicrophone:
        return PermissionBar::tr("%1 wants to use your camera and microphone.");
    case Kind::ScreenSharing:
        return PermissionBar::tr("%1 wants to see your screen.");
    case Kind::PointerLock:
        return PermissionBar::tr("%1 wants to hide and hold your mouse pointer.");
    case Kind::Clipboard:
        return PermissionBar::tr("%1 wants to read your clipboard.");
    }
    // A kind without a case gives an empty sentence. There is no default label, so a compiler that
    // checks enum switches can point out a kind that was left out.
    return {};
}

} // namespace

PermissionBar::PermissionBar(QWidget* page, QWidget* parent) : PageStrip(page, parent) {
    setAccessibleName(tr("Permission question"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    m_text = new QLabel(this);
    m_text->setForegroundRole(QPalette::ToolTipText);
    // A site's name is the page's to choose; it is shown, never read as
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_allow = new QPushButton(tr("A&llow"), this);
    m_allow->setAccessibleName(tr("Allow"));
    m_block = new QPushButton(tr("&Block"), this);
    m_block->setAccessibleName(tr("Block"));
    m_remember = new QCheckBox(tr("&Remember"), this);
    m_remember->setAccessibleName(tr("Remember this answer"));
    m_close = new QToolButton(this);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::StrongFocus);
    m_close->setAccessibleName(tr("Close the question"));
    m_close->setToolTip(tr("Close the question"));
    layout->addWidget(m_text, 1);
    layout->addWidget(m_allow);
    layout->addWidget(m_block);
    layout->addWidget(m_remember);
    layout->addWidget(m_close);
    connect(m_allow, &QPushButton::clicked, this,
            [this] { emit answered(true, m_remember->isChecked()); });
    connect(m_block, &QPushButton::clicked, this,
            [this] { emit answered(false, m_remember->isChecked()); });
    connect(m_close, &QToolButton::clicked, this, &PermissionBar::closed);
}

// QUrl::port() is -1 when the address names no port. So https with port 443 gives the host alone,
// https with 8443 gives the host followed by ":8443", and http with 443 keeps its port.
QString PermissionBar::siteName(const QString& site) {
    const QUrl url(site);
    const int port = url.port();
    const bool ownPort = (url.scheme() == QLatin1String("http") && port == 80) ||
                         (url.scheme() == QLatin1String("https") && port == 443);
    return port < 0 || ownPort ? url.host() : url.host() + QLatin1Char(':') + QString::number(port);
}

void PermissionBar::ask(const QString& site, SitePermissions::Kind kind) {
    m_text->setText(question(kind).arg(siteName(site)));
    setAccessibleDescription(m_text->text());
    m_remember->setChecked(false);
    show();
    // show() does nothing when the bar is already up, so no show event places it then; a new
    // sentence may need another height.
    followPage();
}

QString PermissionBar::text() const {
    return m_text->text();
}

// Both `before` and `after` must be real widgets, as the ring calls into them.
bool PermissionBar::moveFocus(QWidget* focus, bool next, QWidget* before, QWidget* after) {
    if (!isVisible() || !focus)
        return false;
    const QList<QWidget*> ring{before, m_allow, m_block, m_remember, m_close, after};
    for (qsizetype i = 0; i < ring.size(); ++i) {
        // The focus may sit on a child inside one of the ring's widgets, which counts as being at
        // that widget.
        if (focus != ring[i] && !ring[i]->isAncestorOf(focus))
            continue;
        // Adding size - 1 steps back by one without going negative: in this ring of six, entry 0
        // goes back to (0 + 5) % 6 = 5, and entry 5 goes on to 0.
        const qsizetype to = (i + (next ? 1 : ring.size() - 1)) % ring.size();
        ring[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}
