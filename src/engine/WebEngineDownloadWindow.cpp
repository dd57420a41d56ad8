/*
 * Keeps one line of widgets per download and redraws it from the request's signals. add() finds or
 * builds the line, follow() ties it to a request, and update() copies the request's state into the
 * widgets. Lines are addressed by their index in m_rows, which holds because rows are only ever
 * appended. A request is held by a guarded pointer, so a line outlives it and keeps its last text.
 */
#include "engine/WebEngineDownloadWindow.h"

#include "common/AppIcon.h"
#include "common/WindowHost.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMetaEnum>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>

namespace {

// Picks the text in order: the two reasons named here, then a bare number for a value the enum has
// no key for, and the engine's own string for the rest.
QString failureText(const QWebEngineDownloadRequest& download) {
    const int reason = download.interruptReason();
    // The engine knows reasons its own list lacks, and then names them
    // wrongly (a cut-off reply reads as cancelled by the user).
    constexpr int kServerContentLengthMismatch = 38;
    constexpr int kServerCrossOriginRedirect = 39;
    if (reason == kServerContentLengthMismatch)
        return WebEngineDownloadWindow::tr("the server sent less than it announced");
    if (reason == kServerCrossOriginRedirect)
        return WebEngineDownloadWindow::tr("the server sent the download elsewhere");
    if (QMetaEnum::fromType<QWebEngineDownloadRequest::DownloadInterruptReason>().valueToKey(
            reason) == nullptr)
        return WebEngineDownloadWindow::tr("reason %1").arg(reason);
    return download.interruptReasonString();
}

} // namespace

WebEngineDownloadWindow::WebEngineDownloadWindow(WindowHost& host) {
    setWindowTitle(tr("Downloads"));
    setWindowIcon(appIcon());
    resize(480, 240);
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    // The stretch stays last and takes the spare height, which keeps the lines together at the
    // top.
    m_list->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Without a sub-window from the host, this shows as a window of its own.
    if (QMdiSubWindow* sub = host.adoptChild(this))
        sub->show();
    else
        show();
}

// A known id reuses its line: if id 7 comes twice, the second request replaces the first in the
// same row and count() stays the same.
void WebEngineDownloadWindow::add(QWebEngineDownloadRequest* download) {
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == download->id()) {
            follow(i, download);
            return;
        }
    }
    auto* line = new QWidget(this);
    auto* grid = new QGridLayout(line);
    auto* name = new QLabel(
        QDir(download->downloadDirectory()).filePath(download->downloadFileName()), line);
    // A file name may contain characters that look like markup; plain text shows them as they are.
    name->setTextFormat(Qt::PlainText);
    Row row{download->id(), nullptr, new QLabel(line), new QProgressBar(line),
            new QPushButton(tr("Cancel"), line)};
    row.status->setTextFormat(Qt::PlainText);
    row.progress->setRange(0, 100);
    grid->addWidget(name, 0, 0, 1, 2);
    grid->addWidget(row.progress, 1, 0);
    grid->addWidget(row.cancel, 1, 1);
    grid->addWidget(row.status, 2, 0, 1, 2);
    // Inserts just before the stretch, so new lines go below the older ones.
    m_list->insertWidget(m_list->count() - 1, line);
    m_rows.append(row);
    // Captures the index, not a reference to the row, because appending can move the rows in
    // memory. The request is looked up at click time, so the button acts on the latest one.
    connect(row.cancel, &QPushButton::clicked, line, [this, index = int(m_rows.size() - 1)] {
        if (QWebEngineDownloadRequest* current = m_rows[index].download)
            current->cancel();
    });
    follow(int(m_rows.size() - 1), download);
}

void WebEngineDownloadWindow::follow(int index, QWebEngineDownloadRequest* download) {
    Row& row = m_rows[index];
    // Stops the earlier request, if it still exists, from redrawing a line that now belongs to
    // another.
    if (row.download)
        row.download->disconnect(this);
    row.download = download;
    auto refresh = [this, index] { update(m_rows[index]); };
    // These signals share one signature and fit in one list; stateChanged carries an argument and
    // is connected separately.
    for (auto signal : {&QWebEngineDownloadRequest::receivedBytesChanged,
                        &QWebEngineDownloadRequest::totalBytesChanged,
                        &QWebEngineDownloadRequest::isFinishedChanged,
                        &QWebEngineDownloadRequest::interruptReasonChanged})
        connect(download, signal, this, refresh);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, refresh);
    // Fills the line at once, without waiting for a first signal.
    update(row);
}

void WebEngineDownloadWindow::update(const Row& row) {
    const QWebEngineDownloadRequest* download = row.download;
    if (!download)
        return;
    const qint64 total = download->totalBytes();
    const qint64 received = download->receivedBytes();
    if (total > 0) {
        row.progress->setRange(0, 100);
        // Multiplies before dividing, as integer division would otherwise give 0 until the end:
        // 512 of 2048 bytes gives 25.
        row.progress->setValue(int(received * 100 / total));
    } else {
        // A range of 0 to 0 is what makes QProgressBar show the busy animation.
        row.progress->setRange(0, download->isFinished() ? 100 : 0); // unknown size: busy bar
    }
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        // Whole KiB, rounded down: 1536 bytes shows as 1.
        row.status->setText(tr("Saving... %1 KiB").arg(QLocale().toString(received / 1024)));
        return;
    case QWebEngineDownloadRequest::DownloadCompleted:
        row.progress->setRange(0, 100);
        row.progress->setValue(100);
        row.status->setText(tr("Saved"));
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        row.status->setText(tr("Cancelled"));
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        row.status->setText(tr("Failed: %1").arg(failureText(*download)));
        break;
    }
    // Only the ended states get here; the running ones return above and leave the button alone.
    row.cancel->setEnabled(false);
}

QString WebEngineDownloadWindow::status(int row) const {
    // value() gives a default Row for an index out of range, so its null label leads to an empty
    // string; the two getters below return null in that case.
    return m_rows.value(row).status ? m_rows.value(row).status->text() : QString();
}

QProgressBar* WebEngineDownloadWindow::progress(int row) const {
    return m_rows.value(row).progress;
}

QPushButton* WebEngineDownloadWindow::cancelButton(int row) const {
    return m_rows.value(row).cancel;
}
