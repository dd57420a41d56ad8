#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWebEngineDownloadRequest;
class WindowHost;

// The downloads of this run, one line each: the file, its progress, how it
// ended (saved, cancelled, or why it failed) and a button to cancel it.
// One window for the whole application, created on first use and again
// after the user closed it.
class WebEngineDownloadWindow : public QWidget {
    Q_OBJECT
public:
    // Joins the host's frame as a child window and shows itself.
    explicit WebEngineDownloadWindow(WindowHost& host);

    // Shows a download; a later request of the same download (the engine's
    // own retry) takes over its line.
    void add(QWebEngineDownloadRequest* download);

    int count() const { return int(m_rows.size()); }
    QString status(int row) const;
    QProgressBar* progress(int row) const;
    QPushButton* cancelButton(int row) const;

private:
    struct Row {
        quint32 id = 0;
        QPointer<QWebEngineDownloadRequest> download;
        QLabel* status = nullptr;
        QProgressBar* progress = nullptr;
        QPushButton* cancel = nullptr;
    };

    void follow(int index, QWebEngineDownloadRequest* download);
    static void update(const Row& row);

    QVBoxLayout* m_list = nullptr;
    QList<Row> m_rows;
};
