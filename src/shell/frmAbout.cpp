#include "shell/frmAbout.h"

#include "common/AppIcon.h"
#include "common/AppInfo.h"
#include "common/GrowToFit.h"
#include "common/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The box's picture panel and etched rule keep their classic colours on a
// light palette; on a dark one a light grey square and a white line would
// glare, so the palette's own 3-D roles stand in for them.
bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}
QColor themed(const QPalette& palette, QPalette::ColorRole role, const QColor& classic) {
    return isDark(palette) ? palette.color(role) : classic;
}

constexpr auto kFixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
} // namespace

// Owned by the frame, a dialog stays out of the task bar, and Qt centres it
// on its owner when it is shown.
frmAbout::frmAbout(QWidget* owner) : QDialog(owner, kFixedDialog) {
    setWindowTitle(tr("About Skyloft"));
    setWindowIcon(appIcon());
    setFixedSize(Twips::toPixels(5655, 3630, this));

    picIcon = new QLabel(this);
    picIcon->setPixmap(appIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    picIcon->setAccessibleName(tr("Skyloft icon"));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setAutoFillBackground(true);
    QPalette grey = picIcon->palette();
    grey.setColor(QPalette::Window, themed(grey, QPalette::Button, QColor(0xC0, 0xC0, 0xC0)));
    picIcon->setPalette(grey);
    picIcon->move(Twips::toPixels(240, this), Twips::toPixels(240, this));
    picIcon->adjustSize();

    lblTitle = addLabel(tr("Application Title"), 1050, 240, 3885, 480);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = addLabel(tr("Version"), 1050, 780, 3885, 225);
    lblDescription =
        addLabel(tr("Web Browser for Microsoft windows 95 and 98"), 1050, 1125, 3885, 1170);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Line1[1] =
        addLine(themed(palette(), QPalette::Dark, QColor(0x80, 0x80, 0x80)), 225, 2430, 5450, 1);
    Line1[0] =
        addLine(themed(palette(), QPalette::Light, QColor(0xFF, 0xFF, 0xFF)), 240, 2445, 5450, 2);

    lblDisclaimer = addLabel(tr("Skyloft may be copied and shared freely, whole "
                                "and unchanged. It comes with no warranty of "
                                "any kind."),
                             255, 2625, 3870, 825);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setGeometry(Twips::toPixels(4245, 2625, 1260, 345, this));
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    form_load();
    fitText();
}

// Top to bottom, so that what grows pushes down what lies below it.
void frmAbout::fitText() {
    for (QWidget* control : {static_cast<QWidget*>(lblTitle), static_cast<QWidget*>(lblVersion),
                             static_cast<QWidget*>(lblDescription),
                             static_cast<QWidget*>(lblDisclaimer), static_cast<QWidget*>(cmdOK)})
        GrowToFit::control(control);
    GrowToFit::window(this, Twips::toPixels(120, this));
}

QLabel* frmAbout::addLabel(const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setGeometry(Twips::toPixels(left, top, width, height, this));
    return label;
}

// A line of the given thickness in pixels from (left, top) to (right, top).
QFrame* frmAbout::addLine(const QColor& color, int left, int top, int right, int thickness) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    const QPoint start(Twips::toPixels(left, this), Twips::toPixels(top, this));
    line->setGeometry(start.x(), start.y(), Twips::toPixels(right, this) - start.x() + 1,
                      thickness);
    return line;
}

void frmAbout::form_load() {
    lblVersion->setText(AppInfo::versionText());
    lblTitle->setText(AppInfo::title());
}

void frmAbout::cmdOK_Click() {
    accept();
}

// Esc presses OK, as Enter does, rather than taking QDialog's reject path.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::showModal(QWidget* owner) {
    frmAbout box(owner);
    box.exec();
}
