#include "shell/frmopen.h"

#include "common/AppIcon.h"
#include "common/GrowToFit.h"
#include "common/Twips.h"
#include "common/WindowHost.h"

#include <QAccessibleWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// A plain window to Qt, so that Enter and Esc press nothing; to assistive
// technology it is the dialog it looks like.
QAccessibleInterface* dialogRole(const QString& className, QObject* object) {
    if (className == QLatin1String("frmopen") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

frmopen::frmopen(WindowHost& host) : QWidget(nullptr, Qt::Window), m_host(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Open Page"));
    setWindowIcon(appIcon());
    resize(Twips::toPixels(4680, 1305, this));

    static const bool roleKnown = (QAccessible::installFactory(dialogRole), true);
    Q_UNUSED(roleKnown);
    pgopen = new QLineEdit(QStringLiteral("http://"), this);
    pgopen->setAccessibleName(tr("Address"));
    pgopen->setGeometry(Twips::toPixels(120, 240, 4455, 285, this));
    btnopen = addButton(tr("&Open"), 120, 720, 1215, 375);
    btncncl = addButton(tr("&Cancel"), 1560, 720, 975, 375);
    Btnbrowse = addButton(tr("&Browse"), 2760, 720, 1095, 375);
    for (QWidget* control : {static_cast<QWidget*>(pgopen), static_cast<QWidget*>(btnopen),
                             static_cast<QWidget*>(btncncl), static_cast<QWidget*>(Btnbrowse)})
        GrowToFit::control(control);
    GrowToFit::window(this, Twips::toPixels(90, this));

    dlgCommonDialog = [this](const QString& filter) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };

    connect(btnopen, &QPushButton::clicked, this, &frmopen::btnopen_Click);
    connect(btncncl, &QPushButton::clicked, this, &frmopen::btncncl_Click);
    connect(Btnbrowse, &QPushButton::clicked, this, &frmopen::Btnbrowse_Click);
}

// A plain window, not a QDialog: Enter and Esc must not press any button.
QPushButton* frmopen::addButton(const QString& text, int left, int top, int width, int height) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(Twips::toPixels(left, top, width, height, this));
    return button;
}

void frmopen::showDialog() {
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// "%" starts an escape, "#" a fragment and "?" a query: left as they are,
// the address would name another file, or none.
QString frmopen::fileAddress(const QString& path) {
    QString escaped;
    escaped.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('%'))
            escaped += QLatin1String("%25");
        else if (c == QLatin1Char('#'))
            escaped += QLatin1String("%23");
        else if (c == QLatin1Char('?'))
            escaped += QLatin1String("%3F");
        else
            escaped += c;
    }
    return QLatin1String("file://") + escaped;
}

void frmopen::Btnbrowse_Click() {
    // The file dialog runs a nested event loop in which this window may be
    // closed and destroyed, its members with it: call a copy, check after.
    const QPointer<frmopen> self = this;
    const auto ask = dlgCommonDialog;
    const QString chosen = ask ? ask(fileFilter()) : QString();
    if (!self || chosen.isEmpty())
        return;
    pgopen->setText(fileAddress(chosen));
}

void frmopen::btnopen_Click() {
    m_host.openPageInNewWindow(pgopen->text());
    close();
}

void frmopen::btncncl_Click() {
    close();
}
