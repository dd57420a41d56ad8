#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QWebEngineNotification;
class QWebEnginePage;
class QWebEngineProfile;

// Pages' notifications on the desktop, through the freedesktop.org
// notification service on the session bus: title, text and the site's
// picture. Activating one brings the window of its site to the front and
// tells the page it was clicked; closing it on the desktop tells the page
// it was closed. Without the service the notifications go nowhere and
// nothing else changes.
class WebEngineNotifications : public QObject {
    Q_OBJECT
public:
    // Presents the notifications of every page of `profile`.
    WebEngineNotifications(QWebEngineProfile* profile, QObject* parent);
    ~WebEngineNotifications() override;

    // A page whose window a notification of its site may bring forward.
    void watch(QWebEnginePage* page);

private slots:
    // The service's signals; Qt D-Bus connects them by name only.
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    void present(std::unique_ptr<QWebEngineNotification> notification);
    void bringForward(const QWebEngineNotification& notification);
    QWebEnginePage* pageOf(const QWebEngineNotification& notification) const;

    // Shown on the desktop, by the service's number.
    QHash<uint, std::shared_ptr<QWebEngineNotification>> m_shown;
    QList<QPointer<QWebEnginePage>> m_pages;
};
