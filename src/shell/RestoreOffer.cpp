/*
 * Builds a strip with one label and three buttons and switches it between two states: a question
 * with Restore and Don't Restore, or a report with Close. offer() and tellLeftOut() each set the
 * text and show or hide all three buttons. An answer goes out as its own signal followed by
 * done(), while Close sends done() alone.
 */
#include "shell/RestoreOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// A notice stays one strip high; the tool tip holds every line.
constexpr int kLinesShown = 3;
} // namespace

RestoreOffer::RestoreOffer(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setAccessibleName(tr("Restore windows"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    m_text = new QLabel(this);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setTextFormat(Qt::PlainText);
    // Has no text yet: offer() sets it, since the button names the number of windows.
    m_restore = new QPushButton(this);
    m_decline = new QPushButton(tr("Do&n't Restore"), this);
    m_decline->setAccessibleName(tr("Don't Restore"));
    m_close = new QPushButton(tr("C&lose"), this);
    m_close->setAccessibleName(tr("Close"));
    layout->addWidget(m_text, 1);
    layout->addWidget(m_restore);
    layout->addWidget(m_decline);
    layout->addWidget(m_close);
    // A listener may dispose of the strip on the first signal, but only with deleteLater(): done()
    // is still emitted from this object afterwards.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        emit restoreChosen();
        emit done();
    });
    connect(m_decline, &QPushButton::clicked, this, [this] {
        emit declined();
        emit done();
    });
    connect(m_close, &QPushButton::clicked, this, &RestoreOffer::done);
    m_close->hide();
}

void RestoreOffer::offer(int windows) {
    m_text->setText(tr("Skyloft did not close properly."));
    m_text->setAccessibleName(m_text->text());
    m_restore->setText(tr("&Restore %n window(s)", nullptr, windows));
    m_restore->setAccessibleName(tr("Restore %n window(s)", nullptr, windows));
    m_restore->show();
    m_decline->show();
    m_close->hide();
}

void RestoreOffer::tellLeftOut(const QStringList& lines) {
    // Five lines show as the first three and a "2 more..." line; exactly three show without it.
    QStringList shown = lines.mid(0, kLinesShown);
    if (lines.size() > kLinesShown)
        shown << tr("%n more...", nullptr, int(lines.size() - kLinesShown));
    m_text->setText(tr("Not everything could be restored:") + QLatin1Char('\n') +
                    shown.join(QLatin1Char('\n')));
    m_text->setAccessibleName(tr("Not everything could be restored"));
    m_text->setToolTip(lines.join(QLatin1Char('\n')));
    m_restore->hide();
    m_decline->hide();
    m_close->show();
}

QString RestoreOffer::text() const {
    return m_text->text();
}
