#include "shell/frmSplash.h"

#include "common/AppIcon.h"
#include "common/AppInfo.h"
#include "common/BuiltInPicture.h"
#include "common/Twips.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace {
const QString kMaker = QStringLiteral("Skyloft Project");
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(appIcon());
    setFixedSize(Twips::toPixels(6210, 6480, this));
    setAutoFillBackground(true);
    // The labels take their white text from here and draw no background of
    // their own. A style sheet per label would say the same but costs the
    // start-up a style sheet engine and a polish of every label.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(builtInPicture(QStringLiteral("shell/splash.bmp"))));
    picture->move(0, 0);
    picture->adjustSize();

    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    lblCompanyProduct = addLabel(kMaker, 2040, 120, 2685, 435, 18, true, left, true);
    lblPlatform = addLabel(tr("Platform"), 4680, 3360, 1275, 360, 15.75, true, right, true);
    lblVersion = addLabel(QString(), 840, 3480, 885, 285, 12, true, right, true);
    addLabel(QStringLiteral("\u00A9 2026"), 3600, 4560, 2415, 255, 8.25, false, left, false);
    lblCompany = addLabel(kMaker, 4800, 4560, 2415, 255, 8.25, false, left, false);
    addLabel(tr("Free to copy and share under the project's licence."), 0, 5400, 6135, 255, 8.25,
             false, right, false);
    lblWarning = addLabel(tr("This program comes with no warranty. It fetches "
                             "pages from the sites you visit; be careful with "
                             "what you download."),
                          120, 5640, 6135, 675, 8.25, false, left, false);
    lblWarning->setWordWrap(true);

    form_load();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* frmSplash::addLabel(const QString& text, int left, int top, int width, int height,
                            double points, bool bold, Qt::Alignment alignment, bool fits) {
    auto* label = new QLabel(text, this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setGeometry(Twips::toPixels(left, top, width, height, this));
    label->setProperty("fits", fits);
    return label;
}

void frmSplash::paintEvent(QPaintEvent* event) {
    m_painted = true;
    QWidget::paintEvent(event);
}

// A label that fits its text keeps its left edge, or its right edge when it
// is right-aligned, and takes the size of its text.
static void fitToText(QLabel* label) {
    const QRect before = label->geometry();
    label->adjustSize();
    if (label->alignment() & Qt::AlignRight)
        label->move(before.right() - label->width() + 1, before.top());
}

void frmSplash::form_load() {
    lblVersion->setText(AppInfo::versionText());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->property("fits").toBool())
            fitToText(label);
    }
}
