#pragma once

#include "browser/PageStrip.h"
#include "settings/SitePermissions.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

// The question over a page that wants a permission: which site, what it
// wants, Allow or Block, and whether to remember the answer. Closing it
// answers nothing; its owner decides what that means.
class PermissionBar : public PageStrip {
    Q_OBJECT
public:
    PermissionBar(QWidget* page, QWidget* parent);

    // Shows the question; the Remember box starts clear for every question.
    void ask(const QString& site, SitePermissions::Kind kind);
    // What the bar says, as a user reads it.
    QString text() const;

    // Tab and Shift+Tab through the window while the bar is shown: from
    // `before` into the bar's controls, and out of them to `after`, round
    // and round. True when the focus was moved.
    bool moveFocus(QWidget* focus, bool next, QWidget* before, QWidget* after);

    QPushButton* allowButton() const { return m_allow; }
    QPushButton* blockButton() const { return m_block; }
    QCheckBox* rememberBox() const { return m_remember; }
    QToolButton* closeButton() const { return m_close; }

    // How a site is named to the user: its host, and its port where it is
    // not the scheme's own.
    static QString siteName(const QString& site);

signals:
    void answered(bool allow, bool remember);
    void closed();

private:
    QLabel* m_text = nullptr;
    QPushButton* m_allow = nullptr;
    QPushButton* m_block = nullptr;
    QCheckBox* m_remember = nullptr;
    QToolButton* m_close = nullptr;
};
