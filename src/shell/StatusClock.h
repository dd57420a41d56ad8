#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>

class QLabel;
class QTime;
class QTimer;

// Keeps the status bar's date and time panels current: the date in the
// locale's short format, the time as hours and minutes in the locale's
// short format. A status-bar clock shows no seconds, even where the short
// format has them (the C locale's has), so it only has to wake once a minute;
// the date turns over with the minute that starts a new day.
class StatusClock : public QObject {
    Q_OBJECT
public:
    StatusClock(QLabel* datePanel, QLabel* timePanel, QObject* parent,
                const QLocale& locale = QLocale::system());

    // The locale's short time format without its seconds (and anything
    // finer) and without the separator that led up to them.
    static QString timeFormat(const QLocale& locale);
    static QString withoutSeconds(const QString& format);

    // Milliseconds from `now` until the next minute starts.
    static int msToNextMinute(const QTime& now);

private:
    void update();

    QPointer<QLabel> m_datePanel;
    QPointer<QLabel> m_timePanel;
    QLocale m_locale;
    QString m_timeFormat;
    QTimer* m_timer = nullptr;
};
