#include "engine/EngineDebugAddresses.h"

#include <QStringList>
#include <QUrl>

namespace {

// Chromium's debug hosts, as it compares them after folding the address:
// the ones its browser process acts on before any navigation starts (and
// so before any hook hears of it), the ones a renderer acts on, and the
// ones its own shell would act on.
const char* const kDebugHosts[] = {
    "badcastcrash",
    "checkcrash",
    "crash",
    "crashdump",
    "delayeduithreadhang",
    "gpuclean",
    "gpucrash",
    "gpuhang",
    "gpu-java-crash",
    "hang",
    "inducebrowsercrashforrealz",
    "inducebrowserdcheckforrealz",
    "inducebrowserheapcorruption",
    "kill",
    "memory-exhaust",
    "memory-pressure-critical",
    "memory-pressure-moderate",
    "network-error",
    "network-errors",
    "ppapiflashcrash",
    "ppapiflashhang",
    "quit",
    "restart",
    "shorthang",
    "uithreadhang",
    "webuijserror",
};

// Removes `prefix` from the front of `text`, case aside.
bool takePrefix(QString& text, QLatin1String prefix) {
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    text.remove(0, prefix.size());
    return true;
}

// The host the engine would read from what follows "chrome:" or "about:":
// it skips any slashes, drops a user name, stops at a port, path, query or
// fragment, and reads escapes and compatibility forms of letters as the
// letters themselves.
QString foldedHost(QString rest) {
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    qsizetype end = 0;
    while (end < rest.size() && !QStringLiteral("/?#").contains(rest.at(end)))
        ++end;
    QString host = rest.left(end);
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    host = host.left(host.indexOf(QLatin1Char(':')));
    host = QString::fromUtf8(QByteArray::fromPercentEncoding(host.toUtf8()));
    return host.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

} // namespace

bool isEngineDebugAddress(const QUrl& url) {
    QString text = url.toString(QUrl::FullyEncoded);
    while (takePrefix(text, QLatin1String("view-source:"))) {
    }
    if (!takePrefix(text, QLatin1String("chrome:")) && !takePrefix(text, QLatin1String("about:")))
        return false;
    const QString host = foldedHost(text);
    for (const char* debugHost : kDebugHosts)
        if (host == QLatin1String(debugHost))
            return true;
    return false;
}
