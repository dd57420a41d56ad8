#include "shell/StatusClock.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace {

// A field of a date-time format: a run of one letter, outside quotes.
bool isFieldLetter(QChar c) {
    return c.isLetter();
}

bool isSecondsField(QChar letter) {
    return letter == QLatin1Char('s') || letter == QLatin1Char('z');
}

} // namespace

StatusClock::StatusClock(QLabel* datePanel, QLabel* timePanel, QObject* parent,
                         const QLocale& locale)
    : QObject(parent), m_datePanel(datePanel), m_timePanel(timePanel), m_locale(locale),
      m_timeFormat(timeFormat(locale)) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // A coarse timer may fire seconds late at this interval; the minute
    // must change when the desktop's own clock changes.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &StatusClock::update);
    update();
}

QString StatusClock::timeFormat(const QLocale& locale) {
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

// The format is read as tokens: quoted text, runs of one field letter, and
// the separators between them. The seconds go with the separators before
// them ("HH:mm:ss" -> "HH:mm", "h:mm:ss AP" -> "h:mm AP") and with a quoted
// unit right after them ("H 'h' mm 'min' ss 's'" -> "H 'h' mm 'min'").
QString StatusClock::withoutSeconds(const QString& format) {
    struct Token {
        enum Kind { Field, Quoted, Separator } kind;
        QString text;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        Token::Kind kind = Token::Separator;
        if (c == QLatin1Char('\'')) {
            kind = Token::Quoted;
            while (end < format.size() && format.at(end) != QLatin1Char('\''))
                ++end;
            end = std::min(end + 1, format.size());
        } else if (isFieldLetter(c)) {
            kind = Token::Field;
            while (end < format.size() && format.at(end) == c)
                ++end;
        } else {
            while (end < format.size() && !isFieldLetter(format.at(end)) &&
                   format.at(end) != QLatin1Char('\''))
                ++end;
        }
        tokens.append({kind, format.mid(i, end - i)});
        i = end;
    }

    QString result;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.kind != Token::Field || !isSecondsField(token.text.at(0))) {
            result += token.text;
            continue;
        }
        // Drop the separator that led up to the seconds (or, when they come
        // first, the one after them), and a quoted unit right after them.
        const bool separatorBefore = i > 0 && tokens.at(i - 1).kind == Token::Separator;
        if (separatorBefore)
            result.chop(tokens.at(i - 1).text.size());
        if (i + 1 < tokens.size() && tokens.at(i + 1).kind == Token::Quoted)
            ++i;
        else if (i + 2 < tokens.size() && tokens.at(i + 1).text.trimmed().isEmpty() &&
                 tokens.at(i + 2).kind == Token::Quoted)
            i += 2;
        else if (!separatorBefore && i + 1 < tokens.size() &&
                 tokens.at(i + 1).kind == Token::Separator)
            ++i;
    }
    return result.trimmed();
}

int StatusClock::msToNextMinute(const QTime& now) {
    return 60000 - (now.second() * 1000 + now.msec());
}

void StatusClock::update() {
    const QDateTime now = QDateTime::currentDateTime();
    if (m_datePanel)
        m_datePanel->setText(m_locale.toString(now.date(), QLocale::ShortFormat));
    if (m_timePanel)
        m_timePanel->setText(m_locale.toString(now.time(), m_timeFormat));
    m_timer->start(msToNextMinute(now.time()));
}
