/*
 * Turns the windows of a session into settings under one section and back again. write() stores
 * each window as JSON text under a numbered key, with counts that tell read() how many keys to ask
 * for. read() trusts none of it: parseWindow() checks each text, and a damaged window or part is
 * left out while the rest is restored. What was lost among the open windows is gathered as
 * sentences for the user. The running flag and the reopen choice lie in the same section but can
 * be written alone.
 */
#include "settings/SessionState.h"

#include "common/AppInfo.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

const QString kSection = QStringLiteral("Session");
const QString kRunning = QStringLiteral("Running");
const QString kCount = QStringLiteral("Count");
const QString kActive = QStringLiteral("Active");
// A number from 1 on follows this name, as in "Window1"; the closed windows are numbered the same
// way.
const QString kWindow = QStringLiteral("Window");
const QString kClosedCount = QStringLiteral("ClosedCount");
const QString kClosed = QStringLiteral("Closed");
const QString kReopen = QStringLiteral("ReopenAtStart");

// A window's key holds its address, its history in base64 and a few
// numbers; anything much longer than the largest of those is damage, and is
// not even parsed.
constexpr qsizetype kMaxWindowText =
    SessionState::kMaxAddressLength + SessionState::kMaxHistoryBytes * 4 / 3 + 64 * 1024;
// Far beyond any desktop: a kept place outside it is damage.
constexpr double kMaxCoordinate = 100000;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 5.0;

// These words are what parseWindow() compares with, so the two must change together. Maximized
// leaves the switch for the last return, which also ends the function for any other value.
const char* showName(KeptWindow::Show show) {
    switch (show) {
    case KeptWindow::Show::Normal:
        return "normal";
    case KeptWindow::Show::Minimized:
        return "minimized";
    case KeptWindow::Show::Maximized:
        break;
    }
    return "maximized";
}

// A whole number within the bounds, or nothing.
bool wholeNumber(const QJsonValue& value, double low, double high, int* number) {
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The bounds are checked before the cast, since casting a double that int cannot hold is
    // undefined. 5.5 differs from its floor and is refused; on failure `number` is left as it was.
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high)
        return false;
    *number = static_cast<int>(d);
    return true;
}

// The default of 0 makes a count that was never stored an empty list. Text that is no number, or a
// negative one, gives nothing, so the caller can tell damage from emptiness.
std::optional<int> count(SettingsStore& store, const QString& key) {
    bool ok = false;
    const int n = store.readSetting(AppInfo::title(), kSection, key, 0).toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// How a window is named to the user: its place in the list and its address,
// shortened (an address may be millions of characters long).
QString named(int number, const QString& address) {
    QString shown = address.left(80);
    if (address.size() > shown.size())
        shown += QChar(0x2026);
    // The address is empty when the text failed before its address was read.
    if (shown.isEmpty())
        return QCoreApplication::translate("SessionState", "Window %1").arg(number);
    // The number goes in first: an address may hold "%20" or the like, which a later arg() could
    // take for a place marker.
    return QCoreApplication::translate("SessionState", "Window %1 (%2)").arg(number).arg(shown);
}

} // namespace

bool SessionState::keepsAddress(const QString& address) {
    if (address.isEmpty() || address.size() > kMaxAddressLength)
        return false;
    for (const char* scheme : {"http://", "https://", "file://"})
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

// Applies no limits of its own; parseWindow() does that on reading. The history is raw bytes,
// which JSON text can carry only in an encoding such as base64.
QString SessionState::windowText(const KeptWindow& window) {
    QJsonObject object{
        {QStringLiteral("address"), window.address},
        {QStringLiteral("title"), window.title},
        {QStringLiteral("history"), QString::fromLatin1(window.history.toBase64())},
        {QStringLiteral("show"), QLatin1String(showName(window.show))},
        {QStringLiteral("zoom"), window.zoom},
    };
    // A place that is not valid is left out whole, which parseWindow() reads as no place rather
    // than as damage.
    if (window.place.isValid()) {
        object.insert(QStringLiteral("x"), window.place.x());
        object.insert(QStringLiteral("y"), window.place.y());
        object.insert(QStringLiteral("width"), window.place.width());
        object.insert(QStringLiteral("height"), window.place.height());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// False means the window cannot be used and `problem` says why; true with a `warning` means it
// can, without the parts named there. The window may be partly filled even on false, and read()
// uses its address to name it.
bool SessionState::parseWindow(const QString& text, KeptWindow* window, QString* problem,
                               QString* warning) {
    if (text.size() > kMaxWindowText) {
        *problem = QCoreApplication::translate("SessionState", "too large to be read");
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *problem = QCoreApplication::translate("SessionState", "damaged");
        return false;
    }
    const QJsonObject object = document.object();
    const QJsonValue address = object.value(QStringLiteral("address"));
    window->address = address.toString();
    // A missing address, or one that is not a string, reads as empty and is refused here. Without
    // an address there is nothing to restore, so this fails the whole window, unlike the parts
    // below.
    if (!address.isString() || !keepsAddress(window->address)) {
        *problem =
            window->address.size() > kMaxAddressLength
                ? QCoreApplication::translate("SessionState", "its address is too long")
                : QCoreApplication::translate("SessionState", "its address cannot be opened");
        return false;
    }
    window->title = object.value(QStringLiteral("title")).toString().left(kMaxTitleLength);

    QStringList leftOut;
    const QString history = object.value(QStringLiteral("history")).toString();
    // Without the abort flag, stray characters would be skipped and a garbled history accepted. A
    // missing history decodes to an empty one and gives no warning.
    const auto decoded = QByteArray::fromBase64Encoding(
        history.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() <= kMaxHistoryBytes)
        window->history = decoded.decoded;
    else
        leftOut << QCoreApplication::translate("SessionState", "its Back and Forward pages");

    int x = 0, y = 0, width = 0, height = 0;
    // "x" alone tells whether a place was stored. With it present, the other three must be sound
    // too, or the place is dropped as a whole.
    const bool hasPlace = object.contains(QStringLiteral("x"));
    if (hasPlace) {
        if (wholeNumber(object.value(QStringLiteral("x")), -kMaxCoordinate, kMaxCoordinate, &x) &&
            wholeNumber(object.value(QStringLiteral("y")), -kMaxCoordinate, kMaxCoordinate, &y) &&
            wholeNumber(object.value(QStringLiteral("width")), 1, kMaxCoordinate, &width) &&
            wholeNumber(object.value(QStringLiteral("height")), 1, kMaxCoordinate, &height))
            window->place = QRect(x, y, width, height);
        else
            leftOut << QCoreApplication::translate("SessionState", "its place");
    }

    // A missing or unknown word means maximized, without a warning.
    const QString show = object.value(QStringLiteral("show")).toString();
    window->show = show == QLatin1String("normal")      ? KeptWindow::Show::Normal
                   : show == QLatin1String("minimized") ? KeptWindow::Show::Minimized
                                                        : KeptWindow::Show::Maximized;

    const QJsonValue zoom = object.value(QStringLiteral("zoom"));
    // A missing zoom is not damage and quietly becomes 1.0, while a stored 7.0 is out of bounds
    // and becomes 1.0 with a warning.
    if (zoom.isUndefined())
        window->zoom = 1.0;
    else if (zoom.isDouble() && std::isfinite(zoom.toDouble()) && zoom.toDouble() >= kMinZoom &&
             zoom.toDouble() <= kMaxZoom)
        window->zoom = zoom.toDouble();
    else {
        window->zoom = 1.0;
        leftOut << QCoreApplication::translate("SessionState", "its zoom");
    }
    // With place and zoom both lost this reads "without its place, its zoom", which read() puts
    // into its own sentence.
    if (!leftOut.isEmpty())
        *warning = QCoreApplication::translate("SessionState", "without %1")
                       .arg(leftOut.join(QCoreApplication::translate("SessionState", ", ")));
    return true;
}

SessionState::Read SessionState::read(SettingsStore& store) {
    Read result;
    const QString app = AppInfo::title();
    result.unfinishedRun = store.readSetting(app, kSection, kRunning) == QLatin1String("1");

    // A damaged count ends the reading here, with no open or closed windows, but the unfinished
    // run is still reported.
    const std::optional<int> stored = count(store, kCount);
    if (!stored) {
        result.leftOut << QCoreApplication::translate("SessionState",
                                                      "The list of kept windows is damaged.");
        return result;
    }
    const int n = std::min(*stored, kMaxWindows);
    if (*stored > n)
        result.leftOut << QCoreApplication::translate(
                              "SessionState",
                              "%n more window(s) beyond the first %1 were not "
                              "restored.",
                              nullptr, *stored - n)
                              .arg(n);
    bool activeOk = false;
    // Stored from 1 on, with 0 for none, so the default of 0 matches no window in the loop.
    const int active = store.readSetting(app, kSection, kActive, 0).toInt(&activeOk);
    for (int i = 1; i <= n; ++i) {
        const QString text = store.readSetting(app, kSection, kWindow + QString::number(i));
        KeptWindow window;
        QString problem, warning;
        if (!parseWindow(text, &window, &problem, &warning)) {
            // Both texts go in with one arg() call, so a percent sign in the address is not taken
            // for a marker.
            result.leftOut << QCoreApplication::translate("SessionState",
                                                          "%1 was not restored: %2.")
                                  .arg(named(i, window.address), problem);
            continue;
        }
        if (!warning.isEmpty())
            result.leftOut << QCoreApplication::translate("SessionState", "%1 was restored %2.")
                                  .arg(named(i, window.address), warning);
        // Must come before the append, while the size is still this window's index. With 3 active
        // and window 1 damaged, only window 2 is in the list by then, so the index becomes 1.
        if (activeOk && i == active)
            result.state.active = int(result.state.windows.size());
        result.state.windows.append(window);
    }
    // The active window was damaged, or none was stored: the last restored one takes its place.
    if (result.state.active < 0 && !result.state.windows.isEmpty())
        result.state.active = int(result.state.windows.size()) - 1;

    // Closed windows are offered one by one later; a damaged one is simply
    // not among them.
    const int closed = std::min(count(store, kClosedCount).value_or(0), kMaxClosed);
    // A damaged count of closed windows reads as 0, and problems found here are not reported.
    for (int i = 1; i <= closed; ++i) {
        KeptWindow window;
        QString problem, warning;
        if (parseWindow(store.readSetting(app, kSection, kClosed + QString::number(i)), &window,
                        &problem, &warning))
            result.state.closed.append(window);
    }
    return result;
}

bool SessionState::write(SettingsStore& store, bool running) const {
    // The values are gathered first and handed over in one call, whose result is returned. The
    // reopen choice is not among them.
    QList<std::pair<QString, QString>> values;
    values.append({kRunning, running ? QStringLiteral("1") : QStringLiteral("0")});
    // The limit is the one read() applies. Keys numbered above the count get no new value here;
    // read() stops at the count and does not ask for them.
    const int n = int(std::min<qsizetype>(windows.size(), kMaxWindows));
    values.append({kCount, QString::number(n)});
    // Index 2 is stored as "3". A negative index, or one beyond the windows written, becomes "0".
    values.append({kActive, QString::number(active >= 0 && active < n ? active + 1 : 0)});
    for (int i = 0; i < n; ++i)
        values.append({kWindow + QString::number(i + 1), windowText(windows.at(i))});
    const int c = int(std::min<qsizetype>(closed.size(), kMaxClosed));
    values.append({kClosedCount, QString::number(c)});
    for (int i = 0; i < c; ++i)
        values.append({kClosed + QString::number(i + 1), windowText(closed.at(i))});
    return store.writeSettings(AppInfo::title(), kSection, values);
}

// Writes the flag alone, so a change of it needs no list of windows. read() reports a stored "1"
// as an unfinished run.
bool SessionState::markRunning(SettingsStore& store, bool running) {
    return store.writeSetting(AppInfo::title(), kSection, kRunning,
                              running ? QStringLiteral("1") : QStringLiteral("0"));
}

// Only an exact "1" means yes; any other text reads as no.
bool SessionState::reopensAtStart(SettingsStore& store) {
    return store.readSetting(AppInfo::title(), kSection, kReopen) == QLatin1String("1");
}

bool SessionState::setReopensAtStart(SettingsStore& store, bool reopen) {
    return store.writeSetting(AppInfo::title(), kSection, kReopen,
                              reopen ? QStringLiteral("1") : QStringLiteral("0"));
}
